#include "session/COptionsPageAdvanced.h"

#include "RenderEngine/CSelectCodecDlg.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "mfc/CDataExchange.h"
#include "session/CGlobalPreferences.h"
#include "session/COptionsPageNotifications.h"
#include "datafiles/GlobalOptions.h"

namespace {

struct AdvancedControlText {
  int id;
  int text;
};

const AdvancedControlText kAdvancedTexts[] = {
    {COptionsPageAdvanced::kOpenDisplayGroup, 2409},
    {COptionsPageAdvanced::kFinalSettings, 2410},
    {COptionsPageAdvanced::kMultiSettings, 2411},
    {COptionsPageAdvanced::kDvdGroup, 2648},
    {COptionsPageAdvanced::kVlcDvd, 2649},
    {COptionsPageAdvanced::kCodecDvd, 2650},
    {COptionsPageAdvanced::kDvdCodecs, 2487},
    {COptionsPageAdvanced::kPauseGroup, 2588},
    {COptionsPageAdvanced::kProcessingInPause, 2555},
    {COptionsPageAdvanced::kAutoPause, 2610},
    {COptionsPageAdvanced::kPeriodLabel, 2611},
    {COptionsPageAdvanced::kPeriodUnit, 1134},
    {COptionsPageAdvanced::kResizingGroup, 2600},
    {COptionsPageAdvanced::kAutoResizing, 2599},
    {COptionsPageAdvanced::kPictureGroup, 2682},
    {COptionsPageAdvanced::kKeepPicture, 2683},
    {COptionsPageAdvanced::kStretchPicture, 2587},
};

struct CodePage {
  int text;
  int codePage;
};

// ANSI, UTF-8 and UTF-16 little-endian serve both lists; big-endian only
// the text reports.
const CodePage kCodePages[] = {{696, 0}, {702, 65001}, {703, 1200}, {704, 1201}};

}  // namespace

BEGIN_MESSAGE_MAP(COptionsPageAdvanced, COptionsPage)
  ON_BN_CLICKED(COptionsPageAdvanced::kAutoPause, &COptionsPageAdvanced::OnAutoPauseClicked)
  ON_BN_CLICKED(COptionsPageAdvanced::kProcessingInPause, &COptionsPageAdvanced::OnProcessingInPauseClicked)
  ON_BN_CLICKED(COptionsPageAdvanced::kAutoResizing, &COptionsPageAdvanced::OnAutoResizingClicked)
  ON_BN_CLICKED(COptionsPageAdvanced::kMultiSettings, &COptionsPageAdvanced::OnMultiSettingsClicked)
  ON_BN_CLICKED(COptionsPageAdvanced::kFinalSettings, &COptionsPageAdvanced::OnFinalSettingsClicked)
  ON_BN_CLICKED(COptionsPageAdvanced::kVlcDvd, &COptionsPageAdvanced::OnDvdModeChanged)
  ON_BN_CLICKED(COptionsPageAdvanced::kCodecDvd, &COptionsPageAdvanced::OnDvdModeChanged)
  ON_BN_CLICKED(COptionsPageAdvanced::kDvdCodecs, &COptionsPageAdvanced::OnDvdCodecs)
  ON_CBN_SELCHANGE(COptionsPageAdvanced::kTextCodePage, &COptionsPageAdvanced::OnTextCodePageChanged)
  ON_CBN_SELCHANGE(COptionsPageAdvanced::kExcelCodePage, &COptionsPageAdvanced::OnExcelCodePageChanged)
END_MESSAGE_MAP()

void COptionsPageAdvanced::LoadTexts() {
  m_strCaption = LoadLangString(2250);
  SetWindowText(m_strCaption);
  for (const AdvancedControlText& entry : kAdvancedTexts) SetDlgItemText(entry.id, LoadLangString(entry.text));
  SetDlgItemText(kTextCodePageLabel, LoadLangString(697) + _T(":"));
  SetDlgItemText(kExcelCodePageLabel, LoadLangString(701) + _T(":"));
}

void COptionsPageAdvanced::DoDataExchange(CDataExchange* pDX) {
  COptionsPage::DoDataExchange(pDX);
  DDX_Control(pDX, kPeriod, m_editPeriod);
  DDX_Control(pDX, kTextCodePage, m_listTextCodePage);
  DDX_Control(pDX, kExcelCodePage, m_listExcelCodePage);
  DDX_Control(pDX, kDvdCodecs, m_btnDvdCodecs);
  DDX_Radio(pDX, kFinalSettings, m_nOpenDisplayMode);
  DDX_Check(pDX, kProcessingInPause, m_bProcessingInPause);
  DDX_Check(pDX, kAutoResizing, m_bAutoResizing);
  DDX_Radio(pDX, kVlcDvd, m_nDvdMode);
  DDX_Radio(pDX, kKeepPicture, m_nBackgroundPicture);
}

BOOL COptionsPageAdvanced::OnInitDialog() {
  COptionsPage::OnInitDialog();
  const TGlobalOptions& options = GlobalOptions;
  m_nOpenDisplayMode = options.ODMultiSetting != 0 ? 1 : 0;
  m_nTextCodePage = options.FileTextFormat;
  m_nExcelCodePage = options.Excel_Export_Code_Page;
  m_bProcessingInPause = options.ProcessingInPause != 0;
  m_bAutoResizing = options.ScreenAutoResizing != 0;
  m_nBackgroundPicture = options.BGR_Picture_Option;
  UpdateData(FALSE);
  CheckDlgButton(kAutoPause, options.Auto_Pause != 0 ? BST_CHECKED : BST_UNCHECKED);
  if (options.Auto_Pause != 0 && !IsAutoPausePeriodValid(options.Auto_Pause_Period)) {
    GlobalOptions.Auto_Pause_Period = 20.0f;
  }
  ShowPeriod(GlobalOptions.Auto_Pause_Period);
  UpdatePauseControls();
  UpdateBackgroundPictureControls();
  m_nDvdMode = options.DVD_Mode;
  UpdateData(FALSE);
  m_btnDvdCodecs.EnableWindow(TRUE);
  FillCodePages(m_listTextCodePage, 4, m_nTextCodePage);
  FillCodePages(m_listExcelCodePage, 3, m_nExcelCodePage);
  return TRUE;
}

void COptionsPageAdvanced::FillCodePages(CComboBox& list, int count, int& codePage) {
  int selected = -1;
  for (int i = 0; i < count; ++i) {
    const int item = list.AddString(LoadLangString(kCodePages[i].text));
    list.SetItemData(item, static_cast<DWORD_PTR>(kCodePages[i].codePage));
    if (kCodePages[i].codePage == codePage) selected = item;
  }
  if (selected < 0) {
    selected = 0;
    codePage = 0;
  }
  list.SetCurSel(selected);
}

void COptionsPageAdvanced::ShowPeriod(float period) {
  CString text;
  text.Format(_T("%.3f"), period);
  m_editPeriod.SetWindowText(text);
}

void COptionsPageAdvanced::UpdatePauseControls() {
  const bool autoPause = IsAutoPauseChecked();
  for (int id : {kPeriod, kPeriodLabel, kPeriodUnit}) GetDlgItem(id)->ShowWindow(autoPause ? SW_SHOW : SW_HIDE);
  GetDlgItem(kProcessingInPause)->EnableWindow(!autoPause);
  // The two ways of pausing exclude each other.
  GetDlgItem(kAutoPause)->EnableWindow(IsDlgButtonChecked(kProcessingInPause) != BST_CHECKED);
}

void COptionsPageAdvanced::UpdateBackgroundPictureControls() {
  const bool resizing = m_bAutoResizing != 0;
  for (int id : {kPictureGroup, kKeepPicture, kStretchPicture}) GetDlgItem(id)->ShowWindow(resizing ? SW_SHOW : SW_HIDE);
  if (!resizing) m_nBackgroundPicture = 0;
}

void COptionsPageAdvanced::OnAutoPauseClicked() {
  UpdateData(TRUE);
  UpdateData(FALSE);
  if (!IsAutoPauseChecked()) ShowPeriod(20.0f);
  UpdatePauseControls();
}

void COptionsPageAdvanced::OnProcessingInPauseClicked() {
  UpdateData(TRUE);
  UpdateData(FALSE);
  UpdatePauseControls();
}

void COptionsPageAdvanced::OnAutoResizingClicked() {
  UpdateData(TRUE);
  UpdateBackgroundPictureControls();
  UpdateData(FALSE);
}

void COptionsPageAdvanced::OnMultiSettingsClicked() {
  if (m_nOpenDisplayMode == 1) return;
  UpdateData(TRUE);
  auto* preferences = dynamic_cast<CGlobalPreferences*>(GetParent());
  CWnd* notifications = preferences != nullptr ? &preferences->m_pageNotifications : nullptr;
  if (notifications != nullptr &&
      notifications->IsDlgButtonChecked(COptionsPageNotifications::kMultiSettingCheck) != BST_CHECKED) {
    return;
  }
  CShowFileNamesPopup hint(this, CShowFileNamesPopup::kindChannelSettingChanges);
  hint.DoModal();
  if (hint.m_bDontShowAgain && notifications != nullptr) {
    notifications->CheckDlgButton(COptionsPageNotifications::kMultiSettingCheck, BST_UNCHECKED);
  }
}

void COptionsPageAdvanced::OnFinalSettingsClicked() {
  if (m_nOpenDisplayMode == 1) UpdateData(TRUE);
}

void COptionsPageAdvanced::OnDvdModeChanged() {
  const int oldMode = m_nDvdMode;
  UpdateData(TRUE);
  if (m_nDvdMode == oldMode) return;
  const int engineText = m_nDvdMode == 0 ? 2662 : 2660;
  const CString question = LoadLangString(2661) + _T("\n") + LoadLangString(engineText) + _T("\n") + LoadLangString(711);
  if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    m_nDvdMode = oldMode;
    UpdateData(FALSE);
    return;
  }
  m_btnDvdCodecs.EnableWindow(m_nDvdMode == 1);
}

// The decoder choice stores itself; the page has nothing to take from it.
void COptionsPageAdvanced::OnDvdCodecs() {
  CSelectCodecDlg choice(this);
  choice.DoModal();
}

void COptionsPageAdvanced::OnTextCodePageChanged() {
  m_nTextCodePage = static_cast<int>(m_listTextCodePage.GetItemData(m_listTextCodePage.GetCurSel()));
}

void COptionsPageAdvanced::OnExcelCodePageChanged() {
  m_nExcelCodePage = static_cast<int>(m_listExcelCodePage.GetItemData(m_listExcelCodePage.GetCurSel()));
}
