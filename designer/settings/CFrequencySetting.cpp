/*
 * Edits the upper limits of consecutive bands, in rows where each lower limit is only a label
 * derived from the row above. OnInitDialog takes the mode from the owner's type, and the texts,
 * rows and checks branch on it. While the user types, OnCommand passes the change to
 * OnEditChanged, which rewrites the next row's lower limit; leaving an edit goes to OnEditLeft.
 * m_Bounds fills the controls at the start and is refilled from the edits in OnOK, which ends the
 * dialog only if FailedCheck returns 0.
 */
#include "designer/settings/CFrequencySetting.h"

#include <cmath>
#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

using BandDialog = CFrequencySetting;

constexpr DWORD kBandHelpContext = 54;
constexpr int kBandEditLength = 7;
constexpr int kFirstBandRowTop = 24;
constexpr int kBandRowHeight = 16;
// The highest row whose edit leads the row above it.
constexpr int kLastLeadingRow = BandDialog::kMaxBands - 1;

// Row 1 sits at 24 and row 12 at 24 + 11 * 16 = 200, so the last edit ends at 213. More or taller
// rows must stay clear of the buttons at 229.
void RegisterFrequencyTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 220;
  dialog.cy = 250;
  const TemplateItems add{dialog};
  add(BandDialog::kBandHeader, u"Static", kLabel, 7, 7, 50, 16);
  add(BandDialog::kLowerHeader, u"Static", kLabel, 60, 7, 75, 16);
  add(BandDialog::kUpperHeader, u"Static", kLabel, 140, 7, 75, 16);
  for (int row = 1; row <= BandDialog::kMaxBands; ++row) {
    const int top = kFirstBandRowTop + (row - 1) * kBandRowHeight;
    add(BandDialog::NumberId(row), u"Static", kLabel | SS_RIGHT, 7, top + 2, 20, 8);
    add(BandDialog::LowerId(row), u"Static", kLabel, 60, top + 2, 75, 8);
    add(BandDialog::EditId(row), u"Edit", kEdit, 140, top, 60, 13);
  }
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 100, 229, 54, 14);
  add(IDCANCEL, u"Button", kButton, 159, 229, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(BandDialog::IDD), std::move(dialog));
}

CString BandValueText(double value) {
  CString text;
  text.Format(u"%.2f", value);
  return text;
}

CString OpenBandText(double value) {
  CString text;
  text.Format(u"%s %.2f", PanelsmithText(677).GetString(), value);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFrequencySetting, CDialog)
  ON_MESSAGE(WM_HELP, &CFrequencySetting::OnHelpRequest)
END_MESSAGE_MAP()

int CFrequencySetting::EditId(int row) {
  // From row 3 on the ids run in threes: edit, number, lower limit. Row 3 has 1137, 1138 and 1139,
  // row 12 has 1164, 1165 and 1166; rows 1 and 2 lie outside that pattern.
  if (row == 1) return 1128;
  if (row == 2) return 1130;
  return 1137 + 3 * (row - 3);
}

int CFrequencySetting::NumberId(int row) {
  if (row == 1) return 1129;
  if (row == 2) return 1131;
  return EditId(row) + 1;
}

int CFrequencySetting::LowerId(int row) {
  if (row == 1) return 1135;
  if (row == 2) return 1136;
  return EditId(row) + 2;
}

CFrequencySetting::CFrequencySetting(CWnd* owner, int ownerType) : CDialog(IDD, owner), m_ownerType(ownerType) {
  // The static makes the first construction register the template, once for the process, before
  // the dialog can be opened from it.
  static const bool registered = (RegisterFrequencyTemplate(), true);
  (void)registered;
}

CString CFrequencySetting::FormatByResolution(double value, double resolution) {
  CString text;
  if (resolution < 0.5)
    text.Format(u"%.6f", value);
  else if (resolution == 0.5)
    text.Format(u"%.1f", value);
  else
    text.Format(u"%d", static_cast<int>(std::trunc(value)));
  return text;
}

// With a step of 0.5, 10.3 is 20.6 steps and becomes 20 * 0.5 = 10.0. Anything below one step,
// zero and negatives included, becomes the step. The step is the divisor, so it must be above
// zero.
double CFrequencySetting::CutoffOnGrid(double value, double resolution) {
  if (value < resolution) return resolution;
  return resolution * std::trunc(value / resolution);
}

CString CFrequencySetting::FormatCutoff(double value, double resolution) {
  return FormatByResolution(CutoffOnGrid(value, resolution), resolution);
}

// Gives the grid point strictly above: with a step of 0.5, both 10.0 and 10.3 lead to 21 * 0.5 =
// 10.5, so neighbouring bands share no grid frequency.
double CFrequencySetting::NextLowerLimit(double cutoff, double resolution) {
  if (cutoff < resolution) return resolution;
  return resolution * (std::trunc(cutoff / resolution) + 1.0);
}

BOOL CFrequencySetting::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int row = 1; row <= kMaxBands; ++row) {
    m_edits[size_t(row - 1)].SubclassDlgItem(EditId(row), this);
    SendDlgItemMessage(EditId(row), EM_LIMITTEXT, kBandEditLength, 0);
    CString number;
    number.Format(u"%d", row);
    SetDlgItemText(NumberId(row), number);
  }
  // Until here the mode is 0, so a notification from the edits during the loop above formats an
  // empty limit. Everything below depends on the mode.
  m_nMode = m_ownerType;
  ApplyTexts();
  if (FrequencyMode()) ShowFrequencyRows();
  if (ValueMode()) ShowValueRows();
  HideUnusedRows();
  return TRUE;
}

void CFrequencySetting::ApplyTexts() {
  SetPanelsmithTexts(*this, {{IDOK, 1002}, {IDCANCEL, 1003}});
  if (FrequencyMode()) {
    SetWindowText(PanelsmithText(257));
    SetDlgItemText(kBandHeader, PanelsmithText(254));
    SetDlgItemText(kLowerHeader, PanelsmithText(255) + PanelsmithText(395));
    SetDlgItemText(kUpperHeader, PanelsmithText(256) + PanelsmithText(395));
  } else if (ValueMode()) {
    SetWindowText(PanelsmithText(682));
    SetPanelsmithTexts(*this, {{kBandHeader, 686}, {kLowerHeader, 654}, {kUpperHeader, 655}});
  } else {
    SetWindowText(u"");
  }
}

void CFrequencySetting::ShowFrequencyRows() {
  SetDlgItemText(LowerId(1), FormatByResolution(m_Bounds[0], m_Resolution));
  // Only upper limits are written here: setting an edit's text raises EN_CHANGE, and OnEditChanged
  // then fills the lower limit of the row after it.
  for (int row = 1; row <= m_nBandCount; ++row)
    SetDlgItemText(EditId(row), FormatCutoff(m_Bounds[size_t(row)], m_Resolution));
  // The last band always ends at the scale's maximum.
  GetDlgItem(EditId(m_nBandCount))->EnableWindow(FALSE);
}

void CFrequencySetting::ShowValueRows() {
  SetDlgItemText(LowerId(1), PanelsmithText(678));
  for (int row = 2; row <= m_nBandCount; ++row) {
    const double below = m_Bounds[size_t(row - 1)];
    SetDlgItemText(LowerId(row), row == m_nBandCount ? OpenBandText(below) : BandValueText(below));
  }
  for (int row = 1; row <= m_nBandCount; ++row) m_edits[size_t(row - 1)].SetValue(m_Bounds[size_t(row)]);
  // The last band is open-ended: its edit only carries its lower limit.
  GetDlgItem(EditId(m_nBandCount))->ShowWindow(SW_HIDE);
}

void CFrequencySetting::HideUnusedRows() {
  for (int row = m_nBandCount + 1; row <= kMaxBands; ++row) {
    ShowDlgItems(*this, {NumberId(row), EditId(row)}, false);
    // OnOK reads all twelve edits, so an unused one has to hold a defined number too.
    m_edits[size_t(row - 1)].SetValue(0.0);
  }
}

CString CFrequencySetting::FormatNextLowerLimit(int row, double value) const {
  if (FrequencyMode()) return FormatByResolution(NextLowerLimit(value, m_Resolution), m_Resolution);
  if (ValueMode()) return row + 1 == m_nBandCount ? OpenBandText(value) : BandValueText(value);
  return CString();
}

void CFrequencySetting::OnEditChanged(int row) {
  // The last band in use has no band after it: of 5, row 4 updates row 5 but row 5 updates
  // nothing, which keeps the unused rows' labels empty.
  if (m_nBandCount <= row) return;
  SetDlgItemText(LowerId(row + 1), FormatNextLowerLimit(row, m_edits[size_t(row - 1)].GetValue()));
}

void CFrequencySetting::OnEditLeft(int row) {
  const double value = m_edits[size_t(row - 1)].GetValue();
  // Frequency mode rewrites the same edit on the grid, and that change refreshes the next lower
  // limit as well. Value mode hands the value to the next row's edit: m_edits counts from 0, so
  // index row belongs to row + 1, and kLastLeadingRow keeps it inside the array.
  if (FrequencyMode())
    SetDlgItemText(EditId(row), FormatCutoff(value, m_Resolution));
  else if (ValueMode())
    m_edits[size_t(row)].SetValue(value);
}

BOOL CFrequencySetting::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Notifications of the edits before they are ours come from the
  // template's creation and carry nothing yet.
  if ((code == EN_CHANGE || code == EN_KILLFOCUS) && m_edits[0].m_hWnd) {
    for (int row = 1; row <= kLastLeadingRow; ++row) {
      if (EditId(row) != id) continue;
      if (code == EN_CHANGE)
        OnEditChanged(row);
      else
        OnEditLeft(row);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

int CFrequencySetting::FailedCheck() const {
  const auto& b = m_Bounds;
  const int n = m_nBandCount;
  if (FrequencyMode()) {
    // Range comes first, then a strict rise. With 3 bands from 0.5 to 30, cut-offs 4 and 30 fail
    // with 258, while 8 and 4 are in range but fail with 259. A single band passes without a
    // comparison.
    for (int k = 1; k < n; ++k)
      if (b[size_t(k)] < b[0] || b[size_t(k)] >= b[size_t(n)]) return 258;
    for (int k = 2; k <= n; ++k)
      if (b[size_t(k)] <= b[size_t(k - 1)]) return 259;
  } else if (ValueMode()) {
    // The hidden last value only carries the open band's lower limit.
    for (int k = 2; k < n; ++k)
      if (b[size_t(k)] <= b[size_t(k - 1)]) return 688;
  }
  return 0;
}

void CFrequencySetting::OnOK() {
  // Element 0 has no edit and stays as the opener set it. The disabled last edit is read as well,
  // so in frequency mode the maximum returns as it was shown, on the grid.
  for (int row = 1; row <= kMaxBands; ++row) m_Bounds[size_t(row)] = m_edits[size_t(row - 1)].GetValue();
  // OK by the keyboard leaves no field: a cut-off typed last snaps here as
  // it would have on leaving it.
  if (FrequencyMode())
    for (int row = 1; row < m_nBandCount; ++row)
      m_Bounds[size_t(row)] = CutoffOnGrid(m_Bounds[size_t(row)], m_Resolution);
  // Nor does the open-ended last band then take the value typed last above
  // it: it starts where the band below it ends, whichever way OK came.
  if (ValueMode() && m_nBandCount > 1) m_Bounds[size_t(m_nBandCount)] = m_Bounds[size_t(m_nBandCount - 1)];
  // The checks see the snapped values: at a step of 0.5, cut-offs 10.1 and 10.4 both become 10.0
  // and are refused with 259.
  if (const int text = FailedCheck()) {
    MessageBox(PanelsmithText(text), g_strAppTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  EndDialog(IDOK);
}

LRESULT CFrequencySetting::OnHelpRequest(WPARAM, LPARAM request) {
  // Only the frequency bands have a help topic; the request is handled
  // either way.
  if (!FrequencyMode()) return TRUE;
  return OpenDesignerHelpTopic(m_hWnd, request, kBandHelpContext);
}
