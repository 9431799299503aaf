// Event sink maps: how a container window finds the member that handles an
// event of one of its controls.
//
//   // in the class:  DECLARE_EVENTSINK_MAP()
//   BEGIN_EVENTSINK_MAP(CScaleDlg, CDialog)
//     ON_EVENT(CScaleDlg, IDC_SCALE, 5, &CScaleDlg::OnChangedScale, VTS_I4)
//   END_EVENTSINK_MAP()
//
// The member's own parameters decide how the event's arguments are
// converted (SHORT, LONG, FLOAT, DOUBLE, LPCTSTR, LPDISPATCH), so the
// VTS_ list is kept only for the reader. A member may answer void or BOOL
// (FALSE: not handled).
#pragma once

#include <tuple>
#include <utility>

#include "com/Dispatch.h"
#include "com/Variant.h"

class CCmdTarget;

// The parameter kinds of InvokeHelper and event maps, as byte strings.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_COLOR VTS_I4
#define VTS_FONT VTS_DISPATCH
#define VTS_XPOS_PIXELS VTS_I4
#define VTS_YPOS_PIXELS VTS_I4

using AFX_PEVENTHANDLER = BOOL (*)(CCmdTarget* target, DISPPARAMS* params);

struct AFX_EVENTSINKMAP_ENTRY {
  UINT nCtrlID;
  DISPID dispid;
  AFX_PEVENTHANDLER pfn;
};

struct AFX_EVENTSINKMAP {
  const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
  const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

namespace afx_event {

template <class M>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
  using Args = std::tuple<A...>;
};

template <class V>
constexpr VARTYPE TypeOf() {
  if constexpr (std::is_same_v<V, SHORT>) return VT_I2;
  else if constexpr (std::is_same_v<V, LONG> || std::is_same_v<V, long>) return VT_I4;
  else if constexpr (std::is_same_v<V, FLOAT>) return VT_R4;
  else if constexpr (std::is_same_v<V, DOUBLE>) return VT_R8;
  else if constexpr (std::is_same_v<V, LPCTSTR>) return VT_BSTR;
  else if constexpr (std::is_same_v<V, LPDISPATCH>) return VT_DISPATCH;
  else static_assert(sizeof(V) == 0, "no event argument of this type");
}

// One argument converted to the member's parameter type; it lives (with a
// text) until the member returns.
template <class V>
class Arg {
 public:
  Arg() { VariantInit(&value_); }
  ~Arg() { VariantClear(&value_); }
  Arg(const Arg&) = delete;
  Arg& operator=(const Arg&) = delete;
  bool Load(const VARIANT& source) {
    return SUCCEEDED(VariantChangeType(&value_, const_cast<VARIANT*>(&source), 0, TypeOf<V>()));
  }
  V Get() const {
    if constexpr (TypeOf<V>() == VT_I2) return value_.iVal;
    else if constexpr (TypeOf<V>() == VT_I4) return value_.lVal;
    else if constexpr (TypeOf<V>() == VT_R4) return value_.fltVal;
    else if constexpr (TypeOf<V>() == VT_R8) return value_.dblVal;
    else if constexpr (TypeOf<V>() == VT_BSTR) return value_.bstrVal != nullptr ? value_.bstrVal : u"";
    else return value_.pdispVal;
  }

 private:
  VARIANT value_;
};

template <auto M, size_t... I>
BOOL Call(CCmdTarget* target, DISPPARAMS* params, std::index_sequence<I...>) {
  using Info = MemberOf<decltype(M)>;
  constexpr size_t kCount = sizeof...(I);
  if (params == nullptr || params->cArgs != kCount) return FALSE;
  std::tuple<Arg<std::decay_t<std::tuple_element_t<I, typename Info::Args>>>...> args;
  // The event's arguments come last to first.
  const bool loaded = (std::get<I>(args).Load(params->rgvarg[kCount - 1 - I]) && ... && true);
  if (!loaded) return FALSE;
  auto* self = static_cast<typename Info::Class*>(target);
  if constexpr (std::is_void_v<typename Info::Result>) {
    (self->*M)(std::get<I>(args).Get()...);
    return TRUE;
  } else {
    return (self->*M)(std::get<I>(args).Get()...) ? TRUE : FALSE;
  }
}

template <auto M>
BOOL Thunk(CCmdTarget* target, DISPPARAMS* params) {
  using Info = MemberOf<decltype(M)>;
  return Call<M>(target, params, std::make_index_sequence<std::tuple_size_v<typename Info::Args>>());
}

}  // namespace afx_event

#define DECLARE_EVENTSINK_MAP()                                    \
 protected:                                                        \
  static const AFX_EVENTSINKMAP* PASCAL GetThisEventSinkMap();     \
  const AFX_EVENTSINKMAP* GetEventSinkMap() const override;        \
                                                                   \
 private:

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                            \
  const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
  const AFX_EVENTSINKMAP* PASCAL theClass::GetThisEventSinkMap() {                          \
    using TheEventBaseClass = baseClass;                                                    \
    static const AFX_EVENTSINKMAP_ENTRY _eventEntries[] = {
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams) \
  {static_cast<UINT>(id), static_cast<DISPID>(dispid), &afx_event::Thunk<pfnHandler>},
#define END_EVENTSINK_MAP()                                                                              \
  {0, 0, nullptr}                                                                                        \
  }                                                                                                      \
  ;                                                                                                      \
  static const AFX_EVENTSINKMAP eventMap = {&TheEventBaseClass::GetThisEventSinkMap, &_eventEntries[0]}; \
  return &eventMap;                                                                                      \
  }
