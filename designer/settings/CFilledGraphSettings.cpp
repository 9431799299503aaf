#include "designer/settings/CFilledGraphSettings.h"

#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/ColorChoice.h"
#include "designer/settings/DampingPeriod.h"
#include "designer/settings/LineTemplateChoice.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "instruments/CConstantRangeSettings.h"
#include "instruments/CInstrument.h"
#include "win32/DialogTemplate.h"

namespace filled_settings {

using F = CFilledGraphSettings;

constexpr double kScaleTop = 100000.0;
constexpr double kThresholdReach = 100000.0;
constexpr int kNameCharacters = 50;
constexpr int kPositiveScaleText = 170;
constexpr int kMaximumAboveMinimum = 244;
constexpr int kNameTakenText = 684;
constexpr int kThresholdReachText = 483;
constexpr int kNameMissingText = 294;
constexpr int kChooseTemplateText = 371;

void RegisterFilledGraphTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 420;
  dialog.cy = 300;
  const TemplateItems add{dialog};
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  constexpr DWORD kSwatch = WS_VISIBLE | SS_LEFT | WS_BORDER;
  // Left column: identity, scale, feedback, grid, inhibitor.
  add(F::kInstrumentId, u"Static", kLabel, 7, 7, 200, 8);
  add(F::kConnectedLabel, u"Static", kLabel, 7, 18, 90, 8);
  add(F::kConnectedTo, u"Static", kLabel, 100, 18, 110, 8);
  add(F::kNameLabel, u"Static", kLabel, 7, 31, 90, 8);
  add(F::kName, u"Edit", kEdit, 100, 29, 110, 13);
  add(F::kShowName, u"Button", kCheckBox, 7, 45, 200, 10);
  add(F::kScaleGroup, u"Button", kGroupBox, 7, 58, 203, 50);
  add(F::kMinimumLabel, u"Static", kLabel, 14, 70, 40, 8);
  add(F::kMinimum, u"Edit", kEdit, 56, 68, 50, 13);
  add(F::kMaximumLabel, u"Static", kLabel, 110, 70, 40, 8);
  add(F::kMaximum, u"Edit", kEdit, 152, 68, 50, 13);
  add(F::kConstantRange, u"Button", kButton, 14, 87, 120, 14);
  add(F::kFeedbackGroup, u"Button", kGroupBox, 7, 111, 203, 80);
  add(F::kThreshold, u"Button", kCheckBox, 14, 122, 90, 10);
  add(F::kValueLabel, u"Static", kLabel, 14, 138, 100, 8);
  add(F::kValue, u"Edit", kEdit, 120, 136, 82, 13);
  add(F::kFeedbackButton, u"Button", kButton, 14, 152, 90, 14);
  add(F::kFeedbackSwatch, u"Static", kSwatch, 110, 152, 20, 14);
  add(F::kOutputGroup, u"Button", kGroupBox, 14, 168, 190, 20);
  add(F::kAbove, u"Button", kFirstRadio, 20, 176, 85, 10);
  add(F::kBelow, u"Button", kRadio, 110, 176, 85, 10);
  add(F::kGridGroup, u"Button", kGroupBox, 7, 194, 203, 30);
  add(F::kGrid, u"Button", kCheckBox, 14, 207, 50, 10);
  add(F::kGridButton, u"Button", kButton, 70, 205, 80, 14);
  add(F::kGridSwatch, u"Static", kSwatch, 156, 205, 20, 14);
  add(F::kInhibitLabel, u"Static", kLabel, 7, 232, 60, 8);
  add(F::kInhibit, u"ComboBox", kList, 70, 230, 140, 80);
  // Right column: the line template and the damper.
  add(F::kTemplateGroup, u"Button", kGroupBox, 217, 7, 196, 150);
  add(F::kTemplate, u"Button", kCheckBox, 224, 18, 90, 10);
  add(F::kTemplateList, u"ComboBox", kList, 224, 30, 106, 80);
  add(F::kTemplateEditor, u"Button", kButton, 334, 29, 74, 14);
  add(F::kCycle, u"Button", kCheckBox, 224, 46, 72, 10);
  add(F::kTwoLines, u"Button", kCheckBox, 298, 46, 112, 10);
  add(F::kRelativityGroup, u"Button", kGroupBox, 224, 58, 182, 30);
  add(F::kRelativeToStart, u"Button", kCheckBox, 230, 68, 170, 8);
  add(F::kRelativeToScale, u"Button", kCheckBox, 230, 78, 170, 8);
  add(F::kWidthLabel, u"Static", kLabel, 224, 96, 120, 16);
  add(F::kWidthEdit, u"Edit", kEdit, 348, 94, 40, 13);
  add(F::kWidthSpin, UPDOWN_CLASS, kSpin, 388, 94, 10, 13);
  add(F::kTemplateColorButton, u"Button", kButton, 224, 116, 80, 14);
  add(F::kTemplateSwatch, u"Static", kSwatch, 308, 116, 20, 14);
  add(F::kDamperGroup, u"Button", kGroupBox, 217, 160, 196, 26);
  add(F::kDampingLabel, u"Static", kLabel, 224, 172, 100, 8);
  add(F::kDamping, u"Edit", kEdit, 330, 170, 76, 13);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 302, 280, 54, 14);
  add(IDCANCEL, u"Button", kButton, 359, 280, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(F::IDD), std::move(dialog));
}

COLORREF Face() { return static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)); }

SettingsCanvas& NoCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

// The spin's steps while held: one line's pixels go slowly, the space
// between two lines fast.
void SetWidthRange(CSpinButtonCtrl& spin, bool twoLines) {
  static UDACCEL kLine[] = {{0, 1}, {2, 3}, {4, 3}, {6, 4}};
  static UDACCEL kSpace[] = {{0, 1}, {2, 10}, {4, 100}, {6, 200}};
  spin.SetRange32(1, twoLines ? F::kWidestSpace : F::kWidestLine);
  spin.SetAccel(4, twoLines ? kSpace : kLine);
}

}  // namespace filled_settings

using namespace filled_settings;

BEGIN_MESSAGE_MAP(CFilledGraphSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CFilledGraphSettings::OnHelpRequest)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CFilledGraphSettings::CFilledGraphSettings(CInstrument* owner, FilledGraphValues& values, SettingsCanvas* canvas)
    : CDialog(IDD, owner), m_owner(owner), m_values(values), m_canvas(canvas ? canvas : &NoCanvas()) {
  static const bool registered = (RegisterFilledGraphTemplate(), true);
  (void)registered;
}

BOOL CFilledGraphSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_sources.SubclassDlgItem(kInhibit, this);
  m_templates.SubclassDlgItem(kTemplateList, this);
  m_minimumEdit.SubclassDlgItem(kMinimum, this);
  m_maximumEdit.SubclassDlgItem(kMaximum, this);
  m_valueEdit.SubclassDlgItem(kValue, this);
  m_dampingEdit.SubclassDlgItem(kDamping, this);
  m_widthSpin.SubclassDlgItem(kWidthSpin, this);
  SendDlgItemMessage(kName, EM_LIMITTEXT, kNameCharacters, 0);
  m_constant = m_values.constantRange;
  m_range = m_values.range;
  m_rangeIncrement = m_values.rangeIncrement;
  ApplyTexts();
  ShowMaximum();
  m_canvas->FillSourceCombo(m_sources, m_values.controlId, true, true);
  if (m_sources.GetCount() == 0) m_sources.AddString(PanelsmithText(1224));
  ShowValues();
  return TRUE;
}

void CFilledGraphSettings::ApplyTexts() {
  SetWindowText(PanelsmithText(597));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_values.controlId);
  SetDlgItemText(kInstrumentId, id);
  SetDlgItemText(kConnectedTo, m_connectedTo);
  SetPanelsmithTexts(*this, {{kConnectedLabel, 1395}, {kNameLabel, 1383}, {kShowName, 1402}, {kScaleGroup, 178},
                             {kMinimumLabel, 179}, {kMaximumLabel, 180}, {kConstantRange, 1433},
                             {kFeedbackGroup, 183}, {kThreshold, 184}, {kValueLabel, 598}, {kFeedbackButton, 186},
                             {kOutputGroup, 191}, {kAbove, 1320}, {kBelow, 1321}, {kGridGroup, 205}, {kGrid, 193},
                             {kGridButton, 194}, {kInhibitLabel, 1385}, {kTemplateGroup, 243}, {kTemplate, 243},
                             {kTemplateEditor, 208}, {kTemplateColorButton, 636}, {kWidthLabel, 6189},
                             {kCycle, 656}, {kTwoLines, 875}, {kRelativityGroup, 628}, {kRelativeToStart, 639},
                             {kRelativeToScale, 867}, {kDamperGroup, 1084}, {kDampingLabel, 1081}, {IDOK, 1002},
                             {IDCANCEL, 1003}});
}

void CFilledGraphSettings::ShowMaximum() { ShowDlgItems(*this, {kMaximum, kMaximumLabel}, !m_constant); }

void CFilledGraphSettings::ShowValues() {
  const FilledGraphValues& v = m_values;
  m_minimumEdit.SetValue(v.yMinimum);
  m_maximumEdit.SetValue(v.yMaximum);
  CheckDlgButton(kThreshold, v.thresholdOn);
  if (v.thresholdOn) {
    m_feedbackColor = v.feedbackColor;
    m_valueEdit.SetValue(v.thresholdValue);
  } else {
    m_feedbackColor = Face();
    SetDlgItemText(kValue, u"");
    EnableDlgItems(*this, {kFeedbackButton, kValue}, false);
  }
  CheckDlgButton(kGrid, v.gridOn);
  m_gridColor = v.gridOn ? v.gridColor : Face();
  EnableDlgItems(*this, {kGridButton}, v.gridOn);
  CheckRadioButton(kAbove, kBelow, v.outputAbove ? kAbove : kBelow);
  if (v.inhibitName.IsEmpty() || m_sources.SelectString(-1, v.inhibitName) < 0) m_sources.SetCurSel(0);
  FillLineTemplateList(m_templates);
  if (!v.templateName.IsEmpty()) m_templates.SelectString(-1, v.templateName);
  CheckDlgButton(kTemplate, v.templateOn);
  CheckDlgButton(kShowName, v.showName);
  SetWidthRange(m_widthSpin, v.templateTwoLines);
  m_widthSpin.SetPos32(v.templateWidth);
  ShowTemplateValues();
  m_dampingEdit.SetValue(v.dampingOn ? v.dampingPeriod : 0.0);
  SetDlgItemText(kName, v.name);
}

void CFilledGraphSettings::ShowTemplateValues() {
  const FilledGraphValues& v = m_values;
  if (v.templateOn) {
    m_templateColor = v.templateColor;
    EnableDlgItems(*this, {kTemplateColorButton, kWidthSpin, kWidthEdit, kTemplateList, kTemplateEditor, kCycle,
                           kTwoLines, kRelativeToScale},
                   true);
    CheckDlgButton(kCycle, v.templateCycle);
    CheckDlgButton(kRelativeToScale, v.templateRelativeToScale);
    CheckDlgButton(kTwoLines, v.templateTwoLines);
    OnTwoLines();
    CheckDlgButton(kRelativeToStart, v.templateCycle || v.templateRelativeToStart);
    EnableDlgItems(*this, {kRelativeToStart}, !v.templateCycle);
    return;
  }
  m_templateColor = Face();
  EnableDlgItems(*this, {kTemplateColorButton, kWidthSpin, kWidthEdit, kTemplateList, kTemplateEditor}, false);
  for (int id : {kCycle, kTwoLines, kRelativeToStart, kRelativeToScale}) {
    CheckDlgButton(id, BST_UNCHECKED);
    EnableDlgItems(*this, {id}, false);
  }
}

void CFilledGraphSettings::OnThresholdCheck() {
  const bool on = Checked(kThreshold);
  m_feedbackColor = on ? RGB(0, 0, 0) : Face();
  if (!on) SetDlgItemText(kValue, u"");
  EnableDlgItems(*this, {kFeedbackButton, kValue, kAbove, kBelow}, on);
  Invalidate();
}

// Turning the grid on keeps the colour the swatch shows.
void CFilledGraphSettings::OnGridCheck() {
  const bool on = Checked(kGrid);
  if (!on) m_gridColor = Face();
  EnableDlgItems(*this, {kGridButton}, on);
  Invalidate();
}

void CFilledGraphSettings::OnTemplateCheck() {
  const bool on = Checked(kTemplate);
  EnableDlgItems(*this, {kTemplateList, kTemplateEditor, kWidthSpin, kWidthEdit, kTemplateColorButton, kCycle,
                         kTwoLines, kRelativeToStart, kRelativeToScale},
                 on);
  if (on) {
    m_templateColor = RGB(0, 0, 0);
  } else {
    m_templates.SetCurSel(-1);
    m_templateColor = Face();
    m_widthSpin.SetPos32(1);
    for (int id : {kCycle, kTwoLines, kRelativeToStart, kRelativeToScale}) CheckDlgButton(id, BST_UNCHECKED);
    OnTwoLines();
  }
  Invalidate();
}

void CFilledGraphSettings::OnCycle() {
  // A repeated curve always starts with the screen.
  if (Checked(kCycle)) CheckDlgButton(kRelativeToStart, BST_CHECKED);
  EnableDlgItems(*this, {kRelativeToStart}, !Checked(kCycle));
}

void CFilledGraphSettings::OnTwoLines() {
  const bool two = Checked(kTwoLines);
  if (!two && m_widthSpin.GetPos32() > kWidestLine) m_widthSpin.SetPos32(kWidestLine);
  const int position = m_widthSpin.GetPos32();
  SetWidthRange(m_widthSpin, two);
  m_widthSpin.SetPos32(position);
  SetDlgItemText(kWidthLabel, PanelsmithText(two ? 6188 : 6189));
}

// The range dialog edits the dialog's copy; OK takes it to the instrument.
void CFilledGraphSettings::OnConstantRange() {
  CConstantRangeSettings dialog(m_owner);
  dialog.ConstantRange = m_constant ? 1 : 0;
  dialog.Range = m_range;
  dialog.Offset = m_rangeIncrement;
  if (dialog.DoModal() != IDOK) return;
  m_constant = dialog.ConstantRange != 0;
  m_range = dialog.Range;
  m_rangeIncrement = dialog.Offset;
  ShowMaximum();
}

void CFilledGraphSettings::OnTemplateEditor() { EditLineTemplates(*this, m_templates); }

CString CFilledGraphSettings::SelectedTemplate() const {
  CString name;
  if (m_templates.GetCurSel() >= 0) m_templates.GetLBText(m_templates.GetCurSel(), name);
  return name;
}

void CFilledGraphSettings::CheckRelativity() {
  const CString name = SelectedTemplate();
  if (!name.IsEmpty()) CheckLineTemplateRelativity(*this, name);
}

HBRUSH CFilledGraphSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (const HBRUSH brush = SwatchBrush(m_swatch, window,
                                       {{kFeedbackSwatch, m_feedbackColor},
                                        {kGridSwatch, m_gridColor},
                                        {kTemplateSwatch, m_templateColor}}))
    return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

LRESULT CFilledGraphSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}

BOOL CFilledGraphSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == CBN_SELCHANGE && id == kTemplateList) {
    if (Checked(kRelativeToScale)) CheckRelativity();
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kThreshold: OnThresholdCheck(); return TRUE;
    case kFeedbackButton: PickSettingsColor(*this, m_feedbackColor, m_confirmColor); return TRUE;
    case kGrid: OnGridCheck(); return TRUE;
    case kGridButton: PickSettingsColor(*this, m_gridColor, m_confirmColor); return TRUE;
    case kTemplate: OnTemplateCheck(); return TRUE;
    case kTemplateColorButton: PickSettingsColor(*this, m_templateColor, m_confirmColor); return TRUE;
    case kTemplateEditor: OnTemplateEditor(); return TRUE;
    case kCycle: OnCycle(); return TRUE;
    case kTwoLines: OnTwoLines(); return TRUE;
    case kRelativeToScale:
      if (Checked(kRelativeToScale)) CheckRelativity();
      return TRUE;
    case kConstantRange: OnConstantRange(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

void CFilledGraphSettings::Refuse(int text, UINT icon) {
  MessageBox(PanelsmithText(text), g_strAppTitle, MB_OK | icon);
}

bool CFilledGraphSettings::CheckScale() {
  const double minimum = m_minimumEdit.GetValue();
  const double maximum = m_maximumEdit.GetValue();
  if (maximum > kScaleTop || minimum < 0.0) {
    Refuse(kPositiveScaleText, MB_ICONWARNING);
    return false;
  }
  // A constant range takes its top from the range, not from the edit.
  if (!m_constant && minimum >= maximum) {
    Refuse(kMaximumAboveMinimum, MB_ICONWARNING);
    return false;
  }
  return true;
}

bool CFilledGraphSettings::CheckName(const CString& name) {
  if (name.IsEmpty() || name.CompareNoCase(m_values.name) == 0) return true;
  if (m_canvas->IsInstrumentNameUnique(m_values.controlId, name)) return true;
  Refuse(kNameTakenText, MB_ICONWARNING);
  return false;
}

bool CFilledGraphSettings::CheckThreshold(const CString& name) {
  if (Checked(kThreshold)) {
    const double value = m_valueEdit.GetValue();
    if (value < -kThresholdReach || value > kThresholdReach) {
      Refuse(kThresholdReachText, MB_ICONWARNING);
      return false;
    }
    if (name.IsEmpty()) {
      Refuse(kNameMissingText, MB_ICONWARNING);
      return false;
    }
    return true;
  }
  // Instruments that follow this one's threshold would lose it; the
  // canvas has told the user which.
  return !m_values.thresholdOn || m_canvas->CanRemoveInstrumentById(m_values.controlId);
}

bool CFilledGraphSettings::CheckDamping(double& period) {
  period = m_dampingEdit.GetValue();
  return design::AcceptDampingPeriod(*this, period);
}

void CFilledGraphSettings::OnOK() {
  CString name;
  GetDlgItemText(kName, name);
  double period = 0.0;
  if (!CheckScale() || !CheckName(name) || !CheckThreshold(name) || !CheckDamping(period)) return;
  if (Checked(kTemplate) && SelectedTemplate().IsEmpty()) {
    Refuse(kChooseTemplateText, MB_ICONINFORMATION);
    return;
  }
  const bool renamed = !name.IsEmpty() && name.CompareNoCase(m_values.name) != 0;
  WriteBack(name, period);
  // Told only now: a refused OK leaves every other instrument with the
  // name it had.
  if (renamed) m_canvas->BroadcastSourceRenamed(m_values.controlId, name);
  m_swatch.DeleteObject();
  EndDialog(IDOK);
}

void CFilledGraphSettings::OnCancel() {
  m_swatch.DeleteObject();
  CDialog::OnCancel();
}

void CFilledGraphSettings::WriteBack(const CString& name, double dampingPeriod) {
  FilledGraphValues& v = m_values;
  v.dampingOn = dampingPeriod != 0.0;
  v.dampingPeriod = dampingPeriod;
  v.templateOn = Checked(kTemplate);
  if (v.templateOn) {
    v.templateCycle = Checked(kCycle);
    v.templateTwoLines = Checked(kTwoLines);
    v.templateRelativeToStart = Checked(kRelativeToStart);
    v.templateRelativeToScale = Checked(kRelativeToScale);
    v.templateName = SelectedTemplate();
    v.templateWidth = m_widthSpin.GetPos32();
    v.templateColor = m_templateColor;
  } else {
    v.templateCycle = v.templateTwoLines = v.templateRelativeToStart = v.templateRelativeToScale = false;
    v.templateName.Empty();
    v.templateWidth = 1;
    v.templateColor = 0;
  }
  v.showName = Checked(kShowName);
  v.yMinimum = m_minimumEdit.GetValue();
  v.yMaximum = m_maximumEdit.GetValue();
  v.constantRange = m_constant;
  v.range = m_range;
  v.rangeIncrement = m_rangeIncrement;
  v.thresholdOn = Checked(kThreshold);
  v.thresholdValue = v.thresholdOn ? m_valueEdit.GetValue() : 0.0;
  v.feedbackColor = m_feedbackColor;
  v.gridOn = Checked(kGrid);
  v.gridColor = m_gridColor;
  v.name = name;
  v.outputAbove = !Checked(kBelow);
  const int source = m_sources.GetCurSel();
  if (source > 0) {
    m_sources.GetLBText(source, v.inhibitName);
    const DWORD_PTR data = m_sources.GetItemData(source);
    v.inhibitId = static_cast<int>(data & 0xFFFF);
    v.inhibitByChannel = (data & ~DWORD_PTR{0xFFFF}) == kChannelSource;
  } else {
    v.inhibitName.Empty();
    v.inhibitId = 0;
    v.inhibitByChannel = false;
  }
}
