#include "designer/settings/CScaleSettings.h"

#include "datafiles/ProgramTexts.h"
#include "designer/CEditor.h"
#include "designer/PanelsmithTexts.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr int kRangeAboveZeroText = 445;
constexpr int kMagnitudeText = 470;
constexpr int kMaximumAboveMinimumText = 244;
constexpr DWORD_PTR kScaleHelpContext = 101;

struct ScaleFormTexts {
  int caption, first, minimum, maximum;
};
constexpr ScaleFormTexts kLineTemplateTexts{362, 367, 364, 365};

void RegisterScaleSettingsTemplate() {
  using namespace item_style;
  using S = design::CScaleSettings;
  win32::DialogTemplate dialog;
  dialog.cx = 250;
  dialog.cy = 110;
  TemplateItems add{dialog};
  add(S::kInstrumentLabelId, u"Static", kLabel, 7, 7, 236, 10);
  add(S::kFirstLabelId, u"Static", kLabel, 7, 24, 170, 20);
  add(S::kFirstValueId, u"Edit", kEdit, 183, 24, 60, 13);
  add(S::kMinimumLabelId, u"Static", kLabel, 7, 48, 170, 10);
  add(S::kMinimumId, u"Edit", kEdit, 183, 46, 60, 13);
  add(S::kMaximumLabelId, u"Static", kLabel, 7, 66, 170, 10);
  add(S::kMaximumId, u"Edit", kEdit, 183, 64, 60, 13);
  add(IDOK, u"Button", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 130, 88, 55, 14);
  add(IDCANCEL, u"Button", kButton | WS_GROUP, 188, 88, 55, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(S::IDD), std::move(dialog));
}

}  // namespace

namespace design {

BEGIN_MESSAGE_MAP(CScaleSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CScaleSettings::OnHelpRequest)
END_MESSAGE_MAP()

CScaleSettings::CScaleSettings(CWnd* owner) : CDialog(IDD, owner) {
  static const bool registered = (RegisterScaleSettingsTemplate(), true);
  (void)registered;
}

BOOL CScaleSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_first.SubclassDlgItem(kFirstValueId, this);
  m_minimum.SubclassDlgItem(kMinimumId, this);
  m_maximum.SubclassDlgItem(kMaximumId, this);
  const ScaleFormTexts& texts = kLineTemplateTexts;
  SetWindowText(PanelsmithText(texts.caption));
  SetDlgItemText(kFirstLabelId, PanelsmithText(texts.first));
  SetDlgItemText(kMinimumLabelId, PanelsmithText(texts.minimum));
  SetDlgItemText(kMaximumLabelId, PanelsmithText(texts.maximum));
  SetDlgItemText(IDOK, PanelsmithText(1002));
  SetDlgItemText(IDCANCEL, PanelsmithText(1003));
  // The template's scales belong to no instrument.
  ShowDlgItems(*this, {kInstrumentLabelId}, false);
  m_first.SetValue(FirstValue);
  m_minimum.SetValue(Minimum);
  m_maximum.SetValue(Maximum);
  return TRUE;
}

// A negative end of the template's axis is let through: the editor's axis
// never starts below 0, so it only shows an empty plot.
int CScaleSettings::RefusalOf(double first, double minimum, double maximum) const {
  if (first == 0) return kRangeAboveZeroText;
  if (first > kLargestMagnitude) return kMagnitudeText;
  if (maximum > kLargestMagnitude || minimum < -kLargestMagnitude) return kMagnitudeText;
  if (maximum <= minimum) return kMaximumAboveMinimumText;
  return 0;
}

void CScaleSettings::OnOK() {
  const double first = m_first.GetValue();
  const double minimum = m_minimum.GetValue();
  const double maximum = m_maximum.GetValue();
  if (const int refusal = RefusalOf(first, minimum, maximum)) {
    ::MessageBox(m_hWnd, PanelsmithText(refusal), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  FirstValue = first;
  Minimum = minimum;
  Maximum = maximum;
  EndDialog(IDOK);
}

LRESULT CScaleSettings::OnHelpRequest(WPARAM, LPARAM) {
  HtmlHelp(nullptr, CEditor::HelpFilePath(), HH_HELP_CONTEXT, kScaleHelpContext);
  return TRUE;
}

}  // namespace design
