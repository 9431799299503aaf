/*
 * Shows the impedance results of the tested inputs and colours those of the selected input by two
 * thresholds. OnResults fetches the values from the device and writes them as text into the list,
 * which is their store. RefreshPicture copies the selected row's texts into m_values and derives
 * m_colours, from which OnCtlColor colours the labels and OnPaint the electrode rings. OnApply and
 * OnDefault set the thresholds that ColourOf compares against. OnInitDialog fills the list and the
 * picture before it publishes the window as receiver of results.
 */
#include "session/CImpedanceChecking.h"

#include <algorithm>

#include "acquisition/CChannelSet.h"
#include "datafiles/SessionChannelSet.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/DialogItems.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CEdit.h"
#include "mfc/CPaintDC.h"
#include "session/FocuslineValues.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kImpedanceHelpContext = 12;
// ResultText writes this text into a cell and ColourOf recognises it there, so both must load the
// same id.
constexpr int kTextOpen = 495;
constexpr double kOpenElectrode = 999.99;
constexpr double kHighestThreshold = 200.0;
// Six characters are enough for an entry such as 199.99, just under the highest threshold.
constexpr int kThresholdLength = 6;
// Columns 0 to 2 hold sensor, input and description; results 0 to 5 go to columns 3 to 8.
constexpr int kFirstResultColumn = 3;
const CString kPellunZ = _T("Pellun-Z");

struct Thresholds {
  double individualLower, individualUpper, pairsLower, pairsUpper;
};
// Single electrodes and pairs have bounds of their own. With the EEG set below, a reading of 8 is
// red for one electrode (above 7) but green for a pair (below 10).
constexpr Thresholds kPellunThresholds{15, 50, 30, 100};
constexpr Thresholds kEegThresholds{5, 7, 10, 15};

void RegisterTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using Dlg = CImpedanceChecking;
  win32::DialogTemplate dialog;
  dialog.cx = 480;
  dialog.cy = 300;
  // An automatic radio button clears the others of its group, and a group runs from one WS_GROUP
  // item to the next. The order of the items and the WS_GROUP on the first button of a set
  // therefore decide which choices exclude each other.
  constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  constexpr DWORD kGroupBox = WS_VISIBLE | BS_GROUPBOX;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kValue = WS_VISIBLE | SS_CENTER;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  dialog.items = {
      DialogItemTemplate{Dlg::kInstructionId, u"Static", u"", kLabel, 0, 7, 7, 466, 24},
      DialogItemTemplate{Dlg::kListId, WC_LISTVIEW, u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT |
                         LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0, 7, 34, 466, 90},
      DialogItemTemplate{Dlg::kPicture, u"Static", u"", WS_VISIBLE | SS_BLACKFRAME, 0, 7, 130, 150, 110},
      DialogItemTemplate{Dlg::kIndividualTitle, u"Static", u"", kLabel, 0, 165, 130, 190, 8},
      DialogItemTemplate{Dlg::kValueLabels[0], u"Static", u"", kValue, 0, 165, 142, 62, 18},
      DialogItemTemplate{Dlg::kValueLabels[1], u"Static", u"", kValue, 0, 230, 142, 62, 18},
      DialogItemTemplate{Dlg::kValueLabels[2], u"Static", u"", kValue, 0, 295, 142, 62, 18},
      DialogItemTemplate{Dlg::kPairsTitle, u"Static", u"", kLabel, 0, 165, 166, 190, 8},
      DialogItemTemplate{Dlg::kValueLabels[3], u"Static", u"", kValue, 0, 165, 178, 62, 18},
      DialogItemTemplate{Dlg::kValueLabels[4], u"Static", u"", kValue, 0, 230, 178, 62, 18},
      DialogItemTemplate{Dlg::kValueLabels[5], u"Static", u"", kValue, 0, 295, 178, 62, 18},
      DialogItemTemplate{Dlg::kThresholdsGroup, u"Button", u"", kGroupBox, 0, 362, 128, 111, 112},
      DialogItemTemplate{Dlg::kSwatchRed, u"Static", u"", WS_VISIBLE, 0, 369, 142, 10, 24},
      DialogItemTemplate{Dlg::kSwatchAmber, u"Static", u"", WS_VISIBLE, 0, 369, 166, 10, 24},
      DialogItemTemplate{Dlg::kSwatchGreen, u"Static", u"", WS_VISIBLE, 0, 369, 190, 10, 24},
      DialogItemTemplate{Dlg::kIndividualUpper, u"Edit", u"", kEdit, 0, 385, 160, 40, 12},
      DialogItemTemplate{Dlg::kIndividualLower, u"Edit", u"", kEdit, 0, 385, 186, 40, 12},
      DialogItemTemplate{Dlg::kPairsUpper, u"Edit", u"", kEdit, 0, 429, 160, 40, 12},
      DialogItemTemplate{Dlg::kPairsLower, u"Edit", u"", kEdit, 0, 429, 186, 40, 12},
      DialogItemTemplate{Dlg::kZeroLabel, u"Static", u"", kLabel, 0, 369, 216, 100, 8},
      DialogItemTemplate{Dlg::kApply, u"Button", u"", kButton, 0, 385, 224, 40, 13},
      DialogItemTemplate{Dlg::kDefault, u"Button", u"", kButton, 0, 429, 224, 40, 13},
      DialogItemTemplate{Dlg::kColoursGroup, u"Button", u"", kGroupBox, 0, 7, 244, 150, 34},
      DialogItemTemplate{Dlg::kColoursYellow, u"Button", u"", kRadio | WS_GROUP, 0, 12, 254, 140, 10},
      DialogItemTemplate{Dlg::kColoursWhite, u"Button", u"", kRadio, 0, 12, 265, 140, 10},
      DialogItemTemplate{Dlg::kTypeGroup, u"Button", u"", kGroupBox, 0, 162, 244, 80, 34},
      DialogItemTemplate{Dlg::kResistive, u"Button", u"", kRadio | WS_GROUP, 0, 167, 254, 70, 10},
      DialogItemTemplate{Dlg::kTotal, u"Button", u"", kRadio, 0, 167, 265, 70, 10},
      DialogItemTemplate{Dlg::kRepresentationGroup, u"Button", u"", kGroupBox, 0, 247, 244, 226, 34},
      DialogItemTemplate{Dlg::kIndividual, u"Button", u"", kRadio | WS_GROUP, 0, 252, 254, 100, 10},
      DialogItemTemplate{Dlg::kPairs, u"Button", u"", kRadio, 0, 252, 265, 100, 10},
      DialogItemTemplate{Dlg::kBoth, u"Button", u"", kRadio, 0, 360, 254, 60, 10},
      DialogItemTemplate{Dlg::kReport, u"Button", u"", kButton, 0, 7, 282, 90, 14},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 413, 282, 60, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

// The name does more than label the row: RefreshPicture compares it to choose the thresholds. The
// types here match the query in FillImpedanceList, so a type added to one needs the other too.
CString SensorName(int sensorType) {
  switch (sensorType) {
    case 12: return _T("Kelvra");
    case 15: return _T("Kelvra3");
    case 19: return kPellunZ;
    default: return CString();
  }
}

// A negative value means there is nothing to show and gives an empty cell. So -1 gives a blank,
// 4.256 gives "4.26" and 1000 gives the text for an open electrode.
CString ResultText(float value) {
  if (value < 0.0f) return CString();
  if (double(value) > kOpenElectrode) return LoadLangString(kTextOpen);
  CString text;
  text.Format(_T("%.2f"), double(value));
  return text;
}

// %g drops trailing zeros, so 5 appears as "5" and 7.5 as "7.5".
CString ThresholdText(double value) {
  CString text;
  text.Format(_T("%g"), value);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CImpedanceChecking, CDeviceInputsDialog)
  ON_MESSAGE(CImpedanceChecking::kResultsMessage, &CImpedanceChecking::OnResults)
  ON_BN_CLICKED(CImpedanceChecking::kApply, &CImpedanceChecking::OnApply)
  ON_BN_CLICKED(CImpedanceChecking::kReport, &CImpedanceChecking::OnGenerateReport)
  ON_BN_CLICKED(CImpedanceChecking::kDefault, &CImpedanceChecking::OnDefault)
  ON_BN_CLICKED(CImpedanceChecking::kResistive, &CImpedanceChecking::OnCalculationType)
  ON_BN_CLICKED(CImpedanceChecking::kTotal, &CImpedanceChecking::OnCalculationType)
  ON_BN_CLICKED(CImpedanceChecking::kIndividual, &CImpedanceChecking::OnRepresentation)
  ON_BN_CLICKED(CImpedanceChecking::kPairs, &CImpedanceChecking::OnRepresentation)
  ON_BN_CLICKED(CImpedanceChecking::kBoth, &CImpedanceChecking::OnRepresentation)
  ON_BN_CLICKED(CImpedanceChecking::kColoursYellow, &CImpedanceChecking::OnElectrodeColours)
  ON_BN_CLICKED(CImpedanceChecking::kColoursWhite, &CImpedanceChecking::OnElectrodeColours)
  ON_NOTIFY(LVN_ITEMCHANGED, CImpedanceChecking::kListId, &CImpedanceChecking::OnItemChanged)
  ON_WM_CTLCOLOR()
  ON_WM_PAINT()
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_HELP, &CImpedanceChecking::OnHelpRequest)
END_MESSAGE_MAP()

CImpedanceChecking::CImpedanceChecking(CWnd* parent, CChannelSet& channelSet)
    : CDeviceInputsDialog(IDD, parent, kListId), m_channelSet(channelSet) {
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
}

// Results that come after the dialog has gone are dropped.
CImpedanceChecking::~CImpedanceChecking() {
  // The window may already be destroyed here and m_hWnd null, so that case clears the receiver
  // too. A receiver that is another window stays when this one still has its handle.
  if (g_hImpedanceDialog == m_hWnd || m_hWnd == nullptr) g_hImpedanceDialog = nullptr;
}

void CImpedanceChecking::SetTexts() {
  SetWindowText(LoadLangString(344));
  const int protocol = g_nCurrentEncoderProtocol;
  SetDlgItemText(kInstructionId, LoadLangString(protocol == 0 || protocol == 1 || protocol == 4 ? 496 : 770));
  const std::pair<int, int> texts[] = {
      {kColoursGroup, 482}, {kColoursYellow, 483}, {kColoursWhite, 484}, {kTypeGroup, 485}, {kResistive, 486},
      {kTotal, 487},        {kRepresentationGroup, 488}, {kIndividual, 489}, {kIndividualTitle, 489},
      {kPairs, 490},        {kPairsTitle, 490},     {kBoth, 491},         {kApply, 1006},    {kDefault, 658},
      {kReport, 1005},      {IDOK, 1004},
  };
  for (const auto& [id, text] : texts) SetDlgItemText(id, LoadLangString(text));
  SetDlgItemText(kThresholdsGroup, LoadLangString(492) + _T(" (") + LoadLangString(493) + _T(")"));
  SetDlgItemText(kZeroLabel, _T("0 ") + LoadLangString(493));
}

BOOL CImpedanceChecking::OnInitDialog() {
  CDialog::OnInitDialog();
  // While this is false, OnItemChanged ignores the notifications that the list sends as it is
  // being filled.
  m_bReady = false;
  SetTexts();
  // A control doesn't own the font it is given, so the font is a member and lives as long as the
  // labels that use it.
  m_valueFont.CreateFont(-32, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, _T("Arial"));
  for (int id : kValueLabels) GetDlgItem(id)->SetFont(&m_valueFont);
  // With no row to test the dialog ends here, before it is published as receiver and before the
  // device is told anything.
  if (!FillImpedanceList()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_bReady = true;
  // With m_bReady set, this selection reaches RefreshPicture through OnItemChanged and may already
  // switch m_bPellunMode to suit the first row.
  m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Needed even after the selection above: RefreshPicture loads defaults only when the sensor mode
  // changes, so for an EEG sensor the threshold fields would still be empty.
  OnDefault();
  for (int id : {kIndividualUpper, kIndividualLower, kPairsUpper, kPairsLower})
    SendDlgItemMessage(id, EM_LIMITTEXT, kThresholdLength);
  // The stored choices are offsets from the first button of their set, so the ids in a set must
  // stay consecutive: kColoursYellow 4094 + 1 is kColoursWhite 4095.
  CheckRadioButton(kColoursYellow, kColoursWhite, kColoursYellow + m_nElectrodeColours);
  CheckRadioButton(kResistive, kTotal, kResistive + m_nCalculationType);
  CheckRadioButton(kIndividual, kBoth, kIndividual + m_nRepresentation);
  RefreshPicture();
  // Published once the rows exist and before the calculation type is sent, so that results which
  // follow find a receiver with rows to fill.
  g_hImpedanceDialog = m_hWnd;
  SendCalculationType();
  return TRUE;
}

// One row per input with an impedance-measuring sensor, carrying the
// device handle the results name it by.
bool CImpedanceChecking::FillImpedanceList() {
  if (!OpenTestedChannels(
          _T("SELECT * FROM PhysicalChannels WHERE SensorType IN (12, 15, 19) ORDER BY PChannelNumber ASC ")))
    return false;
  m_list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const CString ground = LoadLangString(350);
  // Titles 3 to 8 follow the device's result order, which OnResults relies on when it adds the
  // result index to kFirstResultColumn. Reordering them would put values under the wrong heading.
  const CString titles[9] = {LoadLangString(348), LoadLangString(349), LoadLangString(1025), _T("+"), _T("-"), ground,
                             _T("+ ") + ground, _T("- ") + ground, _T("+ -")};
  const int widths[3] = {55, 55, 155};
  for (int column = 0; column < 9; ++column)
    m_list.InsertColumn(column, titles[column], LVCFMT_LEFT, column < 3 ? widths[column] : 60);
  KeepListRepainted();
  CRecPhysChan& tested = TestedChannels();
  for (tested.MoveFirst(); !tested.IsEOF(); tested.MoveNext()) {
    const int channel = tested.PChannelNumber;
    // Replaced inputs get no row. If that leaves none, the function returns false and the dialog
    // doesn't open.
    if (IsReplacedInput(channel)) continue;
    const int row = m_list.InsertItem(m_list.GetItemCount(), SensorName(tested.SensorType));
    m_list.SetItemText(row, 1, FormatChannelLabel(channel));
    m_list.SetItemText(row, 2, tested.Description);
    // OnResults finds the row by this handle, not by channel number or position.
    m_list.SetItemData(row, static_cast<DWORD_PTR>(m_channelSet.GetChannelHandle(channel)));
  }
  CloseDatabase();
  return m_list.GetItemCount() > 0;
}

void CImpedanceChecking::SendCalculationType() const {
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  // The device's function table may lack this entry; the choice is then just remembered in the
  // dialog.
  if (device.SetImpedanceCheckType) device.SetImpedanceCheckType(m_nCalculationType);
}

// The message carries only the device handle; the six values are fetched here by index. A handle
// that no row carries changes nothing.
LRESULT CImpedanceChecking::OnResults(WPARAM handle, LPARAM) {
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  if (!device.GetImpedanceCheckResult) return 0;
  bool found = false;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    // The search goes on after a match, so rows that share a handle are all filled.
    if (m_list.GetItemData(row) != static_cast<DWORD_PTR>(handle)) continue;
    found = true;
    for (int index = 0; index < 6; ++index)
      m_list.SetItemText(row, kFirstResultColumn + index,
                         ResultText(device.GetImpedanceCheckResult(static_cast<int32_t>(handle), index)));
  }
  if (found) RefreshPicture();
  return 0;
}

// Judges the text as shown, not the raw reading. Both bounds count as amber: with 5 and 7, 4.99 is
// green, 5 and 7 are amber and 7.01 is red. A reading of 4.996 is shown as "5.00" and so is amber.
COLORREF CImpedanceChecking::ColourOf(const CString& text, bool pair) const {
  if (text.IsEmpty()) return kWhite;
  // This has to come before the conversion, since the open text is not a number.
  if (text == LoadLangString(kTextOpen)) return kRed;
  const double value = StringToDouble(text);
  const double lower = pair ? m_dPairsLower : m_dIndividualLower;
  const double upper = pair ? m_dPairsUpper : m_dIndividualUpper;
  if (value < lower) return kGreen;
  if (value > upper) return kRed;
  return kAmber;
}

void CImpedanceChecking::RefreshPicture() {
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  // Without a selected row the labels keep what they showed last.
  if (row < 0) return;
  // The EMG sensor's electrodes are judged by thresholds of their own.
  const bool pellun = m_list.GetItemText(row, 0).CompareNoCase(kPellunZ) == 0;
  // Moving between the two sensor kinds replaces thresholds the user applied with the defaults of
  // the new kind; moving between rows of the same kind keeps them. The mode is set before
  // OnDefault, which reads it, and both come before the colours are worked out below.
  if (pellun != m_bPellunMode) {
    m_bPellunMode = pellun;
    OnDefault();
  }
  for (int index = 0; index < 6; ++index) {
    const bool pair = index >= 3;
    // Representation 0 shows the single electrodes, 1 the pairs and 2 both. For index 4 under
    // representation 0, pair is true and the comparison false == true fails, so the label is
    // emptied and its colour becomes white.
    const bool shown = m_nRepresentation == 2 || (m_nRepresentation == 1) == pair;
    m_values[size_t(index)] = shown ? m_list.GetItemText(row, kFirstResultColumn + index) : CString();
    m_colours[size_t(index)] = ColourOf(m_values[size_t(index)], pair);
    SetDlgItemText(kValueLabels[index], m_values[size_t(index)]);
    // New thresholds can change a label's colour while its text stays the same, so the redraw is
    // asked for explicitly.
    GetDlgItem(kValueLabels[index])->Invalidate();
  }
}

// Writes the thresholds in force back into the fields, overwriting what was typed. The two flags
// let OnApply restore one refused pair and leave the other as entered.
void CImpedanceChecking::ShowThresholds(bool individual, bool pairs) {
  if (individual) {
    SetDlgItemText(kIndividualLower, ThresholdText(m_dIndividualLower));
    SetDlgItemText(kIndividualUpper, ThresholdText(m_dIndividualUpper));
  }
  if (pairs) {
    SetDlgItemText(kPairsLower, ThresholdText(m_dPairsLower));
    SetDlgItemText(kPairsUpper, ThresholdText(m_dPairsUpper));
  }
}

// Serves the Default button as well as OnInitDialog and RefreshPicture. The set is chosen by
// m_bPellunMode, so a caller that changes the mode must do so first.
void CImpedanceChecking::OnDefault() {
  const Thresholds& defaults = m_bPellunMode ? kPellunThresholds : kEegThresholds;
  m_dIndividualLower = defaults.individualLower;
  m_dIndividualUpper = defaults.individualUpper;
  m_dPairsLower = defaults.pairsLower;
  m_dPairsUpper = defaults.pairsUpper;
  ShowThresholds(true, true);
}

// Takes over all four thresholds or none: they are read into locals first and stored after the
// checks have passed.
void CImpedanceChecking::OnApply() {
  auto read = [this](int id) {
    CString text;
    GetDlgItemText(id, text);
    return StringToDouble(text);
  };
  const double individualLower = read(kIndividualLower), individualUpper = read(kIndividualUpper);
  const double pairsLower = read(kPairsLower), pairsUpper = read(kPairsUpper);
  for (double value : {individualLower, individualUpper, pairsLower, pairsUpper}) {
    // Exactly 200 is still accepted. A higher value ends the attempt at once and leaves the typed
    // text in the fields for correction.
    if (value > kHighestThreshold) {
      ShowSessionWarning(m_hWnd, 783);
      return;
    }
  }
  // The flag lets both pairs be checked, and reported if need be, in one attempt. Equal bounds are
  // refused as well: 7 and 7 for the single electrodes brings message 708 and restores their
  // fields, and a valid entry for the pairs is then not stored either.
  bool refused = false;
  if (individualLower >= individualUpper) {
    ShowSessionWarning(m_hWnd, 708);
    ShowThresholds(true, false);
    refused = true;
  }
  if (pairsLower >= pairsUpper) {
    ShowSessionWarning(m_hWnd, 709);
    ShowThresholds(false, true);
    refused = true;
  }
  if (refused) return;
  m_dIndividualLower = individualLower;
  m_dIndividualUpper = individualUpper;
  m_dPairsLower = pairsLower;
  m_dPairsUpper = pairsUpper;
  // The list still holds the results, so they are judged by the new thresholds without asking the
  // device.
  RefreshPicture();
}

void CImpedanceChecking::OnCalculationType() {
  // Results already in the list stay as they are until the device reports again.
  m_nCalculationType = IsDlgButtonChecked(kTotal) == BST_CHECKED ? 1 : 0;
  SendCalculationType();
}

void CImpedanceChecking::OnRepresentation() {
  // Relies on kIndividual, kPairs and kBoth having consecutive ids, which gives 0, 1 or 2.
  m_nRepresentation = GetCheckedRadioButton(kIndividual, kBoth) - kIndividual;
  RefreshPicture();
}

void CImpedanceChecking::OnElectrodeColours() {
  const int chosen = IsDlgButtonChecked(kColoursWhite) == BST_CHECKED ? 1 : 0;
  if (chosen == m_nElectrodeColours) return;
  m_nElectrodeColours = chosen;
  RefreshPicture();
  // RefreshPicture invalidates just the value labels; the electrode fills are chosen in OnPaint,
  // so the dialog itself must be redrawn.
  Invalidate();
}

void CImpedanceChecking::OnItemChanged(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<NMLISTVIEW*>(notify);
  // A change of selection also notifies for the row that loses it; testing the new state skips
  // that one.
  if (m_bReady && (change.uNewState & LVIS_SELECTED)) RefreshPicture();
}

HBRUSH CImpedanceChecking::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (window == nullptr) return CDialog::OnCtlColor(dc, window, kind);
  const int id = window->GetDlgCtrlID();
  // The swatches have no text, so the returned brush alone gives them their colour. The brushes
  // are members because they must outlive this call.
  if (id == kSwatchRed) return static_cast<HBRUSH>(m_red.GetSafeHandle());
  if (id == kSwatchAmber) return static_cast<HBRUSH>(m_amber.GetSafeHandle());
  if (id == kSwatchGreen) return static_cast<HBRUSH>(m_green.GetSafeHandle());
  for (int index = 0; index < 6; ++index) {
    if (id != kValueLabels[index]) continue;
    // White stands for an empty label and would be unreadable as a text colour on the white
    // ground, so black takes its place.
    dc->SetTextColor(m_colours[size_t(index)] == kWhite ? RGB(0, 0, 0) : m_colours[size_t(index)]);
    dc->SetBkColor(kWhite);
    return static_cast<HBRUSH>(m_white.GetSafeHandle());
  }
  return CDialog::OnCtlColor(dc, window, kind);
}

// The sensor seen from below: the + electrode blue, the - one yellow or
// white as the user's sensor has it, ground black, each ringed in its
// value's colour.
void CImpedanceChecking::OnPaint() {
  CPaintDC dc(this);
  CRect frame;
  // The window rectangle comes in screen coordinates, while the paint context draws in the
  // dialog's client coordinates.
  GetDlgItem(kPicture)->GetWindowRect(&frame);
  ScreenToClient(&frame);
  // Three circles with quarter-size gaps take 3.75 sizes, which fits a width of at least four. A
  // frame 300 by 200 gives size 75, and the circles start 18, 111 and 204 from its left edge, the
  // last ending at 279.
  const int size = std::min(frame.Width() / 4, frame.Height() / 2);
  const int top = frame.top + (frame.Height() - size) / 2;
  const COLORREF fills[3] = {RGB(0, 70, 220), m_nElectrodeColours == 0 ? RGB(250, 220, 0) : RGB(255, 255, 255),
                             RGB(0, 0, 0)};
  for (int e = 0; e < 3; ++e) {
    const int left = frame.left + size / 4 + e * (size + size / 4);
    // Entries 0 to 2 of m_colours belong to the single electrodes, so the rings are white when
    // only pairs are shown.
    CBrush ring(m_colours[size_t(e)]);
    CBrush fill(fills[e]);
    CBrush* old = dc.SelectObject(&ring);
    // The larger disc in the value's colour goes first; the electrode drawn over it leaves a rim 4
    // pixels wide.
    dc.Ellipse(left - 4, top - 4, left + size + 4, top + size + 4);
    dc.SelectObject(&fill);
    dc.Ellipse(left, top, left + size, top + size);
    // The old brush must be back in the context before ring and fill are destroyed at the end of
    // the pass, because a selected GDI object can't be deleted.
    dc.SelectObject(old);
  }
}

LRESULT CImpedanceChecking::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
  // Help requests for a menu item have another context type and open nothing, yet they are still
  // reported as handled.
  if (help && help->iContextType == HELPINFO_WINDOW) HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kImpedanceHelpContext);
  return TRUE;
}

// Close only once the inputs the set needs have their sensors back.
void CImpedanceChecking::OnOK() {
  // The cast yields null when the channel set doesn't implement ISessionChannelSet. A false result
  // skips CDialog::OnOK.
  if (CheckInputsAndClose(dynamic_cast<ISessionChannelSet*>(&m_channelSet))) CDialog::OnOK();
}

// The whole dialog, its picture and value labels with it, is drawn anew as
// the list scrolls.
void CImpedanceChecking::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(*this); }
