#include "com/ControlFrame.h"

#include <cstring>
#include <string>
#include <vector>

#include "com/Bstr.h"
#include "gdi/Gdi.h"
#include "win32/User.h"

namespace com {

namespace {

constexpr const char16_t* kWindowClass = u"AurelonControlFrame";

ATOM RegisterFrameClass(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    // Double clicks reach the controls as WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = kWindowClass;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    return RegisterClassEx(&wc);
  }();
  return atom;
}

// The stream form of a property map: a count, then each property as its
// variant type and value. Texts are capped so that a damaged stream cannot
// ask for an absurd allocation.
constexpr uint32_t kMaxText = 32768;

bool WriteBytes(IStream* stream, const void* data, ULONG size) {
  ULONG written = 0;
  return SUCCEEDED(stream->Write(data, size, &written)) && written == size;
}

bool ReadBytes(IStream* stream, void* data, ULONG size) {
  ULONG read = 0;
  return stream->Read(data, size, &read) == S_OK && read == size;
}

template <class V>
bool WriteScalar(IStream* stream, V value) {
  return WriteBytes(stream, &value, sizeof(value));
}

template <class V>
bool ReadScalar(IStream* stream, V* value) {
  return ReadBytes(stream, value, sizeof(*value));
}

bool WriteText(IStream* stream, const std::u16string& text) {
  const auto length = static_cast<uint32_t>(text.size());
  return WriteScalar(stream, length) && WriteBytes(stream, text.data(), length * sizeof(char16_t));
}

bool ReadText(IStream* stream, std::u16string* text) {
  uint32_t length = 0;
  if (!ReadScalar(stream, &length) || length > kMaxText) return false;
  text->assign(length, u'\0');
  return ReadBytes(stream, text->data(), length * sizeof(char16_t));
}

bool WriteVariant(IStream* stream, const VARIANT& value) {
  if (!WriteScalar<uint16_t>(stream, value.vt)) return false;
  switch (value.vt) {
    case VT_EMPTY:
      return true;
    case VT_I2:
    case VT_BOOL:
      return WriteScalar<int16_t>(stream, value.iVal);
    case VT_I4:
    case VT_UI4:
      return WriteScalar<int32_t>(stream, value.lVal);
    case VT_R4:
      return WriteScalar<float>(stream, value.fltVal);
    case VT_R8:
      return WriteScalar<double>(stream, value.dblVal);
    case VT_BSTR:
      return WriteText(stream, value.bstrVal != nullptr ? value.bstrVal : u"");
    case VT_DISPATCH: {
      FontDescription font;
      if (value.pdispVal != nullptr && !ReadFont(value.pdispVal, &font)) return false;
      return WriteScalar<uint8_t>(stream, value.pdispVal != nullptr) &&
             (value.pdispVal == nullptr ||
              (WriteText(stream, font.name) && WriteScalar<double>(stream, font.points) &&
               WriteScalar<int16_t>(stream, font.weight) && WriteScalar<uint8_t>(stream, font.italic) &&
               WriteScalar<uint8_t>(stream, font.charset)));
    }
    default:
      return false;
  }
}

bool ReadVariant(IStream* stream, VARIANT* value) {
  uint16_t type = 0;
  if (!ReadScalar(stream, &type)) return false;
  VariantInit(value);
  value->vt = type;
  switch (type) {
    case VT_EMPTY:
      return true;
    case VT_I2:
    case VT_BOOL:
      return ReadScalar<int16_t>(stream, &value->iVal);
    case VT_I4:
    case VT_UI4:
      return ReadScalar<int32_t>(stream, &value->lVal);
    case VT_R4:
      return ReadScalar<float>(stream, &value->fltVal);
    case VT_R8:
      return ReadScalar<double>(stream, &value->dblVal);
    case VT_BSTR: {
      std::u16string text;
      if (!ReadText(stream, &text)) return false;
      value->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      return true;
    }
    case VT_DISPATCH: {
      uint8_t present = 0;
      if (!ReadScalar(stream, &present)) return false;
      value->pdispVal = nullptr;
      if (present == 0) return true;
      FontDescription font;
      uint8_t italic = 0;
      if (!ReadText(stream, &font.name) || !ReadScalar(stream, &font.points) || !ReadScalar(stream, &font.weight) ||
          !ReadScalar(stream, &italic) || !ReadScalar(stream, &font.charset))
        return false;
      font.italic = italic != 0;
      IFontDisp* created = nullptr;
      if (FAILED(CreateFontDisp(font, &created))) return false;
      value->pdispVal = created;
      return true;
    }
    default:
      value->vt = VT_EMPTY;
      return false;
  }
}

HRESULT PutProperty(IDispatch* self, DISPID id, VARIANT& value) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  const WORD kind = value.vt == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  EXCEPINFO error{};
  const HRESULT hr = self->Invoke(id, IID_NULL, 0, kind, &params, nullptr, &error, nullptr);
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  return hr == DISP_E_EXCEPTION && FAILED(error.scode) ? error.scode : hr;
}

}  // namespace

POINT ControlFrame::MousePoint(LPARAM lParam) {
  return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

ControlFrame::ControlFrame(IDispatch* self, IConnectionPointContainer* container, const CLSID& clsid,
                           const IID& events, std::span<const DISPID> propertyMap)
    : self_(self),
      clsid_(clsid),
      events_(container, events),
      propertyNotify_(container, IID_IPropertyNotifySink),
      propertyMap_(propertyMap) {}

ControlFrame::~ControlFrame() {
  if (window_ != nullptr) {
    SetWindowLongPtr(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void ControlFrame::Repaint(const RECT* rect, bool erase) {
  if (window_ != nullptr) {
    InvalidateRect(window_, rect, erase ? TRUE : FALSE);
  } else if (site_) {
    site_->InvalidateControl(rect);
  }
}

void ControlFrame::InvalidateRegion(HRGN region) {
  if (window_ != nullptr) {
    InvalidateRgn(window_, region, FALSE);
  } else if (site_) {
    site_->InvalidateControl(nullptr);
  }
}

void ControlFrame::UpdateNow() {
  if (window_ != nullptr) UpdateWindow(window_);
}

bool ControlFrame::AmbientUserMode() const {
  if (!site_) return true;
  _variant_t mode;
  if (FAILED(site_->GetAmbientProperty(DISPID_AMBIENT_USERMODE, &mode))) return true;
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, &mode, 0, VT_BOOL))) return true;
  return converted.boolVal != VARIANT_FALSE;
}

bool ControlFrame::AmbientFont(FontDescription* font) const {
  if (!site_) return false;
  _variant_t value;
  if (FAILED(site_->GetAmbientProperty(DISPID_AMBIENT_FONT, &value)) || value.vt != VT_DISPATCH) return false;
  return ReadFont(value.pdispVal, font);
}

bool ControlFrame::MouseFrame(UINT message, WPARAM, LPARAM lParam, LRESULT* result, LRESULT eraseAnswer) {
  const POINT at = MousePoint(lParam);
  *result = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      SetCapture(window_);
      FireEvent(1, {_variant_t(static_cast<LONG>(at.x)), _variant_t(static_cast<LONG>(at.y))});
      return true;
    case WM_RBUTTONDOWN:
      SetCapture(window_);
      FireEvent(2, {_variant_t(static_cast<LONG>(at.x)), _variant_t(static_cast<LONG>(at.y))});
      return true;
    case WM_LBUTTONUP:
      ReleaseCapture();
      return true;
    case WM_RBUTTONUP:
      ReleaseCapture();
      return false;
    case WM_LBUTTONDBLCLK:
      FireEvent(3, {_variant_t(static_cast<LONG>(at.x)), _variant_t(static_cast<LONG>(at.y))});
      return true;
    case WM_ERASEBKGND:
      *result = eraseAnswer;
      return true;
    default:
      return false;
  }
}

HRESULT ControlFrame::PutStockFont(IFontDisp* font) {
  if (stock_.font.p == font) return S_OK;
  if (!RequestEdit(DISPID_FONT)) return S_FALSE;
  stock_.font = font;
  StockChanged(DISPID_FONT);
  return S_OK;
}

bool ControlFrame::RequestEdit(DISPID id) {
  bool allowed = true;
  for (IUnknown* sink : propertyNotify_.Sinks()) {
    CComQIPtr<IPropertyNotifySink> notify(sink);
    if (allowed && notify && notify->OnRequestEdit(id) == S_FALSE) allowed = false;
    sink->Release();
  }
  return allowed;
}

void ControlFrame::StockChanged(DISPID id) {
  SetDirty();
  for (IUnknown* sink : propertyNotify_.Sinks()) {
    CComQIPtr<IPropertyNotifySink> notify(sink);
    if (notify) notify->OnChanged(id);
    sink->Release();
  }
  Repaint();
}

HRESULT ControlFrame::GetStockFont(IFontDisp** font) {
  if (font == nullptr) return E_POINTER;
  *font = stock_.font.p;
  if (*font != nullptr) (*font)->AddRef();
  return S_OK;
}

HRESULT ControlFrame::DoSetSite(IControlSite* site) {
  site_ = site;
  if (site_) OnSiteSet();
  return S_OK;
}

HRESULT ControlFrame::DoCreateWindow(HWND parent, const RECT* rect, UINT id, HWND* window) {
  if (rect == nullptr || window == nullptr) return E_POINTER;
  *window = nullptr;
  if (window_ != nullptr) return E_UNEXPECTED;
  RegisterFrameClass(&ControlFrame::WindowProc);
  const HWND created = CreateWindowEx(0, kWindowClass, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect->left,
                                      rect->top, rect->right - rect->left, rect->bottom - rect->top, parent,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, this);
  if (created == nullptr) return E_FAIL;
  // The first size reaches the control whether or not creation sent it.
  RECT client{};
  GetClientRect(created, &client);
  if (client.right != size_.cx || client.bottom != size_.cy) {
    size_ = {client.right, client.bottom};
    OnPlaced();
  }
  OnWindowMade();
  *window = created;
  return S_OK;
}

HRESULT ControlFrame::DoSetObjectRect(const RECT* rect) {
  if (rect == nullptr) return E_POINTER;
  if (window_ != nullptr) {
    MoveWindow(window_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return S_OK;
  }
  const SIZE size{rect->right - rect->left, rect->bottom - rect->top};
  if (size.cx == size_.cx && size.cy == size_.cy) return S_OK;
  size_ = size;
  OnPlaced();
  return S_OK;
}

HRESULT ControlFrame::DoDestroyWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  return S_OK;
}

HRESULT ControlFrame::DoAmbientChanged(DISPID id) {
  OnAmbientChanged(id);
  return S_OK;
}

HRESULT ControlFrame::DoDraw(HDC hdc, const RECT* bounds) {
  if (hdc == nullptr || bounds == nullptr) return E_POINTER;
  if (window_ != nullptr && !DrawsForContainerWhileWindowed()) return S_OK;
  const int saved = SaveDC(hdc);
  SetViewportOrgEx(hdc, bounds->left, bounds->top, nullptr);
  IntersectClipRect(hdc, 0, 0, bounds->right - bounds->left, bounds->bottom - bounds->top);
  OnDraw(hdc, {0, 0, bounds->right - bounds->left, bounds->bottom - bounds->top});
  RestoreDC(hdc, saved);
  return S_OK;
}

HRESULT ControlFrame::DoGetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = clsid_;
  return S_OK;
}

HRESULT ControlFrame::DoSave(IStream* stream, BOOL clearDirty) {
  if (stream == nullptr) return E_POINTER;
  if (!WriteScalar<uint32_t>(stream, static_cast<uint32_t>(propertyMap_.size()))) return STG_E_MEDIUMFULL;
  for (const DISPID id : propertyMap_) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    _variant_t value;
    const HRESULT hr = self_->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
    // A property that gives no value is kept as an empty one.
    if (FAILED(hr)) value.Clear();
    if (!WriteVariant(stream, value)) return STG_E_MEDIUMFULL;
  }
  if (clearDirty) dirty_ = false;
  return S_OK;
}

HRESULT ControlFrame::DoLoad(IStream* stream) {
  if (stream == nullptr) return E_POINTER;
  uint32_t count = 0;
  if (!ReadScalar(stream, &count) || count != propertyMap_.size()) return E_FAIL;
  HRESULT first = S_OK;
  for (const DISPID id : propertyMap_) {
    VARIANT value;
    if (!ReadVariant(stream, &value)) {
      VariantClear(&value);
      return E_FAIL;
    }
    // Each property is put even when an earlier one was refused (a picture
    // file that went away), so the rest of the control still loads.
    const HRESULT hr = value.vt == VT_EMPTY ? S_OK : PutProperty(self_, id, value);
    VariantClear(&value);
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
  }
  dirty_ = false;
  return first;
}

HRESULT ControlFrame::DoGetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  size->QuadPart = 4 + propertyMap_.size() * (2 + 8 + 4 + kMaxText * sizeof(char16_t));
  return S_OK;
}

LRESULT CALLBACK ControlFrame::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* frame = static_cast<ControlFrame*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
    frame->window_ = hwnd;
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
  }
  auto* frame = reinterpret_cast<ControlFrame*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (frame == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  // The control lives at least until its message is handled, whatever a
  // sink called from an event does with it.
  frame->self_->AddRef();
  const LRESULT result = frame->HandleMessage(message, wParam, lParam);
  frame->self_->Release();
  return result;
}

LRESULT ControlFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  const HWND hwnd = window_;
  switch (message) {
    case WM_SIZE: {
      const SIZE size{static_cast<LONG>(LOWORD(lParam)), static_cast<LONG>(HIWORD(lParam))};
      const bool changed = size.cx != size_.cx || size.cy != size_.cy;
      size_ = size;
      if (changed) OnPlaced();
      break;
    }
    case WM_NCDESTROY:
      OnMessage(message, wParam, lParam, &result);
      SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
      window_ = nullptr;
      if (site_) site_->OnControlWindowDestroyed();
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      break;
  }
  if (OnMessage(message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_CREATE:
      OnCreated();
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void ControlFrame::Paint() {
  PAINTSTRUCT paint{};
  const HDC hdc = BeginPaint(window_, &paint);
  if (hdc != nullptr) OnDraw(hdc, Bounds());
  EndPaint(window_, &paint);
}

}  // namespace com
