#include "session/CGlobalPreferences.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/MessageBoxes.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "mfc/CDataExchange.h"
#include "datafiles/GlobalOptions.h"
#include "session/MainSettingsFile.h"
#include "win32/HtmlHelp.h"
#include "win32/UserKeyboard.h"
#include "win32/WindowPlacement.h"
#include "acquisition/AcquisitionValues.h"

int CGlobalPreferences::s_nShownPage = 0;
int CGlobalPreferences::s_nRememberedPage = 1;

BEGIN_MESSAGE_MAP(CGlobalPreferences, CDialog)
  ON_NOTIFY(TCN_SELCHANGING, CGlobalPreferences::kTabId, &CGlobalPreferences::OnTabChanging)
  ON_NOTIFY(TCN_SELCHANGE, CGlobalPreferences::kTabId, &CGlobalPreferences::OnTabChanged)
  ON_MESSAGE(CGlobalPreferences::kSelectPageMessage, &CGlobalPreferences::OnSelectPage)
  ON_MESSAGE(WM_HELP, &CGlobalPreferences::OnHelpRequest)
END_MESSAGE_MAP()

CGlobalPreferences::CGlobalPreferences(int firstPage, CWnd* parent) : CDialog(IDD, parent) {
  m_pages[m_nPageCount++] = &m_pageGeneral;
  m_pages[m_nPageCount++] = &m_pageNotifications;
  m_pages[m_nPageCount++] = &m_pageAdvanced;
  m_bDefaultFirstPage = firstPage < 0 || firstPage >= m_nPageCount;
  s_nShownPage = m_bDefaultFirstPage ? s_nRememberedPage : firstPage;
}

void CGlobalPreferences::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTabId, m_tab);
}

COptionsPage* CGlobalPreferences::CurrentPage() const { return m_pages[s_nShownPage]; }

BOOL CGlobalPreferences::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(2455));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  for (int i = 0; i < m_nPageCount; ++i) {
    if (!m_pages[i]->CreatePage(this)) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    m_tab.InsertItem(i, m_pages[i]->m_strCaption);
  }
  FitPages();
  return TRUE;
}

// The dialog grows to fit the largest page; every page sits on the tab
// control's display area, the one on show visible.
void CGlobalPreferences::FitPages() {
  CSize largest(0, 0);
  for (int i = 0; i < m_nPageCount; ++i) {
    CRect page;
    m_pages[i]->GetWindowRect(&page);
    largest.cx = std::max<int>(largest.cx, page.Width());
    largest.cy = std::max<int>(largest.cy, page.Height());
  }
  CRect tab;
  m_tab.GetWindowRect(&tab);
  ScreenToClient(&tab);
  CRect display = tab;
  m_tab.SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  const int dx = std::max<int>(0, largest.cx - display.Width());
  const int dy = std::max<int>(0, largest.cy - display.Height());
  CRect dialog;
  GetWindowRect(&dialog);
  SetWindowPos(nullptr, 0, 0, dialog.Width() + dx, dialog.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
  for (int id : {IDOK, IDCANCEL}) {
    CWnd* button = GetDlgItem(id);
    CRect place;
    button->GetWindowRect(&place);
    ScreenToClient(&place);
    button->SetWindowPos(nullptr, place.left + dx, place.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  m_tab.SetWindowPos(nullptr, 0, 0, tab.Width() + dx, tab.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
  // The pages go above the tab control, made before them, which would
  // otherwise paint its empty display area over them.
  for (int i = 0; i < m_nPageCount; ++i) {
    ::SetWindowPos(m_pages[i]->m_hWnd, HWND_TOP, display.left, display.top, display.Width() + dx,
                   display.Height() + dy, i == s_nShownPage ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  }
  m_tab.SetCurSel(s_nShownPage);
}

void CGlobalPreferences::OnTabChanging(NMHDR*, LRESULT* pResult) {
  COptionsPage* page = CurrentPage();
  *pResult = page->CanLeavePage() ? 0 : 1;
  page->UpdateData(TRUE);
}

void CGlobalPreferences::OnTabChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  ShowPage(m_tab.GetCurSel());
}

void CGlobalPreferences::ShowPage(int index) {
  if (index < 0 || index >= m_nPageCount) return;
  COptionsPage* oldPage = CurrentPage();
  s_nShownPage = index;
  if (m_bDefaultFirstPage) s_nRememberedPage = index;
  COptionsPage* newPage = CurrentPage();
  const HWND focus = ::GetFocus();
  if (focus != nullptr && ::IsChild(oldPage->m_hWnd, focus)) m_tab.SetFocus();
  HDWP batch = BeginDeferWindowPos(2);
  batch = DeferWindowPos(batch, oldPage->m_hWnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
  batch = DeferWindowPos(batch, newPage->m_hWnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  EndDeferWindowPos(batch);
  newPage->SetFocus();
}

LRESULT CGlobalPreferences::OnSelectPage(WPARAM wParam, LPARAM) {
  NMHDR header{m_tab.m_hWnd, static_cast<UINT_PTR>(kTabId), static_cast<UINT>(TCN_SELCHANGING)};
  if (SendMessage(WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&header)) != 0) return 0;
  m_tab.SetCurSel(static_cast<int>(wParam));
  header.code = static_cast<UINT>(TCN_SELCHANGE);
  SendMessage(WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&header));
  return 0;
}

// Ctrl+Tab and Ctrl+Page Down move a page forward, Ctrl+Shift+Tab and
// Ctrl+Page Up back, wrapping at both ends.
BOOL CGlobalPreferences::PreTranslateMessage(MSG* pMsg) {
  const bool ours = pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd);
  if (pMsg->message == WM_KEYDOWN && ours && ::GetKeyState(VK_CONTROL) < 0) {
    int step = 0;
    if (pMsg->wParam == VK_TAB) step = ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    if (pMsg->wParam == VK_PRIOR) step = -1;
    if (pMsg->wParam == VK_NEXT) step = 1;
    if (step != 0) {
      const int next = (s_nShownPage + step + m_nPageCount) % m_nPageCount;
      ::TranslateMessage(pMsg);
      PostMessage(kSelectPageMessage, static_cast<WPARAM>(next), 0);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CGlobalPreferences::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW) {
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kHelpTopic);
  }
  return TRUE;
}

void CGlobalPreferences::OnOK() {
  UpdateData(TRUE);
  CurrentPage()->UpdateData(TRUE);
  if (!CurrentPage()->CanLeavePage()) return;
  for (int i = 0; i < m_nPageCount; ++i) m_pages[i]->ApplyPage();
  if (m_pageAdvanced.IsAutoPauseChecked() && !IsAutoPausePeriodValid(m_pageAdvanced.GetPeriod())) {
    ShowAppMessage(m_hWnd, LoadLangString(2614), MB_OK | MB_ICONWARNING);
    return;
  }
  TakePageValues();
  StoreSettingsRow();
  WritePreferenceKeys();
  PublishOptions();
  acq::PublishAcquisitionOptions();
  EndDialog(IDOK);
}

void CGlobalPreferences::TakePageValues() {
  TGlobalOptions& options = GlobalOptions;
  const COptionsPageGeneral& general = m_pageGeneral;
  options.ShowFileNames = general.m_nFileNames;
  options.PacerUnits = general.m_nPacerUnits;
  options.AlgoUnits = static_cast<int16_t>(general.m_nForceUnits);
  options.TemperatureScale = general.m_nTemperatureScale;
  options.StimUnits = static_cast<int16_t>(general.m_nCurrentUnits);
  options.NotchFilters = general.m_nNotchFrequency;
  options.NotchEEG = general.m_bNotchEEG;
  options.NotchEKG = general.m_bNotchEKG;
  options.NotchEMG = general.m_bNotchEMG;
  options.ReportFormat = static_cast<uint8_t>(general.m_nReportFormat);
  for (const auto& warning : COptionsPageNotifications::kWarnings) {
    options.*warning.option = m_pageNotifications.IsDlgButtonChecked(warning.checkId) == BST_CHECKED ? 1 : 0;
  }
  const COptionsPageAdvanced& advanced = m_pageAdvanced;
  options.ODMultiSetting = advanced.m_nOpenDisplayMode;
  options.FileTextFormat = advanced.m_nTextCodePage;
  options.Excel_Export_Code_Page = advanced.m_nExcelCodePage;
  options.ProcessingInPause = advanced.m_bProcessingInPause;
  options.ScreenAutoResizing = advanced.m_bAutoResizing != 0 ? 1 : 0;
  options.Auto_Pause = advanced.IsAutoPauseChecked() ? 1 : 0;
  options.Auto_Pause_Period = static_cast<float>(advanced.GetPeriod());
  options.DVD_Mode = advanced.m_nDvdMode;
  options.BGR_Picture_Option = advanced.m_nBackgroundPicture;
}

// An empty table gets no row: the row is the launcher's to make.
void CGlobalPreferences::StoreSettingsRow() const {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  if (row.GetRecordCount() > 0) {
    row.MoveFirst();
    row.Edit();
    PutPreferencesIntoSettingsRow(row);
    row.Update();
  }
  row.Close();
}
