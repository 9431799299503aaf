// The canvas's menu and its screen-wide option commands: graph mode, time
// frames, screen type, the default instrument background, selecting every
// instrument, the sound manager and the window's own attributes.
#include <algorithm>
#include <array>

#include "datafiles/Formatting.h"
#include "designer/CEditor.h"
#include "designer/CScreenAttributes.h"
#include "designer/PanelsmithTexts.h"
#include "instruments/CPeriodicInstrument.h"
#include "instruments/ReviewState.h"
#include "mfc/CColorDialog.h"
#include "win32/UserMenu.h"

namespace {

// The values of both time-frame popups, in seconds, in menu order; the
// review popup adds two sizing choices after them.
constexpr std::array<short, 20> kTimeFrames = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 30, 60, 120, 300, 600, 1800, 3600};
// Index of the 60 in kTimeFrames, from which captions are given in minutes; the entry before it,
// 30, still reads in seconds. Inserting or removing a shorter frame moves this index too.
constexpr int kFirstMinuteFrame = 14;
// Both sizing choices are negative, so they cannot be mistaken for a length in seconds, and not 0,
// which ReviewTimeFrameOf returns for a command outside its popup.
constexpr short kSizeToActivity = -1;
constexpr short kSizeToSession = -2;
constexpr int kSecondsText = 1134;
constexpr int kMinutesText = 558;
constexpr int kSplitterSoundText = 6071;

// Menu texts by command, and the popups' texts by their position (top
// level, then within the options popup).
struct MenuText {
  UINT command;
  int text;
};
// The second member is a text number for PanelsmithText. The last two rows are the review popup's
// sizing choices, whose ids follow directly after its twenty frames. The frames themselves are
// absent because ApplyMenuTexts composes their captions from a number and a unit.
constexpr MenuText kCommandTexts[] = {
    {CEditor::kNewCommand, 149},           {CEditor::kSaveCommand, 151},
    {CEditor::kSaveAsCommand, 152},        {CEditor::kCloseCommand, 153},
    {CEditor::kDefaultBackgroundCommand, 478}, {CEditor::kEditBackgroundMenuCommand, 171},
    {CEditor::kSelectAllMenuCommand, 907}, {CEditor::kScreenAttributesCommand, 215},
    {CEditor::kFitToScreenCommand, 673},   {CEditor::kSoundManagerCommand, 6008},
    {CEditor::kConnectionsCommand, 6070},  {CEditor::kMovingPaperCommand, 173},
    {CEditor::kMovingTraceCommand, 174},   {CEditor::kGeneralScreenCommand, 863},
    {CEditor::kScriptOnlyScreenCommand, 864}, {CEditor::kContentsCommand, 111},
    {CEditor::kAboutCommand, 101},
    {CEditor::kFirstReviewFrameCommand + kTimeFrames.size(), 592},
    {CEditor::kFirstReviewFrameCommand + kTimeFrames.size() + 1, 593},
};
// Same order as the top-level popups in RegisterCanvasMenu: screen, edit, tools, options, help.
// Popups are registered with command 0, so their position is what identifies them; moving one
// there means moving its number here.
constexpr int kTopPopupTexts[] = {109, 148, 6124, 477, 110};
// Same order as the popups inside options: graph mode, time frame, screen type, review time frame.
constexpr int kOptionPopupTexts[] = {564, 567, 862, 563};
// Zero-based position of the options popup in the menu bar; it changes if a popup is put in before
// it.
constexpr int kOptionsPopup = 3;

// The item is a command id or a zero-based position, depending on byPosition. A command id is also
// found inside nested popups, while a position counts within the given menu alone.
void SetItemText(HMENU menu, UINT item, bool byPosition, const CString& text) {
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  // With this mask the call changes the caption and leaves the item's id, check mark and submenu
  // as they are.
  info.fMask = MIIM_STRING;
  // The structure wants a writable pointer, but setting an item just reads the text.
  info.dwTypeData = const_cast<LPTSTR>(text.GetString());
  ::SetMenuItemInfo(menu, item, byPosition ? TRUE : FALSE, &info);
}

// Index 13 gives "30 " and the seconds text; index 16 holds 300, so it gives "5 " and the minutes
// text. The division loses nothing because the entries from index 14 on are whole minutes.
CString TimeFrameText(size_t index) {
  CString number;
  const int value = index < kFirstMinuteFrame ? kTimeFrames[index] : kTimeFrames[index] / 60;
  number.Format(u"%d ", value);
  return number + PanelsmithText(index < kFirstMinuteFrame ? kSecondsText : kMinutesText);
}

// Gives the frames consecutive ids from first on, in table order. TimeFrameOf and
// ReviewTimeFrameOf turn an id back into a table index by subtraction, so the ids after first must
// stay free for the whole table.
std::vector<win32::MenuResourceItem> TimeFrameItems(UINT first) {
  std::vector<win32::MenuResourceItem> items;
  for (size_t i = 0; i < kTimeFrames.size(); ++i) items.emplace_back(u"frame", first + UINT(i));
  return items;
}

// An instrument of another class, or a null pointer, fails the cast and yields -1.
int GetGraphKind(CInstrument* instrument) {
  const auto* periodic = dynamic_cast<CPeriodicInstrument*>(instrument);
  return periodic ? periodic->GetGraphKind() : -1;
}

}  // namespace

// Items are later found by command and popups by position, so items may move within their popup
// freely, but a moved popup needs its place in kTopPopupTexts, kOptionPopupTexts or kOptionsPopup
// changed with it.
void CEditor::RegisterCanvasMenu() {
  // Placeholder captions: the canvas gives every item its text from the
  // designer's language library when it is created.
  using win32::MenuResourceItem;
  std::vector<MenuResourceItem> review = TimeFrameItems(kFirstReviewFrameCommand);
  // The sizing choices take indexes 20 and 21 after the frames 0 to 19, which is where
  // ReviewTimeFrameOf expects them.
  review.emplace_back(u"activity", kFirstReviewFrameCommand + UINT(kTimeFrames.size()));
  review.emplace_back(u"session", kFirstReviewFrameCommand + UINT(kTimeFrames.size()) + 1);
  win32::RegisterMenuResource(
      MAKEINTRESOURCE(kCanvasMenu),
      {MenuResourceItem(u"screen", 0, MF_POPUP,
                        {MenuResourceItem(u"new", kNewCommand), MenuResourceItem(u"save", kSaveCommand),
                         MenuResourceItem(u"save as", kSaveAsCommand), MenuResourceItem(u"close", kCloseCommand)}),
       MenuResourceItem(u"edit", 0, MF_POPUP,
                        {MenuResourceItem(u"default background", kDefaultBackgroundCommand),
                         MenuResourceItem(u"background", kEditBackgroundMenuCommand),
                         MenuResourceItem(u"select all", kSelectAllMenuCommand),
                         MenuResourceItem(u"attributes", kScreenAttributesCommand)}),
       MenuResourceItem(u"tools", 0, MF_POPUP,
                        {MenuResourceItem(u"fit", kFitToScreenCommand),
                         MenuResourceItem(u"sounds", kSoundManagerCommand),
                         MenuResourceItem(u"connections", kConnectionsCommand)}),
       MenuResourceItem(u"options", 0, MF_POPUP,
                        {MenuResourceItem(u"graph mode", 0, MF_POPUP,
                                          {MenuResourceItem(u"paper", kMovingPaperCommand),
                                           MenuResourceItem(u"trace", kMovingTraceCommand)}),
                         MenuResourceItem(u"time frame", 0, MF_POPUP, TimeFrameItems(kFirstTimeFrameCommand)),
                         MenuResourceItem(u"screen type", 0, MF_POPUP,
                                          {MenuResourceItem(u"general", kGeneralScreenCommand),
                                           MenuResourceItem(u"script", kScriptOnlyScreenCommand)}),
                         MenuResourceItem(u"review time frame", 0, MF_POPUP, std::move(review))}),
       MenuResourceItem(u"help", 0, MF_POPUP,
                        {MenuResourceItem(u"contents", kContentsCommand),
                         MenuResourceItem(u"about", kAboutCommand)})});
}

// Needs the window to have its menu already and does nothing without one. Captions are set in
// three passes: plain items by command, popups by position, then the time frames, whose text is
// composed.
void CEditor::ApplyMenuTexts() {
  HMENU menu = ::GetMenu(m_hWnd);
  if (!menu) return;
  for (const MenuText& item : kCommandTexts) SetItemText(menu, item.command, false, PanelsmithText(item.text));
  for (UINT i = 0; i < std::size(kTopPopupTexts); ++i) SetItemText(menu, i, true, PanelsmithText(kTopPopupTexts[i]));
  HMENU options = ::GetSubMenu(menu, kOptionsPopup);
  for (UINT i = 0; i < std::size(kOptionPopupTexts); ++i)
    SetItemText(options, i, true, PanelsmithText(kOptionPopupTexts[i]));
  // Both time-frame popups show the same twenty captions, so one text serves the two ids at the
  // same index.
  for (size_t i = 0; i < kTimeFrames.size(); ++i) {
    const CString text = TimeFrameText(i);
    SetItemText(menu, kFirstTimeFrameCommand + UINT(i), false, text);
    SetItemText(menu, kFirstReviewFrameCommand + UINT(i), false, text);
  }
  CheckOptionItems();
}

// Brings the check marks in line with the current settings. It reads the settings rather than
// taking them as arguments, so callers change the value first and call this afterwards.
void CEditor::CheckOptionItems() {
  HMENU menu = ::GetMenu(m_hWnd);
  if (!menu) return;
  // The graph mode is kept in the shared review state, not in a member of the canvas as the screen
  // type and the time frames are.
  const bool trace = TheReviewState().displayMode == 1;
  ::CheckMenuRadioItem(menu, kMovingPaperCommand, kMovingTraceCommand,
                       trace ? kMovingTraceCommand : kMovingPaperCommand, MF_BYCOMMAND);
  ::CheckMenuRadioItem(menu, kGeneralScreenCommand, kScriptOnlyScreenCommand,
                       m_screenType == 1 ? kScriptOnlyScreenCommand : kGeneralScreenCommand, MF_BYCOMMAND);
  // Visits the whole range and clears the items that don't match, so the previous mark goes away
  // without being remembered. A value that is not in the table leaves the popup with no mark.
  const auto check = [menu](UINT first, UINT count, short value, auto valueOf) {
    for (UINT i = 0; i < count; ++i)
      ::CheckMenuItem(menu, first + i, MF_BYCOMMAND | (valueOf(i) == value ? MF_CHECKED : MF_UNCHECKED));
  };
  check(kFirstTimeFrameCommand, UINT(kTimeFrames.size()), m_timeFrameSeconds, [](UINT i) { return kTimeFrames[i]; });
  // The count takes in the two sizing choices, so a stored -1 marks the item at index 20 and -2
  // the one at index 21.
  check(kFirstReviewFrameCommand, UINT(kTimeFrames.size()) + 2, m_reviewTimeFrameSeconds,
        [](UINT i) { return ReviewTimeFrameOf(kFirstReviewFrameCommand + i); });
}

// Returns 0 for a command outside the popup. No frame is 0 seconds long, so callers can use the
// result as a condition as well. For example, the first id plus 14 gives 60.
short CEditor::TimeFrameOf(UINT command) {
  if (command < kFirstTimeFrameCommand || command >= kFirstTimeFrameCommand + kTimeFrames.size()) return 0;
  return kTimeFrames[command - kFirstTimeFrameCommand];
}

short CEditor::ReviewTimeFrameOf(UINT command) {
  // Unsigned arithmetic: a command below the first id wraps round to a huge index, which the next
  // line turns away before the table is read.
  const UINT index = command - kFirstReviewFrameCommand;
  if (command < kFirstReviewFrameCommand || index > kTimeFrames.size() + 1) return 0;
  if (index == kTimeFrames.size()) return kSizeToActivity;
  if (index == kTimeFrames.size() + 1) return kSizeToSession;
  return kTimeFrames[index];
}

// Returns true when the command belongs here, even if the choice was already in force or a dialog
// was cancelled; false means that the command is not one of these. Selecting everything and
// editing the background each have two ids, which lead to the same method.
bool CEditor::OnOptionCommand(UINT command) {
  if (command == kMovingPaperCommand || command == kMovingTraceCommand) {
    SetGraphModeOption(command == kMovingTraceCommand ? 1 : 0);
  } else if (const short frame = TimeFrameOf(command)) {
    SetTimeFrameOption(frame);
  } else if (const short review = ReviewTimeFrameOf(command)) {
    // Choosing the frame already in force counts as handled but doesn't mark the screen as
    // modified.
    if (review == m_reviewTimeFrameSeconds) return true;
    m_reviewTimeFrameSeconds = review;
    CheckOptionItems();
    MarkModified();
  } else if (command == kGeneralScreenCommand || command == kScriptOnlyScreenCommand) {
    const int type = command == kScriptOnlyScreenCommand ? 1 : 0;
    if (type == m_screenType) return true;
    m_screenType = type;
    MarkModified();
    CheckOptionItems();
  } else if (command == kDefaultBackgroundCommand) {
    ChooseDefaultInstrumentBackground();
  } else if (command == kSelectAllMenuCommand || command == kSelectAllCommand) {
    SelectAll();
  } else if (command == kSoundManagerCommand) {
    OpenSoundManager(PanelsmithText(kSplitterSoundText));
  } else if (command == kScreenAttributesCommand) {
    EditScreenAttributes();
  } else if (command == kFitToScreenCommand) {
    OnFitToScreen();
  } else if (command == kEditBackgroundMenuCommand || command == kEditBackgroundCommand) {
    OnEditScreenBackground();
  } else {
    return false;
  }
  return true;
}

// The mode is set before the menu is checked because CheckOptionItems reads it back from the
// review state.
void CEditor::SetGraphModeOption(int mode) {
  if (TheReviewState().displayMode == mode) return;
  SetDisplayMode(mode);
  CheckOptionItems();
  MarkModified();
}

// The time window gets its new length before the instruments lay out their time axes, so
// ApplyTimeFrameToInstruments has to stay last.
void CEditor::SetTimeFrameOption(short seconds) {
  if (seconds == m_timeFrameSeconds) return;
  m_timeFrameSeconds = seconds;
  SetTimeWindow(static_cast<unsigned>(seconds));
  CheckOptionItems();
  MarkModified();
  ApplyTimeFrameToInstruments();
}

void CEditor::ChooseDefaultInstrumentBackground() {
  CColorDialog chooser(m_defaultInstrumentColor, CC_FULLOPEN, this);
  // The dialog writes edited custom colours back into this array, so they are there again the next
  // time it opens.
  chooser.m_cc.lpCustColors = g_CustomColors;
  // Confirming the unchanged colour is treated like a cancel and leaves the screen unmodified.
  if (chooser.DoModal() != IDOK || chooser.GetColor() == m_defaultInstrumentColor) return;
  // The title keeps its mark as it is: only the flag tells the save.
  m_defaultInstrumentColor = chooser.GetColor();
  m_isModified = true;
}

void CEditor::EditScreenAttributes() {
  // A minimized window reports a parked position off the screen, so it is restored before its
  // rectangle is read.
  if (IsIconic()) ShowWindow(SW_RESTORE);
  CRect rect;
  GetWindowRect(&rect);
  // For a maximized window the dialog is offered a rectangle 5 pixels narrower and lower: a width
  // of 1600 is shown as 1595. The left and top edges are passed on unchanged.
  if (IsZoomed()) {
    rect.right -= 5;
    rect.bottom -= 5;
  }
  CScreenAttributes dialog(this);
  dialog.m_left = rect.left;
  dialog.m_top = rect.top;
  dialog.m_width = rect.Width();
  dialog.m_height = rect.Height();
  if (dialog.DoModal() != IDOK) return;
  // Set ahead of MoveWindow, which delivers its move and size messages before it returns.
  m_windowMovedOrSized = true;
  MoveWindow(dialog.m_left, dialog.m_top, dialog.m_width, dialog.m_height, TRUE);
  MarkModified();
}

void CEditor::ApplyTimeFrameToInstruments() {
  // Instrument type numbers as GetInstrumentType returns them. The first four qualify by type
  // alone; a periodic graph qualifies just when its graph kind is the time line.
  constexpr int kLineGraph = 4, kMultiLineGraph = 6, kFilledGraph = 25, kTemplatedLine = 34, kPeriodicGraph = 38;
  for (CInstrument* instrument : Instruments()) {
    const int type = instrument->GetInstrumentType();
    const bool timeBased = type == kLineGraph || type == kMultiLineGraph || type == kFilledGraph ||
                           type == kTemplatedLine ||
                           (type == kPeriodicGraph && GetGraphKind(instrument) == CPeriodicInstrument::kTimeLine);
    // The window's new length came with the time window; these graphs
    // also lay out their time axis again.
    if (timeBased) instrument->ResetTimeAxis();
  }
}

// The list holds the single commands that OnFileCommand and OnOptionCommand handle, while the two
// time-frame ranges are tested through their lookups. A command added to either handler needs an
// entry here to count as editing; closing, contents and about are left out.
bool CEditor::IsEditingCommand(UINT command) {
  static constexpr UINT kCommands[] = {kNewCommand,           kSaveCommand,           kSaveAsCommand,
                                       kDefaultBackgroundCommand, kSelectAllMenuCommand, kSelectAllCommand,
                                       kScreenAttributesCommand,  kSoundManagerCommand,  kConnectionsCommand,
                                       kMovingPaperCommand,   kMovingTraceCommand,    kGeneralScreenCommand,
                                       kScriptOnlyScreenCommand, kFitToScreenCommand,  kEditBackgroundMenuCommand,
                                       kEditBackgroundCommand};
  return std::find(std::begin(kCommands), std::end(kCommands), command) != std::end(kCommands) ||
         TimeFrameOf(command) != 0 || ReviewTimeFrameOf(command) != 0;
}
