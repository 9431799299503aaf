#include "mfc/COleControlSite.h"

#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/ConnectionPoint.h"
#include "com/FontObject.h"
#include "com/Stream.h"
#include "com/VariantT.h"
#include "gdi/Gdi.h"
#include "mfc/CFile.h"
#include "mfc/CString.h"
#include "mfc/CWnd.h"
#include "mfc/Exceptions.h"

namespace {

struct SiteTable {
  std::mutex mutex;
  std::unordered_map<HWND, COleControlSite*> sites;  // each holds a reference
  std::unordered_map<HWND, bool> userModes;         // containers set to design mode
};

SiteTable& Table() {
  static SiteTable* table = new SiteTable;  // outlives the controls of every thread
  return *table;
}

// The sink the site connects to its control's event point: it answers the
// control's outgoing interface and hands every event to the site.
class EventSink final : public com::Object<IDispatch> {
 public:
  EventSink(COleControlSite* site, const IID& events) : site_(site), events_(events) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid == events_ && object != nullptr) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return Object::QueryInterface(riid, object);
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count != nullptr) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (site_ != nullptr) site_->FireEvent(id, params);
    return S_OK;
  }
  void Detach() { site_ = nullptr; }

 private:
  COleControlSite* site_;
  IID events_;
};

// The outgoing interface of a control: its first connection point.
CComPtr<IConnectionPoint> EventPointOf(IUnknown* control) {
  CComQIPtr<IConnectionPointContainer> container(control);
  if (!container) return {};
  CComPtr<IEnumConnectionPoints> points;
  if (FAILED(container->EnumConnectionPoints(&points))) return {};
  CComPtr<IConnectionPoint> point;
  ULONG fetched = 0;
  if (points->Next(1, &point, &fetched) != S_OK) return {};
  return point;
}

// A control's saved state: none (the control starts new) or its stream's
// bytes.
HRESULT LoadState(IUnknown* control, const std::optional<std::span<const BYTE>>& state) {
  CComQIPtr<IPersistStreamInit> persistence(control);
  if (!persistence) return S_OK;
  if (!state) return persistence->InitNew();
  CComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return E_OUTOFMEMORY;
  ULONG written = 0;
  stream->Write(state->data(), static_cast<ULONG>(state->size()), &written);
  if (written != state->size()) return E_OUTOFMEMORY;
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  return persistence->Load(stream);
}

// The container window's font as a font object.
HRESULT ContainerFont(HWND container, VARIANT* value) {
  const auto font = reinterpret_cast<HFONT>(SendMessage(container, WM_GETFONT, 0, 0));
  LOGFONT logFont{};
  if (font == nullptr || GetObject(font, sizeof(logFont), &logFont) == 0) return DISP_E_MEMBERNOTFOUND;
  com::FontDescription description;
  description.name = logFont.lfFaceName;
  description.points = std::abs(static_cast<double>(logFont.lfHeight)) * 72.0 / 96.0;
  description.weight = static_cast<SHORT>(logFont.lfWeight != 0 ? logFont.lfWeight : FW_NORMAL);
  description.italic = logFont.lfItalic != 0;
  description.charset = logFont.lfCharSet;
  IFontDisp* object = nullptr;
  const HRESULT hr = com::CreateFontDisp(description, &object);
  if (FAILED(hr)) return hr;
  value->vt = VT_DISPATCH;
  value->pdispVal = object;
  return S_OK;
}

// One InvokeHelper argument of kind `vt` taken from the caller's list.
VARIANT TakeArgument(BYTE vt, va_list& args) {
  VARIANT value;
  VariantInit(&value);
  value.vt = vt;
  switch (vt) {
    case VT_I2:
      value.iVal = static_cast<SHORT>(va_arg(args, int));
      break;
    case VT_I4:
      value.lVal = va_arg(args, LONG);
      break;
    case VT_R4:
      value.fltVal = static_cast<FLOAT>(va_arg(args, double));
      break;
    case VT_R8:
      value.dblVal = va_arg(args, double);
      break;
    case VT_BSTR: {
      const auto* text = va_arg(args, const OLECHAR*);
      value.bstrVal = SysAllocString(text != nullptr ? text : u"");
      break;
    }
    case VT_BOOL:
      value.boolVal = va_arg(args, int) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_DISPATCH:
      value.pdispVal = va_arg(args, IDispatch*);
      if (value.pdispVal != nullptr) value.pdispVal->AddRef();
      break;
    case VT_UNKNOWN:
      value.punkVal = va_arg(args, IUnknown*);
      if (value.punkVal != nullptr) value.punkVal->AddRef();
      break;
    case VT_VARIANT: {
      const auto* source = va_arg(args, const VARIANT*);
      VariantInit(&value);
      if (source != nullptr) VariantCopy(&value, source);
      break;
    }
    default:
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
  return value;
}

void StoreResult(VARTYPE vtRet, void* pvRet, VARIANT& result) {
  if (vtRet == VT_EMPTY || pvRet == nullptr) return;
  if (vtRet == VT_VARIANT) {
    *static_cast<VARIANT*>(pvRet) = result;
    VariantInit(&result);
    return;
  }
  VARIANT converted;
  VariantInit(&converted);
  const HRESULT hr = VariantChangeType(&converted, &result, 0, vtRet);
  if (FAILED(hr)) AfxThrowOleException(hr);
  switch (vtRet) {
    case VT_I2:
      *static_cast<SHORT*>(pvRet) = converted.iVal;
      break;
    case VT_I4:
      *static_cast<LONG*>(pvRet) = converted.lVal;
      break;
    case VT_R4:
      *static_cast<FLOAT*>(pvRet) = converted.fltVal;
      break;
    case VT_R8:
      *static_cast<DOUBLE*>(pvRet) = converted.dblVal;
      break;
    case VT_BOOL:
      *static_cast<BOOL*>(pvRet) = converted.boolVal != VARIANT_FALSE;
      break;
    case VT_BSTR:
      *static_cast<CString*>(pvRet) = converted.bstrVal != nullptr ? converted.bstrVal : u"";
      break;
    case VT_DISPATCH:
      *static_cast<IDispatch**>(pvRet) = converted.pdispVal;
      converted.pdispVal = nullptr;
      converted.vt = VT_EMPTY;
      break;
    default:
      VariantClear(&converted);
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
  VariantClear(&converted);
}

}  // namespace

HWND COleControlSite::CreateControl(REFCLSID clsid, HWND container, const RECT& rect, UINT id, DWORD style,
                                    CFile* persist, HRESULT* hr) {
  HRESULT ignored = S_OK;
  if (hr == nullptr) hr = &ignored;
  if (persist == nullptr) return Make(clsid, container, rect, id, style, std::nullopt, hr);
  const ULONGLONG left = persist->GetLength() - persist->GetPosition();
  std::vector<BYTE> bytes(static_cast<size_t>(left));
  if (persist->Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) {
    *hr = E_FAIL;
    return nullptr;
  }
  return Make(clsid, container, rect, id, style, std::span<const BYTE>(bytes), hr);
}

HWND COleControlSite::CreateControl(REFCLSID clsid, HWND container, const RECT& rect, UINT id, DWORD style,
                                    std::span<const BYTE> state, HRESULT* hr) {
  HRESULT ignored = S_OK;
  if (hr == nullptr) hr = &ignored;
  return Make(clsid, container, rect, id, style,
              state.empty() ? std::nullopt : std::optional<std::span<const BYTE>>(state), hr);
}

HWND COleControlSite::Make(REFCLSID clsid, HWND container, const RECT& rect, UINT id, DWORD style,
                           const std::optional<std::span<const BYTE>>& state, HRESULT* hr) {
  CComPtr<IUnknown> unknown;
  *hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&unknown));
  if (FAILED(*hr)) return nullptr;
  CComQIPtr<IControlWindow> control(unknown);
  if (!control) {
    *hr = E_NOINTERFACE;
    return nullptr;
  }
  CComPtr<IControlSite> site;
  *hr = com::CreateObject<COleControlSite>(IID_IControlSite, reinterpret_cast<void**>(&site), container, id);
  if (FAILED(*hr)) return nullptr;
  auto* self = static_cast<COleControlSite*>(site.p);
  control->SetSite(site);
  *hr = LoadState(unknown, state);
  HWND window = nullptr;
  if (SUCCEEDED(*hr)) *hr = control->CreateControlWindow(container, &rect, id, &window);
  if (FAILED(*hr)) {
    control->SetSite(nullptr);
    return nullptr;
  }
  *hr = self->Connect(unknown, window);
  if (!(style & WS_VISIBLE)) ShowWindow(window, SW_HIDE);
  if (style & WS_DISABLED) EnableWindow(window, FALSE);
  return window;
}

COleControlSite* COleControlSite::FromHandle(HWND control) {
  std::lock_guard lock(Table().mutex);
  const auto found = Table().sites.find(control);
  return found != Table().sites.end() ? found->second : nullptr;
}

void COleControlSite::SetAmbientUserMode(HWND container, BOOL userMode) {
  std::vector<CComPtr<IControlWindow>> changed;
  {
    std::lock_guard lock(Table().mutex);
    if (userMode) {
      Table().userModes.erase(container);
    } else {
      Table().userModes[container] = false;
    }
    for (const auto& [window, site] : Table().sites)
      if (site->container_ == container && site->control_) changed.push_back(site->control_);
  }
  for (auto& control : changed) control->AmbientPropertyChanged(DISPID_AMBIENT_USERMODE);
}

BOOL COleControlSite::AmbientUserMode(HWND container) {
  std::lock_guard lock(Table().mutex);
  return Table().userModes.count(container) == 0;
}

COleControlSite::~COleControlSite() = default;

HRESULT COleControlSite::Connect(IUnknown* control, HWND window) {
  window_ = window;
  control_ = CComQIPtr<IControlWindow>(control);
  dispatch_ = CComQIPtr<IDispatch>(control);
  {
    std::lock_guard lock(Table().mutex);
    AddRef();
    Table().sites[window] = this;
  }
  point_ = EventPointOf(control);
  if (!point_) return S_OK;
  IID events{};
  point_->GetConnectionInterface(&events);
  CComPtr<IUnknown> sink;
  com::CreateObject<EventSink>(IID_IUnknown, reinterpret_cast<void**>(&sink), this, events);
  return point_->Advise(sink, &cookie_);
}

void COleControlSite::Disconnect() {
  if (point_ && cookie_ != 0) point_->Unadvise(cookie_);
  cookie_ = 0;
  point_.Release();
  bool registered = false;
  {
    std::lock_guard lock(Table().mutex);
    const auto found = Table().sites.find(window_);
    registered = found != Table().sites.end() && found->second == this;
    if (registered) Table().sites.erase(found);
  }
  CComPtr<IControlWindow> control = control_;
  control_.Release();
  dispatch_.Release();
  if (control) control->SetSite(nullptr);
  if (registered) Release();
}

HRESULT COleControlSite::GetAmbientProperty(DISPID id, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  switch (id) {
    case DISPID_AMBIENT_USERMODE:
      value->vt = VT_BOOL;
      value->boolVal = AmbientUserMode(container_) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case DISPID_AMBIENT_FONT:
      return ContainerFont(container_, value);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT COleControlSite::InvalidateControl(const RECT*) {
  if (container_ != nullptr) InvalidateRect(container_, nullptr, FALSE);
  return S_OK;
}

HRESULT COleControlSite::OnControlWindowDestroyed() {
  // Letting go of the control may take the last reference to this site.
  AddRef();
  Disconnect();
  Release();
  return S_OK;
}

void COleControlSite::FireEvent(DISPID dispid, DISPPARAMS* params) {
  CWnd* container = CWnd::FromHandlePermanent(container_);
  if (container != nullptr) container->OnEvent(id_, dispid, params);
}

void COleControlSite::InvokeHelperV(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo,
                                    va_list args) {
  if (!dispatch_) AfxThrowOleException(E_UNEXPECTED);
  std::vector<VARIANT> written;
  va_list taken;
  va_copy(taken, args);
  for (const BYTE* kind = paramInfo; kind != nullptr && *kind != 0; ++kind) written.push_back(TakeArgument(*kind, taken));
  va_end(taken);
  std::vector<VARIANT> reversed(written.rbegin(), written.rend());
  DISPID named = DISPID_PROPERTYPUT;
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{reversed.data(), put ? &named : nullptr, static_cast<UINT>(reversed.size()),
                    put ? 1u : 0u};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO error{};
  const HRESULT hr = dispatch_->Invoke(dispid, IID_NULL, 0, flags, &params, vtRet == VT_EMPTY ? nullptr : &result,
                                       &error, nullptr);
  for (VARIANT& value : reversed) VariantClear(&value);
  if (hr == DISP_E_EXCEPTION) {
    auto* exception = new COleDispatchException(error.scode, error.bstrSource != nullptr ? error.bstrSource : u"",
                                                error.bstrDescription != nullptr ? error.bstrDescription : u"");
    exception->m_wCode = error.wCode;
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
    throw exception;
  }
  if (FAILED(hr)) AfxThrowOleException(hr);
  StoreResult(vtRet, pvRet, result);
  VariantClear(&result);
}
