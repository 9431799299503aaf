/*
 * Runs the client browser: a list of the clients not archived on the left, the sessions of the one
 * selected client on the right, and buttons that follow both selections. OnInitDialog reads the
 * settings row, builds the menu and fills the client list; from then on LVN_ITEMCHANGED
 * notifications drive the flow, a client selection loading its sessions and a session selection
 * setting the program's current session, script and channel set. Rows of both lists hold pointers
 * into m_clientItems and m_sessionItems, so records and rows must be emptied and filled together.
 * Closing stores the current client, which is selected again at the next start.
 */
#include "clients/CMainDatabaseDlg.h"

#include "acquisition/AcquisitionValues.h"
#include "clients/BrowserValues.h"
#include "clients/SessionComponents.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/DialogParts.h"
#include "mfc/CClientDC.h"
#include "mfc/CDataExchange.h"
#include "mfc/CMenu.h"
#include "reports/CSelectTrendReport.h"
#include "review/CTrendGraphColor.h"
#include "session/CFocuslineDlg.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"
#include "win32/UserMenu.h"

namespace {

// The buttons in the order of the browser's button members.
constexpr std::array<int, 18> kButtonIds = {
    CMainDatabaseDlg::kExportSessions, CMainDatabaseDlg::kImportSessions, CMainDatabaseDlg::kDeleteVideo,
    CMainDatabaseDlg::kSelectReport,   CMainDatabaseDlg::kCompress,       CMainDatabaseDlg::kImportClients,
    CMainDatabaseDlg::kExportClients,  CMainDatabaseDlg::kSessionNotes,   CMainDatabaseDlg::kExportData,
    CMainDatabaseDlg::kTrendReports,   CMainDatabaseDlg::kReviewReport,   CMainDatabaseDlg::kReplay,
    CMainDatabaseDlg::kRestoreClients, CMainDatabaseDlg::kArchiveClients, CMainDatabaseDlg::kDeleteSessions,
    CMainDatabaseDlg::kDeleteClients,  CMainDatabaseDlg::kEditClient,     CMainDatabaseDlg::kAddClient};

// The nine buttons that need a session selection.
const std::initializer_list<int> kSessionButtons = {
    CMainDatabaseDlg::kDeleteSessions, CMainDatabaseDlg::kDeleteVideo,  CMainDatabaseDlg::kExportSessions,
    CMainDatabaseDlg::kReplay,         CMainDatabaseDlg::kReviewReport, CMainDatabaseDlg::kExportData,
    CMainDatabaseDlg::kSessionNotes,   CMainDatabaseDlg::kCompress,     CMainDatabaseDlg::kSelectReport};

// The id asked for in ShowMissingComponents; OnTimer compares with the id that SetTimer returned,
// kept in m_nSelectionTimer.
constexpr UINT_PTR kSelectionTimerId = 1;
// Half a second as a fraction of a day: 0.5 / 86400.
constexpr double kHalfSecondInDays = 5.787037037037037e-6;

// Builds the dialog and its menu in code and registers them under their resource ids. The controls
// get empty captions here, because ApplyLanguageTexts writes them in the user's language once the
// window exists.
void RegisterMainDatabaseDlgTemplate() {
  using win32::DialogItemTemplate;
  // BS_MULTILINE lets a long translation wrap onto a second line inside the 22 units of button
  // height.
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
  // Buttons that depend on a selection start disabled; the selection handlers enable them.
  constexpr DWORD kDisabled = kButton | WS_DISABLED;
  // LVS_SHOWSELALWAYS keeps the selected client visible while the focus is in the session list.
  // Without LVS_SINGLESEL several rows can be selected, which the deleting and exporting buttons
  // rely on.
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
  win32::DialogTemplate dialog;
  // Dialog units: 7 margin + 262 client list + 7 gap + 391 session list + 7 margin = 674.
  dialog.cx = 674;
  dialog.cy = 305;
  // The client list's four columns take less room than the session list's
  // six: the session side is the wider, and so are its buttons.
  auto button = [](int id, short x, short y, DWORD style) {
    // With 60 units of width and starts 64 apart, the four columns at 12, 76, 140 and 204 end at
    // 264, inside the group box that ends at 269.
    return DialogItemTemplate{id, u"Button", u"", style, 0, x, y, 60, 22};
  };
  // Five columns, 72 wide and 76 apart, run from 283 to 659 in a group box that ends at 667. All
  // start disabled, kImportSessions too, although that one follows the client selection and not
  // the session selection.
  auto sessionButton = [](int id, short x, short y) {
    return DialogItemTemplate{id, u"Button", u"", kDisabled, 0, x, y, 72, 22};
  };
  // The order of the items is also the tab order, so a control moved within this list is reached
  // at another point by the Tab key.
  dialog.items = {
      DialogItemTemplate{CMainDatabaseDlg::kClientsLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 9, 120, 9},
      DialogItemTemplate{CMainDatabaseDlg::kClientSearch, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                         189, 5, 80, 14},
      DialogItemTemplate{CMainDatabaseDlg::kClientList, WC_LISTVIEW, u"", kList, 0, 7, 22, 262, 190},
      DialogItemTemplate{CMainDatabaseDlg::kSessionsLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 276, 9, 120, 9},
      DialogItemTemplate{CMainDatabaseDlg::kSessionList, WC_LISTVIEW, u"", kList, 0, 276, 22, 391, 190},
      DialogItemTemplate{CMainDatabaseDlg::kClientGroup, u"Button", u"", kGroup, 0, 7, 216, 262, 56},
      button(CMainDatabaseDlg::kAddClient, 12, 225, kButton),
      button(CMainDatabaseDlg::kEditClient, 76, 225, kDisabled),
      button(CMainDatabaseDlg::kDeleteClients, 140, 225, kDisabled),
      button(CMainDatabaseDlg::kTrendReports, 204, 225, kDisabled),
      button(CMainDatabaseDlg::kRestoreClients, 12, 249, kButton),
      button(CMainDatabaseDlg::kArchiveClients, 76, 249, kDisabled),
      button(CMainDatabaseDlg::kImportClients, 140, 249, kButton),
      button(CMainDatabaseDlg::kExportClients, 204, 249, kDisabled),
      DialogItemTemplate{CMainDatabaseDlg::kSessionGroup, u"Button", u"", kGroup, 0, 276, 216, 391, 56},
      sessionButton(CMainDatabaseDlg::kDeleteSessions, 283, 225),
      sessionButton(CMainDatabaseDlg::kSessionNotes, 359, 225),
      sessionButton(CMainDatabaseDlg::kExportData, 435, 225),
      sessionButton(CMainDatabaseDlg::kReviewReport, 511, 225),
      sessionButton(CMainDatabaseDlg::kReplay, 587, 225),
      sessionButton(CMainDatabaseDlg::kDeleteVideo, 283, 249),
      sessionButton(CMainDatabaseDlg::kImportSessions, 359, 249),
      sessionButton(CMainDatabaseDlg::kExportSessions, 435, 249),
      sessionButton(CMainDatabaseDlg::kCompress, 511, 249),
      sessionButton(CMainDatabaseDlg::kSelectReport, 587, 249),
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 312, 277, 50, 14},
  };
  // Ties the dialog to the menu registered below under the same id.
  dialog.menu = CMainDatabaseDlg::kMenuId;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CMainDatabaseDlg::IDD), std::move(dialog));

  using Item = win32::MenuResourceItem;
  // Popups carry the command id 0 and can be reached by position only. PrepareMenu counts on this
  // order: Settings 0, Options 1, Tools 2, Home trainer 3, and Advanced as the first entry of
  // Options.
  win32::RegisterMenuResource(MAKEINTRESOURCE(CMainDatabaseDlg::kMenuId),
                              {Item(u"Settings", 0, MF_POPUP,
                                    {Item(u"Inactivity", CMainDatabaseDlg::kInactivityCommand),
                                     Item(u"Confidential", CMainDatabaseDlg::kConfidentialCommand),
                                     Item(u"Clinic", CMainDatabaseDlg::kClinicLabelCommand)}),
                               Item(u"Options", 0, MF_POPUP,
                                    {Item(u"Advanced", 0, MF_POPUP,
                                          {Item(u"Overwrite", CMainDatabaseDlg::kOverwriteCommand),
                                           Item(u"Starting id", CMainDatabaseDlg::kStartingIdCommand)}),
                                     Item(u"Excel options", CMainDatabaseDlg::kExcelOptionsCommand),
                                     Item(u"Excel report", CMainDatabaseDlg::kExcelReportCommand),
                                     Item(u"VovuVerer", CMainDatabaseDlg::kVovuvererCommand)}),
                               Item(u"Tools", 0, MF_POPUP,
                                    {Item(u"Development packager", CMainDatabaseDlg::kDevelopmentPackagerCommand),
                                     Item(u"Package importer", CMainDatabaseDlg::kPackageImporterCommand)}),
                               Item(u"Home trainer", 0, MF_POPUP,
                                    {Item(u"Prescription packager", CMainDatabaseDlg::kPrescriptionPackagerCommand),
                                     Item(u"Criterions", CMainDatabaseDlg::kCriterionsCommand),
                                     Item(u"Trend", CMainDatabaseDlg::kHomeTrainerTrendCommand),
                                     Item(u"Report", CMainDatabaseDlg::kHomeTrainerReportCommand)})});
}

// The list compare callbacks get the browser through the sort's data.
struct SortContext {
  // Index of the list column to compare by, handed on to the item compare functions.
  int column;
  bool ascending;
};

// Gets the item data of two rows, which are pointers to ClientListItem records, so a sort may run
// only while the records of all rows are alive. The result does not depend on where the rows
// stand.
int CALLBACK CompareClientRows(LPARAM first, LPARAM second, LPARAM data) {
  const auto* sort = reinterpret_cast<const SortContext*>(data);
  const int order = CompareClientItems(*reinterpret_cast<const ClientListItem*>(first),
                                       *reinterpret_cast<const ClientListItem*>(second), sort->column);
  // Descending order only turns the sign round; items that compare equal stay equal.
  return sort->ascending ? order : -order;
}

// The session list's counterpart, for rows that point at SessionListItem records.
int CALLBACK CompareSessionRows(LPARAM first, LPARAM second, LPARAM data) {
  const auto* sort = reinterpret_cast<const SortContext*>(data);
  const int order = CompareSessionItems(*reinterpret_cast<const SessionListItem*>(first),
                                        *reinterpret_cast<const SessionListItem*>(second), sort->column);
  return sort->ascending ? order : -order;
}

// Whole days from the date to now, half a second rounded away from zero;
// 0 without a period or a valid date.
int DaysSince(const COleDateTime& date, const COleDateTime& now, int period) {
  // A period of 0 turns the mark off, so the days are not worked out at all.
  if (period <= 0 || date.GetStatus() != COleDateTime::valid) return 0;
  const COleDateTimeSpan span = now - date;
  if (span.GetStatus() != COleDateTimeSpan::valid) return 0;
  const double days = span.GetTotalDays();
  // The cast cuts towards zero, so the half second is added first: a span of 29.999998 days
  // becomes 30.0000038 and counts as 30, while 29.5 days still count as 29.
  return static_cast<int>(days + (days < 0 ? -kHalfSecondInDays : kHalfSecondInDays));
}

}  // namespace

// Messages without an entry here go on to the map of CReviewListDialog. The lists send
// LVN_ITEMCHANGED for single rows, so selecting several rows can run the handlers several times.
BEGIN_MESSAGE_MAP(CMainDatabaseDlg, CReviewListDialog)
  ON_NOTIFY(LVN_COLUMNCLICK, CMainDatabaseDlg::kClientList, &CMainDatabaseDlg::OnClientListColumnClick)
  ON_NOTIFY(LVN_COLUMNCLICK, CMainDatabaseDlg::kSessionList, &CMainDatabaseDlg::OnSessionListColumnClick)
  ON_NOTIFY(LVN_KEYDOWN, CMainDatabaseDlg::kClientList, &CMainDatabaseDlg::OnClientListKeyDown)
  ON_NOTIFY(LVN_KEYDOWN, CMainDatabaseDlg::kSessionList, &CMainDatabaseDlg::OnSessionListKeyDown)
  ON_NOTIFY(LVN_ITEMCHANGED, CMainDatabaseDlg::kClientList, &CMainDatabaseDlg::OnClientListItemChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, CMainDatabaseDlg::kSessionList, &CMainDatabaseDlg::OnSessionListItemChanged)
  ON_BN_CLICKED(CMainDatabaseDlg::kClientSearch, &CMainDatabaseDlg::OnClientSearch)
  ON_WM_TIMER()
  ON_BN_CLICKED(CMainDatabaseDlg::kDeleteClients, &CMainDatabaseDlg::OnDeleteClients)
  ON_BN_CLICKED(CMainDatabaseDlg::kDeleteSessions, &CMainDatabaseDlg::OnDeleteSessions)
  ON_BN_CLICKED(CMainDatabaseDlg::kDeleteVideo, &CMainDatabaseDlg::OnDeleteVideoData)
  ON_COMMAND(CMainDatabaseDlg::kInactivityCommand, &CMainDatabaseDlg::OnSetInactivityPeriod)
  ON_COMMAND(CMainDatabaseDlg::kConfidentialCommand, &CMainDatabaseDlg::OnConfidential)
  ON_COMMAND(CMainDatabaseDlg::kCriterionsCommand, &CMainDatabaseDlg::OnCriterions)
  ON_COMMAND(CMainDatabaseDlg::kClinicLabelCommand, &CMainDatabaseDlg::OnClinicLabel)
  ON_COMMAND(CMainDatabaseDlg::kStartingIdCommand, &CMainDatabaseDlg::OnChangeStartingClientId)
  ON_COMMAND(CMainDatabaseDlg::kPrescriptionPackagerCommand, &CMainDatabaseDlg::OnStartPackagerProgram)
  ON_BN_CLICKED(CMainDatabaseDlg::kAddClient, &CMainDatabaseDlg::OnAddClient)
  ON_BN_CLICKED(CMainDatabaseDlg::kEditClient, &CMainDatabaseDlg::OnEditClient)
  ON_COMMAND(CMainDatabaseDlg::kPackageImporterCommand, &CMainDatabaseDlg::OnPackageImporter)
  ON_COMMAND(CMainDatabaseDlg::kDevelopmentPackagerCommand, &CMainDatabaseDlg::OnDevelopmentPackager)
  ON_MESSAGE(CMainDatabaseDlg::kWorkerDoneMessage, &CMainDatabaseDlg::OnWorkerDone)
  ON_MESSAGE(kRoutedMessageBox, &CMainDatabaseDlg::OnRoutedMessageBox)
  ON_COMMAND(CMainDatabaseDlg::kOverwriteCommand, &CMainDatabaseDlg::OnOverwriteSessionSettings)
  ON_COMMAND(CMainDatabaseDlg::kExcelOptionsCommand, &CMainDatabaseDlg::OnExcelExportOptions)
  ON_BN_CLICKED(CMainDatabaseDlg::kReplay, &CMainDatabaseDlg::OnReplaySession)
  ON_BN_CLICKED(CMainDatabaseDlg::kReviewReport, &CMainDatabaseDlg::OnReviewReport)
  ON_BN_CLICKED(CMainDatabaseDlg::kSessionNotes, &CMainDatabaseDlg::OnSessionNotes)
  ON_BN_CLICKED(CMainDatabaseDlg::kSelectReport, &CMainDatabaseDlg::OnSelectReport)
  ON_BN_CLICKED(CMainDatabaseDlg::kExportData, &CMainDatabaseDlg::OnExportData)
  ON_COMMAND(CMainDatabaseDlg::kExcelReportCommand, &CMainDatabaseDlg::OnExcelReport)
  ON_COMMAND(CMainDatabaseDlg::kVovuvererCommand, &CMainDatabaseDlg::OnVovuVererReport)
  ON_BN_CLICKED(CMainDatabaseDlg::kCompress, &CMainDatabaseDlg::OnCompressUncompress)
  ON_MESSAGE(WM_HELP, &CMainDatabaseDlg::OnHelpInfo)
  ON_BN_CLICKED(CMainDatabaseDlg::kArchiveClients, &CMainDatabaseDlg::OnArchiveClients)
  ON_BN_CLICKED(CMainDatabaseDlg::kExportClients, &CMainDatabaseDlg::OnExportClients)
  ON_BN_CLICKED(CMainDatabaseDlg::kExportSessions, &CMainDatabaseDlg::OnExportSessions)
  ON_BN_CLICKED(CMainDatabaseDlg::kImportClients, &CMainDatabaseDlg::OnImportClients)
  ON_BN_CLICKED(CMainDatabaseDlg::kImportSessions, &CMainDatabaseDlg::OnImportSessions)
  ON_BN_CLICKED(CMainDatabaseDlg::kRestoreClients, &CMainDatabaseDlg::OnRestoreClients)
  ON_COMMAND(CMainDatabaseDlg::kHomeTrainerReportCommand, &CMainDatabaseDlg::OnShowHomeTrainerReport)
  ON_BN_CLICKED(CMainDatabaseDlg::kTrendReports, &CMainDatabaseDlg::OnTrendReports)
  ON_COMMAND(CMainDatabaseDlg::kHomeTrainerTrendCommand, &CMainDatabaseDlg::OnTrendHomeTrainerSessions)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CMainDatabaseDlg::CMainDatabaseDlg(CWnd* parent) : CReviewListDialog(IDD, parent, 0) {
  // The static makes the registration run once, at the first browser constructed, and before any
  // window is created from the template.
  static const bool registered = (RegisterMainDatabaseDlgTemplate(), true);
  (void)registered;
  // The trend report list lives below the review dialogs: the browser,
  // which opens it, hands it the trend colour dialog (no parent; its
  // result is not used).
  CSelectTrendReport::SetColourRunner([](int32_t reportId) {
    // The runner captures nothing of this browser, so it can still be called after the browser is
    // gone. The report id has to be set before DoModal, which returns only when the dialog closes.
    CTrendGraphColor colours(nullptr, false);
    colours.m_nReportID = reportId;
    colours.DoModal();
  });
}

CMainDatabaseDlg::~CMainDatabaseDlg() {
  // OnCancel refuses to close while the search window is open, so this covers the ends that do not
  // pass through it.
  if (m_pClientSearch != nullptr) m_pClientSearch->DestroyWindow();
  m_pClientSearch = nullptr;
  // A worker always ends by itself; none is left running behind the browser.
  if (m_jobThread.joinable()) m_jobThread.join();
  // Joining waits until the thread has finished, so the destructor can block for a while. A
  // std::thread destroyed while still joinable would terminate the program.
  if (m_checkThread.joinable()) m_checkThread.join();
}

// Runs first from within CDialog::OnInitDialog and attaches the members to their controls; before
// that the list members have no window to work on.
void CMainDatabaseDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Button i of m_buttons belongs to kButtonIds[i], so the order of the table and the order of the
  // members must change together.
  for (size_t i = 0; i < kButtonIds.size(); ++i) DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
  DDX_Control(pDX, kSessionList, m_listSessions);
  DDX_Control(pDX, kClientList, m_listClients);
}

// The numbers are text ids for LoadLangString, each paired with the control that shows the text.
void CMainDatabaseDlg::ApplyLanguageTexts() {
  SetWindowText(LoadLangString(157));
  SetDialogTexts(*this, {
      {kClientsLabel, 158},   {kSessionsLabel, 159},  {kClientGroup, 2004},   {kSessionGroup, 2007},
      {kAddClient, 2005},     {kClientSearch, 2688},  {kEditClient, 2006},    {kDeleteClients, 156},
      {kArchiveClients, 173}, {kImportClients, 584},  {kExportClients, 585},  {kRestoreClients, 174},
      {kDeleteSessions, 171}, {kDeleteVideo, 939},    {kReplay, 172},         {kReviewReport, 308},
      {kTrendReports, 376},   {kExportData, 410},     {kImportSessions, 944}, {kExportSessions, 945},
      {kSelectReport, 2082},  {kSessionNotes, 580},   {IDCANCEL, 1004}});
  // This button shows two texts joined by a slash, which the table of single text ids above cannot
  // express.
  SetDlgItemText(kCompress, LoadLangString(879) + _T(" / ") + LoadLangString(880));
}

// Needs the settings row to be loaded, because the check mark on the confidential command shows
// g_bConfidential.
void CMainDatabaseDlg::PrepareMenu() {
  const HMENU menu = ::GetMenu(m_hWnd);
  // Position in the menu bar and text id. ModifyMenu would turn a popup into a plain command
  // without MF_POPUP and a submenu handle, so the popup's present handle is passed back with the
  // new caption.
  static const std::pair<int, int> kPopups[] = {{0, 3017}, {1, 445}, {2, 6124}, {3, 2342}};
  for (const auto& [position, text] : kPopups)
    ::ModifyMenu(menu, UINT(position), MF_BYPOSITION | MF_POPUP, UINT_PTR(::GetSubMenu(menu, position)),
                 LoadLangString(text));
  // Options is at position 1, and its first entry is the Advanced popup, which has no command id
  // either.
  const HMENU options = ::GetSubMenu(menu, 1);
  ::ModifyMenu(options, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(::GetSubMenu(options, 0)), LoadLangString(3036));
  // Commands are found by id at any depth, so this table may stand in any order.
  static const std::pair<UINT, int> kItems[] = {
      {kInactivityCommand, 3018},          {kConfidentialCommand, 121},       {kClinicLabelCommand, 649},
      {kOverwriteCommand, 3037},           {kStartingIdCommand, 2388},        {kExcelOptionsCommand, 2255},
      {kExcelReportCommand, 264},          {kVovuvererCommand, 943},          {kDevelopmentPackagerCommand, 3019},
      {kPackageImporterCommand, 2621},     {kPrescriptionPackagerCommand, 2337}, {kCriterionsCommand, 3020},
      {kHomeTrainerReportCommand, 2357},   {kHomeTrainerTrendCommand, 2356}};
  for (const auto& [command, text] : kItems)
    ::ModifyMenu(menu, command, MF_BYCOMMAND | MF_STRING, command, LoadLangString(text));
  ::CheckMenuItem(menu, kConfidentialCommand, g_bConfidential ? MF_CHECKED : MF_UNCHECKED);
  if (g_bODMultiSetting) ::EnableMenuItem(menu, kOverwriteCommand, MF_BYCOMMAND | MF_GRAYED);
  // Without the packager program the whole Home trainer popup goes. This must follow the captions
  // above, which still expect something at position 3; as the last popup it shifts none of the
  // others.
  if (!FileExists(g_strAppFolder + _T("\\prescription_packager.exe"))) ::DeleteMenu(menu, 3, MF_BYPOSITION);
  // The outside report generator is looked for through the launcher's
  // registry reader, which tells the user about a key without the value.
  auto* launcher = dynamic_cast<CFocuslineDlg*>(m_pParentWnd);
  // Starting at 2 leaves the report command greyed when the parent is not a CFocuslineDlg and
  // nothing can be read.
  int found = 2;
  if (launcher != nullptr) {
    found = launcher->ReadRegistryString(HKEY_LOCAL_MACHINE,
                                         _T("SOFTWARE\\Wow6432Node\\Meditech\\Vovuverer\\CurrentVersion"),
                                         _T("RootDirectory"), m_strVovuvererRoot);
    // Only the result 2 leads to the second key. Any other result is final: 0 leaves the command
    // enabled with the folder in m_strVovuvererRoot, anything else greys it.
    if (found == 2)
      found = launcher->ReadRegistryString(HKEY_LOCAL_MACHINE, _T("SOFTWARE\\Meditech\\Vovuverer\\CurrentVersion"),
                                           _T("RootDirectory"), m_strVovuvererRoot);
  }
  if (found != 0) ::EnableMenuItem(menu, kVovuvererCommand, MF_BYCOMMAND | MF_GRAYED);
}

namespace {

// The width a report column needs to show each of the texts whole in the
// list's font, with the room the cell leaves beside its text.
int FittingColumnWidth(CListCtrl& list, std::initializer_list<CString> texts) {
  // Pixels added to the widest text.
  constexpr int kCellMargins = 12;
  CClientDC dc(&list);
  // A fresh device context measures with the system font, so the list's own font has to be
  // selected to get the widths that will be drawn.
  CFont* previous = dc.SelectObject(list.GetFont());
  int widest = 0;
  for (const CString& text : texts) widest = std::max<int>(widest, dc.GetTextExtent(text).cx);
  // The list's font must leave the device context before the context is released.
  dc.SelectObject(previous);
  return widest + kCellMargins;
}

}  // namespace

void CMainDatabaseDlg::PrepareListColumns() {
  // LVS_EX_LABELTIP shows the whole text of a cut cell as a tip, which matters for long names in
  // these fixed widths.
  constexpr DWORD kStyles = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP;
  m_listClients.SetExtendedStyle(kStyles);
  // The clinic's id column is wide enough for its heading "Id. de la
  // clínica:", which 51 pixels cut; the name column gives up the room.
  m_listClients.InsertColumn(0, LoadLangString(107), LVCFMT_LEFT, 196);
  // This column holds the client id and is read back as well: FillClientList and
  // UpdateClientSelection turn its text into a number with _ttoi. It must stay column 1 and hold
  // nothing but the plain id.
  m_listClients.InsertColumn(1, LoadLangString(108), LVCFMT_LEFT, 60);
  m_listClients.InsertColumn(2, LoadLangString(109), LVCFMT_LEFT, 83);
  // Holds the asterisk of clients inactive for longer than the set period.
  m_listClients.InsertColumn(3, _T("!"), LVCFMT_LEFT, 19);
  m_listSessions.SetExtendedStyle(kStyles);
  CRect client;
  // The width is needed in pixels, as the list has it on screen, and not in the dialog units of
  // the template.
  m_listSessions.GetClientRect(&client);
  const CString heads[] = {LoadLangString(549), LoadLangString(167) + _T(" / ") + LoadLangString(187),
                           LoadLangString(142), LoadLangString(168),
                           LoadLangString(1025), LoadLangString(2139)};
  // The type and the duration take the room their texts need: each kind's
  // name, and a duration as the list writes it (fixed shares of the width
  // cut them). The others share what is left in their proportions.
  int fitted[6] = {};
  // Texts 2140 and 167 are the two kinds that FillSessionList writes into this column, so a change
  // there has to be made here too.
  fitted[2] = FittingColumnWidth(m_listSessions, {heads[2], LoadLangString(2140), LoadLangString(167)});
  // A zero duration serves as the sample text for the width.
  fitted[3] = FittingColumnWidth(m_listSessions, {heads[3], FormatSecondsHMS(0.0f)});
  // Shares of a total of 549; the two zeros are the columns fitted above. With 366 pixels left the
  // columns get 98, 152, 72 and 42: the division rounds down, so the sum of 364 stays within the
  // width.
  const int shared[] = {148, 229, 0, 0, 108, 64};
  // If the fitted columns alone are wider than the list, the others get width 0 and not a negative
  // one.
  const int rest = std::max(0, client.Width() - fitted[2] - fitted[3]);
  for (int i = 0; i < 6; ++i)
    m_listSessions.InsertColumn(i, heads[i], LVCFMT_LEFT, fitted[i] > 0 ? fitted[i] : rest * shared[i] / 549);
  SubclassList(m_listClients);
  SubclassList(m_listSessions);
}

// Returns false only when the table cannot be opened. An empty table is no failure: the settings
// then take their neutral values and the export folder stays the data root.
bool CMainDatabaseDlg::LoadSettingsRow() {
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, true)) return false;
  // The default comes first and is replaced only by a path that is not empty.
  m_strExportFolder = g_strDataRoot;
  if (!settings.IsEOF()) {
    m_nInactivityPeriod = settings.InactivityPeriod;
    g_bConfidential = settings.Confidential != FALSE;
    m_strClinicLabel = settings.ClinicLabel;
    // The client stored at the last closing; FillClientList selects its row again.
    m_nClientID = settings.LastClientID;
    if (!settings.ExportClientPath.IsEmpty()) m_strExportFolder = settings.ExportClientPath;
    g_nCurrentUserID = settings.UserID;
  } else {
    m_nInactivityPeriod = 0;
    g_bConfidential = false;
    m_strClinicLabel.Empty();
    g_nCurrentUserID = 0;
  }
  settings.Close();
  return true;
}

// The order matters: the base call attaches the controls, the columns must exist before rows are
// filled, and the settings must be read before the menu and the client list, which use the
// confidential flag, the inactivity period and the last client.
BOOL CMainDatabaseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ApplyLanguageTexts();
  PrepareListColumns();
  if (!LoadSettingsRow()) {
    // Without settings the browser ends here, before the menu and the lists are filled.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  UpdateData(FALSE);
  PrepareMenu();
  EnableButtons({kEditClient}, false);
  // No sort column yet, so the first fill sorts by name, ascending.
  m_nClientSortColumn = -1;
  if (!FillClientList()) EndDialog(IDCANCEL);
  return TRUE;
}

// An id without a control in the dialog is passed over, as GetDlgItem returns null for it.
void CMainDatabaseDlg::EnableButtons(std::initializer_list<int> ids, bool enable) {
  for (int id : ids)
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
}

// The rows go before the records, since the item data of each row points at a record. Drawing is
// off meanwhile so that the list does not flicker.
void CMainDatabaseDlg::EmptyClientList() {
  m_listClients.SendMessage(WM_SETREDRAW, FALSE);
  m_listClients.DeleteAllItems();
  m_listClients.SendMessage(WM_SETREDRAW, TRUE);
  m_clientItems.clear();
}

void CMainDatabaseDlg::EmptySessionList() {
  m_listSessions.SendMessage(WM_SETREDRAW, FALSE);
  m_listSessions.DeleteAllItems();
  m_listSessions.SendMessage(WM_SETREDRAW, TRUE);
  m_sessionItems.clear();
}

// Reads the clients anew, restores the sort and selects the client in m_nClientID. Returns false
// when the query fails; the list is then empty.
bool CMainDatabaseDlg::FillClientList() {
  m_listClients.SendMessage(WM_SETREDRAW, FALSE);
  m_listClients.DeleteAllItems();
  m_clientItems.clear();
  // No client is selected while the list is rebuilt; selecting a single one enables the button
  // again.
  EnableButtons({kImportSessions}, false);
  // Only the columns the list shows: a clinic's client rows carry long
  // history texts that the list never reads.
  CADORecordset clients(&Program().m_dbClients);
  // The query names its columns, so a data file that lacks one of them fails here and is reported
  // as outdated.
  try {
    clients.Open(CADORecordset::openQuery,
                 _T("SELECT ClientID, FirstName, LastName, LastSessionDate, ClinicID FROM Clients ")
                 _T("WHERE Archived = FALSE"),
                 true);
  } catch (CADOException* e) {
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    e->Delete();
    // Drawing has to be switched on again on this way out too, or the list would stay frozen.
    m_listClients.SendMessage(WM_SETREDRAW, TRUE);
    return false;
  }
  // The items are made once, from the exact row count, before any row
  // points at one of them.
  m_clientItems.reserve(size_t(std::max(0L, clients.GetRecordCount())));
  // Taken once, so that all clients are measured against the same moment.
  const COleDateTime now = COleDateTime::GetCurrentTime();
  for (; !clients.IsEOF(); clients.MoveNext()) {
    ClientListItem item;
    CString first;
    CString last;
    COleDateTime lastSession;
    // The field numbers follow the order of the columns in the SELECT, 0 for ClientID to 4 for
    // ClinicID.
    clients.GetFieldIntAt(0, item.clientId);
    clients.GetFieldTextAt(1, first);
    clients.GetFieldTextAt(2, last);
    clients.GetFieldDateAt(3, lastSession);
    clients.GetFieldTextAt(4, item.clinicId);
    item.days = DaysSince(lastSession, now, m_nInactivityPeriod);
    // Keeps the stored name for sorting, whatever FormatClientName makes of it for display.
    item.sortName = last + _T(", ") + first;
    // Strictly more than the period: with 30 days set, a client last seen 30 days ago is not
    // marked, one seen 31 days ago is.
    const bool inactive = item.days > m_nInactivityPeriod && m_nInactivityPeriod > 0;
    AddClientItem(item, FormatClientName(g_bConfidential, first, last));
    // AddClientItem appends, so the client just added is the last row. This holds only until the
    // list is sorted below.
    if (inactive) m_listClients.SetItemText(m_listClients.GetItemCount() - 1, 3, _T("*"));
  }
  clients.Close();
  // After this, row numbers no longer match the positions in m_clientItems; a row is tied to its
  // record by its item data alone.
  ResortClientList();
  // A client archived or deleted since then has no row, and nothing gets selected.
  if (m_nClientID > 0) {
    for (int row = 0; row < m_listClients.GetItemCount(); ++row) {
      if (_ttoi(m_listClients.GetItemText(row, 1)) != m_nClientID) continue;
      // Setting the selected state sends LVN_ITEMCHANGED at once, so UpdateClientSelection has
      // loaded the client's sessions before this call returns.
      m_listClients.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      m_listClients.EnsureVisible(row, FALSE);
      break;
    }
  }
  m_listClients.SendMessage(WM_SETREDRAW, TRUE);
  return true;
}

// Appends one client as record and row. It may run only while the list is unsorted, because after
// a move row n is pointed at record n.
void CMainDatabaseDlg::AddClientItem(const ClientListItem& item, const CString& shownName) {
  const ClientListItem* before = m_clientItems.data();
  m_clientItems.push_back(item);
  // A grown array moved every record: the rows follow them.
  if (m_clientItems.data() != before)
    for (int row = 0; row < m_listClients.GetItemCount(); ++row)
      m_listClients.SetItemData(row, DWORD_PTR(&m_clientItems[size_t(row)]));
  CString id;
  id.Format(_T("%d"), item.clientId);
  // The row gets the address of the stored record; the caller's item is a local that is gone after
  // the loop turn.
  const int row = m_listClients.InsertItem(LVIF_TEXT | LVIF_PARAM, m_listClients.GetItemCount(), shownName, 0, 0, 0,
                                           LPARAM(&m_clientItems.back()));
  m_listClients.SetItemText(row, 1, id);
  m_listClients.SetItemText(row, 2, item.clinicId);
}

// Sorts a refilled list the way it was sorted before. SortClientList reverses the direction when
// it gets the current column, so the flag is reversed first: ascending becomes descending here and
// ascending again there.
void CMainDatabaseDlg::ResortClientList() {
  if (m_nClientSortColumn == -1) {
    SortClientList(0);
    return;
  }
  m_bClientSortAscending = !m_bClientSortAscending;
  SortClientList(m_nClientSortColumn);
}

bool CMainDatabaseDlg::FillSessionList() {
  // Stays raised during the fill and is lowered on each way out, so a new early return has to
  // lower it as well.
  g_bBatchReport = true;
  m_listSessions.SendMessage(WM_SETREDRAW, FALSE);
  m_listSessions.DeleteAllItems();
  m_sessionItems.clear();
  EnableButtons(kSessionButtons, false);
  CRecSessions sessions(&Program().m_dbClients);
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d"), m_nClientID);
  try {
    sessions.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* e) {
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    e->Delete();
    m_listSessions.SendMessage(WM_SETREDRAW, TRUE);
    g_bBatchReport = false;
    return false;
  }
  // Trend reports need at least one session. UpdateClientSelection has enabled the button just
  // before, and this has the last word.
  EnableButtons({kTrendReports}, !sessions.IsEOF());
  // Room for the counted rows is made up front, so that appending does not move records whose
  // addresses earlier rows already hold.
  m_sessionItems.reserve(size_t(std::max(0L, sessions.GetRecordCount())));
  CStringArray missing;
  CStringArray unreadable;
  // The cache gets both name lists by construction, and they are looked at after the loop to
  // decide whether the user is told.
  ComponentStateCache components(missing, unreadable);
  // Numbers of the sessions run from a script, needed for DeleteSettingChangeFiles after the loop.
  std::set<int> scriptSessions;
  for (; !sessions.IsEOF(); sessions.MoveNext()) {
    SessionListItem item;
    item.sessionNumber = sessions.SessionID;
    item.openDisplay = sessions.OpenSession != FALSE;
    item.dateTime = sessions.DateTime;
    item.fileName = sessions.FileName;
    item.duration = sessions.Duration;
    item.sessionDescription = sessions.Description;
    item.notCompressed = sessions.FullSaving != FALSE;
    const ComponentState& state = components.Of(item.fileName, item.openDisplay);
    item.description = state.description;
    // The status tells three cases apart: a text for a component not found, another for a
    // compressed session, and empty for an uncompressed one whose component was found.
    // UpdateSessionSelection draws conclusions from this.
    if (!state.found)
      item.status = LoadLangString(state.state == 2 ? 2704 : 2706);
    else if (!item.notCompressed)
      item.status = LoadLangString(2141);
    if (!item.openDisplay) scriptSessions.insert(item.sessionNumber);
    m_sessionItems.push_back(item);
    // The row must point at the record in the array, not at the local item, which ends with this
    // turn of the loop.
    const SessionListItem& stored = m_sessionItems.back();
    // A session without a valid date shows an empty cell.
    const CString date = stored.dateTime.GetStatus() == COleDateTime::valid ? stored.dateTime.Format() : CString();
    const int row = m_listSessions.InsertItem(LVIF_TEXT | LVIF_PARAM, m_listSessions.GetItemCount(), date, 0, 0, 0,
                                              LPARAM(&stored));
    m_listSessions.SetItemText(row, 1, stored.description);
    m_listSessions.SetItemText(row, 2, LoadLangString(stored.openDisplay ? 2140 : 167));
    m_listSessions.SetItemText(row, 3, FormatSecondsHMS(stored.duration));
    m_listSessions.SetItemText(row, 4, stored.sessionDescription);
    m_listSessions.SetItemText(row, 5, stored.status);
  }
  sessions.Close();
  CString clientFolder;
  clientFolder.Format(_T("%s\\Clients\\%d"), static_cast<LPCTSTR>(g_strDataRoot), m_nClientID);
  DeleteSettingChangeFiles(clientFolder, scriptSessions);
  if (missing.GetSize() > 0 || unreadable.GetSize() > 0) ShowMissingComponents(missing, unreadable);
  // Forgetting the column makes the next call sort ascending by date. Unlike the client list, the
  // session list does not keep its order from one client to the next.
  m_nSessionSortColumn = -1;
  SortSessionList(0);
  m_listSessions.SendMessage(WM_SETREDRAW, TRUE);
  g_bBatchReport = false;
  return true;
}

// Shows one box with up to two paragraphs, the missing names and the unreadable ones, each under
// its own heading and only when it has names.
void CMainDatabaseDlg::ShowMissingComponents(const CStringArray& missing, const CStringArray& unreadable) {
  CString message;
  auto appendNames = [&message](int heading, const CStringArray& names) {
    message += LoadLangString(heading) + _T("\n\n");
    for (int i = 0; i < names.GetSize(); ++i) message += _T("\t") + names[i] + _T("\n");
  };
  if (missing.GetSize() > 0) appendNames(6331, missing);
  if (unreadable.GetSize() > 0) {
    if (!message.IsEmpty()) message += _T("\n\n");
    appendNames(189, unreadable);
  }
  // While the box is up the client list takes one selection only, so that
  // a click meanwhile cannot start a second fill.
  m_listClients.ModifyStyle(0, LVS_SINGLESEL);
  ShowAppMessage(m_hWnd, message, MB_OK | MB_ICONWARNING);
  // The style is taken back by a timer and not right here: timer messages come after waiting
  // input, so clicks made while the box was up still meet the single selection.
  m_nSelectionTimer = SetTimer(kSelectionTimerId, 50);
}

void CMainDatabaseDlg::OnTimer(UINT_PTR id) {
  // Zero means that no restore is pending; other timers are ignored.
  if (id != m_nSelectionTimer || m_nSelectionTimer == 0) return;
  m_listClients.ModifyStyle(LVS_SINGLESEL, 0);
  // A window timer repeats until it is killed, and this one has to fire once.
  KillTimer(m_nSelectionTimer);
  m_nSelectionTimer = 0;
}

// Brings buttons, current client and session list in line with the selection. Returns true with
// exactly one client selected; with none or several the session list is emptied.
bool CMainDatabaseDlg::UpdateClientSelection() {
  const UINT selected = m_listClients.GetSelectedCount();
  // These three work on any number of clients, the ones below on exactly one.
  EnableButtons({kDeleteClients, kArchiveClients, kExportClients}, selected > 0);
  if (selected == 1) {
    // Must come before FillSessionList, which disables the trend reports again for a client
    // without sessions.
    EnableButtons({kImportSessions, kEditClient, kTrendReports}, true);
    const int row = m_listClients.GetNextItem(-1, LVNI_SELECTED);
    // The id comes from the row's text, since the row number says nothing about the record once
    // the list is sorted.
    m_nClientID = _ttoi(m_listClients.GetItemText(row, 1));
    g_nCurrentClientID = m_nClientID;
    FillSessionList();
    return true;
  }
  EnableButtons({kImportSessions, kEditClient, kTrendReports}, false);
  EmptySessionList();
  EnableButtons(kSessionButtons, false);
  return false;
}

// Makes the single selected session the program's current one and finds its channel set. Returns
// false with none or several selected, or when a part of the session cannot be found or read.
bool CMainDatabaseDlg::UpdateSessionSelection() {
  // Cleared first, so that no file of an earlier session stays current when the method leaves
  // early.
  Program().m_strCurrentScriptFile.Empty();
  Program().m_strCurrentChannelSetFile.Empty();
  g_strCurrentFavourite.Empty();
  const UINT selected = m_listSessions.GetSelectedCount();
  EnableButtons({kDeleteSessions, kDeleteVideo, kExportSessions, kCompress, kExportData}, selected > 0);
  const int row = m_listSessions.GetNextItem(-1, LVNI_SELECTED);
  if (selected != 1 || row < 0) {
    EnableButtons({kReplay, kReviewReport, kSessionNotes, kSelectReport}, false);
    return false;
  }
  g_bBatchReport = true;
  // The record is reached through the item data, because sorting moves the rows but not the
  // records.
  const auto& item = *reinterpret_cast<const SessionListItem*>(m_listSessions.GetItemData(row));
  m_bCompressedSession = !item.notCompressed;
  // Compressed sessions carry a status text too, so the text alone proves nothing. Together with
  // notCompressed it can only mean that the component was not found: the user is warned, and the
  // session does not become the current one.
  if (!item.status.IsEmpty() && item.notCompressed) {
    ShowWarningMessageId(m_hWnd, 2707);
    g_bBatchReport = false;
    return false;
  }
  m_nSessionID = item.sessionNumber;
  m_bOpenDisplaySession = item.openDisplay;
  g_nCurrentSessionID = m_nSessionID;
  g_fCurrentSessionDuration = item.duration;
  CRecSessions session(&Program().m_dbClients);
  CString query;
  // The row is read again because the list's record does not hold the favourite fields.
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d"), m_nClientID, m_nSessionID);
  try {
    session.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* e) {
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    e->Delete();
    g_bBatchReport = false;
    return false;
  }
  m_dSessionDuration = session.Duration;
  m_bFavouriteBased = session.FavouriteBased != FALSE;
  m_strFavouriteFile = session.FavouriteFileName;
  (m_bOpenDisplaySession ? Program().m_strCurrentChannelSetFile : Program().m_strCurrentScriptFile) =
      session.FileName;
  EnableButtons({kReplay, kReviewReport, kSessionNotes}, true);
  // Needs the separate report program in the application folder, so the button stays grey without
  // it.
  EnableButtons({kSelectReport}, FileExists(g_strAppFolder + _T("\\hrv_report_tool.exe")));
  session.Close();
  g_bBatchReport = false;
  // An open display session stores its channel set directly as its file name. A script session
  // stores the script, and the channel set must first be read from that.
  if (!m_bOpenDisplaySession) {
    const CString& script = Program().m_strCurrentScriptFile;
    if (!FileExists(g_strDataRoot + _T("\\Scripts\\") + script)) {
      ShowAppMessage(m_hWnd, LoadLangString(189) + script, MB_OK | MB_ICONWARNING);
      return false;
    }
    CString channelSet;
    if (!GetScriptChannelSet(channelSet, script, m_hWnd, true)) return false;
    Program().m_strCurrentChannelSetFile = channelSet;
  }
  TChannelSetFileInfo info{};
  // When the channel set file cannot be read, the encoder count keeps its former value and the
  // selection still counts as valid.
  if (ReadChannelSetFileInfo(info, g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile, false))
    acq::SetSessionEncoderCount(uint8_t(info.NumberOfEncoders));
  return true;
}

// The same column again reverses the direction, another one starts ascending: a first click on
// column 1 sorts upwards, a second downwards.
void CMainDatabaseDlg::SortClientList(int column) {
  if (column == m_nClientSortColumn) {
    m_bClientSortAscending = !m_bClientSortAscending;
  } else {
    m_bClientSortAscending = true;
    m_nClientSortColumn = column;
  }
  SortContext sort{column, m_bClientSortAscending};
  // The sort data may live on the stack, as SortItems returns only when the sorting is done.
  m_listClients.SortItems(CompareClientRows, DWORD_PTR(&sort));
}

// Works like SortClientList, with a column and a direction of its own.
void CMainDatabaseDlg::SortSessionList(int column) {
  if (column == m_nSessionSortColumn) {
    m_bSessionSortAscending = !m_bSessionSortAscending;
  } else {
    m_bSessionSortAscending = true;
    m_nSessionSortColumn = column;
  }
  SortContext sort{column, m_bSessionSortAscending};
  m_listSessions.SortItems(CompareSessionRows, DWORD_PTR(&sort));
}

void CMainDatabaseDlg::OnClientListColumnClick(NMHDR* notify, LRESULT* result) {
  // In a column click notification iSubItem is the index of the clicked heading.
  SortClientList(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

void CMainDatabaseDlg::OnSessionListColumnClick(NMHDR* notify, LRESULT* result) {
  SortSessionList(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

void CMainDatabaseDlg::OnClientListKeyDown(NMHDR* notify, LRESULT* result) {
  // The key calls the button's handler directly, even while the button is grey, so that handler
  // cannot count on a selection.
  if (reinterpret_cast<NMLVKEYDOWN*>(notify)->wVKey == VK_DELETE) OnDeleteClients();
  *result = 0;
}

void CMainDatabaseDlg::OnSessionListKeyDown(NMHDR* notify, LRESULT* result) {
  if (reinterpret_cast<NMLVKEYDOWN*>(notify)->wVKey == VK_DELETE) OnDeleteSessions();
  *result = 0;
}

void CMainDatabaseDlg::OnClientListItemChanged(NMHDR* notify, LRESULT* result) {
  const auto* change = reinterpret_cast<NMLISTVIEW*>(notify);
  *result = 0;
  // A row was selected. How many are selected now is worked out afresh from the list, not from
  // this one notification.
  if (change->uNewState & LVIS_SELECTED) {
    UpdateClientSelection();
  } else if (change->uNewState == 0 && change->uOldState != 0) {
    // A row lost its whole state. The sessions go at once; if another row is selected instead, its
    // own notification fills the list again.
    EmptySessionList();
    EnableButtons(kSessionButtons, false);
    EnableButtons({kImportSessions, kDeleteClients, kArchiveClients, kExportClients, kEditClient, kTrendReports},
                  false);
    // Deleting, archiving and exporting come back when other rows are still selected.
    EnableButtons({kDeleteClients, kArchiveClients, kExportClients}, m_listClients.GetSelectedCount() > 0);
  }
}

void CMainDatabaseDlg::OnSessionListItemChanged(NMHDR* notify, LRESULT* result) {
  const auto* change = reinterpret_cast<NMLISTVIEW*>(notify);
  *result = 0;
  // Holds unless UpdateSessionSelection finds a single session and sets the flag from its record.
  m_bCompressedSession = false;
  if (change->uNewState & LVIS_SELECTED) {
    UpdateSessionSelection();
  } else if (change->uNewState == 0 && change->uOldState != 0) {
    EnableButtons(kSessionButtons, false);
    const UINT selected = m_listSessions.GetSelectedCount();
    EnableButtons({kDeleteSessions, kDeleteVideo, kExportSessions, kCompress, kExportData}, selected > 0);
    // Taking one of two selected sessions away leaves a single one, which sends no notification of
    // its own and has to be loaded here.
    if (selected == 1) UpdateSessionSelection();
  }
}

void CMainDatabaseDlg::DeselectAll(CListCtrl& list) {
  // The search goes on from the row just cleared, so one pass down the list is enough. Each
  // cleared row sends its own change notification.
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
    list.SetItemState(row, 0, LVIS_SELECTED);
}

void CMainDatabaseDlg::OnClientSearch() {
  // One search window at most: a further click brings the open one to the front.
  if (m_pClientSearch != nullptr) {
    ::SetActiveWindow(m_pClientSearch->m_hWnd);
    return;
  }
  m_pClientSearch = new CClientSearch(this, this, CClientSearch::kOwnerBrowser);
  m_pClientSearch->CreateModeless();
  m_pClientSearch->ShowWindow(SW_SHOW);
}

// Writes the current client into the settings row for the next start. Without a row there is
// nothing to update, and that still counts as success.
bool CMainDatabaseDlg::StoreLastClient() {
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return false;
  if (!settings.IsEOF()) {
    settings.LastClientID = m_nClientID;
    settings.Update();
  }
  settings.Close();
  return true;
}

// The Enter key ends in OnOK, and the inherited version would close the browser without storing
// the client, so it does nothing here.
void CMainDatabaseDlg::OnOK() {}

void CMainDatabaseDlg::OnCancel() {
  // The search window works on this browser, so the user has to close it first.
  if (m_pClientSearch != nullptr) {
    ShowWarningMessageId(m_hWnd, 2696);
    return;
  }
  // If the settings cannot be opened, the browser stays open.
  if (!StoreLastClient()) return;
  EndDialog(IDCANCEL);
}

// Returns false only when the user declines; a silent call asks nothing and empties the folder at
// once.
bool CMainDatabaseDlg::CleanExportFolder(const CString& folder, bool silent) {
  if (!silent) {
    CString question;
    question.Format(LoadLangString(2103), static_cast<LPCTSTR>(folder));
    // MB_DEFBUTTON2 makes No the default, so pressing Enter by habit deletes nothing.
    if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
  }
  // Everything below the folder goes, at any depth; what cannot be deleted
  // stays behind without a word.
  EmptyFolder(folder);
  return true;
}

// Only the list that scrolls is drawn anew.
void CMainDatabaseDlg::OnVScroll(UINT, UINT, CScrollBar* bar) {
  RepaintScrolledList(bar, {&m_listClients}, m_listSessions);
}
