/*
 * Edits one or two numbers of a channel and passes them to the owner, the running channel set and
 * the record of changes. Mode picks the visible fields when the dialog opens and the routine that
 * Apply runs. Apply settles the channel and the session time first; the routine then limits the
 * numbers where a limit holds, hands them on and puts the values actually used back into the
 * fields.
 */
#include "dialogs/CVCConstant.h"

#include <algorithm>
#include <utility>

#include "acquisition/CDBChannelSet.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionEventRecords.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kLastLocalConstantNumber = 500;
// Z-score thresholds: the lower one at most 20 below 0, the upper one at
// most 20 above.
constexpr int kZScoreCoefficientsAlgorithm = 87;
constexpr float kZScoreCoefficientLimit = 20.0f;

void RegisterConstantTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using D = CVCConstant;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  dialog.cx = 180;
  dialog.cy = 66;
  // The single field and the first label lie on the same spot; OnInitDialog shows one set and
  // hides the other according to Mode.
  dialog.items = {
      DialogItemTemplate{D::kSingleId, u"Edit", u"", kEdit, 0, 7, 7, 80, 13},
      DialogItemTemplate{D::kLowerLabelId, u"Static", u"", kLabel, 0, 7, 9, 80, 9},
      DialogItemTemplate{D::kLowerId, u"Edit", u"", kEdit, 0, 88, 7, 50, 13},
      DialogItemTemplate{D::kUpperLabelId, u"Static", u"", kLabel, 0, 7, 27, 80, 9},
      DialogItemTemplate{D::kUpperId, u"Edit", u"", kEdit, 0, 88, 25, 50, 13},
      DialogItemTemplate{D::kApplyId, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 60, 45, 55, 14},
      DialogItemTemplate{D::kCloseId, u"Button", u"", kButton, 0, 118, 45, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(D::IDD), std::move(dialog));
}

}  // namespace

CVCConstant::CVCConstant(ISettingsEditorOwner* owner, int mode) : CSettingsEditor(IDD, owner), Mode(mode) {
  static const bool registered = (RegisterConstantTemplate(), true);
  (void)registered;
}

void CVCConstant::DoDataExchange(CDataExchange* pDX) {
  CSettingsEditor::DoDataExchange(pDX);
  DDX_Control(pDX, kSingleId, m_single);
  DDX_Control(pDX, kLowerId, m_lower);
  DDX_Control(pDX, kUpperId, m_upper);
}

BOOL CVCConstant::OnInitDialog() {
  CSettingsEditor::OnInitDialog();
  m_channel = m_owner ? m_owner->GetChannelNumber() : 0;
  const bool pair = Mode != kSingle;
  if (pair) ReadChannelBlock(m_channel);
  // For a single value the channel number decides the caption: channel 500 still gets text 1074,
  // channel 501 gets 6275.
  const int caption = pair ? 1265 : m_channel <= kLastLocalConstantNumber ? 1074 : 6275;
  SetWindowText(LoadLangString(caption));
  ShowDlgItems(*this, {kLowerLabelId, kLowerId, kUpperLabelId, kUpperId}, pair);
  ShowDlgItems(*this, {kSingleId}, !pair);
  if (pair) {
    m_lower.SetValue(Value1);
    m_upper.SetValue(Value2);
    SetDlgItemText(kLowerLabelId, LoadLangString(2218));
    SetDlgItemText(kUpperLabelId, LoadLangString(2219));
  } else {
    m_single.SetValue(Value2);
  }
  SetDlgItemText(kApplyId, LoadLangString(1006));
  SetDlgItemText(kCloseId, LoadLangString(1004));
  return TRUE;
}

void CVCConstant::Apply() {
  // The owner is asked again on every Apply, because it may show another channel by now; without
  // an owner the last known channel stays.
  m_channel = m_owner ? m_owner->GetChannelNumber() : m_channel;
  const double time = m_channelSet.GetSessionTime();
  switch (Mode) {
    case kSingle: ApplySingle(time); break;
    case kThresholds: ApplyThresholds(time); break;
    default: ApplyCoefficients(time); break;
  }
}

void CVCConstant::ApplySingle(double time) {
  // The limits are applied in double, before the narrowing to float, so a huge entry ends at 10000
  // or -10000.
  const auto value = static_cast<float>(std::clamp(m_single.GetValue(), double(-kLimit), double(kLimit)));
  if (m_owner) m_owner->SetValues(value, 0.0f);
  m_channelSet.SetChannelValue(m_channel, value);
  RecordChange(time, m_channel, kMultiSettingsValue, NewVirtChannelSettings(), value);
  m_single.SetValue(value);
}

// Each bound is held to the range before the two are ordered and kept
// apart, so that no bound ends on the wrong side of the other.
void CVCConstant::ApplyThresholds(double time) {
  auto lower = static_cast<float>(std::clamp(m_lower.GetValue(), double(-kLimit), double(kLimit)));
  auto upper = static_cast<float>(std::clamp(m_upper.GetValue(), double(-kLimit), double(kLimit)));
  if (lower > upper) std::swap(lower, upper);
  // Equal bounds are moved one apart, upwards if there is room: 3 and 3 become 3 and 4, while
  // 10000 and 10000 become 9999 and 10000.
  if (lower == upper) {
    if (upper + 1.0f <= kLimit)
      upper += 1.0f;
    else if (lower - 1.0f >= -kLimit)
      lower -= 1.0f;
  }
  if (m_owner) m_owner->SetValues(lower, upper);
  // The block is read again, so that changes made meanwhile elsewhere (the
  // settings editor) are kept.
  ReadChannelBlock(m_channel);
  // The lower bound is kept in the block's TimePeriod and the upper one as the channel's value, so
  // both stores must be written, and both are recorded as one change.
  m_block.Type = 1;
  m_block.TimePeriod = lower;
  m_channelSet.StoreVirtChannelSettings(m_channel, m_block);
  m_channelSet.SetChannelValue(m_channel, upper);
  RecordChange(time, m_channel, kMultiSettingsBoth, m_block, upper);
  m_lower.SetValue(lower);
  m_upper.SetValue(upper);
}

void CVCConstant::ApplyCoefficients(double time) {
  auto lower = static_cast<float>(m_lower.GetValue());
  auto upper = static_cast<float>(m_upper.GetValue());
  ReadChannelBlock(m_channel);
  // Only this algorithm has limits here; other coefficients are taken as typed and are not put in
  // order. With it, entries of 5 and -3 both become 0, since the lower may not pass above 0 nor
  // the upper below it.
  if (m_algorithm == kZScoreCoefficientsAlgorithm) {
    lower = std::clamp(lower, -kZScoreCoefficientLimit, 0.0f);
    upper = std::clamp(upper, 0.0f, kZScoreCoefficientLimit);
  }
  if (m_owner) m_owner->SetValues(lower, upper);
  m_block.Coefficient1 = lower;
  m_block.Coefficient2 = upper;
  m_channelSet.StoreVirtChannelSettings(m_channel, m_block);
  // The channel's value is untouched in this mode, so the record gets 0 for it.
  RecordChange(time, m_channel, kMultiSettingsBlock, m_block, 0.0f);
  m_lower.SetValue(lower);
  m_upper.SetValue(upper);
}
