// What the control tests share: the controls of the program folder
// registered once (into a private registry), a modeless dialog whose
// template names one control by class id, its event sink map, and renders of
// the control's window probed pixel by pixel.
#pragma once

#include <cstdarg>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "com/ServerFolder.h"
#include "gdi/Gdi.h"
#include "mfc/AfxWin.h"
#include "mfc/CDialog.h"
#include "mfc/COleControlSite.h"
#include "mfc/Exceptions.h"
#include "win32/Path.h"

namespace controls_test {

constexpr UINT kControlId = 100;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr UINT kHostTemplate = 5600;

// The program folder's servers, registered once per test program into a
// registry of its own.
inline int RegisterControls() {
  static TempDir registry;
  static ScopedEnvironment environment;
  static const int registered = [] {
    environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
    return com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));
  }();
  return registered;
}

// A picture of a window as it is painted now.
class Render {
 public:
  explicit Render(HWND window) : bitmap_(RenderWindowToBitmap(window)), dc_(CreateCompatibleDC(nullptr)) {
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Render() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Render(const Render&) = delete;
  Render& operator=(const Render&) = delete;

  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
  // Kept in the build's render folder, for a person to look at.
  void Save(const std::string& name) const {
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    gdi::SaveBitmapToPng(bitmap_, std::filesystem::path(AURELON_RENDER_DIR) / (name + ".png"));
  }

 private:
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ old_;
};

// A dialog holding one control, named by class id in its template, sized to
// exactly `size` pixels once the dialog exists.
class CControlHost : public CDialog {
 public:
  struct Event {
    DISPID id;
    std::vector<LONG> args;
  };

  CControlHost(const char16_t* classId, SIZE size) : CDialog(kHostTemplate) {
    win32::DialogTemplate t;
    t.caption = u"Control host";
    t.style = WS_POPUP | DS_SETFONT;
    t.cx = 400;
    t.cy = 300;
    win32::DialogItemTemplate item;
    item.id = kControlId;
    item.className = classId;
    item.x = 0;
    item.y = 0;
    item.cx = 50;
    item.cy = 20;
    t.items.push_back(item);
    win32::RegisterDialogTemplate(MAKEINTRESOURCE(kHostTemplate), std::move(t));
    created_ = Create(kHostTemplate) != FALSE;
    if (created_ && Control() != nullptr) Control()->MoveWindow(0, 0, size.cx, size.cy);
  }

  bool Created() const { return created_ && Control() != nullptr && Control()->GetControlSite() != nullptr; }
  CWnd* Control() const { return GetDlgItem(kControlId); }
  HWND ControlWindow() const { return Control()->m_hWnd; }

  // Late-bound reads and writes by dispatch id.
  template <class V>
  V Get(DISPID id, VARTYPE vt) {
    V value{};
    Control()->GetProperty(id, vt, &value);
    return value;
  }
  void Put(DISPID id, VARTYPE vt, ...) {
    const BYTE info[2] = {static_cast<BYTE>(vt), 0};
    va_list args;
    va_start(args, vt);
    try {
      Control()->GetControlSite()->InvokeHelperV(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, args);
    } catch (...) {
      va_end(args);
      throw;
    }
    va_end(args);
  }
  // The failure code of a put that the control refuses (S_OK when none).
  HRESULT PutResult(DISPID id, VARTYPE vt, ...) {
    const BYTE info[2] = {static_cast<BYTE>(vt), 0};
    va_list args;
    va_start(args, vt);
    HRESULT hr = S_OK;
    try {
      Control()->GetControlSite()->InvokeHelperV(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, args);
    } catch (COleDispatchException* e) {
      hr = e->m_scError;
      e->Delete();
    }
    va_end(args);
    return hr;
  }

  std::vector<Event> events;
  // The events of one kind, in order.
  std::vector<std::vector<LONG>> Events(DISPID id) const {
    std::vector<std::vector<LONG>> found;
    for (const Event& event : events)
      if (event.id == id) found.push_back(event.args);
    return found;
  }

 protected:
  void OnClick1(LONG x, LONG y) { events.push_back({1, {x, y}}); }
  void OnClick2(LONG x, LONG y) { events.push_back({2, {x, y}}); }
  void OnClick3(LONG x, LONG y) { events.push_back({3, {x, y}}); }
  void OnChanged(LONG x) { events.push_back({5, {x}}); }
  void OnStopped() { events.push_back({1, {}}); }
  DECLARE_EVENTSINK_MAP()

 private:
  bool created_ = false;
};


}  // namespace controls_test
