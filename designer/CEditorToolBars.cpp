// The canvas's tool bars, their tool tips, and the instrument commands that
// arm a placement.
#include <algorithm>
#include <memory>
#include <vector>

#include "designer/CEditor.h"
#include "designer/CanvasKeyboardHook.h"
#include "designer/InstrumentCommands.h"
#include "designer/PanelsmithResources.h"
#include "designer/PanelsmithTexts.h"
#include "instruments/CInstrument.h"
#include "gdi/Gdi.h"
#include "gdi/ControlPaint.h"
#include "mfc/CMenu.h"
#include "mfc/CToolBar.h"
#include "mfc/CToolTipCtrl.h"
#include "win32/Ctl.h"
#include "win32/CtlConstants.h"

namespace {

using panelsmith::kInstrumentToolBarId;
using panelsmith::kImageToolBarId;
// The child instruments follow their parents on the screen timer.
constexpr int kBarChildType = 21;
constexpr int kNumericChildType = 33;
constexpr int kPacerChildType = 36;
constexpr SIZE kImageSize{panelsmith::kToolImageSize, panelsmith::kToolImageSize};
constexpr int kSplitterType = 13;

}  // namespace

// Builds two bars. The first is the visible one the user works with; the second is created without
// WS_VISIBLE and serves as the store of pictures for the drop-down menus. A false return can leave
// the first bar already created.
bool CEditor::CreateSessionBars() {
  // The bars' images are bitmaps of the bars' numbers.
  panelsmith::RegisterPanelsmithResources();
  // The static initialiser runs once per process, so opening further canvases does not register
  // the bars again.
  static const bool registered = [] {
    const auto items = InstrumentToolBarItems();
    AfxRegisterToolBarResource(kInstrumentToolBarId, std::vector<UINT>(items.begin(), items.end()), kImageSize);
    const auto images = ImageToolBarItems();
    AfxRegisterToolBarResource(kImageToolBarId, std::vector<UINT>(images.begin(), images.end()), kImageSize);
    return true;
  }();
  (void)registered;
  constexpr DWORD kBarStyle = WS_CHILD | CBRS_TOP;
  if (!m_toolBar.Create(this, kBarStyle | WS_VISIBLE, AFX_IDW_TOOLBAR) || !m_toolBar.LoadToolBar(kInstrumentToolBarId))
    return false;
  if (!m_imageBar.Create(this, kBarStyle, AFX_IDW_TOOLBAR) || !m_imageBar.LoadToolBar(kImageToolBarId)) return false;
  m_toolBar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
  for (int index = 0; index < m_toolBar.GetButtonCount(); ++index) {
    const UINT command = m_toolBar.GetItemID(index);
    // Command 0 marks a separator, which keeps its style.
    if (command == 0) continue;
    // One check group: a single button stays pressed while it arms a
    // placement.
    UINT style = TBBS_CHECKGROUP;
    if (IsWholeDropDownButton(command)) style = BTNS_WHOLEDROPDOWN;
    m_toolBar.SetButtonStyle(index, style);
  }
  m_controlBar = &m_toolBar;
  AddToolTips();
  return true;
}

void CEditor::AddToolTips() {
  if (!m_toolTip.m_hWnd) return;
  CRect first;
  m_toolBar.GetItemRect(0, &first);
  for (UINT command : InstrumentToolBarItems()) {
    if (command == 0) continue;
    m_toolTip.AddTool(&m_toolBar, PanelsmithText(static_cast<int>(command)), &first, command);
  }
  m_toolTip.Activate(TRUE);
}

// Turns a command into a pending instrument type. A tool button only arms it, and the next press
// on the canvas places it through PreTranslateMessage; a context menu item is placed at once.
// False means the command does not belong to an instrument and nothing has changed.
bool CEditor::OnInstrumentCommand(UINT command) {
  bool toolButton = false, contextMenu = false;
  const int type = InstrumentTypeOfCommand(command, &toolButton, &contextMenu);
  if (type < 0) return false;
  m_pendingInstrumentType = type;
  if (toolButton) m_pendingToolCommand = static_cast<int>(command);
  // The context menu's items place where the menu opened.
  if (contextMenu) PlacePendingInstrument(m_contextMenuPoint);
  return true;
}

// Also runs with nothing armed, and then only clears the selection and releases a button that may
// still be pressed.
void CEditor::PlacePendingInstrument(CPoint point) {
  DeselectAll();
  if (m_pendingInstrumentType != -1) {
    const int type = m_pendingInstrumentType;
    // Disarmed before the instrument is made, so one arming gives one placement at most, whether
    // or not it succeeds.
    m_pendingInstrumentType = -1;
    // A MIDI splitter sounds alone: the screen's other sounds go first.
    const bool placeable = type != kSplitterType || RemoveAllSoundFeedback();
    if (CInstrument* instrument = placeable ? CreateInstrument(type) : nullptr;
        instrument && PlaceNewInstrument(instrument, point))
      MarkModified();
  }
  ReleaseToolButton();
}

// Takes over the instrument: on a false return it has been deleted and the caller must not touch
// it again. On success it stands at the given client point, snapped, shown and selected. The id is
// one above the highest so far, and a failure gives it back, so a failed try after id 7 leaves 8
// for the next instrument.
bool CEditor::PlaceNewInstrument(CInstrument* instrument, CPoint point) {
  instrument->m_controlId = ++m_maxControlId;
  int result = CInstrument::kLoadNoWindow;
  try {
    result = instrument->CreateAtDesignTime();
  } catch (...) {
    // Whatever a new instrument throws only drops that instrument.
  }
  // An instrument that made no window cannot be placed either.
  if (result == CInstrument::kLoaded && !instrument->m_hWnd) result = CInstrument::kLoadNoWindow;
  if (result != CInstrument::kLoaded) {
    // Only the missing window is reported here; other failures drop the instrument without a
    // message from this method.
    if (result == CInstrument::kLoadNoWindow) ReportInstrumentNotCreated(instrument);
    --m_maxControlId;
    RemoveInstrument(instrument);
    if (instrument->m_hWnd) {
      // Switched off so that destroying the window does not delete the object as well, which the
      // delete below does for both cases.
      instrument->m_autoDelete = false;
      instrument->DestroyWindow();
    }
    delete instrument;
    return false;
  }
  CRect rect;
  instrument->GetWindowRect(&rect);
  ClientWindow()->ScreenToClient(&rect);
  // Moves the rectangle so that its top left corner lies on the point, keeping its size. With the
  // corner at (40, 30) and the point at (100, 80) the offset is (60, 50). Snapping comes after and
  // may shift it again.
  rect.OffsetRect(point.x - rect.left, point.y - rect.top);
  instrument->SnapDefaultRect(rect);
  instrument->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
  instrument->ShowWindow(SW_SHOW);
  instrument->SelectInstrument();
  instrument->m_bNew = true;
  const int type = instrument->GetInstrumentType();
  if (type == kBarChildType || type == kNumericChildType || type == kPacerChildType) m_timerInstruments = true;
  panelsmith::CanvasKeyboardHook::Install(this);
  StartScreenTimer();
  return true;
}

// Clears just the checked bit, so an enabled button stays enabled. The command is forgotten even
// when the tool bar has no window.
void CEditor::ReleaseToolButton() {
  if (m_pendingToolCommand == -1) return;
  if (m_toolBar.m_hWnd) {
    const int state = m_toolBar.GetState(m_pendingToolCommand);
    m_toolBar.SetState(m_pendingToolCommand, static_cast<UINT>(state) & ~TBSTATE_CHECKED);
  }
  m_pendingToolCommand = -1;
}

// Leaves the tool button alone when no type is pending; callers that want it released in that case
// call ReleaseToolButton themselves.
void CEditor::CancelPlacement() {
  if (m_pendingInstrumentType == -1) return;
  ReleaseToolButton();
  m_pendingInstrumentType = -1;
}

BOOL CEditor::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The instrument commands have their handler here: the frame's update of
  // the tool bar leaves their buttons enabled.
  if (nCode == CN_COMMAND && InstrumentTypeOfCommand(nID) >= 0) {
    // MFC passes a handler info when it only asks whether a command has a handler, as it does when
    // updating buttons. The command must not run then, but TRUE is still the answer.
    if (pHandlerInfo == nullptr) OnInstrumentCommand(nID);
    return TRUE;
  }
  if (nCode == CN_COMMAND && IsCanvasCommand(nID)) {
    if (pHandlerInfo == nullptr) OnCanvasCommand(nID);
    return TRUE;
  }
  if (nCode == CN_COMMAND && IsEditingCommand(nID)) {
    // The file commands get the first try, and what they do not take goes to the options. The
    // command counts as handled either way.
    if (pHandlerInfo == nullptr && !OnFileCommand(nID)) OnOptionCommand(nID);
    return TRUE;
  }
  return CScreen::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {

constexpr int kEditBackgroundText = 171;
constexpr int kSelectAllText = 907;
constexpr int kAvailableInstrumentsText = 460;

}  // namespace

// Both uses list the same instruments but with different commands: the menu commands place where
// the context menu was opened, the tool commands arm a placement for the next press.
void CEditor::FillDropDownMenu(CMenu& menu, UINT dropDown, bool placing) {
  menu.CreatePopupMenu();
  for (const InstrumentCommand& item : InstrumentCommands()) {
    if (item.dropDown != dropDown) continue;
    const UINT command = placing ? item.menuCommand : item.toolCommand;
    menu.AppendMenu(MF_STRING, command, PanelsmithText(item.text));
    SetMenuItemImage(menu, command, FALSE, m_imageBar, MenuImageCommand(item), item.text);
  }
}

HBITMAP CEditor::HeldMenuBitmap(UINT imageCommand) const {
  const auto held = m_menuBitmaps.find(imageCommand);
  return held == m_menuBitmaps.end() ? nullptr : static_cast<HBITMAP>(*held->second);
}

// Makes the picture on first use and keeps it in m_menuBitmaps, because a menu item refers to the
// bitmap without owning it. The key is the image command alone, so a picture already held is
// returned whichever bar is passed. Null means the bar has no such button or image, and the item
// then shows its text only.
HBITMAP CEditor::MenuBitmap(CToolBar& bar, UINT imageCommand) {
  if (HBITMAP held = HeldMenuBitmap(imageCommand)) return held;
  const int index = bar.m_hWnd ? bar.CommandToIndex(imageCommand) : -1;
  if (index < 0) return nullptr;
  UINT id = 0, style = 0;
  int image = -1;
  bar.GetButtonInfo(index, id, style, image);
  const HIMAGELIST images = bar.GetToolBarCtrl().GetImageList();
  int width = 0, height = 0;
  if (image < 0 || !ImageList_GetIconSize(images, &width, &height)) return nullptr;
  // The system draws item bitmaps beside the text, so the picture has the
  // icon's own size on the menu's colour.
  HDC dc = CreateCompatibleDC(nullptr);
  auto bitmap = std::make_unique<CBitmap>();
  bitmap->Attach(CreateCompatibleBitmap(dc, width, height));
  HGDIOBJ old = SelectObject(dc, *bitmap);
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  // The list's image drawn as its icon: the strip's background stays
  // transparent.
  gdi::DrawListImage(dc, images, image, 0, 0);
  // A bitmap can be selected into only one device context at a time, so it is released here before
  // a menu draws it.
  SelectObject(dc, old);
  DeleteDC(dc);
  // The handle is read before the move, which leaves the local pointer empty.
  const HBITMAP made = *bitmap;
  m_menuBitmaps.emplace(imageCommand, std::move(bitmap));
  return made;
}

// The item is a command id or, with byPosition set, an index. The label has to live until the call
// below, since the structure holds only a pointer to its text.
void CEditor::SetMenuItemImage(HMENU menu, UINT item, BOOL byPosition, CToolBar& bar, UINT imageCommand, int text) {
  const CString label = PanelsmithText(text);
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_BITMAP;
  info.dwTypeData = const_cast<LPTSTR>(static_cast<LPCTSTR>(label));
  info.hbmpItem = MenuBitmap(bar, imageCommand);
  ::SetMenuItemInfo(menu, item, byPosition, &info);
}

void CEditor::OpenDropDownMenu(UINT button) {
  if (!IsWholeDropDownButton(button)) return;
  CMenu menu;
  FillDropDownMenu(menu, button, false);
  CRect rect;
  m_toolBar.GetItemRect(m_toolBar.CommandToIndex(button), &rect);
  m_toolBar.ClientToScreen(&rect);
  // Below the button, or above it where the screen ends, never over it.
  TPMPARAMS beside{sizeof(TPMPARAMS), rect};
  menu.TrackPopupMenuEx(TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_VERTICAL, rect.left, rect.bottom, this, &beside);
}

void CEditor::EnableInstrumentButton(UINT command, bool enable) {
  if (m_toolBar.m_hWnd) m_toolBar.GetToolBarCtrl().EnableButton(static_cast<int>(command), enable);
}

// Instruments outside the limited list are offered in all cases. A limited one follows its tool
// button, so disabling it through EnableInstrumentButton also takes it off the context menu.
// Without a tool bar window nothing is held back.
bool CEditor::IsInstrumentItemOffered(const InstrumentCommand& entry) {
  const auto limited = LimitedInstrumentButtons();
  if (std::find(limited.begin(), limited.end(), entry.toolCommand) == limited.end()) return true;
  return !m_toolBar.m_hWnd || (m_toolBar.GetState(static_cast<int>(entry.toolCommand)) & TBSTATE_ENABLED) != 0;
}

void CEditor::OpenContextMenu(CPoint point) {
  if (!m_designMode) return;
  CancelPlacement();
  DeselectAll();
  // Needed besides CancelPlacement, which returns early when no type is pending and would leave a
  // pressed button as it is.
  ReleaseToolButton();
  // Windows sends (-1, -1) when the menu is opened from the keyboard; the menu and the placement
  // then use the client area's top left corner.
  const bool fromKeyboard = point.x == -1 && point.y == -1;
  CPoint inClient = fromKeyboard ? CPoint(0, 0) : point;
  if (!fromKeyboard) ClientWindow()->ScreenToClient(&inClient);
  // Kept in client coordinates for OnInstrumentCommand, which places the chosen instrument there.
  m_contextMenuPoint = inClient;
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kEditBackgroundCommand, PanelsmithText(kEditBackgroundText));
  menu.AppendMenu(MF_STRING, kSelectAllCommand, PanelsmithText(kSelectAllText));
  menu.AppendMenu(MF_SEPARATOR);
  CMenu instruments;
  instruments.CreatePopupMenu();
  // Each drop-down button's sub-popup where its first instrument would
  // stand, the other instruments in type order.
  std::vector<UINT> placed;
  for (const InstrumentCommand& entry : InstrumentCommands()) {
    if (!IsInstrumentItemOffered(entry)) continue;
    if (entry.dropDown == 0) {
      instruments.AppendMenu(MF_STRING, entry.menuCommand, PanelsmithText(entry.text));
      SetMenuItemImage(instruments, entry.menuCommand, FALSE, m_toolBar, MenuImageCommand(entry), entry.text);
      continue;
    }
    // A drop-down that already has its popup is skipped. Entries with drop-downs A, 0, A give the
    // popup of A, then the single item, and nothing for the third.
    if (std::find(placed.begin(), placed.end(), entry.dropDown) != placed.end()) continue;
    placed.push_back(entry.dropDown);
    CMenu sub;
    FillDropDownMenu(sub, entry.dropDown, true);
    // Once appended, the popup is destroyed together with its parent menu. Detach keeps the local
    // object from destroying it at the end of the loop pass.
    instruments.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()),
                           PanelsmithText(static_cast<int>(entry.dropDown)));
    // A popup entry has no command id of its own, so the item just added is addressed by its
    // position, the last one.
    SetMenuItemImage(instruments, static_cast<UINT>(instruments.GetMenuItemCount() - 1), TRUE, m_toolBar,
                     entry.dropDown, static_cast<int>(entry.dropDown));
  }
  // Items with a tool picture and checked ones line up in one column.
  MENUINFO style{};
  style.cbSize = sizeof style;
  style.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
  style.dwStyle = MNS_CHECKORBMP;
  instruments.SetMenuInfo(&style);
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(instruments.Detach()), PanelsmithText(kAvailableInstrumentsText));
  CPoint at = inClient;
  ClientWindow()->ClientToScreen(&at);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

BOOL CEditor::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == ClientWindow()->m_hWnd) {
    // A press on the empty canvas lets go of the selection; an armed
    // placement takes the press as its own.
    const bool armed = m_pendingInstrumentType != -1;
    PlacePendingInstrument(CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)));
    if (armed) return TRUE;
  }
  return CScreen::PreTranslateMessage(pMsg);
}
