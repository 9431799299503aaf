#include "dialogs/CCalculateConstants.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/CInputString.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "scripts/ThresholdSearch.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"
#include "win32/UserCursor.h"

namespace {

constexpr int kTextValueOutOfRange = 267;
constexpr int kTextNotChecked = 627;
constexpr int kTextNoDesiredValue = 628;
constexpr int kTextFindThresholds = 629;
constexpr int kTextNoThresholdFound = 630;
constexpr int kTextCannotUpdate = 631;
constexpr int kTextNothingChecked = 632;
constexpr int kHiddenOption = 2;
constexpr DWORD_PTR kCalculatedMark = 0x10000;
constexpr int kFirstVirtualChannel = 100;
constexpr double kHighestDesired = 100.0;

void RegisterCalculateConstantsTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 395;
  dialog.cy = 170;
  dialog.items = {
      DialogItemTemplate{CCalculateConstants::kInstructionsId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 6, 381,
                         18},
      ReportListItem(CCalculateConstants::kListId, 7, 27, 381, 114),
      DialogItemTemplate{CCalculateConstants::kCalculateId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                         7, 148, 60, 15},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 270, 148, 56, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 332, 148, 56, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CCalculateConstants::IDD), std::move(dialog));
}

CString SettingsTempPath() { return g_strDataRoot + _T("\\SettingsTemp.dat"); }

CString Formatted(int textNumber, const CString& insert) {
  CString text;
  text.Format(LoadLangString(textNumber).GetString(), insert.GetString());
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCalculateConstants, CDialog)
  ON_NOTIFY(NM_DBLCLK, CCalculateConstants::kListId, &CCalculateConstants::OnListDoubleClick)
  ON_BN_CLICKED(CCalculateConstants::kCalculateId, &CCalculateConstants::OnCalculate)
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_HELP, &CCalculateConstants::OnHelpRequest)
END_MESSAGE_MAP()

CCalculateConstants::CCalculateConstants(CWnd* pParent) : CDialog(IDD, pParent) {
  static const bool registered = (RegisterCalculateConstantsTemplate(), true);
  (void)registered;
}

void CCalculateConstants::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, list_);
}

void CCalculateConstants::Warn(int textNumber) {
  ShowAppMessage(m_hWnd, LoadLangString(textNumber), MB_OK | MB_ICONWARNING);
}

BOOL CCalculateConstants::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(622));
  SetDlgItemText(kInstructionsId, LoadLangString(623));
  SetDlgItemText(kCalculateId, LoadLangString(621));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  list_.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
  const std::pair<int, int> columns[] = {{349, 60}, {1025, 180}, {624, 104}, {625, 104}, {626, 104}};
  for (int i = 0; i < 5; ++i) list_.InsertColumn(i, LoadLangString(columns[i].first), LVCFMT_LEFT, columns[i].second);
  SubclassListForRepaint(list_, *this);
  // Nothing to calculate: the dialog ends as if confirmed, having stored nothing.
  if (!FillList()) EndDialog(IDOK);
  return TRUE;
}

bool CCalculateConstants::FillList() {
  const CString& setName = Program().m_strCurrentChannelSetFile;
  CADODatabase channelSet;
  if (!::OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, setName);
    return false;
  }
  CADODatabase settings;
  if (!::OpenDataFile(settings, SettingsTempPath())) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, _T("SettingsTemp.dat"));
    return false;
  }
  CRecVCSettings vcSettings(&settings);
  if (!CADORecordset::OpenTableChecked(&vcSettings, true)) return false;
  CRecVirtChan channels(&channelSet);
  if (!OpenRecordQuery(channels,
                       _T("SELECT * FROM VirtualChannels WHERE AlgorithmID = 12 AND Input2 = 0 ORDER BY VChannelNumber ASC "),
                       true)) {
    ReportOutdatedDataFile(m_hWnd, setName);
    return false;
  }
  if (channels.IsEOF()) return false;
  int row = 0;
  return ForEachRow(channels, [&] {
    CString criteria;
    criteria.Format(_T("VChannelNumber = %d"), int(channels.VChannelNumber));
    if (!vcSettings.Find(criteria)) {
      Warn(kTextCannotUpdate);
      return false;
    }
    if (vcSettings.Option == kHiddenOption) return true;
    CString text;
    text.Format(_T("V %d"), channels.VChannelNumber - kFirstVirtualChannel);
    list_.InsertItem(row, text);
    list_.SetItemText(row, kDescriptionColumn, channels.Description);
    text.Format(_T("%.3f"), double(vcSettings.Constant2));
    list_.SetItemText(row, kThresholdColumn, text);
    text.Format(_T("%.3f"), double(m_pProtocol->GetChannelCurrentValue(channels.VChannelNumber)));
    list_.SetItemText(row, kFinalColumn, text);
    list_.SetItemData(row, vcSettings.Option);
    ++row;
    return true;
  });
}

// Column 0 reads "V n"; the channel is n + 100.
int CCalculateConstants::ChannelOf(int row) const {
  return int(StringToDouble(list_.GetItemText(row, kChannelColumn).Mid(2))) + kFirstVirtualChannel;
}

void CCalculateConstants::OnListDoubleClick(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const int row = reinterpret_cast<NMITEMACTIVATE*>(notice)->iItem;
  if (row >= 0 && row < list_.GetItemCount()) EditDesiredValue(row);
}

void CCalculateConstants::EditDesiredValue(int row) {
  if (!list_.GetCheck(row)) {
    Warn(kTextNotChecked);
    return;
  }
  const CString before = list_.GetItemText(row, kDesiredColumn);
  CInputString input(this, CInputString::kDecimalMode, 0);
  input.m_strText = before;
  if (input.DoModal() != IDOK) return;
  const double desired = StringToDouble(input.m_strText);
  if (desired < 0 || desired > kHighestDesired) {
    CString text;
    text.Format(LoadLangString(kTextValueOutOfRange).GetString(), kHighestDesired);
    ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
    return;
  }
  list_.SetItemText(row, kDesiredColumn, input.m_strText);
  // A row whose desired value was cleared (unchecked at a calculation) has
  // no value its threshold was found for: a new one is searched afresh.
  const DWORD_PTR data = list_.GetItemData(row);
  if ((data & kCalculatedMark) && (before.IsEmpty() || StringToDouble(before) != desired))
    list_.SetItemData(row, LOWORD(data));
}

void CCalculateConstants::OnCalculate() {
  int checked = 0;
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    if (!list_.GetCheck(row)) {
      list_.SetItemText(row, kDesiredColumn, _T(""));
      continue;
    }
    if (list_.GetItemText(row, kDesiredColumn).IsEmpty()) {
      ShowAppMessage(m_hWnd, Formatted(kTextNoDesiredValue, list_.GetItemText(row, kDescriptionColumn)),
                     MB_OK | MB_ICONWARNING);
      return;
    }
    ++checked;
  }
  if (checked == 0) {
    Warn(kTextNothingChecked);
    return;
  }
  CString question;
  question.Format(LoadLangString(kTextFindThresholds).GetString(), checked);
  if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) return;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  for (int row = 0; row < list_.GetItemCount(); ++row)
    if (list_.GetCheck(row)) CalculateRow(row);
  SetCursor(previous);
}

void CCalculateConstants::CalculateRow(int row) {
  const DWORD_PTR data = list_.GetItemData(row);
  ThresholdRow search{ChannelOf(row), StringToDouble(list_.GetItemText(row, kDesiredColumn)), int(LOWORD(data)),
                      (data & kCalculatedMark) != 0};
  double threshold = StringToDouble(list_.GetItemText(row, kThresholdColumn));
  double output = StringToDouble(list_.GetItemText(row, kFinalColumn));
  originalThresholds_.try_emplace(search.channel, float(threshold));
  if (!CalculateThreshold(*m_pProtocol, search, threshold, output)) {
    ShowAppMessage(m_hWnd, Formatted(kTextNoThresholdFound, list_.GetItemText(row, kDescriptionColumn)),
                   MB_OK | MB_ICONWARNING);
    return;
  }
  CString text;
  text.Format(_T("%.3f"), threshold);
  list_.SetItemText(row, kThresholdColumn, text);
  text.Format(_T("%.3f"), output);
  list_.SetItemText(row, kFinalColumn, text);
  list_.SetItemData(row, LOWORD(data) | (search.calculated ? kCalculatedMark : 0));
}

bool CCalculateConstants::StoreThresholds() {
  CADODatabase settings;
  if (!::OpenDataFile(settings, SettingsTempPath())) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, _T("SettingsTemp.dat"));
    return false;
  }
  CRecVCSettings vcSettings(&settings);
  if (!CADORecordset::OpenTableChecked(&vcSettings, false)) return false;
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    if (!list_.GetCheck(row)) continue;
    const int channel = ChannelOf(row);
    CString criteria;
    criteria.Format(_T("VChannelNumber = %d"), channel);
    if (!vcSettings.Find(criteria)) {
      Warn(kTextCannotUpdate);
      return false;
    }
    const auto threshold = float(StringToDouble(list_.GetItemText(row, kThresholdColumn)));
    vcSettings.Constant2 = threshold;
    vcSettings.Update();
    m_pProtocol->SetVirtChannelConstant(channel, threshold);
    originalThresholds_.erase(channel);
  }
  return true;
}

void CCalculateConstants::OnOK() {
  if (!StoreThresholds()) return;
  RestoreUnsavedThresholds();
  EndDialog(IDOK);
}

void CCalculateConstants::OnCancel() {
  RestoreUnsavedThresholds();
  EndDialog(IDCANCEL);
}

// Searches leave their last trial in the running set: a threshold that is
// not stored goes back to what the session had, and the session is
// reprocessed so that the channels show their outputs with it again.
void CCalculateConstants::RestoreUnsavedThresholds() {
  for (const auto& [channel, threshold] : originalThresholds_) m_pProtocol->SetVirtChannelConstant(channel, threshold);
  if (!originalThresholds_.empty()) m_pProtocol->ReprocessToCurrentTime();
  originalThresholds_.clear();
}

void CCalculateConstants::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(*this); }

LRESULT CCalculateConstants::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 72); }
