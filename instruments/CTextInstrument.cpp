#include "instruments/CTextInstrument.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "instruments/CScreen.h"
#include "instruments/ReviewState.h"
#include "instruments/ValueBlocks.h"

namespace {

bool IsMissing(float value) { return value > acq::kNoDataThreshold; }

// Whole numbers are the value truncated toward zero in double precision, so
// values beyond the int range still show their digits. Written into `text`
// in place: a read-out formats a value every block.
void FormatValue(float value, std::uint8_t precision, CString& text) {
  // Room for the widest float at the widest precision.
  char digits[48 + 256];
  const double shown = precision == 0 ? std::trunc(static_cast<double>(value)) : static_cast<double>(value);
  int length = std::snprintf(digits, sizeof digits, "%.*f", static_cast<int>(precision), shown);
  if (length < 0) length = 0;
  if (precision == 0 && std::string_view(digits, size_t(length)) == "-0") length = std::snprintf(digits, sizeof digits, "0");
  char16_t wide[sizeof digits];
  for (int i = 0; i < length; ++i) wide[i] = static_cast<char16_t>(digits[i]);
  text = std::u16string_view(wide, static_cast<size_t>(length));
}

}  // namespace

CTextInstrument::CTextInstrument(CScreen* host, unsigned type)
    : CInstrument(kTemplateId, host), ShownValue(acq::kNoData), Kind(static_cast<int>(type)),
      FeedbackValue(acq::kNoData), TextControl(false, host->m_designMode) {
  m_sizeClass = 3;
  m_backgroundColor = RGB(255, 255, 255);
  m_currentValue = acq::kNoData;
  TargetBuddy.DesignMode = host->m_designMode;
  // The designer makes new text instruments' windows without a load.
  RegisterTemplate();
}

void CTextInstrument::SetText(const CString& text, bool repaintBackground) {
  m_text = text;
  if (TextControl.m_hWnd) TextControl.SetText(text, repaintBackground);
}

CString CTextInstrument::ShownText() {
  if (!TextControl.m_hWnd) return m_text;
  CString shown;
  TextControl.GetWindowText(shown);
  return shown;
}

bool CTextInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (index != 0) return false;
  if (Kind == kCounter || Kind == kTargetCounter || Kind == kTimeAbove) {
    input.channel = 0;
    input.callback = &CTextInstrument::CountingBlock;
  } else if (Kind == kNumeric) {
    input.channel = SourceID;
    input.callback = &CTextInstrument::NumericBlock;
  } else if (Kind == kNumericChild) {
    input.channel = 0;
    input.callback = &CTextInstrument::ChildBlock;
  } else {
    return false;
  }
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CTextInstrument::UseArrayElement(int item, int itemsPerSample) {
  UseArrayItem = item >= 0 && itemsPerSample > 0;
  ArrayItem = item;
  ItemsPerSample = itemsPerSample;
}

void CTextInstrument::ResetNumeric() {
  SetText(CString(), IsTransparent());
  HasValue = false;
  ShownValue = acq::kNoData;
  m_currentValue = acq::kNoData;
}

void CTextInstrument::ResetDisplay() {
  m_restart = true;
  switch (Kind) {
    case kNumeric:
      ResetNumeric();
      return;
    case kNumericChild:
      RefreshChildValue(true);
      break;
    case kCounter:
    case kTargetCounter:
      if (Count == 0) break;
      Count = 0;
      ShownCount = 0;
      SetText(u"0");
      return;
    case kTimeAbove:
      if (BlockCount == 0) break;
      Count = BlockCount = 0;
      SetText(u"0.0 %");
      return;
    default:
      break;
  }
  m_outputActive = false;
}

void CTextInstrument::RefreshFromSettings() {
  m_restart = true;
  if (Kind == kNumericChild) RefreshChildValue(true);
  if (Kind == kNumeric) ResetNumeric();
  if (Kind == kCounter || Kind == kTargetCounter || Kind == kTimeAbove) ResetCounter();
  m_outputActive = false;
}

void CTextInstrument::ShowShownValue() {
  FormatValue(ShownValue, Precision, m_shownText);
  SetText(m_shownText);
}

void CTextInstrument::ShowValue(float value) {
  if (value == ShownValue) return;
  ShownValue = value;
  if (IsMissing(value)) {
    SetText(CString());
    return;
  }
  FeedbackValue = value;
  ShowShownValue();
}

void CTextInstrument::NumericBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  auto* self = reinterpret_cast<CTextInstrument*>(context);
  if (self->m_running) self->TakeNumericBlock(samples, *info, count);
}

void CTextInstrument::TakeNumericBlock(const float* samples, const ConsumerBlockInfo& info, int count) {
  if (count <= 0) return;
  // A block before the channel's valid data, also of a run that restarted:
  // the old run's value must not show for (or be read by a child from) it.
  if (BlockPrecedesData(info)) {
    m_currentValue = acq::kNoData;
    HasValue = false;
  }
  std::vector<float>& values = m_blockValues;
  values.clear();
  if (UseArrayItem) {
    // Frames of a size the channel labels do not know (an algorithm they do
    // not list), or without the chosen element, hold no value to show: the
    // read-out stays empty rather than reading outside the block.
    const bool elementInFrame = ArrayItem >= 0 && ArrayItem < ItemsPerSample;
    const int frames = elementInFrame ? count / ItemsPerSample : 0;
    for (int i = 0; i < frames; ++i) values.push_back(samples[i * ItemsPerSample + ArrayItem]);
  } else {
    values.assign(samples, samples + count);
  }
  if (values.empty()) return;
  // Sample and hold: a missing sample shows the last valid one.
  for (float& value : values) {
    if (value < acq::kNoDataThreshold) {
      m_currentValue = value;
      HasValue = true;
    } else {
      value = m_currentValue;
    }
  }
  if (!HasValue) return;
  if (m_dampingPeriod[0] > 0)
    SmoothBlock(values.data(), info.effectiveRate, static_cast<int>(values.size()), 1);
  if (!m_paused) ShowValue(values.back());
  m_restart = false;
}

void CTextInstrument::ChildBlock(float*, ConsumerBlockInfo*, int, intptr_t context) {
  auto* self = reinterpret_cast<CTextInstrument*>(context);
  if (self->m_running && !self->m_paused) self->RefreshChildValue(false);
}

void CTextInstrument::RefreshValue() {
  if (Kind == kNumericChild) {
    RefreshChildValue(false);
    return;
  }
  if (Kind != kNumeric) return;
  double time = TheReviewState().reviewTime;
  float value = acq::kNoData;
  if (UseArrayItem) {
    if (time == m_screen->m_reviewWindowStart) return;
    const double period = m_screen->GetSamplePeriod();
    time = std::trunc(time / period) * period;
    int count = 0;
    BlockHeader header;
    // The host gives the element's latest value: frames without it hold no
    // data, so the frame at the time alone could show nothing.
    m_screen->GetChannelBlock(SourceID, time, period, count, header, ArrayItem, value);
  } else {
    value = static_cast<float>(m_screen->GetChannelValue(SourceID, time));
  }
  if (IsMissing(value)) {
    SetText(CString());
    ShownValue = value;
    return;
  }
  ShowValue(value);
}

bool CTextInstrument::RefreshChildValue(bool force) {
  if (Kind != kNumericChild || SourceID == 0 || !ParentInstrument) return true;
  ThresholdInfo block;
  ParentInstrument->GetThresholdBlock(block);
  const COLORREF color = static_cast<COLORREF>(ParentInstrument->GetFeedbackColor());
  if (color != ParentColor) ParentColor = color;
  // The parent's colour says whether its feedback condition holds: the
  // drawn text shows it. The child's own colour stays what it was given,
  // which is what a read-out of this one shows.
  TextControl.SetTextColor(ParentColor);
  const ReviewState& state = TheReviewState();
  if (force || (!state.running && state.sessionMode != kSessionReview)) {
    ResetNumeric();
    return true;
  }
  float value = ParentInstrument->m_currentValue;
  if (!IsDesignMode()) std::memcpy(&value, &block.valueWord, sizeof value);
  if (value == m_currentValue) return true;
  m_currentValue = value;
  if (IsMissing(value)) {
    SetText(CString());
    return false;
  }
  FormatValue(value, 2, m_shownText);
  SetText(m_shownText);
  return true;
}
