/*
 * Runs a dialog that moves screens from a list on the left into a numbered list on the right until
 * the wanted order stands there. OnInitDialog fills the right list with the order as given,
 * OnClean puts all screens back on the left, and OnAddScreen moves the selected one to the end on
 * the right. m_nOrderCount is both the length of the right list and the index of its next row, so
 * it must change together with the rows. OnOK accepts only a complete right list, copies it into
 * m_strScreens and stores from there.
 */
#include "review/CScreenOrder.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/TextNumbers.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "mfc/CDataExchange.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kScreenOrderHelpContext = 22;
constexpr int kTextChooseScreen = 315;
constexpr int kTextAddAll = 316;

void RegisterScreenOrderTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  // LVS_SHOWSELALWAYS keeps the chosen row marked after a click on the --> button has taken the
  // focus.
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  win32::DialogTemplate dialog;
  dialog.cx = 470;
  dialog.cy = 190;
  // Controls with an empty text get theirs from SetTexts. The order list is created disabled, so
  // the user changes it only through the buttons and the left list.
  dialog.items = {
      DialogItemTemplate{CScreenOrder::kHintId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 6, 456, 20},
      DialogItemTemplate{CScreenOrder::kScreensId, WC_LISTVIEW, u"", kList, 0, 7, 30, 220, 126},
      DialogItemTemplate{CScreenOrder::kAddId, u"Button", u"-->", kButton, 0, 231, 80, 20, 16},
      DialogItemTemplate{CScreenOrder::kOrderId, WC_LISTVIEW, u"", kList | LVS_NOSORTHEADER | WS_DISABLED, 0, 255, 30,
                         208, 126},
      DialogItemTemplate{CScreenOrder::kCleanId, u"Button", u"", kButton, 0, 255, 164, 60, 16},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 341, 164, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 405, 164, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CScreenOrder::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CScreenOrder, CReviewListDialog)
  ON_BN_CLICKED(CScreenOrder::kAddId, &CScreenOrder::OnAddScreen)
  ON_BN_CLICKED(CScreenOrder::kCleanId, &CScreenOrder::OnClean)
  ON_NOTIFY(NM_DBLCLK, CScreenOrder::kScreensId, &CScreenOrder::OnScreensDoubleClick)
END_MESSAGE_MAP()

CScreenOrder::CScreenOrder(int mode, CWnd* parent)
    : CReviewListDialog(IDD, parent, kScreenOrderHelpContext), m_nMode(mode) {
  // The static initializer registers the template at the first construction and not again, so it
  // is in place before a dialog of this class opens.
  static const bool registered = (RegisterScreenOrderTemplate(), true);
  (void)registered;
}

void CScreenOrder::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kScreensId, m_screens);
  DDX_Control(pDX, kOrderId, m_order);
}

void CScreenOrder::SetTexts() {
  SetWindowText(LoadLangString(312));
  SetDlgItemText(kCleanId, LoadLangString(1230));
  SetDlgItemText(kHintId, LoadLangString(314));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
}

BOOL CScreenOrder::OnInitDialog() {
  // The base call runs DoDataExchange, which binds both list controls; the style and column calls
  // below need their windows.
  CDialog::OnInitDialog();
  SetTexts();
  m_screens.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_order.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_GRIDLINES);
  const bool names = GlobalOptions.ShowFileNames != 0;
  const int descriptionWidth = names ? 165 : 330;
  // Width 0 hides the file name column, but its text stays: OnAddScreen and OnOK read the names
  // back from there, so the column must exist in either setting.
  const int nameWidth = names ? 165 : 0;
  m_order.InsertColumn(0, LoadLangString(228), LVCFMT_LEFT, 82);
  m_order.InsertColumn(1, LoadLangString(1025), LVCFMT_LEFT, descriptionWidth);
  m_order.InsertColumn(2, LoadLangString(186), LVCFMT_LEFT, nameWidth);
  m_screens.InsertColumn(0, LoadLangString(1025), LVCFMT_LEFT, descriptionWidth);
  m_screens.InsertColumn(1, LoadLangString(186), LVCFMT_LEFT, nameWidth);
  SubclassList(m_order);
  m_nScreenCount = 0;
  // The loop runs over a copy because it writes m_strScreens while closing gaps. Given "a.scr", ""
  // and "b.scr", the used names land in places 0 and 1 and the count becomes 2.
  TScreenNames given = m_strScreens;
  for (const CString& name : given) {
    if (name.IsEmpty()) continue;
    // The used names come first; the count tells how many.
    CString description;
    GetScreenDescription(description, name, m_hWnd, true);
    m_strScreens[size_t(m_nScreenCount)] = name;
    m_strDescriptions[size_t(m_nScreenCount)] = description;
    AppendToOrder(description, name);
    ++m_nScreenCount;
  }
  return TRUE;
}

void CScreenOrder::AppendToOrder(const CString& description, const CString& fileName) {
  CString position;
  // Rows count from 0, the shown position from 1: the third screen goes to row 2 and shows "3".
  position.Format(_T("%d"), m_nOrderCount + 1);
  const int row = m_order.InsertItem(m_nOrderCount, position);
  m_order.SetItemText(row, 1, description);
  m_order.SetItemText(row, 2, fileName);
  ++m_nOrderCount;
}

void CScreenOrder::OnClean() {
  m_screens.DeleteAllItems();
  m_order.DeleteAllItems();
  // AppendToOrder inserts at this count, so it must drop to 0 with the emptied list. OnOK then
  // refuses until each screen has been placed again.
  m_nOrderCount = 0;
  for (int i = 0; i < m_nScreenCount; ++i) {
    m_screens.InsertItem(i, m_strDescriptions[size_t(i)]);
    m_screens.SetItemText(i, 1, m_strScreens[size_t(i)]);
  }
}

void CScreenOrder::OnAddScreen() {
  const int row = m_screens.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    ShowWarningMessageId(m_hWnd, kTextChooseScreen);
    return;
  }
  // Both texts are read before the row is deleted, since the next row then takes over its index.
  const CString description = m_screens.GetItemText(row, 0);
  const CString fileName = m_screens.GetItemText(row, 1);
  m_screens.DeleteItem(row);
  AppendToOrder(description, fileName);
}

// A double-click takes the same path as the button, including the warning when no row is selected.
void CScreenOrder::OnScreensDoubleClick(NMHDR*, LRESULT* result) {
  OnAddScreen();
  *result = 0;
}

bool CScreenOrder::StoreInSettingsRow() {
  CRecSettings row(&Program().m_dbClients);
  // Without a row there is nothing to edit; false makes OnOK leave the dialog open.
  if (!CADORecordset::OpenTableChecked(&row, false) || row.IsEOF()) return false;
  row.Edit();
  // OnOK calls this only for modes 0 and 2, so the else branch serves mode 0.
  if (m_nMode == 2) {
    row.RRChannelSetFileName = Program().m_strCurrentChannelSetFile;
    WriteRRScreens(row, m_nScreenCount, m_strScreens);
  } else {
    row.ODChannelSetFileName = Program().m_strCurrentChannelSetFile;
    WriteODScreens(row, m_nScreenCount, m_strScreens);
  }
  row.Update();
  return true;
}

// True also covers the cases that leave the file as it was: no settings row, another number of
// screens or other names. OnOK then closes the dialog just as after a write.
bool CScreenOrder::StoreInSessionSettings() {
  const CString path = CurrentSessionSettingsPath();
  CADODatabase session;
  if (!OpenDataFile(session, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  try {
    CRecSessionSettings settings(&session);
    settings.OpenTable(CADORecordset::openTable, false);
    if (settings.IsEOF()) return true;
    int storedCount = 0;
    TScreenNames stored;
    if (m_nMode == 1) ReadODScreens(settings, storedCount, stored);
    else ReadRRScreens(settings, storedCount, stored);
    // Only the order of the session's own screens may change here.
    if (storedCount != m_nScreenCount) return true;
    // Names are compared without regard to case or place. With A.scr and B.scr stored, the order
    // b.scr, A.scr is written, while C.scr, A.scr leaves the file untouched.
    for (int i = 0; i < m_nScreenCount; ++i) {
      bool found = false;
      for (int j = 0; j < storedCount && !found; ++j) found = m_strScreens[size_t(i)].CompareNoCase(stored[size_t(j)]) == 0;
      if (!found) return true;
    }
    settings.Edit();
    if (m_nMode == 1) WriteODScreens(settings, storedCount, m_strScreens);
    else WriteRRScreens(settings, storedCount, m_strScreens);
    settings.Update();
  } catch (CADOException* e) {
    // The exception arrives as a pointer, so the handler has to release it through Delete.
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  return true;
}

void CScreenOrder::OnOK() {
  // With three of five screens placed the counts are 3 and 5, and the dialog stays open with a
  // warning.
  if (m_nOrderCount != m_nScreenCount) {
    ShowWarningMessageId(m_hWnd, kTextAddAll);
    return;
  }
  // This must come before storing, because both store methods write m_strScreens. With
  // m_bDoNotStore set, the array is the only way the new order leaves the dialog.
  for (int i = 0; i < m_nScreenCount; ++i) m_strScreens[size_t(i)] = m_order.GetItemText(i, 2);
  if (m_bDoNotStore) {
    EndDialog(IDOK);
    return;
  }
  // Mode 0 passes only this line, mode 1 only the next, and mode 2 both, the client database
  // first. A failed store returns before EndDialog, so the dialog stays open.
  if ((m_nMode == 0 || m_nMode == 2) && !StoreInSettingsRow()) return;
  if (m_nMode != 0 && !StoreInSessionSettings()) return;
  EndDialog(IDOK);
}
