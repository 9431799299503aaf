/*
 * Gives the instruments of a screen their common behaviour: window lifetime, selection and its
 * coloured ring, default sizes, smoothing of samples, and the exchange of scale and threshold data
 * with the screen. An instrument registers with its screen on construction and leaves it on
 * destruction, so the screen must outlive it. WindowProc turns window messages into selection,
 * stored geometry and painting, and hands what it does not consume to CDialog. The current
 * instrument and the one open window of connected channels live in the shared ReviewState, so
 * choosing an instrument there displaces the previous one.
 */
#include "instruments/CInstrument.h"

#include "gdi/FrameColour.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "dialogs/CSelectArrayItem.h"
#include "instruments/CShowConnectedChannels.h"
#include "mfc/CMenu.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/ReviewState.h"

namespace {

constexpr int kBorder = 4;   // sizing strip width in design mode
constexpr int kCorner = 16;  // corner square of the sizing border
constexpr int kConnectionType = 30;
// Index of the size class reserved for kConnectionType; SnapDefaultRect and ApplySizeClass treat
// it apart from the rest.
constexpr int kConnectionSizeClass = 4;
constexpr int kVideoStreamType = 41;

// Instruments that only show something and are not picked at run time.
bool IsUnselectableAtRunTime(int type) { return type == 0 || type == 3 || type == 26; }

// Takes the message number as WM_SETCURSOR carries it in the high word of lParam and
// WM_PARENTNOTIFY in the low word of wParam.
bool IsButtonPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
}

}  // namespace

// Returns a reference into a table shared by all instruments, so a caller can change the default
// for the whole class, as ApplySizeClass does. The index is not checked here and must be from 0 to
// kSizeClassCount - 1.
CSize& SizeClassDefault(int sizeClass) {
  static CSize defaults[kSizeClassCount] = {CSize(88, 144), CSize(272, 144), CSize(380, 260),
                                            CSize(56, 28),  CSize(52, 52),   CSize(260, 260)};
  return defaults[sizeClass];
}

// The screen must not be null. While AddInstrument runs, the derived part is not yet built, so
// virtual calls on the new instrument reach only this class's versions.
CInstrument::CInstrument(UINT templateId, CScreen* screen)
    : CDialog(templateId, nullptr), m_screen(screen), m_displayedValue(acq::kNoData) {
  m_screen->AddInstrument(this);
}

CInstrument::~CInstrument() {
  ReviewState& state = TheReviewState();
  // Without this the shared state would keep a pointer to a destroyed instrument, which the next
  // SelectInstrument would call.
  if (state.currentInstrument == this) state.currentInstrument = nullptr;
  CloseConnectedChannelsWindow();
  FreeAllocatedItems();
  ReleaseFeedbackSounds();
  m_screen->RemoveInstrument(this);
}

// On failure the object still belongs to the caller. On success the window owns it, and destroying
// the window deletes it.
BOOL CInstrument::Create(UINT templateId, CWnd* parent) {
  // A creation that fails part way can destroy the window and so reach PostNcDestroy. With the
  // flag off, that does not delete the object while this method is still using it.
  m_autoDelete = false;
  const BOOL created = CDialog::Create(templateId, parent);
  m_autoDelete = true;
  if (!created) return created;
  // In the designer an instrument has a sizing frame to be dragged by; at
  // run time a thin border. Either is the ring that shows in the selection
  // colour while it is the current instrument.
  if (IsDesignMode())
    ModifyStyle(0, WS_THICKFRAME, SWP_FRAMECHANGED);
  else
    ModifyStyle(WS_THICKFRAME, WS_BORDER, SWP_FRAMECHANGED);
  ColourFrame();
  return created;
}

// Works out the ring from the present state and stores nothing, so it may be called at any time.
// Create, RedrawFrame and each WM_PAINT do so.
void CInstrument::ColourFrame() {
  if (!m_hWnd) return;
  // A transparent instrument paints no frame, in the designer neither: the
  // screen shows there.
  if (IsTransparent()) {
    gdi::SetFrameUnpainted(m_hWnd);
    return;
  }
  const bool current = TheReviewState().currentInstrument == this;
  // The designer's other instruments keep the system's sizing frame.
  if (IsDesignMode()) {
    if (current)
      gdi::SetFrameColour(m_hWnd, m_selectionColor);
    else
      gdi::ClearFrameColour(m_hWnd);
    return;
  }
  // At run time an instrument that is not current gets a ring in its own background colour, which
  // makes the ring blend in.
  gdi::SetFrameColour(m_hWnd, current ? m_selectionColor : m_backgroundColor);
}

BOOL CInstrument::OnInitDialog() {
  CDialog::OnInitDialog();
  // TRUE lets Windows give the focus to the dialog's first control.
  return TRUE;
}

void CInstrument::PostNcDestroy() {
  CDialog::PostNcDestroy();
  // The last step of the window's life. The instrument must have been made with new, and nothing
  // may touch it after this line.
  if (m_autoDelete) delete this;
}

void CInstrument::ShowConnectedChannels(const CString& text, int flag) {
  // Only one such window is open at a time, whichever instrument asked for it. This also leaves
  // the shared pointer null should the creation below fail.
  CloseConnectedChannelsWindow();
  auto* window = new CShowConnectedChannels(m_screen, this, text);
  window->Centre = flag != 0;
  if (!window->Create(CShowConnectedChannels::IDD, m_screen)) {
    delete window;
    return;
  }
  TheReviewState().connectedChannelsWindow = window;
  window->ShowWindow(SW_SHOW);
}

void CInstrument::CloseConnectedChannelsWindow() {
  // The pointer is cleared before the window is destroyed, so code that runs during the
  // destruction finds no window to close a second time.
  if (CWnd* open = std::exchange(TheReviewState().connectedChannelsWindow, nullptr); open && open->m_hWnd)
    open->DestroyWindow();
}

bool CInstrument::AddEditSettingsMenu(CMenu* menu) {
  constexpr UINT kEditSettings = 8078;
  constexpr int kEditSettingsText = 1078;
  return menu && menu->AppendMenu(MF_STRING, kEditSettings, LoadLangString(kEditSettingsText));
}

// Channel 0 means not connected and gives just the text for that. The array element's name is
// added only from channel 101 on, and only with a positive algorithm and an item of 0 or more:
// channel 100 with item 2 shows its label and description alone.
CString CInstrument::ChannelConnectionText(int channel, const CString& description, int algorithm, int item) const {
  if (channel == 0) return LoadLangString(1160) + u"\n";
  CString text = LoadLangString(1055) + FormatChannelLabel(channel) + description;
  constexpr int kFirstVirtualChannel = 101;
  if (channel >= kFirstVirtualChannel && algorithm > 0 && item >= 0)
    text += u":\n\t" + GetArrayItemName(static_cast<std::uint8_t>(algorithm), item, false, channel,
                                         m_screen->GetChannelSetName());
  return text + u"\n";
}

CString CInstrument::InstrumentConnectionText(const CString& name) {
  if (name.IsEmpty()) return LoadLangString(1160) + u"\n";
  return LoadLangString(1060) + name + u"\n";
}

void CInstrument::HideFromScreen() {
  m_screen->HideInstrument(m_controlId);
  ShowWindow(SW_HIDE);
}

// Returns true only if another element was chosen, and item changes only then. Cancelling or
// confirming the same element returns false, so the caller has nothing to redo.
bool CInstrument::ChooseArrayItem(int algorithm, int channel, int inputAlgorithm, int& item) {
  CSelectArrayItem dialog(this, algorithm, 0);
  dialog.Items[0] = item;
  dialog.Channel = channel;
  dialog.InputAlgorithm = inputAlgorithm;
  dialog.ChannelSetName = m_screen->GetChannelSetName();
  if (dialog.DoModal() != IDOK || dialog.Items[0] == item) return false;
  // A negative choice means no element. It is refused with a message and the old element stays.
  if (dialog.Items[0] <= -1) {
    ShowAppMessage(m_hWnd, LoadLangString(1118), MB_OK | MB_ICONINFORMATION);
    return false;
  }
  item = dialog.Items[0];
  return true;
}

CInstrument::ItemChoice CInstrument::ChooseArrayItemGroup(int algorithm, int channel, int inputAlgorithm, int group,
                                                          std::array<int, 4>& items) {
  CSelectArrayItem dialog(this, algorithm, group);
  dialog.AxisNumber = group;
  dialog.Items = items;
  dialog.Channel = channel;
  dialog.InputAlgorithm = inputAlgorithm;
  dialog.ChannelSetName = m_screen->GetChannelSetName();
  if (dialog.DoModal() != IDOK) return ItemChoice::kCancelled;
  // The number of elements shown stays: an element may move, not appear or
  // go away.
  for (size_t i = 0; i < items.size(); ++i) {
    // The test goes slot by slot. From {2, 5, -1, -1} the choice {3, 5, -1, -1} passes, but {2,
    // -1, -1, -1} is refused because the second slot lost its element. The caller's items are
    // untouched until all four have passed.
    if ((items[i] >= 0) == (dialog.Items[i] >= 0)) continue;
    ShowAppMessage(m_hWnd, LoadLangString(1118) + u" " + LoadLangString(1119), MB_OK | MB_ICONINFORMATION);
    return ItemChoice::kRefused;
  }
  if (dialog.Items == items) return ItemChoice::kUnchanged;
  items = dialog.Items;
  return ItemChoice::kChanged;
}

// Only drops the pointer; unlike CloseConnectedChannelsWindow it does not destroy the window.
void CInstrument::ForgetConnectedChannelsWindow() { TheReviewState().connectedChannelsWindow = nullptr; }

CString CInstrument::GetTypeName() { return GetInstrumentTypeName(GetInstrumentType()); }

bool CInstrument::IsDesignMode() const { return m_screen->m_designMode; }

void CInstrument::SelectInstrument() {
  const int type = GetInstrumentType();
  // Types that merely show something can be chosen at run time only while the screen is in hiding
  // mode.
  if (IsUnselectableAtRunTime(type) && !IsDesignMode() && !m_screen->m_hidingMode) return;
  if (m_hWnd) SetFocus();
  if (type == kVideoStreamType) ActivateVideoWindow();
  ReviewState& state = TheReviewState();
  // An instrument that is already current still gets the focus above, but is not raised or
  // reported again.
  if (state.currentInstrument == this) return;
  // The new instrument is entered before the old one is deselected, because the old one's redraw
  // asks the shared state whether it is current. The other way round it would keep the selection
  // colour.
  CInstrument* previous = std::exchange(state.currentInstrument, this);
  if (previous) previous->DeselectInstrument();
  if (m_hWnd) ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RedrawFrame();
  // Comes last, when both rings are up to date. The previous instrument is null if none was
  // selected before.
  m_screen->OnInstrumentSelected(previous);
}

void CInstrument::ShowTrackedPlace(bool sizing, const RECT& tracked) {
  // The tracked rectangle arrives in screen coordinates. A copy is converted to the parent's,
  // since writing to the original would alter the drag itself.
  CRect rect(tracked);
  GetParent()->ScreenToClient(&rect);
  if (sizing)
    m_screen->ShowInstrumentSize(rect.Width(), rect.Height());
  else
    m_screen->ShowInstrumentPosition(rect.left, rect.top);
}

// Expects the shared state to name another instrument already; the redraw takes the colour from
// there.
void CInstrument::DeselectInstrument() {
  RedrawFrame();
  if (GetInstrumentType() == kVideoStreamType) ActivateVideoWindow();
}

void CInstrument::EraseInBackgroundColour(HDC dc) {
  CRect client;
  GetClientRect(&client);
  const HBRUSH brush = ::CreateSolidBrush(m_backgroundColor);
  ::FillRect(dc, &client, brush);
  ::DeleteObject(brush);
}

// One pixel larger than the window on each side, in screen coordinates; RedrawFrame allows for
// that pixel in its arithmetic.
CRect CInstrument::FrameRing() const {
  CRect rect;
  GetWindowRect(&rect);
  rect.InflateRect(1, 1);
  return rect;
}

void CInstrument::RedrawFrame() {
  if (!m_hWnd) return;
  ColourFrame();
  const CRect outer = FrameRing();
  CRect inner = outer;
  // With a system frame of 4, the outer edge lies 1 pixel outside the window and the hole starts 3
  // further in, so the ring covers the window's outermost 2 pixels.
  inner.DeflateRect(::GetSystemMetrics(SM_CXFRAME) - 1, ::GetSystemMetrics(SM_CYFRAME) - 1);
  CRgn ring;
  ring.CreateRectRgnIndirect(&outer);
  CRgn hole;
  hole.CreateRectRgnIndirect(&inner);
  ring.CombineRgn(&ring, &hole, RGN_DIFF);
  // Shifts the ring from screen coordinates so that the window's top left corner becomes 0, 0; the
  // extra 1 undoes the inflation in FrameRing.
  ring.OffsetRgn(-outer.left - 1, -outer.top - 1);
  RedrawWindow(nullptr, &ring, RDW_FRAME | RDW_INVALIDATE | RDW_ERASENOW | RDW_UPDATENOW);
}

// Moves the corner to a multiple of 4 towards zero and sets the size from the class. With a class
// of 88 by 144, a corner at 103, 50 gives 100, 48 to 188, 192. The argument is changed as well as
// returned.
CRect CInstrument::SnapDefaultRect(CRect& rect) {
  rect.left -= rect.left % 4;
  rect.top -= rect.top % 4;
  CSize size = SizeClassDefault(m_sizeClass);
  // The reserved class has no default for other types, so their rectangle comes out empty.
  if (m_sizeClass == kConnectionSizeClass && GetInstrumentType() != kConnectionType) size = CSize(0, 0);
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  return rect;
}

void CInstrument::StopDisplay() {
  m_running = false;
  m_aboveSequenceFinished = true;
}

void CInstrument::DisableThreshold() {
  m_thresholdDisabled = true;
  m_thresholdEnabled = false;
}

void CInstrument::EnableThreshold() {
  m_thresholdDisabled = false;
  m_thresholdEnabled = true;
}

// Copies both arrays, so the caller may reuse its buffers at once. The description must hold the
// full size of the queued item's field, whatever the count. Nothing is queued while the display is
// stopped.
void CInstrument::TakeArrayItemValue(const std::int32_t* values, const std::uint8_t* description, int count) {
  if (!m_running || count < 0) return;
  QueuedItem item;
  item.values.assign(values, values + count);
  std::memcpy(item.description, description, sizeof item.description);
  m_queuedItems.push_back(std::move(item));
}

int CInstrument::FreeAllocatedItems() {
  m_queuedItems.clear();
  return 0;
}

ScaleInfo CInstrument::GetScaleInfo(ScaleInfo& info) {
  // An instrument without a scale reports no inputs; those that have one override this.
  info.inputs = 0;
  return info;
}

void CInstrument::ForwardOutputBlock(const float* values, const BlockHeader& header, int count) {
  // Without a forwarder the block is simply dropped.
  if (m_outputForwarder) m_outputForwarder->QueueOutputBlock(this, values, header, count);
}

void CInstrument::GetThresholdBlock(ThresholdInfo& info) {
  info.threshold1 = m_threshold1;
  info.threshold2 = m_threshold2;
  // Copies the bits of the value as they are, with no numeric conversion; the receiver must read
  // them back the same way.
  std::memcpy(&info.valueWord, &m_currentValue, sizeof info.valueWord);
}

void CInstrument::MarkModified() {
  m_bModified = true;
  m_screen->OnInstrumentModified();
}

void CInstrument::ResetThresholdFeedback(int controlId) { m_screen->OnInstrumentModeChanged(controlId); }

void CInstrument::SyncScaleInfo() {
  ScaleInfo info;
  GetScaleInfo(info);
  m_screen->ShowScaleInfo(info);
  SetScaleInfo(info);
}

CString CInstrument::IdText() const {
  CString text;
  text.Format(u"%s: %d", LoadLangString(1447).GetString(), m_controlId);
  return text;
}

// Takes the derived class's own flag by reference. It is flipped first, so that the scale info
// gathered afterwards already reflects the new state.
void CInstrument::ToggleAutoScaling(bool& autoScaling) {
  autoScaling = !autoScaling;
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
}

void CInstrument::PublishScaleInfo() {
  ScaleInfo info;
  GetScaleInfo(info);
  m_screen->StoreScaleInfo(info);
}

void CInstrument::ShowThresholdInfo() {
  ScaleInfo info;
  GetScaleInfo(info);
  m_screen->UpdateThresholdControls(info);
}

// Input 1 uses the first entry and any other number the second. The flag is only stored:
// SmoothBlock does not test it, so its caller has to.
void CInstrument::SetDampingEnabled(int input, bool on) { m_dampingOn[input == 1 ? 0 : 1] = on; }
void CInstrument::SetDampingPeriod(int input, double seconds) { m_dampingPeriod[input == 1 ? 0 : 1] = seconds; }

// Smooths the block in place: each output moves from the last one towards the sample by the share
// 5 / (rate * period). At 100 samples a second and a period of 0.5 the share is 0.1, so a jump
// from 0 to 10 gives 1, 1.9, 2.71. The state carries over from block to block. The rate must not
// be 0.
void CInstrument::SmoothBlock(float* samples, std::uint32_t rate, int count, int input) {
  double period = m_dampingPeriod[input == 1 ? 0 : 1];
  // Never shorter than five samples, so the gain stays at most 1.
  if (5.0 / rate > period) period = 5.0 / rate;
  if (m_restart) {
    m_smoothStarted = false;
    m_gapCount = 1;
  }
  const float gain = static_cast<float>(5.0 / (rate * period));
  for (int i = 0; i < count; ++i) {
    float g = samples[i];
    // Comparisons with NaN are false, so without this a NaN would slip past the gap test and spoil
    // the state for every later sample.
    if (std::isnan(g)) g = acq::kNoData;
    // The first valid sample becomes the state, so the output starts at that value and does not
    // climb from an older one.
    if (!m_smoothStarted && g < acq::kNoDataThreshold) {
      m_smoothStarted = true;
      m_smoothState = g;
    }
    if (g > acq::kNoDataThreshold) {
      samples[i] = acq::kNoData;
      ++m_gapCount;
      continue;
    }
    // A sample after a gap counts for the time missed: after three missing samples m_gapCount is
    // 4, and a share of 0.1 becomes 0.4.
    m_smoothState += (g - m_smoothState) * gain * static_cast<float>(m_gapCount);
    samples[i] = m_smoothState;
    m_gapCount = 1;
  }
}

// Answers with the codes by which Windows itself sizes or moves a window. The rectangle and the
// point must be in the same coordinates. In a window of 100 by 100 at the origin, 2, 50 is the
// left edge and 2, 10 the top left corner, but 10, 10 is inside, because the interior is tested
// first.
LRESULT CInstrument::DesignHitTest(const CRect& rect, CPoint p, bool nonVisual) {
  auto inside = [&p](int left, int top, int right, int bottom) {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  };
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  LRESULT hit = HTERROR;
  if (inside(l + kBorder, t + kBorder, r - kBorder, b - kBorder))
    hit = HTCLIENT;
  else if (inside(l, t + kCorner, l + kBorder, b - kCorner))
    hit = HTLEFT;
  else if (inside(r - kBorder, t + kCorner, r, b - kCorner))
    hit = HTRIGHT;
  else if (inside(l + kCorner, t, r - kCorner, t + kBorder))
    hit = HTTOP;
  else if (inside(l + kCorner, b - kBorder, r - kCorner, b))
    hit = HTBOTTOM;
  else if (inside(l, t, l + kCorner, t + kCorner))
    hit = HTTOPLEFT;
  else if (inside(r - kCorner, t, r, t + kCorner))
    hit = HTTOPRIGHT;
  else if (inside(r - kCorner, b - kCorner, r, b))
    hit = HTBOTTOMRIGHT;
  else if (inside(l, b - kCorner, l + kCorner, b))
    hit = HTBOTTOMLEFT;
  // The sizing codes are consecutive from HTLEFT to HTBOTTOMRIGHT, so one range test covers them.
  // A non-visual instrument is never sized.
  if (!nonVisual && hit >= HTLEFT && hit <= HTBOTTOMRIGHT) return hit;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  // Everything else passes as a title bar, which lets the user drag the instrument by any inner
  // point.
  return HTCAPTION;
}

// Works in two directions. Before initialisation the class default sets the width and height;
// afterwards the instrument's present size becomes the default for its class, and so for
// instruments added later.
void CInstrument::ApplySizeClass(int sizeClass, int type, bool initialised, int& width, int& height) {
  if (sizeClass == kConnectionSizeClass) {
    if (type != kConnectionType) return;
    width = height = 52;
    return;
  }
  if (sizeClass < 0 || sizeClass >= kSizeClassCount) return;
  CSize& size = SizeClassDefault(sizeClass);
  if (initialised) {
    size = CSize(width, height);
    return;
  }
  // The size is a reference, so the raised height also stays in the class default: 56 by 28
  // becomes 56 by 44.
  if (type == kTargetCounterType && size.cy < 44) size.cy = 44;
  width = size.cx;
  height = size.cy;
}

// A case that returns has consumed the message; one that breaks still lets CDialog handle it.
LRESULT CInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOVE:
    case WM_SIZE: {
      // Moves during creation are ignored, and sizes are then not taken from the window, so these
      // early messages do not overwrite the place and size the instrument was given.
      if (m_initialised || message == WM_SIZE) {
        CRect rect;
        GetWindowRect(&rect);
        GetParent()->ScreenToClient(&rect);
        if (message == WM_MOVE && m_initialised) {
          m_left = rect.left;
          m_top = rect.top;
        } else if (message == WM_SIZE) {
          if (m_initialised) {
            m_width = rect.Width();
            m_height = rect.Height();
          }
          // An explicitly given geometry takes precedence over the size class.
          if (!m_geometryGiven) ApplySizeClass(m_sizeClass, GetInstrumentType(), m_initialised, m_width, m_height);
        }
      }
      break;
    }
    case WM_CONTEXTMENU:
      // Kept in screen coordinates for use once the menu is up. Windows sends -1, -1 when the menu
      // was called by the keyboard.
      m_contextMenuPoint = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
    case WM_KEYDOWN:
      // The screen sees each key first, with the repeat count and the key flags; what it handles
      // does not reach the dialog.
      if (m_screen->HandleKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) return 0;
      break;
    case WM_COMMAND:
      // Enter and Escape never close an instrument.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) return 0;
      break;
    case WM_RBUTTONDOWN:
      // Windows asks for the context menu when the button is released, so the instrument is
      // already the current one by then.
      SelectInstrument();
      break;
    case WM_PAINT:
      // The ring follows the background colour the instrument has now.
      ColourFrame();
      break;
    case WM_ERASEBKGND:
      // What the controls leave of the client area shows the instrument's
      // own background, as its ring does; a transparent one shows the screen.
      if (IsTransparent()) break;
      EraseInBackgroundColour(reinterpret_cast<HDC>(wParam));
      return TRUE;
    case WM_SETCURSOR:
      // A press anywhere on the instrument, its controls included (they
      // pass the question up), chooses it; a plain move tells the host.
      if (LOWORD(lParam) == HTCLIENT && IsButtonPress(HIWORD(lParam)))
        SelectInstrument();
      else
        m_screen->OnInstrumentSetCursor(0, 0, 0);
      break;
    case WM_PARENTNOTIFY:
      if (IsButtonPress(LOWORD(wParam))) SelectInstrument();
      break;
    case WM_MOVING:
    case WM_SIZING:
      if (IsDesignMode()) ShowTrackedPlace(message == WM_SIZING, *reinterpret_cast<const RECT*>(lParam));
      break;
    case WM_GETMINMAXINFO:
      if (!IsDesignMode()) break;
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{40, 40};
      return 0;
    case WM_TIMER:
      // The test against 0 keeps an unset timer from matching; other timers go on to CDialog.
      if (wParam == m_feedback.delayTimer && m_feedback.delayTimer != 0) {
        OnFeedbackDelayTimer(wParam);
        return 0;
      }
      break;
    case WM_CLOSE:
      if (IsDesignMode()) break;
      // At run time this normally ends in PostNcDestroy deleting the object, so the method must
      // return at once without touching a member.
      DestroyWindow();
      return 0;
    case WM_NCHITTEST: {
      if (IsDesignMode()) {
        // Where the window is now: the user may have moved or sized it
        // since it was placed.
        CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        CRect rect;
        GetWindowRect(&rect);
        GetParent()->ScreenToClient(&point);
        GetParent()->ScreenToClient(&rect);
        return DesignHitTest(rect, point, IsNonVisual());
      }
      const LRESULT hit = CDialog::WindowProc(message, wParam, lParam);
      // At run time the border must not size the instrument, so its sizing codes are turned into
      // plain client hits.
      return hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? HTCLIENT : hit;
    }
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
