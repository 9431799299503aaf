/*
 * Lets the user change one or four colours, each with a button that opens the system colour
 * chooser and a swatch that shows the result. Button, swatch, colour and brush share one index
 * from 0 to 3, derived from the control id. A choice is written straight into m_colors and the
 * matching brush is rebuilt, after which the repaint of the swatch fetches that brush through
 * OnCtlColor. Because m_colors changes at once, it also holds the changes after Cancel, and the
 * return value of DoModal decides whether they count.
 */
#include "dialogs/CSelectColors.h"

#include <algorithm>

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/CColorDialog.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterSelectColorsTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 180;
  dialog.cy = 120;
  // Each pass adds one row, 20 units below the last: i = 2 gives y = 47 for button 4590 and swatch
  // 4615. All four rows are created; OnInitDialog hides those not needed.
  for (short i = 0; i < 4; ++i) {
    const short y = short(7 + i * 20);
    dialog.items.push_back(DialogItemTemplate{CSelectColors::kFirstButtonId + i, u"Button", u"",
                                              WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 7, y, 110, 16});
    dialog.items.push_back(DialogItemTemplate{CSelectColors::kFirstSwatchId + i, u"Static", u"",
                                              WS_VISIBLE | SS_LEFT | WS_BORDER, 0, 125, y, 48, 16});
  }
  dialog.items.push_back(DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                                            51, 98, 58, 16});
  dialog.items.push_back(DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                                            115, 98, 58, 16});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectColors::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectColors, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, CSelectColors::kFirstButtonId, CSelectColors::kFirstButtonId + 3,
                   &CSelectColors::OnColourButton)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_HELP, &CSelectColors::OnHelpRequest)
END_MESSAGE_MAP()

CSelectColors::CSelectColors(CWnd* parent, void*, int kind) : CDialog(IDD, parent), m_nKind(kind) {
  // Runs once per program run, ahead of the first DoModal that needs the template.
  static const bool registered = (RegisterSelectColorsTemplate(), true);
  (void)registered;
}

BOOL CSelectColors::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(2566));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  if (m_nKind == kEventStarted || m_nKind == kEventEnded) {
    SetDlgItemText(kFirstButtonId, LoadLangString(m_nKind == kEventStarted ? 2376 : 2377));
  } else {
    const TCHAR* const names[] = {_T("A (A1)"), _T("B (B1)"), _T("A2"), _T("B2")};
    for (int i = 0; i < 4; ++i) SetDlgItemText(kFirstButtonId + i, names[i]);
  }
  // For one event colour this hides rows 1 to 3; for the sync events the loop does not run.
  for (int i = ColourCount(); i < 4; ++i) {
    GetDlgItem(kFirstButtonId + i)->ShowWindow(SW_HIDE);
    GetDlgItem(kFirstSwatchId + i)->ShowWindow(SW_HIDE);
  }
  // The brushes are made from the colours the caller set, so later changes to m_colors must also
  // replace the brush, as OnColourButton does.
  for (int i = 0; i < 4; ++i) m_brushes[size_t(i)].CreateSolidBrush(m_colors[size_t(i)]);
  LoadChooserCustomColors();
  return TRUE;
}

// The custom colours are kept whichever way the dialog ends (the close
// command ends it as Cancel).
void CSelectColors::OnOK() {
  SaveCustomColors();
  CDialog::OnOK();
}

void CSelectColors::OnCancel() {
  SaveCustomColors();
  CDialog::OnCancel();
}

// The event colours have no help topic: the request is taken and nothing
// opens.
LRESULT CSelectColors::OnHelpRequest(WPARAM, LPARAM) { return TRUE; }

void CSelectColors::OnColourButton(UINT id) {
  // The message map lets through only the four button ids, so the index stays within 0 to 3; id
  // 4590 gives 2.
  const size_t i = id - kFirstButtonId;
  CColorDialog chooser(m_colors[i], CC_FULLOPEN, this);
  chooser.m_cc.lpCustColors = g_CustomColors;
  if (chooser.DoModal() != IDOK) return;
  m_colors[i] = chooser.GetColor();
  // The old brush must go first, because a CBrush that still owns a handle cannot take a new one.
  m_brushes[i].DeleteObject();
  m_brushes[i].CreateSolidBrush(m_colors[i]);
  GetDlgItem(kFirstSwatchId + int(i))->Invalidate(TRUE);
}

// A swatch is painted in its colour.
HBRUSH CSelectColors::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  const int id = window ? window->GetDlgCtrlID() : 0;
  // Windows does not free the returned brush, and it must outlive the painting, which is why the
  // brushes are members.
  if (id >= kFirstSwatchId && id < kFirstSwatchId + 4) return HBRUSH(m_brushes[size_t(id - kFirstSwatchId)].GetSafeHandle());
  return CDialog::OnCtlColor(dc, window, kind);
}
