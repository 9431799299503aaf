/*
 * Fills a grid of ten rows and eight columns: a label, an age and six results per row.
 * OnInitDialog binds the field objects to their windows and has to run before a row is written.
 * The static visible flag follows the show and hide messages, and the main dialog tests it before
 * it calls ShowResults or ClearRow. A new calculation choice goes straight to the control.
 */
#include "CImpChckDlg.h"

#include "GlancerTemplates.h"
#include "LiveControl.h"

bool CImpChckDlg::visible = false;

namespace {

// Columns 2 to 7 show results 1, 0, 2, 4, 3 and 5.
constexpr int kResultOfColumn[6] = {1, 0, 2, 4, 3, 5};

}  // namespace

BEGIN_MESSAGE_MAP(CImpChckDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_CBN_SELCHANGE(kCalculation, &CImpChckDlg::OnCalculationChange)
END_MESSAGE_MAP()

CImpChckDlg::CImpChckDlg() : CDialog(IDD, nullptr) { glancer::RegisterGlancerTemplates(); }

CImpChckDlg::~CImpChckDlg() {
  // Destroyed here, while the field objects still exist; they are members and go after this body.
  if (m_hWnd) DestroyWindow();
}

BOOL CImpChckDlg::Create(CWnd* parent) { return CDialog::Create(IDD, parent); }

BOOL CImpChckDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (LPCTSTR item : {u"RESISTIVE", u"TOTAL"}) SendDlgItemMessage(kCalculation, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendDlgItemMessage(kCalculation, CB_SETCURSEL, 0, 0);
  // Column 2, row 3 has id 1109 + 20 + 3 = 1132; the last field is 1188, just below the combo box.
  for (int column = 0; column < 8; ++column)
    for (int row = 0; row < 10; ++row) Field(column, row).SubclassDlgItem(FieldId(column, row), this);
  for (int row = 0; row < 10; ++row) {
    CString label;
    label.Format(u"CH #%d", row + 1);
    Field(0, row).SetWindowText(label);
  }
  visible = false;
  return TRUE;
}

void CImpChckDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  visible = bShow != FALSE;
}

void CImpChckDlg::ClearRow(int row, bool label) {
  for (int column = label ? 0 : 1; column < 8; ++column) Field(column, row).SetWindowText(u"");
}

void CImpChckDlg::SetLabel(int row, const CString& label) { Field(0, row).SetWindowText(label); }

void CImpChckDlg::ShowResults(int row, long channel) {
  CString text;
  text.Format(u"%2.0f", glancer::Get(&IQZRLive::get_ImpCheckAge, channel));
  Field(1, row).SetWindowText(text);
  for (int column = 2; column < 8; ++column) {
    FLOAT result = 0;
    // Column 5 reads kResultOfColumn[3], which is result 4. A failed call throws, and the columns
    // after it keep their former text.
    glancer::Check(glancer::Live().get_ImpCheckResults(channel, kResultOfColumn[column - 2], &result));
    text.Format(u"%2.2f", result);
    Field(column, row).SetWindowText(text);
  }
}

// Without a selection CB_GETCURSEL returns -1, which counts as the first entry.
int CImpChckDlg::Calculation() const {
  const LRESULT selection = SendDlgItemMessage(kCalculation, CB_GETCURSEL);
  return selection < 0 ? 0 : static_cast<int>(selection);
}

// CB_SETCURSEL raises no CBN_SELCHANGE, so the control is not told of a selection made here.
void CImpChckDlg::SetCalculation(int selection) { SendDlgItemMessage(kCalculation, CB_SETCURSEL, selection, 0); }

void CImpChckDlg::OnCalculationChange() {
  try {
    glancer::Check(glancer::Live().put_ImpCheckType(Calculation()));
  } catch (const _com_error&) {
    // The calculation type is the control's business; a refusal changes
    // nothing the window shows.
  }
}
