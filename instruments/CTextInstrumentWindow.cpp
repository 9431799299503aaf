// The text instrument's window: its text control, the target box and spin
// of the target counter, transparency, label editing and the commands.
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CScreen.h"
#include "instruments/CTextInstrument.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "mfc/CPaintDC.h"
#include "mfc/CPen.h"
#include "win32/UserMenu.h"

namespace {

constexpr int kMinimumWidth = 40;
constexpr int kMinimumHeight = 25;

// The four virtual-key codes are consecutive, left 37, up 38, right 39 and down 40, so one range
// test covers the arrow keys.
bool IsArrowKey(WPARAM key) { return key >= VK_LEFT && key <= VK_DOWN; }

constexpr int kMenuOffset = 10;  // where the menu opens when the cursor is elsewhere

// One popup whose placeholder item gives way to the kind's items.
void RegisterContextMenu() {
  using Item = win32::MenuResourceItem;
  win32::RegisterMenuResource(MAKEINTRESOURCE(CTextInstrument::kContextMenuId),
                              {Item(u"", 0, MF_POPUP, {Item(u"", CTextInstrument::kHide)})});
}

// The text argument is a language string's number. A grey item stays visible but can't be chosen,
// so the menu sends no command for it.
void Add(CMenu& menu, UINT id, int text, bool grey = false) {
  menu.AppendMenu(MF_STRING | (grey ? MF_GRAYED : MF_ENABLED), id, LoadLangString(text));
}

}  // namespace

// The base class runs first, then the template's controls are attached to the members by their
// ids. LayOut, StartLabelEdit and the painting calls rely on those attached handles.
BOOL CTextInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  TextControl.SubclassDlgItem(kTextControlId, this);
  TargetBuddy.SubclassDlgItem(kTargetBuddyId, this);
  TargetSpin.SubclassDlgItem(kTargetSpinId, this);
  // Every kind but a label is read-only. A read-only edit asks for its colours with
  // WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT, which is why WindowProc answers both.
  TextControl.SetReadOnly(Kind != kLabel);
  // Only a label is typed into: it scrolls with its text and Enter starts
  // a new line of it.
  const DWORD typing = ES_AUTOVSCROLL | ES_WANTRETURN;
  // ModifyStyle first removes the bits of its first argument, then adds those of its second. A
  // label therefore ends with both bits set and another kind with both cleared, whatever the
  // template held.
  TextControl.ModifyStyle(typing, Kind == kLabel ? typing : 0);
  // The text reaches the instrument's edges: a small instrument shows as
  // much of it as fits.
  TextControl.SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
  ::HideCaret(TextControl.m_hWnd);
  // WM_SIZE can arrive while the dialog is still being created. This flag holds LayOut back until
  // the target box and spin it measures are attached.
  m_initialised = true;
  return TRUE;
}

// Applies the current value of Transparent, so the field must be set before the call. Only the
// value 1 counts as transparent. Styles change first, then the place in the z-order, then the
// redraw, so that the repaint already meets the new state.
void CTextInstrument::ApplyTransparency() {
  const bool transparent = Transparent == 1;
  TextControl.SetTransparent(transparent);
  ModifyStyleEx(transparent ? 0 : WS_EX_TRANSPARENT, transparent ? WS_EX_TRANSPARENT : 0);
  ::SetWindowPos(m_hWnd, transparent ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  // A transparent instrument erases nothing itself, so pixels left from its opaque state go away
  // only when the parent repaints that area.
  if (transparent) InvalidateScreenBehind();
}

// The window rectangle is in screen coordinates and must be converted to the parent's client
// coordinates before it can be invalidated there. Without a parent there is nothing to repaint.
void CTextInstrument::InvalidateScreenBehind() {
  CWnd* screen = GetParent();
  if (!screen) return;
  CRect rect;
  GetWindowRect(&rect);
  screen->ScreenToClient(&rect);
  screen->InvalidateRect(&rect, TRUE);
}

// The text control is a window with its own update region, so invalidating the instrument alone
// might not redraw the text. The handle test covers calls made before the control is attached.
void CTextInstrument::InvalidateDisplay() {
  Invalidate(TRUE);
  if (TextControl.m_hWnd) TextControl.Invalidate(TRUE);
}

// For a transparent window just the one-pixel border is repainted, so the text inside doesn't
// flicker. With a client area of 100 by 40 the inner rectangle runs from (1,1) to (99,39), and the
// difference of the two regions is the ring between them. UpdateWindow paints it at once. Other
// windows use the base class.
void CTextInstrument::RedrawFrame() {
  if (Transparent != 1 || !m_hWnd) return CInstrument::RedrawFrame();
  CRect client;
  GetClientRect(&client);
  CRect inside = client;
  inside.DeflateRect(1, 1);
  CRgn ring, hole;
  ring.CreateRectRgnIndirect(&client);
  hole.CreateRectRgnIndirect(&inside);
  ring.CombineRgn(&ring, &hole, RGN_DIFF);
  InvalidateRgn(&ring, FALSE);
  UpdateWindow();
}

// A transparent window's paint starts clear, so what the screen shows
// behind it needs no repaint of the screen: a paint that draws nothing
// leaves it showing.
void CTextInstrument::PaintTransparent(CDC& dc) {
  const bool current = TheReviewState().currentInstrument == this;
  // Outside design mode an instrument that isn't the current one gets no outline at all.
  if (!current && !IsDesignMode()) return;
  CPen pen(PS_DASH, 1, current ? m_selectionColor : ::GetSysColor(COLOR_INACTIVEBORDER));
  CPen* oldPen = dc.SelectObject(&pen);
  // The null brush keeps Rectangle from filling the inside, and the transparent background mode
  // leaves the gaps between the dashes unpainted.
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.SetBkMode(TRANSPARENT);
  CRect client;
  GetClientRect(&client);
  dc.Rectangle(&client);
  // The old objects go back before the pen is destroyed at the end of the function, because GDI
  // can't free a pen that is still selected into a device context.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

// Without a visible target the text control fills the client area. Otherwise the target box and
// its spin form a row at the top, with the text below.
void CTextInstrument::LayOut() {
  if (!TextControl.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  if (Kind != kTargetCounter || !ShowTarget) {
    TextControl.MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
    if (Kind == kTargetCounter) {
      TextControl.RepaintBackground();
      TargetBuddy.ShowWindow(SW_HIDE);
      TargetSpin.ShowWindow(SW_HIDE);
    }
    return;
  }
  CRect buddy, spin;
  TargetBuddy.GetWindowRect(&buddy);
  TargetSpin.GetWindowRect(&spin);
  // Just the height and width are taken from these screen rectangles, so no conversion is needed.
  // The box keeps its height and the spin its width: in a client 120 wide with a spin of 16, the
  // box spans 0 to 104 and the spin starts at 104.
  const int h = buddy.Height();
  const int w = spin.Width();
  TargetBuddy.MoveWindow(0, 0, client.Width() - w, h, TRUE);
  TargetSpin.MoveWindow(client.Width() - w, 0, w, h, TRUE);
  TextControl.MoveWindow(0, h, client.Width(), client.Height(), TRUE);
  TargetBuddy.ShowWindow(SW_SHOW);
  TargetSpin.ShowWindow(SW_SHOW);
}

// Focus moves first because an edit control owns a caret only while it has the focus, and
// ShowCaret has no effect on a window that doesn't own it.
void CTextInstrument::StartLabelEdit() {
  if (Kind != kLabel || !TextControl.m_hWnd) return;
  TextControl.SetFocus();
  TextControl.Editing = true;
  // Windows adds up HideCaret calls, and the caret reappears after as many ShowCaret calls. With a
  // count of 2 the loop runs twice and leaves the count at 0.
  while (CaretHideCount > 0) {
    ::ShowCaret(TextControl.m_hWnd);
    --CaretHideCount;
  }
}

// Code that hides the caret after start-up should come through here, so that StartLabelEdit knows
// how many hides to undo.
void CTextInstrument::HideTextCaret() {
  ::HideCaret(TextControl.m_hWnd);
  ++CaretHideCount;
}

// While its text or target is edited, the focus the instrument is given
// goes on to what is edited, so a click on the instrument leaves the
// typing where it was; otherwise the instrument keeps it, and the text
// shows no caret.
void CTextInstrument::TakeFocus() {
  if (!IsEditingText()) return HideTextCaret();
  if (Kind == kTargetCounter)
    TargetSpin.SetFocus();
  else
    TextControl.SetFocus();
}

// Leaving a label is what ends its editing and stores the text. Other kinds, and labels that
// weren't being edited, stop after the base class and write nothing to the database.
void CTextInstrument::DeselectInstrument() {
  CInstrument::DeselectInstrument();
  if (Kind != kLabel || !TextControl.Editing) return;
  HideTextCaret();
  TextControl.Editing = false;
  TargetBuddy.Editing = false;
  SaveLabelText();
}

// The new text is taken into m_text before the row is opened, so the instrument keeps it in memory
// even when the database refuses it. False means that nothing was stored.
bool CTextInstrument::SaveLabelText() {
  CRecLabelInfo row(&m_screen->ScreenDatabase());
  CString text;
  if (TextControl.m_hWnd) TextControl.GetWindowText(text);
  m_text = text;
  // This flag separates a label that already has its row, which is edited, from one that needs a
  // new row.
  if (m_geometryGiven) {
    // The typed text is lost: the user is warned.
    if (OpenOwnRowForWriting(row, *this, MB_ICONWARNING) != kLoaded) return false;
  } else {
    // A label not yet in the file (the screen designer's) gets its row.
    if (OpenInstrumentRow(row, m_controlId, false) == kLoadNoTable) return false;
    row.AddNew();
    row.ControlID = static_cast<short>(m_controlId);
  }
  row.Text = text;
  return row.Update();
}

// Starts with a fixed text and adds a line for the source and one for the reset, each just when
// its id is positive and its name isn't empty. A source id of 3 with an empty name adds nothing.
CString CTextInstrument::CounterConnectionText() const {
  CString text = LoadLangString(1060);
  if (SourceID > 0 && !SourceName.IsEmpty()) text += LoadLangString(1110) + u": " + SourceName + u"\n";
  if (ResetID > 0 && !ResetName.IsEmpty()) text += LoadLangString(32808) + u": " + ResetName + u"\n";
  return text;
}

void CTextInstrument::ShowConnection() {
  if (Kind == kNumeric) {
    // The algorithm handed over is 0 without an array item. With one it is AlgorithmID, except
    // that 96 is replaced by the element's own: AlgorithmID 96 with ElementAlgorithm 12 passes 12,
    // while AlgorithmID 50 passes 50.
    ShowConnectedChannels(ChannelConnectionText(SourceID, SourceName,
                                                !UseArrayItem ? 0 : AlgorithmID == 96 ? ElementAlgorithm : AlgorithmID,
                                                ArrayItem),
                          0);
  } else if (Kind == kNumericChild) {
    ShowConnectedChannels(LoadLangString(1060) + SourceName + u"\n", 0);
  } else {
    ShowConnectedChannels(CounterConnectionText(), 0);
  }
}

// Returns the popup inside the loaded menu, or null when loading fails. The caller's CMenu owns
// that popup, so it must stay alive until the menu has closed.
HMENU CTextInstrument::BuildContextMenu(CMenu& loaded) {
  // The static makes the registration run once, on the first call. It has to come before LoadMenu,
  // which looks the resource up.
  static const bool registered = (RegisterContextMenu(), true);
  (void)registered;
  if (!loaded.LoadMenu(kContextMenuId)) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  // Takes out the placeholder, leaving an empty popup for the cases below to fill. A kind without
  // a case keeps it empty.
  menu.DeleteMenu(0, MF_BYPOSITION);
  const ReviewState& state = TheReviewState();
  const bool review = state.sessionMode == kSessionReview;
  // Outside review: a live session runs and is not paused, or its picture is frozen.
  const bool busy = !review && ((state.running && !state.paused) || state.frozen);
  switch (Kind) {
    case kPrompt:
      Add(menu, kHide, 2307);
      break;
    case kLabel:
      Add(menu, kShowConnection, 1178, busy);
      Add(menu, kHide, 2307);
      break;
    case kCounter:
      Add(menu, kShowConnection, 1053);
      Add(menu, kHide, 2307);
      Add(menu, kReset, 32808);
      break;
    case kTargetCounter:
    case kTimeAbove:
      Add(menu, kShowConnection, 1053);
      Add(menu, kEditSound, 1282, state.splitterPresent || review || state.running);
      Add(menu, kHide, 2307);
      // Muting is offered outside review only, and is grey when the instrument has no audio
      // feedback.
      if (!review) {
        Add(menu, kMute, 2212, !m_audioFeedback);
        if (m_muted) menu.CheckMenuItem(kMute, MF_BYCOMMAND | MF_CHECKED);
      }
      Add(menu, kReset, 32808);
      break;
    case kNumericChild:
      Add(menu, kShowConnection, 1053);
      Add(menu, kHide, 2307);
      break;
    case kNumeric:
      Add(menu, kShowConnection, 1053);
      Add(menu, kEditVirtualSettings, 1054, !m_editableVirtualChannel || busy);
      Add(menu, kSettings, 1078, review || busy);
      Add(menu, kHide, 2307);
      Add(menu, kSelectItem, 1098, !UseArrayItem || busy);
      break;
    default:
      break;
  }
  return menu.m_hMenu;
}

void CTextInstrument::OnContextMenu() {
  CMenu loaded;
  const HMENU popup = BuildContextMenu(loaded);
  if (!popup) return;
  // Where the cursor was when the click that asked for the menu arrived.
  const DWORD cursor = ::GetMessagePos();
  // The position packs two signed 16-bit coordinates. The GET_X and GET_Y macros keep the sign,
  // which matters on a monitor left of or above the main one: 0xFFF6 becomes -10, not 65526.
  const CPoint point = MenuPointFor(CPoint(GET_X_LPARAM(cursor), GET_Y_LPARAM(cursor)));
  // TrackPopupMenu returns once the menu has closed, so the flag covers exactly the time it is
  // open. The chosen item comes later, as a posted WM_COMMAND that WindowProc hands to
  // OnTextCommand.
  m_bMenuShown = true;
  ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
  m_bMenuShown = false;
}

// A pointer inside the window is used as it is. For a window whose corner is at (200,100), a
// pointer outside it gives (210,110), so the menu still opens at its instrument.
CPoint CTextInstrument::MenuPointFor(CPoint pointer) {
  CRect window;
  GetWindowRect(&window);
  return window.PtInRect(pointer) ? pointer : window.TopLeft() + CSize(kMenuOffset, kMenuOffset);
}

void CTextInstrument::EditNumericSettings() {
  CDampingSettings dialog(this);
  dialog.Precision = Precision;
  if (dialog.DoModal() != IDOK) return;
  Precision = dialog.Precision;
  // The new precision shows at once, even if the row can't be opened afterwards. A value above the
  // no-data threshold isn't shown again.
  if (ShownValue <= acq::kNoDataThreshold) ShowShownValue();
  CRecNumericInfo row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Precision = Precision;
  // Zero stands for no damping in the row: a period of 2.5 is stored as 2.5 while damping is on
  // and as 0 while it is off.
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  row.Update();
}

// True means the command was dealt with. False lets WindowProc pass it on to the base class, as
// happens when the command doesn't suit the kind.
bool CTextInstrument::OnTextCommand(int command) {
  switch (command) {
    case kEditVirtualSettings:
      if (Kind != kNumeric) return false;
      m_screen->EditVirtChannelSettings(-1);
      return true;
    case kSettings:
      if (Kind != kNumeric) return false;
      EditNumericSettings();
      return true;
    case kSelectItem:
      if (Kind != kNumeric) return false;
      // The element is the session's only: the screen file keeps its own.
      if (ChooseArrayItem(AlgorithmID, SourceID, ElementAlgorithm, ArrayItem) &&
          TheReviewState().sessionMode == kSessionReview)
        RefreshValue();
      return true;
    case kReset:
      ResetCounter();
      return true;
    case kEditSound:
    case kDesignEditSound:
      // A numeric child has no sound of its own: the command shows its
      // parent's value afresh.
      if (Kind == kNumericChild) {
        RefreshChildValue(false);
        return true;
      }
      if (Kind != kCounter && Kind != kTargetCounter && Kind != kTimeAbove) return false;
      // The designer keeps the switch for the save of its screen.
      if (EditSoundFeedback(0, 0, Kind != kTimeAbove, Kind == kTimeAbove) && !IsDesignMode()) SaveSoundSettings();
      return true;
    case kMute:
      if (Kind != kTargetCounter && Kind != kTimeAbove) return false;
      m_muted = !m_muted;
      SaveSoundSettings();
      return true;
    case kShowConnection:
    case kDesignShowConnection:
      if (Kind == kLabel)
        StartLabelEdit();
      else
        ShowConnection();
      return true;
    case kHide:
      HideFromScreen();
      return true;
    default:
      return false;
  }
}

// A case that returns has answered the message itself, and one that breaks goes on to the base
// class at the end. Where the base must act first, the case calls it and returns, so that it
// doesn't run twice.
LRESULT CTextInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (const auto brush = CTextControl::AnswerCtlColor({&TextControl}, wParam, lParam)) return *brush;
      break;
    case WM_COMMAND:
      // Menu choices carry 0 in the high word. Notifications with another code, such as an edit
      // control's EN_CHANGE, skip OnTextCommand.
      if (HIWORD(wParam) == 0 && OnTextCommand(LOWORD(wParam))) return 0;
      break;
    case WM_CONTEXTMENU:
      CInstrument::WindowProc(message, wParam, lParam);
      OnContextMenu();
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom != kTargetSpinId || header->code != UDN_DELTAPOS) break;
      const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
      // UDN_DELTAPOS comes before the spin moves: iPos is the present position and iDelta the
      // proposed step. Returning 0 lets the move happen.
      SpinTarget(change->iPos, change->iDelta);
      return 0;
    }
    case WM_TIMER:
      // The test for 0 keeps a cleared StopTimer from matching a timer id. The timer is killed on
      // the tick that stops the feedback, so it works once.
      if (StopTimer != 0 && wParam == StopTimer && TheProgramFeedback().soundOn && HasSound()) {
        KillTimer(StopTimer);
        StopTimer = 0;
        StopFeedback();
      }
      break;
    case WM_SIZE: {
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      if (m_initialised) LayOut();
      return result;
    }
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{kMinimumWidth, kMinimumHeight};
      return 0;
    case WM_PAINT:
      // The inner block closes the paint before the base class sees the message. BeginPaint has by
      // then validated the update region, so a second paint there is clipped to nothing.
      if (Transparent == 1) {
        CPaintDC dc(this);
        PaintTransparent(dc);
      }
      break;
    case WM_ERASEBKGND:
      // Answering here keeps the default background from being painted, which would cover the
      // screen behind a transparent instrument.
      return 0;
    case WM_NCPAINT:
      if (Transparent == 1) return 0;
      break;
    case WM_WINDOWPOSCHANGING:
      // A transparent instrument stays below the others.
      if (Transparent == 1) reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_BOTTOM;
      break;
    case WM_GETDLGCODE:
      // Asks the dialog manager to leave arrows, Tab and Enter to this window, so they arrive as
      // WM_KEYDOWN and don't move the focus.
      return DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
      TakeFocus();
      return 0;
    case WM_KILLFOCUS:
      if (!TextControl.Editing) ++CaretHideCount;
      TargetBuddy.Editing = false;
      break;
    case WM_LBUTTONDOWN:
      CInstrument::WindowProc(message, wParam, lParam);
      if (!TextControl.Editing) HideTextCaret();
      return 0;
    case WM_KEYDOWN:
      // Arrow keys stop here unless the text or the target is being edited; then the base class
      // gets them.
      if (IsArrowKey(wParam) && !TextControl.Editing && !TargetBuddy.Editing) {
        if (Transparent == 1) InvalidateScreenBehind();
        return 0;
      }
      break;
    case WM_MOVING:
      if (Transparent == 1) Invalidate(TRUE);
      break;
    case WM_LBUTTONDBLCLK:
      if (Kind == kLabel) StartLabelEdit();
      // Marks the target as being edited, which lets arrow keys through WM_KEYDOWN until the
      // instrument loses the focus.
      if (Kind == kTargetCounter) TargetBuddy.Editing = true;
      break;
    default:
      break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}
