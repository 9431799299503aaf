// com::Control<Interface, T>: what every display control shares.
//
//   class CQZMeter final : public com::Control<IQZMeter, CQZMeter> {
//    public:
//     CQZMeter() : Control(CLSID_QZMeter, DIID__IQZMeterEvents, kMeterPropertyMap) {}
//     static std::span<const com::DispatchMember<CQZMeter>> DispatchMembers(std::type_identity<IQZMeter>);
//    protected:
//     void OnDraw(HDC hdc, const RECT& bounds) override;
//   };
//
// A control is one COM object with its dual interface (by dispatch id
// through DispatchImpl), one connection point for its events (fired to
// every sink), persistence of its property map to a stream in map order
// (each property read and written through the interface's get and put),
// property change notifications of its stock properties, and
// its own child window inside the container's window, which the window
// procedure here paints through the control's OnDraw. The container talks
// to it through IControlWindow (com/ControlSite.h).
#pragma once

#include <initializer_list>
#include <span>

#include "com/ComPtr.h"
#include "com/ConnectionPointT.h"
#include "com/ControlSite.h"
#include "com/DispatchImpl.h"
#include "com/FontObject.h"
#include "com/Object.h"
#include "com/VariantT.h"

namespace com {

// The stock properties a control may expose, with their values at creation.
struct StockProperties {
  OLE_COLOR backColor = 0xFFFFFF;
  OLE_COLOR foreColor = 0;
  OLE_COLOR borderColor = 0;
  OLE_COLOR fillColor = 0;
  LONG borderWidth = 0;
  LONG drawWidth = 1;
  bool borderVisible = false;
  CComPtr<IFontDisp> font;
};

class ControlFrame {
 public:
  ControlFrame(const ControlFrame&) = delete;
  ControlFrame& operator=(const ControlFrame&) = delete;

  HWND Window() const { return window_; }
  // The drawing bounds: (0, 0) to the control's width and height.
  RECT Bounds() const { return {0, 0, size_.cx, size_.cy}; }

  // The mouse position of a mouse message, as signed 16-bit values.
  static POINT MousePoint(LPARAM lParam);

 protected:
  // `self` is the control's dual interface, `container` the object holding
  // the event connection point (both without a reference).
  ControlFrame(IDispatch* self, IConnectionPointContainer* container, const CLSID& clsid, const IID& events,
               std::span<const DISPID> propertyMap);
  virtual ~ControlFrame();

  // What a control adds.
  virtual void OnDraw(HDC hdc, const RECT& bounds) = 0;
  // First go at the control window's messages; true when handled, with
  // *result the answer.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) { return false; }
  virtual void OnCreated() {}
  // The window exists and is shown as its container asked.
  virtual void OnWindowMade() {}
  // The window's size was set (the first time included).
  virtual void OnPlaced() {}
  virtual void OnSiteSet() {}
  virtual void OnAmbientChanged(DISPID id) {}
  // Whether Draw into a container's device context draws while the control
  // has a window of its own.
  virtual bool DrawsForContainerWhileWindowed() const { return true; }

  // Repaints: invalidates the window (null: all of it), or asks the
  // container to repaint when there is no window.
  void Repaint(const RECT* rect = nullptr, bool erase = false);
  void InvalidateRegion(HRGN region);
  // Paints what is invalid now.
  void UpdateNow();
  void SetDirty() { dirty_ = true; }
  IControlSite* Site() const { return site_; }
  // The ambient user mode: true (running) unless the container says it
  // is designing.
  bool AmbientUserMode() const;
  bool AmbientFont(FontDescription* font) const;

  HRESULT FireEvent(DISPID id, std::initializer_list<_variant_t> arguments) { return events_.Fire(id, arguments); }
  ConnectionPoint& Events() { return events_; }

  // The mouse frame of the animation controls: presses capture the mouse
  // and fire ClickLeft (1) or ClickRight (2), a double click fires DblClick
  // (3), releases give the capture back, and the background is never erased
  // (WM_ERASEBKGND answers `eraseAnswer`).
  bool MouseFrame(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, LRESULT eraseAnswer = 0);

  // A property read.
  template <class V>
  static HRESULT ReadValue(V value, V* out) {
    if (out == nullptr) return E_POINTER;
    *out = value;
    return S_OK;
  }
  // A put of a property whose change only repaints: equal values do
  // nothing.
  template <class V>
  HRESULT PutAndRepaint(V& field, V value) {
    if (field == value) return S_OK;
    field = value;
    SetDirty();
    Repaint();
    return S_OK;
  }

  // Stock property puts: equal values do nothing; otherwise the property
  // notification sinks are asked whether property `id` may change (a
  // refusal answers S_FALSE), then the change is stored, marks the control
  // dirty, is told to the sinks and repaints. DISPID_UNKNOWN tells the
  // sinks only that some property changed.
  template <class V>
  HRESULT PutStock(V& field, V value, DISPID id = DISPID_UNKNOWN) {
    if (field == value) return S_OK;
    if (!RequestEdit(id)) return S_FALSE;
    field = value;
    StockChanged(id);
    return S_OK;
  }
  HRESULT PutStockFont(IFontDisp* font);
  bool RequestEdit(DISPID id);
  void StockChanged(DISPID id);
  ConnectionPoint& PropertyNotify() { return propertyNotify_; }
  HRESULT GetStockFont(IFontDisp** font);
  StockProperties stock_;

  // Bodies of the container-facing interfaces.
  HRESULT DoSetSite(IControlSite* site);
  HRESULT DoCreateWindow(HWND parent, const RECT* rect, UINT id, HWND* window);
  HRESULT DoSetObjectRect(const RECT* rect);
  HRESULT DoDestroyWindow();
  HRESULT DoAmbientChanged(DISPID id);
  HRESULT DoDraw(HDC hdc, const RECT* bounds);
  HRESULT DoGetClassID(CLSID* clsid);
  HRESULT DoIsDirty() { return dirty_ ? S_OK : S_FALSE; }
  HRESULT DoLoad(IStream* stream);
  HRESULT DoSave(IStream* stream, BOOL clearDirty);
  HRESULT DoGetSizeMax(ULARGE_INTEGER* size);
  HRESULT DoInitNew() { return S_OK; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();

  IDispatch* self_;
  CLSID clsid_;
  ConnectionPoint events_;
  ConnectionPoint propertyNotify_;
  std::span<const DISPID> propertyMap_;
  CComPtr<IControlSite> site_;
  HWND window_ = nullptr;
  SIZE size_{0, 0};
  bool dirty_ = false;
};

// `Extra` are further interfaces the control implements itself.
template <class Interface, class T, class... Extra>
class Control : public Object<DispatchImpl<Interface, T>, ConnectionPointContainerImpl, IControlWindow,
                              IPersistStreamInit, Extra...>,
                public ControlFrame {
 public:
  HRESULT SetSite(IControlSite* site) override { return DoSetSite(site); }
  HRESULT CreateControlWindow(HWND parent, const RECT* rect, UINT id, HWND* window) override {
    return DoCreateWindow(parent, rect, id, window);
  }
  HRESULT SetObjectRect(const RECT* rect) override { return DoSetObjectRect(rect); }
  HRESULT DestroyControlWindow() override { return DoDestroyWindow(); }
  HRESULT AmbientPropertyChanged(DISPID id) override { return DoAmbientChanged(id); }
  HRESULT Draw(HDC hdc, const RECT* bounds) override { return DoDraw(hdc, bounds); }

  HRESULT GetClassID(CLSID* clsid) override { return DoGetClassID(clsid); }
  HRESULT IsDirty() override { return DoIsDirty(); }
  HRESULT Load(IStream* stream) override { return DoLoad(stream); }
  HRESULT Save(IStream* stream, BOOL clearDirty) override { return DoSave(stream, clearDirty); }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override { return DoGetSizeMax(size); }
  HRESULT InitNew() override { return DoInitNew(); }

 protected:
  Control(const CLSID& clsid, const IID& events, std::span<const DISPID> propertyMap)
      : ControlFrame(static_cast<DispatchImpl<Interface, T>*>(this), static_cast<ConnectionPointContainerImpl*>(this),
                     clsid, events, propertyMap) {
    // The events first: a container's sink takes the first point.
    this->AddConnectionPoint(Events());
    this->AddConnectionPoint(PropertyNotify());
  }
  ~Control() override = default;
};

}  // namespace com
