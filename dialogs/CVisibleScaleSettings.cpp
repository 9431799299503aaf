/*
 * Builds the box from a template registered at run time, fills in its texts to suit the
 * instrument's kind, and checks the typed range when OK is pressed. The mode given at construction
 * steers the texts and the checks: point kinds hide the maximum, the band kind compares with a
 * band count, and frequency kinds go on from Check to CheckFrequencies and PutOnStep. Those work
 * on OnOK's local values and may lower them, so OnOK keeps the typed ones to see whether the edits
 * need rewriting. The public minimum and maximum change only after a range is accepted.
 */
#include "dialogs/CVisibleScaleSettings.h"

#include <cmath>

#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextRangeOrder = 925;
constexpr int kTextOutsideTotal = 441;
constexpr int kTextTooFewBins = 1157;
constexpr int kTextOffStep = 1064;
constexpr int kTextTotalPoints = 2069;
constexpr int kTextPointsOutside = 2072;
// This text and kTextBandsOutside are handed to Format as the pattern itself, so in each language
// they must hold exactly one integer placeholder.
constexpr int kTextTotalBands = 252;
constexpr int kTextBandsOutside = 1235;
constexpr int kTextTotalFineFrequencies = 867;
constexpr int kTextTotalFrequencies = 926;
// Below this lowest frequency a spectrum's range is written with six places.
constexpr double kFineFrequencyLimit = 0.5;

void RegisterVisibleScaleSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using S = CVisibleScaleSettings;
  // The captions stay blank here because ShowTexts and TotalRangeLine supply them from the
  // language texts when the box opens.
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 100;
  dialog.items = {
      DialogItemTemplate{S::kRangeId, u"Static", u"", kLabel, 0, 7, 7, 186, 18},
      DialogItemTemplate{S::kMinimumLabelId, u"Static", u"", kLabel, 0, 7, 30, 89, 8},
      DialogItemTemplate{S::kMinimumId, u"Edit", u"", kEdit, 0, 7, 40, 89, 13},
      DialogItemTemplate{S::kMaximumLabelId, u"Static", u"", kLabel, 0, 104, 30, 89, 8},
      DialogItemTemplate{S::kMaximumId, u"Edit", u"", kEdit, 0, 104, 40, 89, 13},
      DialogItemTemplate{S::kInstrumentLineId, u"Static", u"", kLabel, 0, 7, 60, 186, 8},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 80, 79, 54, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 139, 79, 54, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CVisibleScaleSettings::IDD), std::move(dialog));
}

CString VisibleRangeWholeNumber(double value) {
  CString text;
  // The cast is needed because %d takes an int while the totals are doubles; 512.9 gives 512.
  text.Format(u"%d", static_cast<int>(std::trunc(value)));
  return text;
}

CString VisibleRangeFrequency(const char16_t* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

CString VisibleRangeWithBandCount(int textNumber, double bands) {
  CString text;
  text.Format(LoadLangString(textNumber).GetString(), static_cast<int>(std::trunc(bands)));
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVisibleScaleSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CVisibleScaleSettings::OnHelpRequest)
END_MESSAGE_MAP()

CVisibleScaleSettings::CVisibleScaleSettings(CWnd* parent, int controlId, int mode)
    : CDialog(IDD, parent), m_controlId(controlId), m_mode(mode) {
  // The comma expression registers the template on the first construction only. It has to be known
  // under IDD before the box is run.
  static const bool registered = (RegisterVisibleScaleSettingsTemplate(), true);
  (void)registered;
}

void CVisibleScaleSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kMinimumId, m_minimumEdit);
  DDX_Control(pDX, kMaximumId, m_maximumEdit);
}

BOOL CVisibleScaleSettings::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the two edits; the SetValue and ShowWindow
  // calls below depend on that.
  CDialog::OnInitDialog();
  SetDlgItemText(kRangeId, TotalRangeLine());
  ShowTexts();
  m_minimumEdit.SetValue(m_minimum);
  if (PointKind()) {
    m_maximumEdit.ShowWindow(SW_HIDE);
    GetDlgItem(kMaximumLabelId)->ShowWindow(SW_HIDE);
  } else {
    m_maximumEdit.SetValue(m_maximum);
  }
  return TRUE;
}

// The instrument's whole range, as the line above the edits states it.
CString CVisibleScaleSettings::TotalRangeLine() const {
  if (PointKind()) {
    return FormatInserts(LoadLangString(kTextTotalPoints),
                         {VisibleRangeWholeNumber(0), VisibleRangeWholeNumber(m_totalMaximum)});
  }
  if (m_mode == kBandRange) return VisibleRangeWithBandCount(kTextTotalBands, m_totalMaximum);
  // A spectrogram, or a spectrum reaching below half a hertz, needs the
  // fine places to tell its lowest frequencies apart.
  const bool fine = m_mode == kTimeFrequency || m_totalMinimum < kFineFrequencyLimit;
  // With one place, a lowest frequency of 0.04 would read 0.0.
  const char16_t* format = fine ? u"%.6f" : u"%.1f";
  return FormatInserts(LoadLangString(fine ? kTextTotalFineFrequencies : kTextTotalFrequencies),
                       {VisibleRangeFrequency(format, m_totalMinimum), VisibleRangeFrequency(format, m_totalMaximum)});
}

void CVisibleScaleSettings::ShowTexts() {
  struct KindTexts {
    int caption, minimumLabel, maximumLabel;
  };
  // A maximumLabel of 0 marks a kind without a maximum. Its label is hidden, so its text is left
  // alone.
  const KindTexts texts = PointKind()               ? KindTexts{1068, 2067, 0}
                          : m_mode == kBandRange ? KindTexts{1274, 1236, 1237}
                                                 : KindTexts{191, 192, 193};
  SetWindowText(LoadLangString(texts.caption));
  SetDialogTexts(*this, {{kMinimumLabelId, texts.minimumLabel}, {IDOK, 1002}, {IDCANCEL, 1003}});
  if (texts.maximumLabel != 0) SetDlgItemText(kMaximumLabelId, LoadLangString(texts.maximumLabel));
  CString line;
  line.Format(u"%s: %d", LoadLangString(1447).GetString(), m_controlId);
  SetDlgItemText(kInstrumentLineId, line);
}

CString CVisibleScaleSettings::Check(double& minimum, double& maximum) const {
  // Points have a single bound, from 0 up to and including the total, so maximum is ignored.
  if (PointKind())
    return minimum < 0.0 || minimum > m_totalMaximum ? LoadLangString(kTextPointsOutside) : CString();
  // Equal ends are refused as well, since they would leave no range to show.
  if (minimum >= maximum) return LoadLangString(kTextRangeOrder);
  // With 30 bands, 1 to 30 passes, while 0 to 30 and 1 to 31 are refused.
  if (m_mode == kBandRange)
    return minimum < 1.0 || maximum > m_totalMaximum ? VisibleRangeWithBandCount(kTextBandsOutside, m_totalMaximum)
                                                      : CString();
  if (!FrequencyKind()) return CString();
  const int refusal = CheckFrequencies(minimum, maximum);
  return refusal != 0 ? LoadLangString(refusal) : CString();
}

// Gives the number of the refusing text, or 0 to accept. The total range is tested first, so
// values outside it are refused without being lowered onto the step.
int CVisibleScaleSettings::CheckFrequencies(double& minimum, double& maximum) const {
  if (minimum < m_totalMinimum || maximum > m_totalMaximum) return kTextOutsideTotal;
  if (m_mode == kTimeFrequency) {
    // The range must span more than two bins. With 2 bins per hertz, 1.0 to 1.6 gives bins 2 and
    // 3; the upper one moves to 4 if it lies below half the bin count, and a span of 2 is refused.
    // 1.0 to 2.0 gives 2 and 5, which passes.
    const int low = static_cast<int>(std::trunc(minimum * m_binsPerHz));
    int high = static_cast<int>(std::trunc(maximum * m_binsPerHz));
    if (high < m_binCount / 2) ++high;
    if (high - low <= 2) return kTextTooFewBins;
  }
  return PutOnStep(minimum, maximum) ? 0 : kTextOffStep;
}

// True when both ends already lie on the frequency step; otherwise both are
// lowered onto it.
bool CVisibleScaleSettings::PutOnStep(double& minimum, double& maximum) const {
  // Without a step any value fits, and the divisions below would have no meaning.
  if (m_step <= 0.0) return true;
  // The 1e-9 keeps a value already on the step from dropping one step short: 0.3 / 0.1 comes out
  // just under 3, and a plain floor would give 2.
  const double lowSteps = std::floor(minimum / m_step + 1e-9);
  const double highSteps = std::floor(maximum / m_step + 1e-9);
  const bool onStep =
      std::fabs(minimum - lowSteps * m_step) < 1e-9 && std::fabs(maximum - highSteps * m_step) < 1e-9;
  if (onStep) return true;
  // With a step of 0.5, 1.2 to 3.7 becomes 1.0 to 3.5. Ends within the same step meet, as 1.1 and
  // 1.4 do at 1.0, and the next OK then refuses them for their order.
  minimum = lowSteps * m_step;
  maximum = highSteps * m_step;
  return false;
}

void CVisibleScaleSettings::OnOK() {
  const double typedMinimum = m_minimumEdit.GetValue();
  const double typedMaximum = m_maximumEdit.GetValue();
  double minimum = typedMinimum;
  double maximum = typedMaximum;
  const CString refusal = Check(minimum, maximum);
  if (minimum != typedMinimum || maximum != typedMaximum) {
    // Values lowered onto the step are shown, so that a second OK takes them.
    m_minimumEdit.SetValue(minimum);
    m_maximumEdit.SetValue(maximum);
  }
  // After a step refusal the edits already show the lowered values; the box stays open and the
  // members keep their former ones.
  if (!refusal.IsEmpty()) {
    RefuseEditValue(*this, m_minimumEdit, refusal, MB_ICONWARNING);
    return;
  }
  m_minimum = minimum;
  m_maximum = maximum;
  EndDialog(IDOK);
}

LRESULT CVisibleScaleSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, kHelpContext);
}
