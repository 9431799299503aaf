// The display of the stimulus control: building it windowed or on the
// full-screen "Stim Window", drawing pictures with the stimulus marker,
// the stimulus window's messages and timers, the choice of monitor, and the
// signals other programs rely on (broadcast messages, the shown picture's
// name in shared memory).
#include <algorithm>

#include "controls/Stimulux/CQZStimulux2.h"
#include "controls/Stimulux/StimLog.h"
#include "controls/Stimulux/StimProcess.h"
#include "gdi/Gdi.h"
#include "win32/FileMapping.h"
#include "win32/KernelObject.h"
#include "win32/Message.h"
#include "win32/Module.h"
#include "win32/Sync.h"
#include "win32/Timer.h"
#include "win32/User.h"
#include "win32/UserBroadcast.h"
#include "win32/UserCursor.h"
#include "win32/UserMonitors.h"
#include "win32/Wait.h"
#include "win32/WinError.h"
#include "win32/Window.h"

#ifndef SIZE_MAXHIDE
// The resize code a pop-up window gets when another window is maximised; OnStimWindowMessage
// treats it like being minimised.
#define SIZE_MAXHIDE 4
#endif

namespace stim {

// One state for the whole process, built on the first call, so the controls in it share one
// stimulus window, one owner and one full-screen size.
ProcessState& Process() {
  static ProcessState state;
  return state;
}

}  // namespace stim

namespace {

constexpr const char16_t* kStimWindowClass = u"Stim Window";
constexpr const char16_t* kMutexName = u"Local\\MT_CurrentBMPMappingObject";
constexpr const char16_t* kMappingName = u"Local\\SM_CurrentBMPMappingObject";
// Room for 128 UTF-16 units of two bytes each; kMaxNameUnits leaves the last of them for the
// closing zero.
constexpr DWORD kMappedBytes = 256;
// At least one zero unit follows the name in the block.
constexpr size_t kMaxNameUnits = 127;

// Hands the window's messages to the control stored as owner in the process state. While no owner
// is set, the system's default handling answers.
LRESULT CALLBACK StimWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (CQZStimulux2* owner = stim::Process().owner.load()) return owner->OnStimWindowMessage(hwnd, message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Carries results out of the two enumerations in ChooseMonitorSize. Their lambdas capture nothing,
// so that they convert to plain callback pointers, and reach this through the LPARAM.
struct MonitorSearch {
  RECT primary{};
  RECT right{};
  RECT left{};
  bool foundRight = false;
  bool foundLeft = false;
};

}  // namespace

// The primary monitor's work area, and the work area of the monitor lying
// right of it (else the last one lying left of it).
void CQZStimulux2::ChooseMonitorSize() {
  MonitorSearch search;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
        if (GetMonitorInfo(monitor, &info) && (info.dwFlags & MONITORINFOF_PRIMARY))
          reinterpret_cast<MonitorSearch*>(data)->primary = info.rcWork;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  // A second pass is needed because the neighbours are found by comparing edges with the primary
  // monitor, which may be enumerated after them.
  if (!IsRectEmpty(&search.primary)) {
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<MonitorSearch*>(data);
          MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
          if (!GetMonitorInfo(monitor, &info) || (info.dwFlags & MONITORINFOF_PRIMARY)) return TRUE;
          // With a primary work area from 0 to 1920, a monitor whose work area starts at 1920 is
          // the right-hand neighbour.
          if (info.rcWork.left == s->primary.right) {
            s->right = info.rcWork;
            s->foundRight = true;
            // Stopping here makes the right-hand monitor final. A left-hand match goes on
            // searching, because one on the right is still preferred.
            return FALSE;
          }
          if (info.rcWork.right == s->primary.left) {
            s->left = info.rcWork;
            s->foundLeft = true;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
  }
  primaryWidth_ = search.primary.right - search.primary.left;
  primaryHeight_ = search.primary.bottom - search.primary.top;
  const RECT* second = search.foundRight ? &search.right : search.foundLeft ? &search.left : nullptr;
  secondaryWidth_ = second != nullptr ? second->right - second->left : 0;
  secondaryHeight_ = second != nullptr ? second->bottom - second->top : 0;
}

// Climbs from the control's window until a window is no child or has no parent. The result is null
// if the control has no window.
HWND CQZStimulux2::FindTopLevelParent() const {
  HWND window = Window();
  while (window != nullptr && (GetWindowLongPtr(window, GWL_STYLE) & WS_CHILD) && GetParent(window) != nullptr)
    window = GetParent(window);
  return window;
}

// Frees the pictures but leaves their names, from which ReloadAllPictures loads them again for a
// new display.
void CQZStimulux2::DeleteAllPictures() {
  for (auto& picture : pictures_) picture.reset();
  for (Slot& slot : slots_)
    for (auto& picture : slot.groupPictures) picture.reset();
}

// Replaces the display and reloads the pictures for it. On failure directXError_ tells the step (3
// to 6) and displayBuilt_ stays false, although display_ still points to an object; so test the
// flag, not the pointer. LoadPicture takes displayLock_ again on this thread, so the lock must
// allow nested locking.
HRESULT CQZStimulux2::BuildDisplay(HWND window, bool windowed) {
  std::lock_guard lock(displayLock_);
  stim::ProcessState& process = stim::Process();
  displayBuilt_ = false;
  DeleteAllPictures();
  display_ = std::make_unique<CStimDisplay>();
  if (windowed) {
    if (display_->CreateWindowed(window, process.fullWidth, process.fullHeight) != S_OK) {
      directXError_ = 3;
      return E_FAIL;
    }
  } else {
    // The order matters: a class can't be unregistered while a window of it exists, and
    // registering the name again would fail while the old class stands.
    DestroyStimWindow();
    UnregisterClass(kStimWindowClass, nullptr);
    WNDCLASS windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = StimWindowProc;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = kStimWindowClass;
    if (RegisterClass(&windowClass) == 0) {
      directXError_ = 4;
      return E_FAIL;
    }
    // Set before the window is created, since CreateWindowEx already sends messages to
    // StimWindowProc.
    process.owner = this;
    // The window's sizing to the monitor is its first resize, which tells
    // nobody; the empty size it is made with is no resize.
    firstResize_ = true;
    HWND stimWindow = CreateWindowEx(WS_EX_TOPMOST, kStimWindowClass, u"Stim Window", WS_POPUP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (stimWindow == nullptr) {
      directXError_ = 5;
      return E_FAIL;
    }
    process.stimWindow = stimWindow;
    ShowWindow(stimWindow, SW_SHOW);
    UpdateWindow(stimWindow);
    HMONITOR monitor = process.monitor.load();
    if (monitor == nullptr) monitor = MonitorFromWindow(stimWindow, MONITOR_DEFAULTTOPRIMARY);
    // Sizing the window in here sends WM_SIZE to OnStimWindowMessage at once, which uses up
    // firstResize_ and starts the redraw timer.
    if (display_->CreateFullScreen(stimWindow, monitor) != S_OK) {
      directXError_ = 6;
      return E_FAIL;
    }
  }
  // Must come before the reload, because LoadPicture loads nothing while the flag is false.
  displayBuilt_ = true;
  ReloadAllPictures();
  return S_OK;
}

// Empties the place first, so the old picture is gone even if the new one can't be loaded. True
// without a built display means only that loading is put off: ReloadAllPictures does it from the
// stored names once there is a display.
bool CQZStimulux2::LoadPicture(std::unique_ptr<CStimPicture>& place, const std::u16string& name) {
  std::lock_guard lock(displayLock_);
  place.reset();
  if (!displayBuilt_ || !display_) return true;
  const stim::ProcessState& process = stim::Process();
  if (display_->CreatePicture(&place, name, process.fullWidth, process.fullHeight) != S_OK || !place) return false;
  if (place->SetColorKey(0) != S_OK) return false;
  place->name = name;
  return true;
}

// Results are ignored, so one file that fails to load doesn't stop the rest. A slot's
// groupPictures must be at least as long as its groupNames.
void CQZStimulux2::ReloadAllPictures() {
  for (int i = 0; i < kPictures; ++i)
    if (!pictureNames_[i].empty()) LoadPicture(pictures_[i], pictureNames_[i]);
  for (Slot& slot : slots_)
    for (size_t i = 0; i < slot.groupNames.size(); ++i) LoadPicture(slot.groupPictures[i], slot.groupNames[i]);
}

// The picture stretched over the full-screen rectangle, and the marker: a
// square of 100 pixels at the left edge, centred vertically, white while a
// stimulus shows and black otherwise.
void CQZStimulux2::ShowPicture(const CStimPicture* picture, bool markerOn) {
  // Without a surface to draw, the back buffer keeps its last frame. What is drawn below reaches
  // the screen only through a later Present.
  if (picture == nullptr || !picture->HasSurface()) return;
  std::lock_guard lock(displayLock_);
  if (!display_) return;
  const stim::ProcessState& process = stim::Process();
  display_->Clear(bgColor_);
  display_->BltPicture(*picture, {0, 0, process.fullWidth, process.fullHeight});
  const int h = picture->Size().cy;
  // For a picture 1080 high the square covers rows 490 up to, but not including, 590.
  display_->ColorFill({0, h / 2 - 50, 100, h / 2 + 50}, markerOn ? 0xFFFFFF : 0);
}

// Draws the idle screen: picture 0 with a black marker, or the plain background colour if there is
// no picture 0.
void CQZStimulux2::ShowFocus() {
  if (Picture(0) != nullptr) ShowPicture(Picture(0), false);
  else ClearScreen(bgColor_);
}

void CQZStimulux2::ClearScreen(COLORREF colour) {
  std::lock_guard lock(displayLock_);
  if (display_) display_->Clear(colour);
}

// S_OK is also the answer when nothing was presented, either for want of a display or because the
// caller asked to skip frames while the window is hidden.
HRESULT CQZStimulux2::PresentFrame(bool onlyWhenVisible) {
  std::lock_guard lock(displayLock_);
  if (!display_ || (onlyWhenVisible && !windowVisible_)) return S_OK;
  return display_->Present();
}

// Holds the lock across drawing and presenting, so another thread can't draw its own frame between
// the two.
void CQZStimulux2::RedrawIdle() {
  std::lock_guard lock(displayLock_);
  ShowFocus();
  PresentFrame(false);
  windowRedrawn_ = true;
}

// Posts the message instead of sending it, so a program that is slow to answer can't hold up the
// control.
void CQZStimulux2::Broadcast(UINT message) {
  DWORD recipients = BSM_APPLICATIONS;
  BroadcastSystemMessageW(BSF_POSTMESSAGE, &recipients, message, 0, 0);
}

// Takes the handle out of the shared state before destroying the window, so a repeated or nested
// call finds null and does nothing. Windows lets only the thread that created a window destroy it.
void CQZStimulux2::DestroyStimWindow() {
  stim::ProcessState& process = stim::Process();
  HWND stimWindow = process.stimWindow.exchange(nullptr);
  if (stimWindow != nullptr) DestroyWindow(stimWindow);
}

// Back to the windowed display in the control, white, and the stimulus
// window gone.
void CQZStimulux2::LeaveFullScreen() {
  {
    std::lock_guard lock(displayLock_);
    windowed_ = true;
    ClearScreen(0xFFFFFF);
    // Moves the display to the control's window before the stimulus window is destroyed below, so
    // display_ no longer refers to that window when it goes.
    BuildDisplay(Window(), true);
  }
  Broadcast(msgNotFullScreen_);
  DestroyStimWindow();
}

HRESULT CQZStimulux2::SetFullScreenMode(VARIANT_BOOL fullScreen, VARIANT_BOOL* result) {
  if (result == nullptr) return E_POINTER;
  std::lock_guard lock(displayLock_);
  *result = 1;
  if (!ready_) return S_OK;
  // VARIANT_TRUE is -1, but other non-zero values count as true as well.
  const bool want = fullScreen == -1 || fullScreen != 0;
  // The two flags have opposite senses, so unequal values mean the wanted mode is already on: want
  // true with windowed_ false is a request for full screen while in full screen.
  if (want != windowed_) return S_OK;
  windowed_ = !want;
  // Once endedByWindow_ is set no switch is made: the state goes back to windowed and the result
  // stays 1.
  if (endedByWindow_) {
    windowed_ = true;
    return S_OK;
  }
  stim::ProcessState& process = stim::Process();
  if (want) {
    RECT client{};
    GetClientRect(Window(), &client);
    POINT origin{0, 0};
    ClientToScreen(Window(), &origin);
    // GetClientRect starts at 0, 0, so the rectangle must be moved by the client origin before it
    // can be compared with screen positions.
    OffsetRect(&client, origin.x, origin.y);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // On a primary screen 1920 wide, a control ending at 1900 chooses monitor 1 and one starting
    // at 1920 chooses monitor 2. One reaching from 1800 to 2000 gets S_FALSE and stays windowed.
    if (client.right <= screenWidth) {
      process.monitorChoice = 1;
    } else if (client.left >= screenWidth) {
      process.monitorChoice = 2;
    } else {
      // Across the primary monitor's edge: no monitor to choose.
      *result = 0;
      windowed_ = true;
      return S_FALSE;
    }
  }
  ClearScreen(0);
  if (windowed_) {
    BuildDisplay(Window(), true);
  } else {
    const bool secondary = process.monitorChoice == 2;
    process.monitor = MonitorFromWindow(Window(), MONITOR_DEFAULTTOPRIMARY);
    // The size must be set before BuildDisplay, which reloads the pictures stretched to it.
    process.fullWidth = secondary ? secondaryWidth_ : primaryWidth_;
    process.fullHeight = secondary ? secondaryHeight_ : primaryHeight_;
    if (BuildDisplay(Window(), false) != S_OK || !displayBuilt_) {
      // If the full-screen build fails, the windowed display is built again so that the control
      // still has something to draw on.
      windowed_ = true;
      BuildDisplay(Window(), true);
    }
  }
  if (displayBuilt_) {
    ShowFocus();
    PresentFrame();
  }
  return S_OK;
}

HRESULT CQZStimulux2::GetVidMemAvail(LONG* percent) {
  if (percent == nullptr) return E_POINTER;
  *percent = 0;
  bool haveDisplay = false;
  {
    // The lock covers only the look at the pointer, so writing the log doesn't hold up drawing.
    std::lock_guard lock(displayLock_);
    haveDisplay = display_ != nullptr;
  }
  // There is no video memory apart from the rest: the call answers as a
  // driver without that count does.
  if (haveDisplay) {
    directXError_ = 8;
    LogLine("Failed to get available video memory as video card driver does not support DirectDraw or it is "
            "disabled in DirectX diag tool.\n");
  }
  LogLine("Percent of video memory available :%d %%.\n", static_cast<int>(*percent));
  return S_OK;
}

// Turns size changes into timers on the control's window, which OnTimerControl serves: hiding
// leads to RebuildFullScreen after 10 ms, a new size to RedrawIdle after 30 ms. The slower work is
// thus done outside the resize message.
LRESULT CQZStimulux2::OnStimWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE) {
        PauseCurrentSound();
        windowVisible_ = false;
        windowRedrawn_ = false;
        SetTimer(Window(), kRebuildTimer, 10, nullptr);
        Broadcast(msgNotFullScreen_);
      } else if (lParam != 0) {
        if (firstResize_) firstResize_ = false;
        else Broadcast(msgFullScreen_);
        // Setting a timer again under the same id restarts it, so a quick run of resizes ends in a
        // single redraw.
        SetTimer(Window(), kRedrawTimer, 30, nullptr);
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    // The window's pixels are the front buffer: a repaint shows the last
    // frame again instead of erasing it.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // The empty paint pair marks the window as up to date; without it WM_PAINT would keep
      // coming.
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      std::lock_guard lock(displayLock_);
      // During a switch display_ may already belong to the control's window, so it is presented
      // only if it is full-screen on this very window.
      if (display_ && !display_->Windowed() && display_->Window() == hwnd) display_->Present();
      return 0;
    }
    case WM_CLOSE:
      Broadcast(msgNotFullScreen_);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam != VK_ESCAPE) return DefWindowProc(hwnd, message, wParam, lParam);
      Broadcast(msgNotFullScreen_);
      {
        // Switching to windowed mode doesn't remove the stimulus window, so it is destroyed
        // separately below. That happens inside its own message, so hwnd must not be used
        // afterwards.
        VARIANT_BOOL done = 0;
        SetFullScreenMode(0, &done);
      }
      DestroyStimWindow();
      ShowFocus();
      PresentFrame();
      return 0;
    case WM_DESTROY:
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Window timers repeat until killed, so the rebuild and redraw timers are killed once served. The
// codec timer is not stopped here.
void CQZStimulux2::OnTimerControl(UINT_PTR id) {
  switch (id) {
    case kRebuildTimer:
      RebuildFullScreen();
      KillTimer(Window(), kRebuildTimer);
      break;
    case kRedrawTimer:
      // The picture is put back on the screen before the sound goes on; windowVisible_ then lets
      // PresentFrame show frames again for callers that skip hidden ones.
      RedrawIdle();
      ResumeCurrentSound();
      windowVisible_ = true;
      windowRedrawn_ = true;
      KillTimer(Window(), kRedrawTimer);
      break;
    case kCodecTimer:
      CodecCheck();
      break;
    default:
      break;
  }
}

// A minimised stimulus window comes back in full screen while a protocol
// plays.
void CQZStimulux2::RebuildFullScreen() {
  if (windowVisible_ || !playing_) return;
  std::lock_guard lock(displayLock_);
  DestroyStimWindow();
  UnregisterClass(kStimWindowClass, nullptr);
  // Uses the monitor and size left in the process state. A failure clears ready_, after which
  // SetFullScreenMode makes no more switches.
  if (BuildDisplay(FindTopLevelParent(), false) != S_OK) ready_ = false;
}

// Writes the picture's file name, without its folder, into the shared block under the named mutex.
// Both handles are made on first use and kept for later calls. Nothing is published while
// sessionMode_ is not 0.
void CQZStimulux2::PublishPictureName(const std::u16string& name) {
  if (sessionMode_ != 0) return;
  if (mutex_ == nullptr) {
    mutex_ = CreateMutexW(nullptr, FALSE, kMutexName);
    if (mutex_ == nullptr) {
      LogLine("!!!ERROR: Could not create Mutex!!(%d).\n", static_cast<int>(GetLastError()));
      return;
    }
  }
  // For "C:\pics\cat.bmp" the last separator is at index 7, so the name from index 8, "cat.bmp",
  // is kept. Without a separator the whole name is used.
  std::u16string bare = name.substr(name.find_last_of(u"\\/") == std::u16string::npos ? 0
                                                                                      : name.find_last_of(u"\\/") + 1);
  {
    std::lock_guard lock(nameLock_);
    currentName_ = bare;
  }
  if (mapping_ == nullptr) {
    // INVALID_HANDLE_VALUE backs the block with the paging file instead of a file on disk; other
    // programs reach it by its name.
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappedBytes, kMappingName);
    if (mapping_ == nullptr) {
      LogLine("!!!ERROR: Could not CreateFileMapping!!!(%d).\n", static_cast<int>(GetLastError()));
      return;
    }
  }
  // A program that holds the mutex can delay the caller by up to two seconds; then this name is
  // skipped in the block, though currentName_ already has it.
  if (WaitForSingleObject(mutex_, 2000) == WAIT_TIMEOUT) {
    LogLine("!!!ERROR: Could not get Mutex after 2 seconds.We will not write to shared memory!!!\n");
    return;
  }
  if (void* view = MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0)) {
    // Zeroing the block first removes the tail of a longer earlier name and supplies the closing
    // zero. A name of 200 units is cut to 127, or 254 of the 256 bytes.
    std::fill_n(static_cast<char*>(view), kMappedBytes, 0);
    std::copy_n(bare.data(), std::min(bare.size(), kMaxNameUnits), static_cast<char16_t*>(view));
    UnmapViewOfFile(view);
  } else {
    LogLine("!!!ERROR: Could not map view of file (%d).\n", static_cast<int>(GetLastError()));
  }
  // Reached also when mapping the view failed, so that waiting programs are not blocked.
  ReleaseMutex(mutex_);
}
