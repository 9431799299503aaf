/*
 * Edits a line template, a curve of time and value points, either with the mouse on a chart or as
 * rows of a table. The drawing object holds the points, axes and modified flag; the chart and the
 * table are views that are reloaded from it. In the table view the rows are the newer copy, and
 * they have to be taken back into the drawing before it is saved or charted. Scroll bars, and keys
 * caught by a thread hook, change the drawing's axes, which are then applied to the chart. Test
 * mode draws the curve with a chosen width and locks the editing controls meanwhile.
 */
#include "designer/CTemplateEditor.h"

#include <algorithm>

#include "charts/ChartWindow.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "designer/CInputAbscissa.h"
#include "designer/CSaveTemplate.h"
#include "designer/CSelectTemplate.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/TemplateEditorLayout.h"
#include "designer/TemplatePrintout.h"
#include "designer/settings/CScaleSettings.h"
#include "dialogs/DialogItems.h"
#include "instruments/CTemplateTestOptions.h"
#include "mfc/CListCtrl.h"
#include "mfc/CScrollBar.h"
#include "reports/ReportImages.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"
#include "win32/Hook.h"
#include "win32/Module.h"
#include "win32/UserCursor.h"
#include "win32/UserMenu.h"
#include "win32/Window.h"

namespace {

constexpr int kEditorCaptionText = 208;
constexpr int kSaveTemplateCaptionText = 374;
constexpr int kNoPointsToTestText = 323;
constexpr int kExitTestModeText = 880;
constexpr int kEnterCoordinatesText = 615;
constexpr int kSelectToDeleteText = 116;
constexpr int kDeleteRowsText = 117;
constexpr COLORREF kRepresentationColor = RGB(0x80, 0, 0xFF);
// Series numbers within the chart's data set 1; series are counted from 1, as points are. The
// second line is used by the test with two lines alone and stays hidden otherwise.
constexpr int kCurve = 1;
constexpr int kSecondLine = 2;
constexpr DWORD kEditorHelpTopic = 14;

// The menu's texts by command, and its popups' by position (top level,
// then within the Scale popup).
struct TemplateMenuText {
  UINT command;
  int text;
};
constexpr TemplateMenuText kTemplateCommandTexts[] = {
    {CTemplateEditor::kNew, 149},         {CTemplateEditor::kOpen, 6042},      {CTemplateEditor::kSave, 151},
    {CTemplateEditor::kSaveAs, 152},      {CTemplateEditor::kPrint, 6059},     {CTemplateEditor::kClose, 153},
    {CTemplateEditor::kSetScales, 370},   {CTemplateEditor::kHorizontal, 289}, {CTemplateEditor::kVertical, 290},
    {CTemplateEditor::kGraphView, 381},   {CTemplateEditor::kTableView, 375},  {CTemplateEditor::kTestOptions, 291},
};
// The index is the popup's position on the menu bar: file, scale, view. A popup has no command id,
// so a change in the order of the menu needs the same change here.
constexpr int kTemplatePopupTexts[] = {6040, 369, 6050};
constexpr UINT kOrientationItem = 1;
constexpr int kOrientationText = 288;

void SetTemplateMenuText(HMENU menu, UINT item, bool byPosition, const CString& text) {
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  // The structure wants a writable pointer, but setting an item only reads the text, so the cast
  // does not let the string be changed.
  info.dwTypeData = const_cast<LPTSTR>(text.GetString());
  ::SetMenuItemInfo(menu, item, byPosition ? TRUE : FALSE, &info);
}

// Placeholder captions: the editor gives every item its text from the
// designer's language library when it opens.
void RegisterTemplateEditorMenu() {
  using Item = win32::MenuResourceItem;
  using E = CTemplateEditor;
  win32::RegisterMenuResource(
      MAKEINTRESOURCE(E::kMenuId),
      {Item(u"file", 0, MF_POPUP,
            {Item(u"new", E::kNew), Item(u"open", E::kOpen), Item(u"save", E::kSave), Item(u"save as", E::kSaveAs),
             Item(u"", 0, MF_SEPARATOR), Item(u"print", E::kPrint), Item(u"", 0, MF_SEPARATOR),
             Item(u"close", E::kClose)}),
       Item(u"scale", 0, MF_POPUP,
            {Item(u"set scales", E::kSetScales),
             Item(u"orientation", 0, MF_POPUP,
                  {Item(u"horizontal", E::kHorizontal), Item(u"vertical", E::kVertical)})}),
       Item(u"view", 0, MF_POPUP, {Item(u"graph", E::kGraphView), Item(u"table", E::kTableView)}),
       Item(u"test options", E::kTestOptions)});
}

// The pictures of the designer's point cursors were never part of our
// resources: setting a point shows the cross hair, erasing the
// no-entry sign.
void RegisterTemplateEditorCursors() {
  // ShowPointerCursor loads these two from the program's own module, while the arrow comes from
  // the system, so they must be registered under the same ids before the pointer first enters the
  // plot.
  win32::RegisterCursorResource(CTemplateEditor::kSetPointCursor, IDC_CROSS);
  win32::RegisterCursorResource(CTemplateEditor::kErasePointCursor, IDC_NO);
}

// The editor's hook of the thread and the editor it serves: one editor runs
// at a time.
struct TemplateHook {
  HHOOK hook = nullptr;
  CTemplateEditor* editor = nullptr;
};
// A hook procedure is given no pointer of its own, so the editor is found through this variable. A
// WH_KEYBOARD hook for one thread runs on that thread, which is why thread_local storage reaches
// the right editor without a lock.
thread_local TemplateHook t_templateHook;

// Bits of a keyboard hook's lParam: bit 31 is set when the key is being released, bit 30 when it
// was already down before this message, which means auto-repeat on a press.
constexpr LPARAM kTemplateKeyReleased = LPARAM(1) << 31;
constexpr LPARAM kTemplateKeyRepeated = LPARAM(1) << 30;

// Hands each key message to the editor and swallows it when the editor says it has used it. The
// handle is copied first, so that the one passed on does not depend on what the editor does to the
// shared variable meanwhile.
LRESULT CALLBACK TemplateHookProc(int code, WPARAM wParam, LPARAM lParam) {
  const HHOOK hook = t_templateHook.hook;
  if (code == HC_ACTION && t_templateHook.editor &&
      t_templateHook.editor->SteerByKey(static_cast<UINT>(wParam), !(lParam & kTemplateKeyReleased),
                                        (lParam & kTemplateKeyRepeated) != 0))
    return 1;
  return CallNextHookEx(hook, code, wParam, lParam);
}

void RegisterTemplateEditorTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using E = CTemplateEditor;
  win32::DialogTemplate dialog;
  // Sizable: the chart takes whatever room the user gives it.
  dialog.style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  dialog.cx = 420;
  dialog.cy = 300;
  // Positions are in dialog units and give the starting sizes; LayOut later moves most of these
  // controls in pixels. The group boxes and the radio buttons inside them are not moved and stay
  // where they are put here.
  TemplateItems add{dialog};
  add(E::kActionGroupId, u"Button", kGroupBox, 7, 2, 170, 44);
  add(E::kSetPointId, u"Button", kFirstRadio, 12, 12, 90, 10);
  add(E::kDeletePointId, u"Button", kRadio, 12, 22, 90, 10);
  add(E::kMovePointId, u"Button", kRadio, 12, 32, 160, 10);
  add(E::kRepresentationGroupId, u"Button", kGroupBox, 185, 2, 90, 44);
  add(E::kLinesOnlyId, u"Button", kFirstRadio, 190, 12, 80, 10);
  add(E::kSymbolsOnlyId, u"Button", kRadio, 190, 22, 80, 10);
  add(E::kBothId, u"Button", kRadio, 190, 32, 80, 10);
  add(E::kChartId, charts::kChart2DClass, WS_VISIBLE, 15, 50, 398, 200);
  add(E::kXLabelId, u"Static", kLabel, 7, 264, 80, 8);
  add(E::kYLabelId, u"Static", kLabel, 90, 264, 80, 8);
  add(E::kXEditId, u"Edit", kEdit | ES_READONLY, 7, 273, 80, 13);
  add(E::kYEditId, u"Edit", kEdit | ES_READONLY, 90, 273, 80, 13);
  // The Close button's height sets the row of the pointer's coordinates:
  // their edits take what the labels leave of it.
  add(E::kTestId, u"Button", kCheckBox | BS_PUSHLIKE, 285, 273, 64, 20);
  add(IDCANCEL, u"Button", kButton, 349, 273, 64, 20);
  // The table and its five buttons are declared without WS_VISIBLE, because the editor opens in
  // the graph view; ShowView shows them and hides the chart's controls.
  add(E::kTableId, WC_LISTVIEW, WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 7, 50, 260, 200);
  // The place is worked out from the id: id 3 lands at 180, id 4 at 204 and id 5 at 228.
  // Renumbering these ids would move the buttons.
  for (const int id : {E::kAddId, E::kEditId, E::kDeleteId, E::kRepeatId, E::kShiftId})
    add(id, u"Button", WS_TABSTOP | BS_PUSHBUTTON, 180 + 24 * (id - 3), 279, 22, 14);
  add(TemplateAxisBars::kYMaximum, u"ScrollBar", WS_VISIBLE | SBS_VERT, 7, 50, 8, 100);
  add(TemplateAxisBars::kYMinimum, u"ScrollBar", WS_VISIBLE | SBS_VERT, 7, 150, 8, 100);
  add(TemplateAxisBars::kXMinimum, u"ScrollBar", WS_VISIBLE | SBS_HORZ, 15, 250, 199, 8);
  add(TemplateAxisBars::kXMaximum, u"ScrollBar", WS_VISIBLE | SBS_HORZ, 214, 250, 199, 8);
  // The template refers to the menu by id, so the menu has to be registered as well before a
  // dialog is created from it.
  dialog.menu = E::kMenuId;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(E::IDD), std::move(dialog));
  RegisterTemplateEditorMenu();
  RegisterTemplateEditorCursors();
}

// Three decimals are always written, so a whole number such as 2 shows as 2.000 and the text keeps
// its form while the pointer moves.
CString Thousandths(double value) {
  CString text;
  text.Format(u"%.3f", TemplateDrawing::ToThousandths(value));
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTemplateEditor, CDialog)
  ON_COMMAND(kNew, &CTemplateEditor::OnNew)
  ON_COMMAND(kOpen, &CTemplateEditor::OnOpen)
  ON_COMMAND(kSave, &CTemplateEditor::OnSave)
  ON_COMMAND(kSaveAs, &CTemplateEditor::OnSaveAs)
  ON_COMMAND(kPrint, &CTemplateEditor::OnPrint)
  ON_COMMAND(kClose, &CTemplateEditor::OnCloseCommand)
  ON_BN_CLICKED(kSetPointId, &CTemplateEditor::OnAction)
  ON_BN_CLICKED(kDeletePointId, &CTemplateEditor::OnAction)
  ON_BN_CLICKED(kMovePointId, &CTemplateEditor::OnAction)
  ON_BN_CLICKED(kLinesOnlyId, &CTemplateEditor::OnRepresentation)
  ON_BN_CLICKED(kSymbolsOnlyId, &CTemplateEditor::OnRepresentation)
  ON_BN_CLICKED(kBothId, &CTemplateEditor::OnRepresentation)
  ON_BN_CLICKED(kTestId, &CTemplateEditor::OnTest)
  ON_COMMAND(kTestOptions, &CTemplateEditor::OnTestOptions)
  ON_COMMAND(kSetScales, &CTemplateEditor::OnSetScales)
  ON_COMMAND(kHorizontal, &CTemplateEditor::OnHorizontal)
  ON_COMMAND(kVertical, &CTemplateEditor::OnVertical)
  ON_COMMAND(kGraphView, &CTemplateEditor::OnGraphView)
  ON_COMMAND(kTableView, &CTemplateEditor::OnTableView)
  ON_BN_CLICKED(kAddId, &CTemplateEditor::OnAddRow)
  ON_BN_CLICKED(kEditId, &CTemplateEditor::OnEditRow)
  ON_BN_CLICKED(kDeleteId, &CTemplateEditor::OnDeleteRows)
  ON_BN_CLICKED(kRepeatId, &CTemplateEditor::OnRepeatRows)
  ON_BN_CLICKED(kShiftId, &CTemplateEditor::OnShiftRows)
  ON_NOTIFY(LVN_ITEMCHANGED, kTableId, &CTemplateEditor::OnTableSelection)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_HELP, &CTemplateEditor::OnHelpRequest)
END_MESSAGE_MAP()

CTemplateEditor::CTemplateEditor(CWnd* parent) : CDialog(IDD, parent) {
  // The chart's window class must exist before the dialog is created, because the template names
  // it for one of its controls.
  charts::RegisterChartClasses();
  static const bool registered = (RegisterTemplateEditorTemplate(), true);
  (void)registered;
}

// A second removal does nothing, so the destructor can repeat the one made on closing and covers
// the ways out that skip it.
CTemplateEditor::~CTemplateEditor() { RemoveKeyboardHook(); }

void CTemplateEditor::InstallKeyboardHook() {
  // A hook already in place on this thread is left alone, whichever editor it serves.
  if (t_templateHook.hook) return;
  // A hook for a thread of this same process needs no module handle. If it cannot be set, both
  // members stay null and the editor works on without steering by keys.
  t_templateHook.hook = SetWindowsHookEx(WH_KEYBOARD, TemplateHookProc, nullptr, GetCurrentThreadId());
  if (t_templateHook.hook) t_templateHook.editor = this;
}

void CTemplateEditor::RemoveKeyboardHook() {
  // Only the editor that the hook serves may take it down; another instance on the thread leaves
  // it running.
  if (!t_templateHook.hook || t_templateHook.editor != this) return;
  UnhookWindowsHookEx(t_templateHook.hook);
  t_templateHook = TemplateHook{};
}

bool CTemplateEditor::SteerByKey(UINT key, bool pressed, bool repeated) {
  // While one of the editor's own dialogs is open (the editor is disabled
  // meanwhile) the keys are that dialog's: a capital letter typed into a
  // template's name must not pull the focus back to the editor. Only a
  // modifier let go is noted, so that it does not stay held.
  if (!::IsWindowEnabled(m_hWnd)) {
    if (!pressed) m_bars.Key(key, pressed, repeated);
    return false;
  }
  // The key goes to the bars first, since a modifier pressed by this very message has to count as
  // held in the next test.
  const std::optional<TemplateAxisBars::Steer> steer = m_bars.Key(key, pressed, repeated);
  // With no modifier held the key is an ordinary one and goes on to whatever control has the
  // focus.
  if (m_bars.HeldModifier() == TemplateAxisBars::kNoModifier) return false;
  // The table's edits keep their keys.
  if (!m_tableView) ::SetFocus(m_hWnd);
  if (steer) {
    // A steering key is turned into the scroll message that the bar itself would send, so keys and
    // mouse share the path through OnHScroll or OnVScroll to ScrollBar. The message follows the
    // control's own direction: the two Y bars are vertical, the two X bars horizontal. The
    // position is 0, as a key gives a code and no thumb position.
    const bool vertical = steer->bar == TemplateAxisBars::kYMaximum || steer->bar == TemplateAxisBars::kYMinimum;
    ::SendMessage(m_hWnd, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(steer->code, 0),
                  reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, steer->bar)));
  }
  // In the graph view each key is swallowed while a modifier is held, even one that moves no bar.
  // In the table view it is passed on as well, for the edits.
  return !m_tableView;
}

// Needed whenever the axes change by another way than the bars, such as a template opened or
// scales typed in; otherwise the next scroll would start from old positions.
void CTemplateEditor::ResetBars() {
  m_bars.Reset(m_drawing.Axes());
  for (const auto bar : {TemplateAxisBars::kYMaximum, TemplateAxisBars::kYMinimum, TemplateAxisBars::kXMinimum,
                         TemplateAxisBars::kXMaximum})
    ShowBar(bar);
}

void CTemplateEditor::ShowBar(TemplateAxisBars::Bar bar) {
  const TemplateAxisBars::BarState& state = m_bars.State(bar);
  const HWND control = ::GetDlgItem(m_hWnd, bar);
  ::SetScrollRange(control, SB_CTL, state.minimum, state.maximum, FALSE);
  ::SetScrollPos(control, SB_CTL, state.position, TRUE);
}

// Answers whether the message belonged to one of the four axis bars. It is true even when nothing
// moved, so the callers leave to the base class only the messages that are not theirs. A null bar
// means a scroll bar that is not a control.
bool CTemplateEditor::ScrollBar(UINT code, UINT position, CScrollBar* bar) {
  if (!bar) return false;
  const int id = bar->GetDlgCtrlID();
  if (id != TemplateAxisBars::kYMaximum && id != TemplateAxisBars::kYMinimum && id != TemplateAxisBars::kXMinimum &&
      id != TemplateAxisBars::kXMaximum)
    return false;
  const auto which = static_cast<TemplateAxisBars::Bar>(id);
  // Scroll is given the drawing's own axes to change. The bar and the chart are brought up to date
  // only when it reports a change.
  if (m_bars.Scroll(which, static_cast<int>(code), static_cast<int>(position), m_drawing.Axes())) {
    ShowBar(which);
    ApplyAxes();
  }
  return true;
}

void CTemplateEditor::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  if (!ScrollBar(code, position, bar)) CDialog::OnHScroll(code, position, bar);
}

void CTemplateEditor::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  if (!ScrollBar(code, position, bar)) CDialog::OnVScroll(code, position, bar);
}

// Switches the controls and nothing else: moving the points between drawing and table is left to
// the callers. The edits serve both views, read-only for the pointer's coordinates over the chart
// and writable for a row's numbers beside the table.
void CTemplateEditor::ShowView(bool table) {
  m_tableView = table;
  ShowDlgItems(*this, {kTableId, kAddId, kEditId, kDeleteId, kRepeatId, kShiftId}, table);
  ShowDlgItems(*this, {kChartId, kTestId, kActionGroupId, kSetPointId, kDeletePointId, kMovePointId,
                       kRepresentationGroupId, kLinesOnlyId, kSymbolsOnlyId, kBothId, TemplateAxisBars::kYMaximum, TemplateAxisBars::kYMinimum, TemplateAxisBars::kXMinimum,
                       TemplateAxisBars::kXMaximum},
               !table);
  for (const int id : {kXEditId, kYEditId}) ::SendDlgItemMessage(m_hWnd, id, EM_SETREADONLY, !table, 0);
  // No row is selected in a view just shown, so the buttons that need one start disabled until
  // OnTableSelection enables them.
  EnableDlgItems(*this, {kEditId, kDeleteId, kRepeatId, kShiftId}, false);
  m_selectedRow = -1;
  SetDlgItemText(kXEditId, u"");
  SetDlgItemText(kYEditId, u"");
}

// One row chosen can be edited, and shows its point in the edits; any rows
// chosen can be deleted, repeated or shifted.
void CTemplateEditor::OnTableSelection(NMHDR* /*notice*/, LRESULT* result) {
  *result = 0;
  const std::vector<size_t> rows = SelectedRows();
  EnableDlgItems(*this, {kDeleteId, kRepeatId, kShiftId}, !rows.empty());
  EnableDlgItems(*this, {kEditId}, rows.size() == 1);
  if (rows.size() == 1) {
    // The list sends this notice for each item whose state changes, often several for one click.
    // Leaving when the row is the one already shown keeps numbers being typed into the edits from
    // being overwritten. The second test keeps the index within the table's rows.
    if (static_cast<int>(rows.front()) == m_selectedRow || rows.front() >= m_table.Rows().size()) return;
    m_selectedRow = static_cast<int>(rows.front());
    SetDlgItemText(kXEditId, m_table.Rows()[rows.front()].time);
    SetDlgItemText(kYEditId, m_table.Rows()[rows.front()].value);
    return;
  }
  m_selectedRow = -1;
  SetDlgItemText(kXEditId, u"");
  SetDlgItemText(kYEditId, u"");
}

void CTemplateEditor::ShowTable() {
  // Forgotten before the rows are built again: the same index may now stand for another point, and
  // choosing it has to fill the edits anew.
  m_selectedRow = -1;
  const HWND list = ::GetDlgItem(m_hWnd, kTableId);
  ::SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
  CListCtrl table;
  table.Attach(list);
  for (const TemplateRow& row : m_table.Rows()) {
    const int item = table.InsertItem(table.GetItemCount(), row.time);
    table.SetItemText(item, 1, row.value);
  }
  // The wrapper is only borrowed. An MFC list control destroys the window still attached to it
  // when it goes out of scope, so it has to let go of the handle first.
  table.Detach();
}

std::vector<size_t> CTemplateEditor::SelectedRows() const {
  std::vector<size_t> rows;
  const HWND list = ::GetDlgItem(m_hWnd, kTableId);
  // The search starts after item -1, that is at the first row, and each hit is the start of the
  // next search until -1 ends it. The indexes therefore come out ascending and match the table's
  // rows, since ShowTable adds them in the same order.
  for (int item = -1; (item = static_cast<int>(::SendMessage(list, LVM_GETNEXTITEM, item, LVNI_SELECTED))) >= 0;)
    rows.push_back(static_cast<size_t>(item));
  return rows;
}

// The Print item waits for the chart, which the table hides.
void CTemplateEditor::CheckView(bool table) {
  const HMENU menu = ::GetMenu(m_hWnd);
  ::CheckMenuRadioItem(menu, kGraphView, kTableView, table ? kTableView : kGraphView, MF_BYCOMMAND);
  ::EnableMenuItem(::GetSubMenu(menu, kFileMenu), kPrintItem, MF_BYPOSITION | (table ? MF_GRAYED : MF_ENABLED));
}

// Test mode greys the File and View popups. The Scale popup stays open to the user, and the test
// options refuse by themselves while a test runs.
void CTemplateEditor::EnableMenus(bool enabled) {
  const HMENU menu = ::GetMenu(m_hWnd);
  for (const UINT popup : {kFileMenu, kViewMenu}) ::EnableMenuItem(menu, popup, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
  ::DrawMenuBar(m_hWnd);
}

void CTemplateEditor::ApplyMenuTexts() {
  const HMENU menu = ::GetMenu(m_hWnd);
  // Commands are found by id wherever they sit in the menu; the popups below have to be found by
  // position, and the orientation popup by its place within the Scale popup.
  for (const TemplateMenuText& item : kTemplateCommandTexts)
    SetTemplateMenuText(menu, item.command, false, PanelsmithText(item.text));
  for (UINT i = 0; i < std::size(kTemplatePopupTexts); ++i)
    SetTemplateMenuText(menu, i, true, PanelsmithText(kTemplatePopupTexts[i]));
  SetTemplateMenuText(::GetSubMenu(menu, kScaleMenu), kOrientationItem, true, PanelsmithText(kOrientationText));
}

void CTemplateEditor::OnHorizontal() { Orient(false); }

void CTemplateEditor::OnVertical() { Orient(true); }

void CTemplateEditor::Orient(bool vertical) {
  ::CheckMenuRadioItem(::GetMenu(m_hWnd), kHorizontal, kVertical, vertical ? kVertical : kHorizontal, MF_BYCOMMAND);
  // The radio mark is set before this test, so it is right even when the orientation stays.
  // Leaving here matters because the bars are exchanged rather than set: doing it again for the
  // same orientation would not leave them as they were.
  if (m_vertical == vertical) return;
  charts::Chart2D& chart = Chart();
  chart.SetBatched(true);
  m_vertical = vertical;
  // The chart's flag is named for the other direction: it is true for the editor's vertical
  // orientation.
  chart.EditArea().horizontal = vertical;
  m_bars.Exchange();
  for (const auto bar : {TemplateAxisBars::kYMaximum, TemplateAxisBars::kYMinimum, TemplateAxisBars::kXMinimum,
                         TemplateAxisBars::kXMaximum})
    ShowBar(bar);
  chart.SetBatched(false);
}

void CTemplateEditor::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can arrive while the dialog is still being created; until OnInitDialog is done
  // they are ignored, and it calls LayOut itself at the end.
  if (m_initialised) LayOut();
}

// Measures the client area and the few controls whose size is kept, lets TemplateEditorLayout work
// out the rectangles, and moves the controls there. It runs on each size message, so whatever is
// measured here has to survive the move unchanged or the layout would drift.
void CTemplateEditor::LayOut() {
  CRect client;
  GetClientRect(&client);
  TemplateLayoutInputs inputs;
  inputs.client = SIZE{client.Width(), client.Height()};
  const auto rectOf = [this](int id) {
    CRect rect;
    const HWND control = ::GetDlgItem(m_hWnd, id);
    ::GetWindowRect(control, &rect);
    ScreenToClient(&rect);
    return rect;
  };
  inputs.yMaximumBar = rectOf(TemplateAxisBars::kYMaximum);
  const CRect close = rectOf(IDCANCEL);
  inputs.closeButton = SIZE{close.Width(), close.Height()};
  inputs.labelHeight = rectOf(kXLabelId).Height();
  const TemplateEditorLayout layout = TemplateEditorLayout::For(inputs);
  const auto place = [this](int id, const RECT& rect) {
    ::MoveWindow(::GetDlgItem(m_hWnd, id), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  };
  for (const auto& [id, rect] : std::initializer_list<std::pair<int, RECT>>{
           {TemplateAxisBars::kYMaximum, layout.yMaximumBar}, {TemplateAxisBars::kYMinimum, layout.yMinimumBar},
           {kChartId, layout.chart}, {TemplateAxisBars::kXMinimum, layout.xMinimumBar},
           {TemplateAxisBars::kXMaximum, layout.xMaximumBar}, {kAddId, layout.add}, {kEditId, layout.edit},
           {kDeleteId, layout.remove}, {kRepeatId, layout.repeat}, {kShiftId, layout.shift}, {kTestId, layout.test},
           {IDCANCEL, layout.close}, {kXLabelId, layout.xLabel}, {kYLabelId, layout.yLabel}, {kXEditId, layout.xEdit},
           {kYEditId, layout.yEdit}})
    place(id, rect);
  // The table keeps its present width; only its corner and height come from the layout.
  const CRect table = rectOf(kTableId);
  place(kTableId, RECT{layout.tableOrigin.x, layout.tableOrigin.y, layout.tableOrigin.x + table.Width(),
                       layout.tableOrigin.y + layout.tableHeight});
}

// Only the chart's own pointer shows the point cursors: the pointer may
// leave the plot for a button in one jump, with no move seen outside it.
BOOL CTemplateEditor::OnSetCursor(CWnd* window, UINT /*hitTest*/, UINT /*message*/) {
  ShowPointerCursor(window && window->m_hWnd == ::GetDlgItem(m_hWnd, kChartId));
  // TRUE ends the handling of the message, so the default does not put the window class's cursor
  // back over the one just set.
  return TRUE;
}

// Over the plot the pointer shows what a press there does.
void CTemplateEditor::ShowPointerCursor(bool overChart) {
  // The two point cursors need both the pointer inside the plot and the matching action. Moving
  // points, or the chart's border, gives the arrow.
  const HINSTANCE program = ::GetModuleHandle(nullptr);
  if (!overChart)
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  else if (m_pointerInPlot && m_action == kSetPoint)
    ::SetCursor(::LoadCursor(program, MAKEINTRESOURCE(kSetPointCursor)));
  else if (m_pointerInPlot && m_action == kDeletePoint)
    ::SetCursor(::LoadCursor(program, MAKEINTRESOURCE(kErasePointCursor)));
  else
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

LRESULT CTemplateEditor::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kEditorHelpTopic);
}

void CTemplateEditor::OnTableView() {
  // Done before the test below, so that the menu's mark is right even when the view is already
  // shown.
  CheckView(true);
  if (m_tableView) return;
  ShowView(true);
  // The rows are filled from the drawing on each change to this view, so points set with the mouse
  // since the last time are in them.
  m_table.Fill(m_drawing.Points());
  ShowTable();
}

void CTemplateEditor::OnGraphView() {
  CheckView(false);
  if (!m_tableView) return;
  // Must come before ShowView, which clears m_tableView: TakeTable does nothing once the flag is
  // false, and the edits made in the table would be lost.
  TakeTable();
  ShowView(false);
  // Rows typed in may lie outside the present axes, which is why the axes, then the bars, then the
  // chart are brought up to date before the curve is loaded.
  m_drawing.WidenAxes();
  ResetBars();
  ApplyAxes();
  ResetCurve();
  LoadCurve();
}

void CTemplateEditor::OnAddRow() {
  CString time, value;
  GetDlgItemText(kXEditId, time);
  GetDlgItemText(kYEditId, value);
  if (time.IsEmpty() || value.IsEmpty()) {
    Warn(PanelsmithText(kEnterCoordinatesText));
    return;
  }
  // The row goes into the table alone. The drawing gets it when the table is taken, on saving or
  // on return to the graph, so the modified flag has to be set by hand below for either to be
  // noticed.
  m_table.Add(TemplateTable::NumberOf(time), TemplateTable::NumberOf(value));
  ShowTable();
  SetDlgItemText(kXEditId, u"");
  SetDlgItemText(kYEditId, u"");
  m_drawing.SetModified(true);
}

void CTemplateEditor::OnEditRow() {
  const std::vector<size_t> rows = SelectedRows();
  // An edit needs exactly one row, since the two edits hold one point; with none or several chosen
  // nothing happens.
  if (rows.size() != 1) return;
  CString time, value;
  GetDlgItemText(kXEditId, time);
  GetDlgItemText(kYEditId, value);
  m_table.Edit(rows.front(), TemplateTable::NumberOf(time), TemplateTable::NumberOf(value));
  ShowTable();
  m_drawing.SetModified(true);
}

void CTemplateEditor::OnDeleteRows() {
  const std::vector<size_t> rows = SelectedRows();
  if (rows.empty()) {
    Warn(PanelsmithText(kSelectToDeleteText));
    return;
  }
  CString question;
  // The text is a format that takes the number of rows. The box opens with No as the default, so
  // that Enter pressed by habit deletes nothing.
  question.Format(PanelsmithText(kDeleteRowsText).GetString(), static_cast<int>(rows.size()));
  if (::MessageBox(m_hWnd, question, g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
    m_table.Delete(rows);
    m_drawing.SetModified(true);
  }
  // The list is built again whichever answer was given, which also clears the selection; the edits
  // are emptied to match.
  ShowTable();
  SetDlgItemText(kXEditId, u"");
  SetDlgItemText(kYEditId, u"");
}

// Repeat and shift share the check of the selection, the dialog and the refresh; the mode decides
// only what is done with the number entered.
void CTemplateEditor::TransformRows(int mode) {
  const std::vector<size_t> rows = SelectedRows();
  // The refusal is the number of the text to show, and 0 means that the rows may be used.
  if (const int refusal = TemplateTable::RefusalOf(rows)) {
    Warn(PanelsmithText(refusal));
    return;
  }
  CInputAbscissa input(mode, this);
  input.PointCount = static_cast<int>(rows.size());
  if (input.DoModal() == IDOK) {
    if (mode == CInputAbscissa::kRepeat)
      m_table.Repeat(rows, input.Value, input.ChoiceMade == CInputAbscissa::kRelative);
    else
      m_table.Shift(rows, input.Value, input.ChoiceMade == CInputAbscissa::kAbscissas);
    m_drawing.SetModified(true);
  }
  ShowTable();
  SetDlgItemText(kXEditId, u"");
  SetDlgItemText(kYEditId, u"");
}

void CTemplateEditor::OnRepeatRows() { TransformRows(CInputAbscissa::kRepeat); }

void CTemplateEditor::OnShiftRows() { TransformRows(CInputAbscissa::kShift); }

void CTemplateEditor::OnSetScales() {
  design::CScaleSettings scales(this);
  // In this mode the dialog's first value carries the end of the time axis; its start is not asked
  // for and is always 0.
  scales.Mode = design::CScaleSettings::kLineTemplate;
  TemplateAxes& axes = m_drawing.Axes();
  scales.FirstValue = axes.xMaximum;
  scales.Minimum = axes.yMinimum;
  scales.Maximum = axes.yMaximum;
  if (scales.DoModal() == IDCANCEL) return;
  // The reference makes this change the drawing itself. Entries of 60, -10 and 10 give a time axis
  // from 0 to 60 and a value axis from -10 to 10.
  axes = TemplateAxes{0, scales.FirstValue, scales.Minimum, scales.Maximum};
  ResetBars();
  ApplyAxes();
}

std::optional<CString> CTemplateEditor::AskTemplateName() {
  CSaveTemplate save(this);
  save.m_caption = PanelsmithText(kSaveTemplateCaptionText);
  // A name left empty counts as a cancelled dialog, so a caller that gets a name can rely on its
  // having at least one character.
  if (save.DoModal() != IDOK || save.m_fileName.IsEmpty()) return std::nullopt;
  return save.m_fileName;
}

// Looks the chart up by its window each time and dereferences the result, so it may be called only
// while the dialog and its chart control exist.
charts::Chart2D& CTemplateEditor::Chart() const { return *charts::Chart2DOf(::GetDlgItem(m_hWnd, kChartId)); }

// Texts come first, then the chart's series, the table's columns and the axes. The hook and the
// layout come last, because a key or a size message makes use of all the rest.
BOOL CTemplateEditor::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(PanelsmithText(kEditorCaptionText));
  ApplyMenuTexts();
  for (const auto& [id, text] : std::initializer_list<std::pair<int, int>>{
           {kActionGroupId, 378}, {kRepresentationGroupId, 396}, {kSetPointId, 560}, {kDeletePointId, 373}, {kMovePointId, 532}, {kLinesOnlyId, 372},
           {kSymbolsOnlyId, 366}, {kBothId, 1209}, {kXLabelId, 617}, {kYLabelId, 464}, {kTestId, 878},
           {IDCANCEL, 1004}, {kAddId, 334}, {kEditId, 379}, {kDeleteId, 416}, {kRepeatId, 616}, {kShiftId, 634}})
    SetDlgItemText(id, PanelsmithText(text));
  EnsureDataRootSubfolder(u"Templates", m_hWnd, PanelsmithText(panelsmith::kFolderProblemText));
  charts::Chart2D& chart = Chart();
  // From here on the chart reports the mouse to OnChartMouseDown, OnChartMouseMove and
  // OnChartMouseUp.
  chart.SetListener(this);
  // Both series are made at once, so the two-line test later only has to fill and show the second.
  chart.Data(1).SetSeriesCount(2);
  chart.Data(1).SetPoints(kSecondLine, 0);
  chart.Data(1).SetState(kSecondLine, charts::SeriesState::Hidden);
  charts::SeriesStyle& second = chart.EditStyle(1, kSecondLine);
  second.pattern = charts::LinePattern::Solid;
  second.symbol = charts::SymbolShape::None;
  ResetCurve();
  ShowAction(kSetPoint, kSymbolsOnly);
  // Follows ShowAction, which may check any representation button; this one sets the buttons and
  // the curve to symbols only.
  ApplyEditStyle();
  CListCtrl table;
  table.Attach(::GetDlgItem(m_hWnd, kTableId));
  table.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // The column headings use the same two texts as the labels of the coordinate edits.
  table.InsertColumn(0, PanelsmithText(617), LVCFMT_RIGHT, 121);
  table.InsertColumn(1, PanelsmithText(464), LVCFMT_RIGHT, 121);
  table.Detach();
  CheckView(false);
  ::CheckMenuRadioItem(::GetMenu(m_hWnd), kHorizontal, kVertical, kHorizontal, MF_BYCOMMAND);
  ResetBars();
  ApplyAxes();
  InstallKeyboardHook();
  // Set just before the first layout: from now on OnSize may place the controls too.
  m_initialised = true;
  LayOut();
  return TRUE;
}

void CTemplateEditor::ShowAction(int action, int representation) {
  // Sets the action directly. CheckRadioButton sends no click, so OnAction does not run, and
  // callers have to apply the curve's style themselves.
  m_action = action;
  // The three radios' ids run 1554 (set), 1555 (move), 1556 (erase).
  CheckRadioButton(kSetPointId, kDeletePointId,
                   action == kSetPoint ? kSetPointId : action == kDeletePoint ? kDeletePointId : kMovePointId);
  CheckRadioButton(kLinesOnlyId, kBothId,
                   representation == kLinesOnly ? kLinesOnlyId : representation == kSymbolsOnly ? kSymbolsOnlyId : kBothId);
}

// The look while points are set or erased: crosses without a joining line, because new points
// stand last in the chart's series and a line would run to them out of order. The representation
// buttons are locked, as they have no effect here.
void CTemplateEditor::ApplyEditStyle() {
  charts::SeriesStyle& style = Chart().EditStyle(1, kCurve);
  style.pattern = charts::LinePattern::None;
  style.symbol = charts::SymbolShape::Cross;
  style.symbolColor = 0;
  CheckRadioButton(kLinesOnlyId, kBothId, kSymbolsOnlyId);
  for (const int id : {kLinesOnlyId, kSymbolsOnlyId, kBothId}) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
}

void CTemplateEditor::ApplyRepresentationStyle() {
  // Each part is drawn unless the button for the other part alone is checked. With "both" checked
  // neither test fails, which gives a solid line with dots.
  const bool lines = IsDlgButtonChecked(kSymbolsOnlyId) != BST_CHECKED;
  const bool symbols = IsDlgButtonChecked(kLinesOnlyId) != BST_CHECKED;
  charts::SeriesStyle& style = Chart().EditStyle(1, kCurve);
  style.symbolColor = kRepresentationColor;
  style.color = kRepresentationColor;
  style.pattern = lines ? charts::LinePattern::Solid : charts::LinePattern::None;
  style.symbol = symbols ? charts::SymbolShape::Dot : charts::SymbolShape::None;
}

void CTemplateEditor::ApplyAxes() {
  TemplateAxes& axes = m_drawing.Axes();
  // Time does not start before 0. The limit is written back through the reference, so a minimum of
  // -2.5 becomes 0 in the drawing too, not only on the chart.
  axes.xMinimum = std::max(0.0, axes.xMinimum);
  charts::Chart2D& chart = Chart();
  chart.SetBatched(true);
  chart.SetAxisRange(charts::AxisId::X, axes.xMinimum, axes.xMaximum);
  chart.SetAxisRange(charts::AxisId::Y, axes.yMinimum, axes.yMaximum);
  // The origins are derived from the ranges just set, so they have to be worked out again each
  // time the axes change.
  chart.SetOriginPlacement(charts::AxisId::X, TemplateAxisBars::XOrigin(axes));
  chart.SetOriginPlacement(charts::AxisId::Y, TemplateAxisBars::YOrigin(axes));
  chart.SetBatched(false);
}

// An empty curve is one point whose value the chart leaves undrawn.
void CTemplateEditor::ResetCurve() {
  charts::ChartData& data = Chart().Data(1);
  data.SetPoints(kCurve, 1);
  data.SetX(kCurve, 1, 0);
  data.SetY(kCurve, 1, data.HoleValue());
}

void CTemplateEditor::LoadCurve() {
  charts::ChartData& data = Chart().Data(1);
  const std::vector<TemplatePoint>& points = m_drawing.Points();
  data.SetBatched(true);
  // The chart's series is one point longer than the template, and its points count from 1: three
  // points give a series of four, with points[0] at index 1. With no points the length stays 1,
  // which leaves the undrawn point of ResetCurve in place; callers therefore reset before they
  // load.
  data.SetPoints(kCurve, static_cast<int>(points.size()) + 1);
  for (size_t k = 0; k < points.size(); ++k) {
    data.SetX(kCurve, static_cast<int>(k) + 1, points[k].time);
    data.SetY(kCurve, static_cast<int>(k) + 1, points[k].value);
  }
  data.SetBatched(false);
}

void CTemplateEditor::Warn(const CString& text) { ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONWARNING); }

void CTemplateEditor::ShowSaveOutcome(TemplateDrawing::SaveOutcome outcome, bool savingAs) {
  // An empty warning means there is nothing to tell, so a successful save passes in silence.
  const CString warning = TemplateDrawing::WarningOf(outcome, savingAs);
  if (!warning.IsEmpty()) Warn(warning);
}

void CTemplateEditor::OfferToSave() {
  // Callers run this before they replace or close the template. They go on whatever the answer is,
  // so No drops the changes.
  if (!m_drawing.Modified()) return;
  if (::MessageBox(m_hWnd, PanelsmithText(panelsmith::kSaveChangesText), g_strAppTitle,
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
    OnSave();
}

// New and Open start the table over too: in the table view it is what
// a later Save takes.
void CTemplateEditor::RefillTable() {
  m_table.Fill(m_drawing.Points());
  ShowTable();
}

void CTemplateEditor::OnNew() {
  // Has to come first: saving reads the drawing and, in the table view, the table, and both are
  // emptied below.
  OfferToSave();
  ResetCurve();
  m_drawing.Clear();
  RefillTable();
  // The grabbed point is an index into the old points and means nothing for the new template.
  m_grabbed.reset();
  ShowAction(kSetPoint, kSymbolsOnly);
  ApplyEditStyle();
}

void CTemplateEditor::OnOpen() {
  OfferToSave();
  CSelectTemplate select(CSelectTemplate::kOpenForm, this);
  if (select.DoModal() != IDOK) return;
  ResetCurve();
  m_grabbed.reset();
  // The table is filled again even when opening fails, so that it matches whatever the drawing
  // then holds. The chart has been reset already and shows an empty curve in that case.
  const bool opened = m_drawing.Open(select.Chosen);
  RefillTable();
  if (!opened) return;
  ResetBars();
  ApplyAxes();
  // An opened template starts in the mode that moves points, drawn as a line, where a new one
  // starts with setting points. The buttons are enabled because an earlier ApplyEditStyle may have
  // locked them.
  ShowAction(kMovePoint, kLinesOnly);
  for (const int id : {kLinesOnlyId, kSymbolsOnlyId, kBothId}) ::EnableWindow(::GetDlgItem(m_hWnd, id), TRUE);
  ApplyRepresentationStyle();
  LoadCurve();
}

void CTemplateEditor::TakeTable() {
  // Only in the table view are the rows the newer copy. In the graph view they may date from an
  // earlier visit and would undo what was done with the mouse.
  if (m_tableView) m_drawing.TakeRows(m_table.Texts());
}

// An unchanged template is not saved, and taking the rows, which inserts
// every point anew, would mark it changed.
void CTemplateEditor::OnSave() {
  if (m_drawing.Modified()) TakeTable();
  // The name is asked for through a callback, so the drawing decides whether a dialog is needed at
  // all.
  ShowSaveOutcome(m_drawing.Save([this] { return AskTemplateName(); }), false);
}

void CTemplateEditor::OnSaveAs() {
  // Taken without looking at the modified flag, unlike in OnSave.
  TakeTable();
  ShowSaveOutcome(m_drawing.SaveAs([this] { return AskTemplateName(); }), true);
}

// The printout shows the chart, which the table view hides.
void CTemplateEditor::OnPrint() {
  if (m_tableView) return;
  // The callback puts the curve into its printed look and copies the chart as a bitmap to the
  // clipboard; false from it means there is no picture. An empty result means no page was made.
  const CString page = PrintTemplate(m_hWnd, !m_drawing.Points().empty(), m_drawing.Name(), [this] {
    ShowAction(kMovePoint, kLinesOnly);
    ApplyRepresentationStyle();
    // Another program may hold the clipboard for a moment: the copy waits
    // for it as the picture's save does. The chart opens it again as the
    // same owner, and closes it.
    if (!OpenClipboardWaiting(m_hWnd)) return false;
    return Chart().CopyToClipboard(charts::kClipboardBitmap, m_hWnd);
  });
  // The opened page comes to the front; without one the editor stays.
  if (!page.IsEmpty()) ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CTemplateEditor::OnCloseCommand() {
  OfferToSave();
  // The hook goes before the dialog ends, so that no key reaches an editor whose window is being
  // taken down.
  RemoveKeyboardHook();
  EndDialog(IDCANCEL);
}

// Enter and Escape arrive as OK and Cancel. Both take the same way out as the menu, so neither
// skips the offer to save.
void CTemplateEditor::OnOK() { OnCloseCommand(); }

void CTemplateEditor::OnCancel() { OnCloseCommand(); }

void CTemplateEditor::OnAction() {
  const int action = IsDlgButtonChecked(kSetPointId) == BST_CHECKED      ? kSetPoint
                     : IsDlgButtonChecked(kDeletePointId) == BST_CHECKED ? kDeletePoint
                                                                         : kMovePoint;
  // Clicking the action already chosen changes nothing, and so spares the curve a needless reload.
  if (action == m_action) return;
  m_action = action;
  if (action != kMovePoint) {
    ApplyEditStyle();
    return;
  }
  for (const int id : {kLinesOnlyId, kSymbolsOnlyId, kBothId}) ::EnableWindow(::GetDlgItem(m_hWnd, id), TRUE);
  ApplyRepresentationStyle();
  // While points were being set the chart kept them in the order of the clicks. Loading the curve
  // again puts them in the drawing's order, which counts now that a line may join them.
  ResetCurve();
  LoadCurve();
}

void CTemplateEditor::OnRepresentation() { ApplyRepresentationStyle(); }

void CTemplateEditor::OnTest() {
  ShowAction(kMovePoint, kLinesOnly);
  for (const int id : {kLinesOnlyId, kSymbolsOnlyId, kBothId}) ::EnableWindow(::GetDlgItem(m_hWnd, id), TRUE);
  ApplyRepresentationStyle();
  const bool testing = IsDlgButtonChecked(kTestId) == BST_CHECKED;
  if (testing && m_drawing.Points().empty()) {
    Warn(PanelsmithText(kNoPointsToTestText));
    return;
  }
  if (m_testTwoLines)
    LayTestLines(testing);
  else
    Chart().EditStyle(1, kCurve).lineWidth = testing ? m_testWidth : 2;
  for (const int id : {kSetPointId, kDeletePointId, kMovePointId, kLinesOnlyId, kSymbolsOnlyId, kBothId})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), !testing);
  EnableMenus(!testing);
}

// Two lines the test width apart around the curve, or the curve alone again.
void CTemplateEditor::LayTestLines(bool testing) {
  charts::ChartData& data = Chart().Data(1);
  // Clears both series before either is filled, so that nothing of the previous picture stays when
  // the number of points differs.
  ResetCurve();
  data.SetPoints(kSecondLine, 0);
  data.SetState(kSecondLine, testing ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
  if (!testing) {
    LoadCurve();
    return;
  }
  const std::vector<TemplatePoint>& points = m_drawing.Points();
  const int count = static_cast<int>(points.size()) + 1;
  // Dividing by 2.0 keeps the fraction: a width of 3 gives 1.5, so a point of value 10 is drawn at
  // 8.5 on the curve's series and at 11.5 on the second line.
  const double half = m_testWidth / 2.0;
  data.SetBatched(true);
  data.SetPoints(kCurve, count);
  data.SetPoints(kSecondLine, count);
  for (size_t k = 0; k < points.size(); ++k) {
    const int index = static_cast<int>(k) + 1;
    data.SetX(kCurve, index, points[k].time);
    // Only the chart gets the moved values. The drawing keeps its own, which is why leaving the
    // test needs no more than loading the curve again.
    data.SetY(kCurve, index, points[k].value - half);
    data.SetX(kSecondLine, index, points[k].time);
    data.SetY(kSecondLine, index, points[k].value + half);
  }
  data.SetBatched(false);
}

void CTemplateEditor::OnTestOptions() {
  // The options stay fixed during a test, because OnTest undoes the test by the same setting that
  // started it. Changed halfway, it would leave the second line shown or the curve at its test
  // thickness.
  if (IsDlgButtonChecked(kTestId) == BST_CHECKED) {
    Warn(PanelsmithText(kExitTestModeText));
    return;
  }
  CTemplateTestOptions options(this, CTemplateTestOptions::kTemplateEditor, nullptr, &PanelsmithText);
  options.Width = m_testWidth;
  options.TwoLines = m_testTwoLines;
  if (options.DoModal() != IDOK) return;
  m_testWidth = options.Width;
  m_testTwoLines = options.TwoLines;
}

// The plot less a margin of 3 pixels at the top and bottom, widened by 3 at
// the sides, so that points at the ends of the time axis can be grabbed.
bool CTemplateEditor::InsidePlot(int x, int y) const {
  const RECT plot = Chart().PlotRect();
  // The bounds are strict: with the plot's left edge at 20, x of 18 is inside and 17 is not; with
  // its top at 50, y of 54 is inside and 53 is not.
  return x > plot.left - 3 && x < plot.right + 3 && y > plot.top + 3 && y < plot.bottom - 3;
}

std::optional<size_t> CTemplateEditor::HitAt(int x, int y) const {
  const charts::Chart2D& chart = Chart();
  // The drawing compares in pixels but knows nothing of the chart, so it is handed this
  // conversion. A point that the chart cannot place gives no pixel.
  return m_drawing.HitAt({x, y}, [&chart](const TemplatePoint& p) -> std::optional<TemplatePixel> {
    TemplatePixel pixel;
    if (!chart.DataToPixel(1, p.time, p.value, pixel.x, pixel.y)) return std::nullopt;
    return pixel;
  });
}

void CTemplateEditor::ShowPointer(int x, int y) {
  double time = 0;
  double value = 0;
  Chart().PixelToData(1, x, y, time, value);
  SetDlgItemText(kXEditId, Thousandths(time));
  SetDlgItemText(kYEditId, Thousandths(value));
}

// The chart's pixel rows are taken one lower than the pointer's, as the
// chart converts them.
void CTemplateEditor::OnChartMouseDown(int button, int /*shift*/, int x, int y) {
  if (button == 2 || !InsidePlot(x, y)) return;
  // A press starts from nothing grabbed, so that one that hits no point cannot go on moving the
  // point of the last drag.
  m_grabbed.reset();
  m_buttonDown = true;
  if (m_action != kSetPoint) {
    // The plot test above takes the pointer's own row, the hit test the row one lower: a press at
    // y of 100 looks for points at 101.
    m_grabbed = HitAt(x, y + 1);
    if (m_action == kDeletePoint && m_grabbed) {
      m_drawing.Remove(*m_grabbed);
      // The index is stale once its point has been removed. The button still counts as down, so
      // dragging on erases further points in OnChartMouseMove.
      m_grabbed.reset();
      ResetCurve();
      LoadCurve();
    }
    return;
  }
  double time = 0;
  double value = 0;
  // A press that the chart cannot convert to data adds no point.
  if (!Chart().PixelToData(1, x, y + 1, time, value)) return;
  m_drawing.Insert({time, value});
  // The chart shows the new point last until the curve is loaded again.
  charts::ChartData& data = Chart().Data(1);
  const int count = static_cast<int>(m_drawing.Points().size());
  // The count already includes the new point: with four points before the click it is 5, the
  // series grows to six and the new point is written at index 5. The style in this mode draws no
  // line, so its place in the order does not show.
  data.SetPoints(kCurve, count + 1);
  data.SetX(kCurve, count, time);
  data.SetY(kCurve, count, value);
}

void CTemplateEditor::OnChartMouseMove(int button, int /*shift*/, int x, int y) {
  if (button == 2) return;
  const bool wasInPlot = m_pointerInPlot;
  m_pointerInPlot = InsidePlot(x, y);
  // The cursor was chosen before the chart heard of the move: crossing the
  // plot's edge changes it at once rather than at the next move.
  if (m_pointerInPlot != wasInPlot) ShowPointerCursor(true);
  // Outside the plot the coordinates are blank and nothing is moved or erased. The button still
  // counts as down, so a drag that comes back into the plot goes on.
  if (!m_pointerInPlot) {
    SetDlgItemText(kXEditId, u"");
    SetDlgItemText(kYEditId, u"");
    return;
  }
  ShowPointer(x, y + 1);
  if (!m_buttonDown) return;
  if (m_action == kDeletePoint) {
    // Each move erases at most one point, the one under the pointer, so a drag works like an
    // eraser.
    if (const std::optional<size_t> hit = HitAt(x, y + 1)) {
      m_drawing.Remove(*hit);
      ResetCurve();
      LoadCurve();
    }
    return;
  }
  if (m_action != kMovePoint || !m_grabbed) return;
  double time = 0;
  double value = 0;
  Chart().PixelToData(1, x, y + 1, time, value);
  // The drawing answers with the point as it has stored it, which need not be the pointer's place.
  // The chart is given that answer, so that the two agree; the series index is one above the
  // drawing's.
  const TemplatePoint moved = m_drawing.MoveTo(*m_grabbed, time, value);
  charts::ChartData& data = Chart().Data(1);
  data.SetX(kCurve, static_cast<int>(*m_grabbed) + 1, moved.time);
  data.SetY(kCurve, static_cast<int>(*m_grabbed) + 1, moved.value);
}

void CTemplateEditor::OnChartMouseUp(int button, int /*shift*/, int /*x*/, int /*y*/) {
  // The grabbed index may stay behind: a move does nothing without the button down, and the next
  // press inside the plot clears it.
  if (button != 2) m_buttonDown = false;
}
