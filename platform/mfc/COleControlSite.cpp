#include "mfc/COleControlSite.h"

#include "mfc/COleDispatchDriver.h"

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
  AfxInvokeDispatchV(dispatch_, dispid, flags, vtRet, pvRet, paramInfo, args);
}
