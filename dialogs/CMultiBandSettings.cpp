/*
 * Edits a table of frequency bands through one set of three fields. ShowBand loads a band from the
 * arrays into the fields, and CheckBand validates the fields and writes them back. Both moving the
 * spin and pressing OK go through CheckBand first, so a band with refused values stays on screen
 * until it is corrected. m_nCurrentBand ties the fields to their place in the arrays.
 */
#include "dialogs/CMultiBandSettings.h"

#include <algorithm>

#include "datafiles/MessageBoxes.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDataExchange.h"
#include "mfc/CRect.h"
#include "mfc/MessageMap.h"
#include "win32/Ctl.h"

namespace {

constexpr int kTextBand = 1116;
constexpr DWORD kMultiBandHelpContext = 125;

void RegisterMultiBandTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using D = CMultiBandSettings;
  win32::DialogTemplate dialog;
  dialog.cx = 220;
  dialog.cy = 120;
  dialog.items = {
      DialogItemTemplate{D::kCountGroup, u"Button", u"", kGroupBox, 0, 7, 7, 206, 84},
      DialogItemTemplate{D::kSpin, UPDOWN_CLASS, u"", WS_VISIBLE | UDS_ARROWKEYS, 0, 14, 20, 10, 12},
      DialogItemTemplate{D::kBandLabel, u"Static", u"", kLabel, 0, 28, 22, 120, 9},
      DialogItemTemplate{D::kLowLabel, u"Static", u"", kLabel, 0, 14, 40, 130, 9},
      DialogItemTemplate{D::kLow, u"Edit", u"", kEdit, 0, 150, 38, 56, 12},
      DialogItemTemplate{D::kHighLabel, u"Static", u"", kLabel, 0, 14, 56, 130, 9},
      DialogItemTemplate{D::kHigh, u"Edit", u"", kEdit, 0, 150, 54, 56, 12},
      DialogItemTemplate{D::kGainLabel, u"Static", u"", kLabel, 0, 14, 72, 130, 9},
      DialogItemTemplate{D::kGain, u"Edit", u"", kEdit, 0, 150, 70, 56, 12},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 100, 98, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 158, 98, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CMultiBandSettings::IDD), std::move(dialog));
}

CString NumberedText(int textNumber, int number) {
  CString text;
  text.Format(_T("%s: %d"), LoadLangString(textNumber).GetString(), number);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMultiBandSettings, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, CMultiBandSettings::kSpin, &CMultiBandSettings::OnSpinDelta)
  ON_MESSAGE(WM_HELP, &CMultiBandSettings::OnHelpRequest)
END_MESSAGE_MAP()

CMultiBandSettings::CMultiBandSettings(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterMultiBandTemplate(), true);
  (void)registered;
}

void CMultiBandSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSpin, m_spin);
  DDX_Control(pDX, kLow, m_low);
  DDX_Control(pDX, kHigh, m_high);
  DDX_Control(pDX, kGain, m_gain);
}

BOOL CMultiBandSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // The count bounds every later array index, so it is forced into 1 to 32 before use: 0 becomes 1
  // and 40 becomes 32. The caller's member itself is changed.
  m_nBandCount = std::clamp(m_nBandCount, 1, kMaxBands);
  SetWindowText(LoadLangString(2282));
  SetDialogTexts(*this, {{kLowLabel, 226}, {kHighLabel, 227}, {kGainLabel, 2285}, {IDOK, 1002}, {IDCANCEL, 1003}});
  CString count;
  count.Format(_T("%s: %d"), LoadLangString(2283).GetString(), m_nBandCount);
  SetDlgItemText(kCountGroup, count);
  PlaceSpinBesideLabel();
  m_spin.SetRange32(1, m_nBandCount);
  m_spin.SetPos32(1);
  ShowBand(1);
  // Cancel stays enabled as the way out when nothing may be stored.
  if (m_bReadOnly) GetDlgItem(IDOK)->EnableWindow(FALSE);
  return TRUE;
}

// The spin stands just left of the band label, as high as it.
void CMultiBandSettings::PlaceSpinBesideLabel() {
  CRect label, spin;
  GetDlgItem(kBandLabel)->GetWindowRect(&label);
  // The spin's rectangle can stay in screen coordinates because only its width is used; the
  // label's also gives the position and has to be converted.
  m_spin.GetWindowRect(&spin);
  ScreenToClient(&label);
  m_spin.MoveWindow(label.left - spin.Width(), label.top, spin.Width(), label.Height());
}

void CMultiBandSettings::ShowBand(int band) {
  // CheckBand stores under this number, so it must change together with the fields.
  m_nCurrentBand = band;
  const size_t i = size_t(band - 1);
  m_low.SetValue(m_bandLow[i]);
  m_high.SetValue(m_bandHigh[i]);
  m_gain.SetValue(m_bandGain[i]);
  SetDlgItemText(kBandLabel, NumberedText(kTextBand, band));
}

bool CMultiBandSettings::CheckBand() {
  // Read-only browsing skips the check as well as the storing, so a band with unusable values does
  // not block the spin.
  if (m_bReadOnly) return true;
  const double low = m_low.GetValue();
  const double high = m_high.GetValue();
  const double gain = m_gain.GetValue();
  // The first failing test picks the message. A band still at its initial zeros is refused for its
  // gain (2286); 8 to 8 with gain 1 is refused because the lower limit must be below the upper
  // (674); 0 to 4 with gain 1 passes.
  int refusal = 0;
  if (low < 0.0 || high < 0.0) {
    refusal = 329;
  } else if (gain <= 0.0) {
    refusal = 2286;
  } else if (low >= high) {
    refusal = 674;
  }
  if (refusal != 0) {
    ShowAppMessage(m_hWnd, LoadLangString(refusal), MB_OK | MB_ICONWARNING);
    return false;
  }
  // Storing waits until all three values have passed, so the arrays never get half of a band.
  // These writes happen before OK, so after a cancel the arrays may already hold changes from
  // bands the user has left.
  const size_t i = size_t(m_nCurrentBand - 1);
  m_bandLow[i] = low;
  m_bandHigh[i] = high;
  m_bandGain[i] = gain;
  return true;
}

// The spin moves only when the shown band passes its check; otherwise it
// stays on that band with the typed values.
void CMultiBandSettings::OnSpinDelta(NMHDR* notice, LRESULT* result) {
  // The notice comes before the spin moves, and iDelta is the step it proposes. The range is
  // tested first, so a step from band 1 to 0 is turned down without checking the fields or showing
  // a message. A result of 1 cancels the move, 0 allows it.
  const int wanted = m_nCurrentBand + reinterpret_cast<NMUPDOWN*>(notice)->iDelta;
  if (wanted < 1 || wanted > m_nBandCount || !CheckBand()) {
    m_spin.SetPos32(m_nCurrentBand);
    *result = 1;
    return;
  }
  *result = 0;
  ShowBand(wanted);
}

void CMultiBandSettings::OnOK() {
  // Only the band on screen is checked here: the others were checked when the user left them, or
  // still hold what the caller handed in.
  if (CheckBand()) EndDialog(IDOK);
}

LRESULT CMultiBandSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kMultiBandHelpContext); }
