// Dispatch table entries made from a dual interface's own members, so the
// late-bound path calls exactly what a vtable client calls:
//
//   const com::DispatchMember<Meter> kMeterMembers[] = {
//       com::PropGet<&Meter::get_Level>(u"Level", 1),
//       com::PropPut<&Meter::put_Level>(u"Level", 1),
//       com::Method<&Meter::Reset>(u"Reset", 2),
//       com::MethodResult<&Meter::Next>(u"Next", 3),
//   };
//
// The member's parameters decide the conversions. Values (LONG, SHORT, FLOAT,
// DOUBLE, BSTR) are the positional arguments, each converted to its type as
// VariantChangeType converts. A pointer parameter is an argument passed by
// reference (VT_BYREF of its type, or a VT_BYREF variant), except the last
// one of a get or a MethodResult, which is the result, and the last value of
// a put, which is the DISPID_PROPERTYPUT argument. Results are LONG, FLOAT,
// DOUBLE (VT_R8, or the type given, e.g. VT_DATE), BSTR, VARIANT or an
// interface (VT_DISPATCH when it derives from IDispatch, else VT_UNKNOWN).
// A call with more or fewer positional arguments than the member takes
// answers DISP_E_BADPARAMCOUNT.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "com/DispatchImpl.h"
#include "com/Variant.h"

namespace com {
namespace dispatch_bind {

enum class Shape { Get, Put, Method, MethodResult };

template <class M>
struct MemberOf;
template <class C, class... A>
struct MemberOf<HRESULT (C::*)(A...)> {
  using Class = C;
  using Args = std::tuple<A...>;
  static constexpr size_t kCount = sizeof...(A);
};

template <class V>
constexpr VARTYPE TypeOf() {
  if constexpr (std::is_same_v<V, LONG>) return VT_I4;
  else if constexpr (std::is_same_v<V, SHORT>) return VT_I2;
  else if constexpr (std::is_same_v<V, FLOAT>) return VT_R4;
  else if constexpr (std::is_same_v<V, DOUBLE>) return VT_R8;
  else if constexpr (std::is_same_v<V, BSTR>) return VT_BSTR;
  else static_assert(sizeof(V) == 0, "no automation type for this parameter");
}

// The field of a variant that holds a value of type V.
template <class V>
V& FieldOf(VARIANT& variant) {
  if constexpr (std::is_same_v<V, LONG>) return variant.lVal;
  else if constexpr (std::is_same_v<V, SHORT>) return variant.iVal;
  else if constexpr (std::is_same_v<V, FLOAT>) return variant.fltVal;
  else if constexpr (std::is_same_v<V, DOUBLE>) return variant.dblVal;
  else if constexpr (std::is_same_v<V, BSTR>) return variant.bstrVal;
  else static_assert(sizeof(V) == 0, "no automation type for this parameter");
}

// A value taken from an argument; the converted variant (and with it a
// BSTR) lives until the call is over.
template <class V>
class ValueArg {
 public:
  ValueArg() { VariantInit(&value_); }
  ~ValueArg() { VariantClear(&value_); }
  ValueArg(const ValueArg&) = delete;
  ValueArg& operator=(const ValueArg&) = delete;
  HRESULT Load(const DispatchCall& call, UINT index) { return call.Arg(index, TypeOf<V>(), &value_); }
  HRESULT LoadPut(const DispatchCall& call) { return call.PutValue(TypeOf<V>(), &value_); }
  V Get() { return FieldOf<V>(value_); }

 private:
  VARIANT value_;
};

// An argument the member reads and writes in the caller's variable.
template <class V>
class ByRefArg {
 public:
  HRESULT Load(const DispatchCall& call, UINT index) {
    void* target = nullptr;
    const HRESULT hr = call.ArgByRef(index, TypeOf<V>(), &target);
    target_ = static_cast<V*>(target);
    return hr;
  }
  V* Get() const { return target_; }

 private:
  V* target_ = nullptr;
};

// The member's result, handed to the caller as a variant.
template <class V, VARTYPE ResultType>
class Result {
 public:
  Result() {
    if constexpr (std::is_same_v<V, VARIANT>) VariantInit(&value_);
  }
  V* Get() { return &value_; }
  VARIANT Take() {
    if constexpr (std::is_same_v<V, VARIANT>) {
      return value_;
    } else {
      VARIANT result;
      VariantInit(&result);
      if constexpr (std::is_pointer_v<V> && !std::is_same_v<V, BSTR>) {
        using Interface = std::remove_pointer_t<V>;
        if constexpr (std::is_base_of_v<IDispatch, Interface>) {
          result.vt = VT_DISPATCH;
          result.pdispVal = value_;
        } else {
          result.vt = VT_UNKNOWN;
          result.punkVal = value_;
        }
      } else {
        result.vt = ResultType != VT_EMPTY ? ResultType : TypeOf<V>();
        FieldOf<V>(result) = value_;
      }
      return result;
    }
  }

 private:
  V value_{};
};

template <Shape S, size_t I, size_t N, class P, VARTYPE ResultType>
struct ArgFor {
  static constexpr bool kLast = I + 1 == N;
  static constexpr bool kResult = kLast && (S == Shape::Get || S == Shape::MethodResult);
  static constexpr bool kPut = kLast && S == Shape::Put;
  using Type = std::conditional_t<
      kResult, Result<std::remove_pointer_t<P>, ResultType>,
      std::conditional_t<std::is_pointer_v<P> && !std::is_same_v<P, BSTR>, ByRefArg<std::remove_pointer_t<P>>,
                         ValueArg<P>>>;
};

template <Shape S>
constexpr size_t PositionalCount(size_t parameters) {
  return S == Shape::Method ? parameters : (parameters == 0 ? 0 : parameters - 1);
}

template <auto M, Shape S, VARTYPE ResultType, size_t... I>
HRESULT InvokeWith(typename MemberOf<decltype(M)>::Class& object, DispatchCall& call, std::index_sequence<I...>) {
  using Info = MemberOf<decltype(M)>;
  constexpr size_t N = Info::kCount;
  if (call.ArgCount() != PositionalCount<S>(N)) return DISP_E_BADPARAMCOUNT;
  std::tuple<typename ArgFor<S, I, N, std::tuple_element_t<I, typename Info::Args>, ResultType>::Type...> args;
  HRESULT hr = S_OK;
  // Results take nothing in; the put value comes from its named argument.
  [[maybe_unused]] auto load = [&](auto& arg, UINT index, bool put) {
    if (FAILED(hr)) return;
    if constexpr (requires { arg.LoadPut(call); }) {
      hr = put ? arg.LoadPut(call) : arg.Load(call, index);
    } else if constexpr (requires { arg.Load(call, index); }) {
      hr = arg.Load(call, index);
    }
  };
  (load(std::get<I>(args), static_cast<UINT>(I),
        ArgFor<S, I, N, std::tuple_element_t<I, typename Info::Args>, ResultType>::kPut),
   ...);
  if (FAILED(hr)) return hr;
  hr = (object.*M)(std::get<I>(args).Get()...);
  if constexpr (N > 0 && (S == Shape::Get || S == Shape::MethodResult)) {
    if (SUCCEEDED(hr)) call.SetResult(std::get<N - 1>(args).Take());
  }
  return hr;
}

template <auto M, Shape S, VARTYPE ResultType>
HRESULT Invoke(typename MemberOf<decltype(M)>::Class& object, DispatchCall& call) {
  return InvokeWith<M, S, ResultType>(object, call, std::make_index_sequence<MemberOf<decltype(M)>::kCount>());
}

template <auto M, Shape S, VARTYPE ResultType = VT_EMPTY>
constexpr DispatchMember<typename MemberOf<decltype(M)>::Class> Entry(const OLECHAR* name, DISPID id, WORD kinds) {
  return {name, id, kinds, nullptr, &Invoke<M, S, ResultType>};
}

}  // namespace dispatch_bind

// A property read: DISPATCH_PROPERTYGET, or DISPATCH_METHOD as some callers
// read properties.
template <auto M, VARTYPE ResultType = VT_EMPTY>
constexpr auto PropGet(const OLECHAR* name, DISPID id) {
  return dispatch_bind::Entry<M, dispatch_bind::Shape::Get, ResultType>(name, id,
                                                                          DISPATCH_PROPERTYGET | DISPATCH_METHOD);
}

template <auto M>
constexpr auto PropPut(const OLECHAR* name, DISPID id) {
  return dispatch_bind::Entry<M, dispatch_bind::Shape::Put>(name, id, DISPATCH_PROPERTYPUT);
}

// A method without a result; its pointer parameters are by-reference
// arguments.
template <auto M>
constexpr auto Method(const OLECHAR* name, DISPID id) {
  return dispatch_bind::Entry<M, dispatch_bind::Shape::Method>(name, id, DISPATCH_METHOD);
}

// A method whose last parameter is its result.
template <auto M, VARTYPE ResultType = VT_EMPTY>
constexpr auto MethodResult(const OLECHAR* name, DISPID id) {
  return dispatch_bind::Entry<M, dispatch_bind::Shape::MethodResult, ResultType>(
      name, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
}

}  // namespace com
