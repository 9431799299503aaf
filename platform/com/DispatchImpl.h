// com::DispatchImpl<Interface, T>: IDispatch for a dual interface of T from
// a table of its members, so automation clients and event sources can call
// it by dispatch id.
//
//   class Meter : public com::Object<com::DispatchImpl<IMeter, Meter>> {
//    public:
//     static std::span<const com::DispatchMember<Meter>> DispatchMembers(std::type_identity<IMeter>);
//     HRESULT InvokeLevel(com::DispatchCall& call);
//   };
//   const com::DispatchMember<Meter> kMeterMembers[] = {
//       {u"Level", 1, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, &Meter::InvokeLevel},
//   };
//
// A property's get and put may also be two entries of one id, each taking
// its own kind of call; com/DispatchBind.h makes such entries straight from
// the interface's members.
//
// A class with several dual interfaces lists one DispatchImpl per interface
// and answers one table per interface tag. There is no type information.
#pragma once

#include <span>
#include <type_traits>

#include "com/DispatchCall.h"
#include "com/Variant.h"

namespace com {

template <class T>
struct DispatchMember {
  const OLECHAR* name;
  DISPID id;
  WORD kinds;  // the DISPATCH_ flags the member accepts
  HRESULT (T::*handler)(DispatchCall& call);
  // Used when there is no handler: a function outside the class.
  HRESULT (*invoke)(T& object, DispatchCall& call) = nullptr;
};

template <class Interface, class T>
class DispatchImpl : public Interface {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }

  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) override {
    if (typeInfo != nullptr) *typeInfo = nullptr;
    return E_NOTIMPL;
  }

  // Every name is looked up; DISP_E_UNKNOWNNAME when any is missing, with
  // DISPID_UNKNOWN in its place.
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* dispIds) override {
    if (names == nullptr || dispIds == nullptr) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT index = 0; index < count; ++index) {
      const DispatchMember<T>* member = Find(names[index]);
      dispIds[index] = member != nullptr ? member->id : DISPID_UNKNOWN;
      if (member == nullptr) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }

  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    const DispatchMember<T>* member = Find(dispIdMember, flags);
    if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
    if (params != nullptr && params->cNamedArgs > 0 &&
        !((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0 && params->cNamedArgs == 1 &&
          params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
      return DISP_E_NONAMEDARGS;
    if (result != nullptr) VariantInit(result);
    DispatchCall call(flags, params, result, argErr);
    T& object = *static_cast<T*>(this);
    const HRESULT hr = member->handler != nullptr ? (object.*member->handler)(call) : member->invoke(object, call);
    return DispatchResult(hr, excepInfo);
  }

 protected:
  ~DispatchImpl() = default;

 private:
  static std::span<const DispatchMember<T>> Members() { return T::DispatchMembers(std::type_identity<Interface>()); }

  static const DispatchMember<T>* Find(LPCOLESTR name) {
    for (const auto& member : Members())
      if (SameMemberName(member.name, name)) return &member;
    return nullptr;
  }

  // The entry of the id that takes this kind of call.
  static const DispatchMember<T>* Find(DISPID id, WORD flags) {
    for (const auto& member : Members())
      if (member.id == id && (member.kinds & flags) != 0) return &member;
    return nullptr;
  }
};

}  // namespace com

template <class Interface, class T>
struct com::InterfaceTraits<com::DispatchImpl<Interface, T>> : com::InterfaceTraits<Interface> {};
