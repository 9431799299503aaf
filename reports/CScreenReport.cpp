/*
 * Shows the connections of one screen file as a flow chart inside a resizable dialog, with menu
 * commands for opening, saving, previewing, copying, zooming and arranging. BuildDiagram runs the
 * reader, draws from two program-wide lists of boxes and links, and then frees them. New boxes
 * first stand in plain rows; a short timer started by OnInitDialog runs the first layout once the
 * dialog is up, and the Layout menu repeats it on demand. The chart belongs to the control held in
 * m_diagram, and the handlers reach it through Diagram().
 */
#include "reports/CScreenReport.h"

#include <algorithm>
#include <map>
#include <vector>

#include "charts/CFlowChart.h"
#include "charts/LayeredLayout.h"
#include "datafiles/FileLog.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ScopedWaitCursor.h"
#include "db/ProgramObjects.h"
#include "dialogs/DialogParts.h"
#include "gdi/Icons.h"
#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"
#include "reports/ScreenDiagram.h"
#include "reports/ScreenInputReaders.h"
#include "win32/DialogTemplate.h"
#include "win32/UserMenu.h"

namespace {

constexpr int kTitleText = 6039;
constexpr int kNoConnectionsText = 6056;
constexpr int kOnlyScreensText = 6058;
constexpr int kCopiedText = 6055;
constexpr int kScreenFilesText = 6123;
constexpr UINT kIconId = 1005;
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
constexpr int kLayoutDelayMs = 100;
// Boxes stand in rows before a layout: 176 apart, a new row past 1080.
constexpr int kColumnStep = 176;
constexpr int kRowStep = 64;
constexpr int kLastColumn = 1080;
// Tags of channel boxes lie above every ControlID.
constexpr long kChannelTagOffset = 100000;

// Menu 8521: four popups whose texts the dialog sets.
void RegisterScreenReportResources() {
  using win32::MenuResourceItem;
  // The order of the four popups matters: SetScreenReportTexts finds them by position, since a
  // popup has no command id of its own. The English texts here are replaced when the dialog opens.
  win32::RegisterMenuResource(
      MAKEINTRESOURCE(CScreenReport::kMenuId),
      {MenuResourceItem(u"&File", 0, MF_POPUP,
                        {MenuResourceItem(u"&Open", CScreenReport::kOpenCommand),
                         MenuResourceItem(u"&Save image as", CScreenReport::kSaveImageCommand),
                         MenuResourceItem(u"Print pre&view", CScreenReport::kPreviewCommand),
                         MenuResourceItem(u"", 0, MF_SEPARATOR), MenuResourceItem(u"E&xit", CScreenReport::kExitCommand)}),
       MenuResourceItem(u"&Edit", 0, MF_POPUP,
                        {MenuResourceItem(u"Select &all", CScreenReport::kSelectAllCommand),
                         MenuResourceItem(u"&Copy", CScreenReport::kCopyCommand),
                         MenuResourceItem(u"C&lear all", CScreenReport::kClearAllCommand)}),
       MenuResourceItem(u"&View", 0, MF_POPUP,
                        {MenuResourceItem(u"Zoom &in", CScreenReport::kZoomInCommand),
                         MenuResourceItem(u"Zoom &100%", CScreenReport::kZoom100Command),
                         MenuResourceItem(u"Zoom &out", CScreenReport::kZoomOutCommand),
                         MenuResourceItem(u"Zoom to &fit", CScreenReport::kZoomToFitCommand)}),
       MenuResourceItem(u"&Layout", 0, MF_POPUP,
                        {MenuResourceItem(u"&Top to bottom", CScreenReport::kTopToBottomCommand),
                         MenuResourceItem(u"&Left to right", CScreenReport::kLeftToRightCommand)})});
  // The template holds no controls; the chart is created in OnInitDialog, which also replaces this
  // size with one in pixels. Naming the menu here is what lets ::GetMenu find it later.
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | DS_SETFONT;
  dialog.cx = 400;
  dialog.cy = 300;
  dialog.menu = CScreenReport::kMenuId;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CScreenReport::IDD), std::move(dialog));
}

// With byPosition set, item is a zero-based index; otherwise it is a command id. The const_cast is
// there because the structure's text field is not const, although setting a menu text only reads
// it.
void SetMenuText(HMENU menu, UINT item, bool byPosition, const CString& text) {
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<LPTSTR>(text.GetString());
  ::SetMenuItemInfo(menu, item, byPosition, &info);
}

// The folder part of a path (without its last backslash); the current
// directory for an empty path.
CString FolderOf(const CString& path) {
  if (path.IsEmpty()) {
    // Zero-filled, so a call that writes nothing yields an empty string.
    TCHAR current[1024] = {};
    ::GetCurrentDirectory(1024, current);
    return current;
  }
  // The later of the two separators wins, so mixed paths work: "C:\a/b.scr" gives "C:\a". A bare
  // file name gives an empty string.
  const int slash = std::max(path.ReverseFind(_T('\\')), path.ReverseFind(_T('/')));
  return slash < 0 ? CString() : path.Left(slash);
}

// The file-name part of a path, after its last separator of either kind.
CString NameOf(const CString& path) {
  // Without a separator both searches return -1, so Mid starts at 0 and the whole text comes back.
  return path.Mid(std::max(path.ReverseFind(_T('\\')), path.ReverseFind(_T('/'))) + 1);
}

// The text after the last '.', or empty without one; -1 in `dot` then.
CString ExtensionAfterDot(const CString& path, int* dot = nullptr) {
  // The position tells two empty results apart: "x." sets dot to 1, while "x" sets it to -1.
  const int at = path.ReverseFind(_T('.'));
  if (dot) *dot = at;
  return at < 0 ? CString() : path.Mid(at + 1);
}

}  // namespace

// IDCANCEL shares OnExit with the Exit command, so Esc, the close box and the menu all leave the
// same way.
BEGIN_MESSAGE_MAP(CScreenReport, CDialog)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_HELP, &CScreenReport::OnHelpRequest)
  ON_COMMAND(IDCANCEL, &CScreenReport::OnExit)
  ON_COMMAND(CScreenReport::kExitCommand, &CScreenReport::OnExit)
  ON_COMMAND(CScreenReport::kOpenCommand, &CScreenReport::OnOpenScreen)
  ON_COMMAND(CScreenReport::kSaveImageCommand, &CScreenReport::OnSaveImageAs)
  ON_COMMAND(CScreenReport::kPreviewCommand, &CScreenReport::OnPrintPreview)
  ON_COMMAND(CScreenReport::kSelectAllCommand, &CScreenReport::OnSelectAll)
  ON_COMMAND(CScreenReport::kCopyCommand, &CScreenReport::OnCopyPicture)
  ON_COMMAND(CScreenReport::kClearAllCommand, &CScreenReport::OnClearAll)
  ON_COMMAND(CScreenReport::kZoomInCommand, &CScreenReport::OnZoomIn)
  ON_COMMAND(CScreenReport::kZoom100Command, &CScreenReport::OnZoom100)
  ON_COMMAND(CScreenReport::kZoomOutCommand, &CScreenReport::OnZoomOut)
  ON_COMMAND(CScreenReport::kZoomToFitCommand, &CScreenReport::OnZoomToFit)
  ON_COMMAND(CScreenReport::kTopToBottomCommand, &CScreenReport::ArrangeTopToBottom)
  ON_COMMAND(CScreenReport::kLeftToRightCommand, &CScreenReport::ArrangeLeftToRight)
END_MESSAGE_MAP()

CScreenReport::CScreenReport(CWnd* parent) : CDialog(IDD, parent) {
  // The static makes the registration run once per process, at the first construction, and so
  // before any dialog window needs the template or its menu.
  static const bool registered = (RegisterScreenReportResources(), true);
  (void)registered;
  // Cleared for each new dialog, because the flag is program-wide and OnInitDialog only ever sets
  // it.
  Program().m_bDiagramTemplateMode = 0;
}

CScreenReport::~CScreenReport() = default;

// Null until the control exists, which is why OnInitDialog tests it straight after Create.
charts::FlowChart* CScreenReport::Diagram() const { return m_diagram ? m_diagram->GetChart() : nullptr; }

// Every failure ends the dialog with IDCANCEL and returns before m_diagramReady is set and before
// the timer starts, so neither sizing nor layout touches a chart that was not built.
BOOL CScreenReport::OnInitDialog() {
  CDialog::OnInitDialog();
  SetScreenReportTexts();
  m_diagram = std::make_unique<CFlowChart>();
  // Created with no size; OnSize gives the control its real one.
  if (!m_diagram->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kDiagramId) || !Diagram()) {
    ShowAppMessage(m_hWnd, LoadLangString(6057), MB_OK | MB_ICONERROR);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  Diagram()->SetListener(this);
  Diagram()->EditSettings().backColor = RGB(255, 255, 255);
  int dot = -1;
  const CString extension = ExtensionAfterDot(m_screenFile, &dot);
  if (dot < 0) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // Set ahead of BuildDiagram so that the reading already runs with the flag in place.
  if (extension.CompareNoCase(_T("stl")) == 0) Program().m_bDiagramTemplateMode = 1;
  if (!BuildDiagram(m_screenFile)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // Must come before SetWindowPos: the WM_SIZE sent by that call is what stretches the chart over
  // the client area. Set later, the flag would make OnSize skip it and leave the chart at zero
  // size until the next resize.
  m_diagramReady = true;
  SetIcon(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kIconId)), FALSE);
  SetWindowPos(nullptr, 0, 0, kWindowWidth, kWindowHeight, SWP_NOZORDER);
  m_layoutTimer = SetTimer(kLayoutTimerId, kLayoutDelayMs, nullptr);
  return TRUE;
}

void CScreenReport::SetTitle(const CString& path) {
  SetWindowText(LoadLangString(kTitleText) + _T(": ") + NameOf(path));
}

void CScreenReport::SetScreenReportTexts() {
  SetTitle(m_screenFile);
  const HMENU menu = ::GetMenu(m_hWnd);
  // In menu order: File, Edit, View, Layout.
  const int popupTexts[] = {6040, 458, 6050, 6041};
  for (UINT i = 0; i < 4; ++i) SetMenuText(menu, i, true, LoadLangString(popupTexts[i]));
  const std::pair<UINT, int> items[] = {{kOpenCommand, 6042},      {kSaveImageCommand, 6122}, {kPreviewCommand, 6044},
                                        {kExitCommand, 6045},      {kSelectAllCommand, 6017}, {kCopyCommand, 6046},
                                        {kClearAllCommand, 6047},  {kZoomInCommand, 3041},    {kZoom100Command, 6051},
                                        {kZoomOutCommand, 3042},   {kZoomToFitCommand, 6052}, {kTopToBottomCommand, 6053},
                                        {kLeftToRightCommand, 6054}};
  // Looking up by command id also searches the submenus, so the menu bar's handle is enough for
  // every item.
  for (const auto& [command, text] : items) SetMenuText(menu, command, false, LoadLangString(text));
}

// Replaces the drawing with the contents of path. An empty path changes nothing; any other failure
// shows a warning and leaves an empty chart. OnInitDialog closes the dialog on false, while
// OnOpenScreen keeps it open. Once the reader has run, every way out frees the program-wide lists,
// so a later build does not meet old entries.
bool CScreenReport::BuildDiagram(const CString& path) {
  if (path.IsEmpty()) return false;
  // The title goes without a file name until the build succeeds, so a failed one does not keep
  // showing the previous file.
  SetWindowText(LoadLangString(kTitleText));
  bool read;
  {
    // The block ends this wait cursor before a warning can appear.
    ScopedWaitCursor wait;
    read = ReadScreenConnections(m_hWnd, path);
  }
  charts::FlowChart& chart = *Diagram();
  if (!read) {
    ShowWarningMessageId(m_hWnd, kNoConnectionsText);
    chart.ClearAll();
    FreeDiagramLists();
    return false;
  }
  chart.ClearAll();
  ConfigureDiagramControl();
  CPtrList& boxes = Program().m_listDiagramBoxes;
  if (boxes.IsEmpty()) {
    ShowWarningMessageId(m_hWnd, kNoConnectionsText);
    FreeDiagramLists();
    return false;
  }
  int x = 0, y = 0;
  for (POSITION pos = boxes.GetHeadPosition(); pos;) {
    const auto* box = static_cast<const QZBoxes*>(boxes.GetNext(pos));
    // Channels and other boxes may share a number: id 7 becomes tag 7 for a plain box and 100007
    // for a channel, so the link search below can tell them apart.
    const long tag = box->kind ? box->id + kChannelTagOffset : box->id;
    if (!CreateDiagramBox(tag, box->type, box->kind, box->caption, x, y)) continue;
    x += kColumnStep;
    // Seven boxes fit in a row: x runs 0, 176, up to 1056, and the next step, 1232, is past 1080
    // and starts a new row 64 lower.
    if (x > kLastColumn) {
      x = 0;
      y += kRowStep;
    }
  }
  CPtrList& links = Program().m_listDiagramConnections;
  for (POSITION pos = links.GetHeadPosition(); pos;) {
    const auto* link = static_cast<const Connections*>(links.GetNext(pos));
    // Only the source of a link can be a channel, so the target is looked up without the offset.
    charts::DiagramBox* source = chart.FindBox(link->sourceIsChannel ? link->source + kChannelTagOffset : link->source);
    charts::DiagramBox* target = chart.FindBox(link->target);
    charts::DiagramArrow* arrow = source && target ? chart.CreateArrow(source, target) : nullptr;
    if (!arrow) {
      // Every link's ends were recorded with it; one without its boxes is
      // left out of the drawing rather than failing it.
      FILE_LOG(logWARNING) << "Screen diagram: no box for the link from " << link->source << " to " << link->target
                           << "; left out";
      continue;
    }
    // Both ends stay fixed, so an arrow keeps joining the boxes its link was recorded with
    // although the chart can be edited.
    arrow->allowMoveEnd = false;
    arrow->allowMoveStart = false;
    arrow->text = link->label.GetString();
  }
  SetTitle(path);
  chart.ClearSelection();
  chart.FitDocToObjects(2);
  FreeDiagramLists();
  return true;
}

// Runs on every build, after the chart is cleared and before any box is made. The box style set
// here is only a start, as CreateDiagramBox sets it again for each box.
void CScreenReport::ConfigureDiagramControl() {
  charts::FlowChartSettings& s = Diagram()->EditSettings();
  s.behavior = charts::Behavior::Modify;
  s.gridSize = 16;
  s.boxStyle = charts::BoxStyle::RoundRect;
  s.arrowHead = charts::ArrowHead::Triangle;
  s.arrowTextStyle = charts::ArrowTextStyle::Rotate;
  s.arrowFillColor = RGB(0, 187, 0);
  s.arrowColor = RGB(255, 0, 0);
  s.arrowsSplittable = true;
  s.boxesExpandable = false;
  s.showShadows = false;
  s.backColor = RGB(255, 255, 255);
  s.boxSelStyle = 9;
  s.activeMnpColor = RGB(255, 0, 0);
  s.selMnpColor = RGB(0, 255, 0);
  s.showToolTips = true;
  s.restrictToDoc = charts::RestrictToDoc::None;
  s.autoScroll = true;
  s.autoSizeDoc = true;
}

bool CScreenReport::CreateDiagramBox(long tag, long userData, int kind, const CString& caption, int x, int y) {
  charts::FlowChart& chart = *Diagram();
  // The shape is chosen through the chart's settings, so it has to be set before CreateBox, and
  // for each box, since channels and other boxes may alternate.
  chart.EditSettings().boxStyle = kind ? charts::BoxStyle::Ellipse : charts::BoxStyle::RoundRect;
  charts::DiagramBox* box = chart.CreateBox(x, y, kBoxWidth, kBoxHeight);
  box->text = caption.GetString();
  box->toolTip = caption.GetString();
  box->userData = userData;
  box->tag = tag;
  if (kind) {
    box->textStyle = 37;  // one line, centred
  } else {
    box->textStyle = 16;  // lines broken at words, from the top left
    // Only these boxes are fitted to their text; channel ellipses keep kBoxWidth by kBoxHeight.
    chart.FitSizeToText(box);
  }
  return true;
}

// Lays out the whole diagram along one direction, then separates arrows that join the same two
// boxes. Nodes within a layer get more room in the vertical layout, 144 against 80.
void CScreenReport::Arrange(bool vertical) {
  if (!Diagram()) return;
  charts::LayeredLayout layout;
  layout.nodeDistance = vertical ? 144 : 80;
  layout.layerDistance = 96;
  layout.splitLayers = true;
  layout.orientation = vertical ? charts::LayoutOrientation::Vertical : charts::LayoutOrientation::Horizontal;
  layout.timeLimit = 2000;
  layout.xGap = 8;
  if (!vertical) layout.yGap = 8;
  // Unconnected parts are placed across the flow: side by side when it runs down, stacked when it
  // runs sideways.
  layout.multipleGraphsPlacement = vertical ? charts::GraphsPlacement::Horizontal : charts::GraphsPlacement::Vertical;
  // A layout that cannot run leaves the diagram as it is.
  if (!Diagram()->ArrangeDiagram(layout)) return;
  SpreadParallelArrows(*Diagram(), vertical);
}

void CScreenReport::ArrangeTopToBottom() { Arrange(true); }
void CScreenReport::ArrangeLeftToRight() { Arrange(false); }

// Arrows between the same two boxes can lie on top of each other. This groups them by pair,
// whatever their direction, and shifts each one across the flow so that they run side by side.
void CScreenReport::SpreadParallelArrows(charts::FlowChart& chart, bool verticalFlow) {
  const long long items = static_cast<long long>(chart.Boxes().size() + chart.Arrows().size());
  std::map<long long, std::vector<charts::DiagramArrow*>> groups;
  for (const auto& arrow : chart.Arrows()) {
    const long long a = arrow->origin->zIndex, b = arrow->destination->zIndex;
    // Taking the smaller index first gives both directions one key: with 10 items, arrows 2 to 5
    // and 5 to 2 both get 25. Keys of different pairs stay distinct as long as each zIndex is
    // below items. The wide type keeps the product from overflowing.
    groups[items * std::min(a, b) + std::max(a, b)].push_back(arrow.get());
  }
  const int across = verticalFlow ? kBoxWidth : kBoxHeight;
  for (auto& [key, group] : groups) {
    const int n = static_cast<int>(group.size());
    if (n < 2) continue;
    // Dividing by n + 1 keeps the spread narrower than the box side. For a side of 100 and three
    // arrows, spacing is 25 and the shifts are -25, 0 and 25; for two arrows it is 33, with shifts
    // of -16 and 17.
    const int spacing = across / (n + 1);
    for (int c = 0; c < n; ++c) {
      const int shift = spacing * c - ((n - 1) * spacing) / 2;
      // Every point moves by the same amount, which keeps the arrow's form; UpdateArrow must
      // follow because the points are changed directly.
      for (charts::DiagramPoint& point : group[static_cast<size_t>(c)]->points) (verticalFlow ? point.x : point.y) += shift;
      chart.UpdateArrow(group[static_cast<size_t>(c)]);
    }
  }
}

void CScreenReport::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Sizes that arrive while the dialog is still being set up are ignored.
  if (m_diagramReady && m_diagram) m_diagram->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER);
}

void CScreenReport::OnTimer(UINT_PTR id) {
  if (id != m_layoutTimer) return;
  // Killed first, so the timer fires for one layout only. A screen opened later from the menu
  // stays in rows until a Layout command is chosen.
  KillTimer(m_layoutTimer);
  ArrangeTopToBottom();
  // Starts from the positions the vertical pass left, and being last, decides the direction first
  // shown.
  ArrangeLeftToRight();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Empty so that Enter does not close the dialog.
void CScreenReport::OnOK() {}

void CScreenReport::OnExit() {
  // WM_CLOSE comes back here as the dialog's cancel command: once is enough.
  if (m_exiting) return;
  // SendMessage returns only after WM_CLOSE has been handled, and the nested OnExit it causes
  // stops at the flag. The outer call then clears the flag and ends the dialog itself, so OnCancel
  // runs once.
  m_exiting = true;
  if (::IsWindow(m_hWnd)) SendMessage(WM_CLOSE);
  m_exiting = false;
  CDialog::OnCancel();
}

LRESULT CScreenReport::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }

void CScreenReport::OnOpenScreen() {
  CFileDialog dialog(TRUE, nullptr, nullptr, 0, LoadLangString(kScreenFilesText) + _T(" (*.scr)|*.scr||"), this);
  // Must outlive DoModal, because lpstrInitialDir points into this string.
  const CString folder = FolderOf(m_screenFile);
  dialog.m_ofn.lpstrInitialDir = folder.GetString();
  if (dialog.DoModal() != IDOK) return;
  m_screenFile = dialog.GetPathName();
  const CString name = NameOf(m_screenFile);
  // The dialog also accepts a typed name, so the extension is tested again. Searching the name
  // alone keeps a dot in a folder from counting.
  const int dot = name.ReverseFind(_T('.'));
  if (dot < 0 || name.Mid(dot).CompareNoCase(_T(".scr")) != 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kOnlyScreensText), MB_OK | MB_ICONERROR);
    return;
  }
  ScopedWaitCursor wait;
  BuildDiagram(m_screenFile);
}

void CScreenReport::OnSaveImageAs() {
  CFileDialog dialog(FALSE, nullptr, _T("untitled"), 0,
                     _T("Bitmap (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg|JEPG (*.jpeg)|*.jpeg|GIF (*.gif)|*.gif|TIF (*.tif)|*.tif|")
                     _T("PNG (*.png)|*.png|Metafile (*.emf)|*.emf||"),
                     this);
  if (dialog.DoModal() != IDOK || !Diagram()) return;
  // Same order as the filters above; nFilterIndex counts from 1, so entry 6 picks ".png". A new
  // format has to be added to both lists at the same place, and entry 7 must remain the metafile.
  static const TCHAR* const kExtensions[] = {_T(".bmp"), _T(".jpg"), _T(".jpeg"), _T(".gif"), _T(".tif"), _T(".png"), _T(".emf")};
  const DWORD entry = dialog.m_ofn.nFilterIndex;
  if (entry < 1 || entry > std::size(kExtensions)) return;
  CString path = dialog.GetPathName();
  const int slash = std::max(path.ReverseFind(_T('\\')), path.ReverseFind(_T('/')));
  const int dot = path.ReverseFind(_T('.'));
  // The chosen filter decides the extension: "pic.png" saved under entry 2 becomes "pic.jpg". A
  // dot before the last separator belongs to a folder and is left alone.
  if (dot > slash) path = path.Left(dot);
  path += kExtensions[entry - 1];
  const charts::FlowChart& chart = *Diagram();
  if (entry == 7)
    chart.SaveToMetaFile(path.GetString(), u"flowchart as metafile");
  else
    chart.SaveToBitmap(path.GetString(), chart.Document());
}

void CScreenReport::OnPrintPreview() {
  const CString name = NameOf(m_screenFile);
  charts::FlowChartPrintOptions& options = Diagram()->PrintOptions();
  options.headerFormat = u"%D   %P %C / %N";
  options.interior = true;
  options.images = true;
  options.title = name.GetString();
  // Each pointer leads into the chart's own options, so the texts are written there in place, and
  // loaded again for every preview.
  const std::pair<std::u16string*, int> texts[] = {
      {&options.previewStrPrint, 6129},    {&options.previewStrZoomIn, 1245},    {&options.previewStrZoomOut, 1246},
      {&options.previewStrPrevPage, 6064}, {&options.previewStrNextPage, 6065},  {&options.previewStrLandscape, 6063},
      {&options.previewStrPortrait, 6062}, {&options.previewStrFitPage, 6061},   {&options.previewStrClose, 1004},
      {&options.headerStrPage, 6060}};
  for (const auto& [text, number] : texts) *text = LoadLangString(number).GetString();
  options.previewWndTitle = (LoadLangString(kTitleText) + _T(": ") + name).GetString();
  m_previewWindow = Diagram()->OpenPreviewWindow(m_hWnd, 0, 0, kWindowWidth, kWindowHeight);
  if (m_previewWindow)
    ::SendMessage(m_previewWindow, WM_SETICON, ICON_SMALL,
                  reinterpret_cast<LPARAM>(::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(kIconId), IMAGE_ICON,
                                                       ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), 0)));
}

void CScreenReport::OnSelectAll() {
  // Like the other menu handlers that use the chart directly, this relies on OnInitDialog having
  // ended the dialog when no chart could be created.
  charts::FlowChart& chart = *Diagram();
  for (const auto& box : chart.Boxes()) chart.AddToSelection(box.get());
  for (const auto& arrow : chart.Arrows()) chart.AddToSelection(arrow.get());
}

void CScreenReport::OnCopyPicture() {
  Diagram()->CopyToClipboard();
  ShowInfoMessageId(m_hWnd, kCopiedText);
}

// Empties the drawing only; m_screenFile stays, so the Open dialog still starts in its folder and
// the print preview still carries its name.
void CScreenReport::OnClearAll() { Diagram()->ClearAll(); }
void CScreenReport::OnZoomIn() { Diagram()->ZoomIn(); }
void CScreenReport::OnZoom100() { Diagram()->SetZoomFactor(100); }
void CScreenReport::OnZoomOut() { Diagram()->ZoomOut(); }
void CScreenReport::OnZoomToFit() { Diagram()->ZoomToFit(); }
