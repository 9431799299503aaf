/*
 * Asks for one number and one of two choices, in a repeat or a shift wording picked by the mode
 * given to the constructor. The first dialog made registers the template, OnInitDialog fills in
 * the texts from PointCount and ChoiceMade, and OnOK writes the answer to ChoiceMade and Value.
 * The caller therefore sets PointCount and any preset choice before opening it, and reads the
 * results only after IDOK.
 */
#include "designer/CInputAbscissa.h"

#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kEnterValueText = 625;

// The second choice's text comes before the first's, so the repeat wording shows 619 on the upper
// button and 618 on the lower.
struct AbscissaTexts {
  int title, prompt, group, secondChoice, firstChoice;
};
constexpr AbscissaTexts kRepeatTexts{624, 621, 628, 618, 619};
constexpr AbscissaTexts kShiftTexts{629, 630, 631, 632, 633};

void RegisterInputAbscissaTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 240;
  dialog.cy = 120;
  TemplateItems add{dialog};
  add(CInputAbscissa::kPromptId, u"Static", kLabel, 7, 7, 226, 32);
  add(CInputAbscissa::kValueId, u"Edit", kEdit, 7, 44, 80, 13);
  add(CInputAbscissa::kGroupId, u"Button", kGroupBox, 100, 40, 133, 50);
  add(CInputAbscissa::kFirstChoiceId, u"Button", kFirstRadio, 106, 52, 124, 12);
  add(CInputAbscissa::kSecondChoiceId, u"Button", kRadio, 106, 70, 124, 12);
  add(IDOK, u"Button", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 120, 100, 55, 14);
  add(IDCANCEL, u"Button", kButton | WS_GROUP, 178, 100, 55, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CInputAbscissa::IDD), std::move(dialog));
}

}  // namespace

CInputAbscissa::CInputAbscissa(int mode, CWnd* parent) : CDialog(IDD, parent), m_mode(mode) {
  static const bool registered = (RegisterInputAbscissaTemplate(), true);
  (void)registered;
}

BOOL CInputAbscissa::OnInitDialog() {
  CDialog::OnInitDialog();
  // Attached before use, since OnOK reads both the text and the number through m_value.
  m_value.SubclassDlgItem(kValueId, this);
  const AbscissaTexts& texts = m_mode == kShift ? kShiftTexts : kRepeatTexts;
  SetWindowText(PanelsmithText(texts.title));
  CString prompt;
  // The prompt text itself is the format string that takes PointCount.
  prompt.Format(PanelsmithText(texts.prompt).GetString(), PointCount);
  SetDlgItemText(kPromptId, prompt);
  SetDlgItemText(kGroupId, PanelsmithText(texts.group));
  SetDlgItemText(kFirstChoiceId, PanelsmithText(texts.firstChoice));
  SetDlgItemText(kSecondChoiceId, PanelsmithText(texts.secondChoice));
  SetDlgItemText(IDOK, PanelsmithText(622));
  SetDlgItemText(IDCANCEL, PanelsmithText(623));
  // A ChoiceMade of 1 presets the second button; other values preset the first.
  CheckRadioButton(kFirstChoiceId, kSecondChoiceId, ChoiceMade == 1 ? kSecondChoiceId : kFirstChoiceId);
  return TRUE;
}

void CInputAbscissa::OnOK() {
  CString text;
  m_value.GetWindowText(text);
  // An empty field keeps the dialog open, with ChoiceMade and Value unchanged.
  if (text.IsEmpty()) {
    ::MessageBox(m_hWnd, PanelsmithText(kEnterValueText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  ChoiceMade = GetCheckedRadioButton(kFirstChoiceId, kSecondChoiceId) == kSecondChoiceId ? 1 : 0;
  Value = m_value.GetValue();
  EndDialog(IDOK);
}
