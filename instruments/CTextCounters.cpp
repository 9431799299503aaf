// The counters of the text instrument: blocks in which another
// instrument's output was on, up to a target, or as a share of the time.
#include <algorithm>
#include <cstring>

#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/CTextInstrument.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"

namespace {

// Counts the blocks in which InputInstrument has its output on and turns the count into text, a
// target output or a percentage. StartDisplay looks up the input and reset instruments and sets
// m_running; until then CountingBlock drops its blocks. CountBlock then counts, applies the reset,
// sets the output and shows the result, in that order. A pause holds back the text and feedback
// while counting goes on.
constexpr std::int16_t kLowestTarget = 1;

// The count as the target compares it: its low 16 bits, signed.
std::int16_t Low16(std::uint32_t count) { return static_cast<std::int16_t>(count & 0xFFFF); }

}  // namespace

void CTextInstrument::StartDisplay() {
  // An ID of 0 gives a null pointer: without an input CountBlock does nothing, and without a reset
  // instrument that reset is skipped.
  if (Kind == kCounter || Kind == kTargetCounter || Kind == kTimeAbove) {
    InputInstrument = SourceID > 0 ? m_screen->FindInstrument(-1, SourceID, true) : nullptr;
    ResetInstrument = ResetID > 0 ? m_screen->FindInstrument(-1, ResetID, true) : nullptr;
  }
  m_running = true;
}

void CTextInstrument::CountingBlock(float*, ConsumerBlockInfo*, int, intptr_t context) {
  auto* self = reinterpret_cast<CTextInstrument*>(context);
  if (self->m_running) self->CountBlock();
}

bool CTextInstrument::HasSound() const {
  const auto& sides = m_feedback.sides;
  return sides[0].kind != kNoFeedback || sides[1].kind != kNoFeedback;
}

void CTextInstrument::ResetCounter() {
  Count = 0;
  if (Kind == kTimeAbove) {
    BlockCount = 0;
    SetText(u"0.0 %");
    return;
  }
  ShownCount = 0;
  SetText(u"0");
}

void CTextInstrument::CountBlock() {
  if (!InputInstrument) return;
  // The wrap waits for the next block, so the reached target stays visible for a whole block. With
  // a target of 3, the third active block leaves 3, and the next one starts from 0.
  if (Kind == kTargetCounter && Low16(Count) >= TargetValue) Count = 0;
  if (Kind == kTimeAbove) ++BlockCount;
  if (InputInstrument->m_outputActive) {
    ++Count;
    if (Kind == kTargetCounter && TargetValue == 1) {
      // Every block with the input on is a new announcement.
      ShownCount = 0;
      m_feedback.firstDecisionPending = true;
    }
  }
  // Normally the counter resets while the reset instrument's output is on, with InversedReset
  // while it is off. Coming after the increment, a reset also discards the current block.
  if (ResetInstrument && ResetInstrument->m_outputActive != InversedReset) ResetCounter();
  if (Kind == kTimeAbove && InputInstrument->IsOutputActive()) ResetCounter();
  const ReviewState& state = TheReviewState();
  const bool reviewing = state.sessionMode == kSessionReview;
  const bool sounding = TheProgramFeedback().soundOn && HasSound();
  if (Kind == kTargetCounter) {
    // True only for the first block counted after the target changed; IsOutputActive reports it.
    TargetChanged = TargetValue != LastTarget;
    LastTarget = TargetValue;
    m_currentValue = static_cast<float>(Count);
    m_outputActive = Low16(Count) >= TargetValue;
    // playDuration is in seconds and SetTimer takes milliseconds, so 1.5 becomes 1500.
    if (m_outputActive && sounding && !reviewing && m_feedback.playToEnd == 0 && m_hWnd)
      StopTimer = SetTimer(kStopTimerId, static_cast<UINT>(m_feedback.playDuration * 1000.0f));
  }
  if (m_paused) return;
  if (Kind == kTimeAbove) {
    // The block was counted above, so zero here means that a reset has just happened; returning
    // avoids a division by zero.
    if (BlockCount == 0) {
      SetText(u"0.0 %");
      if (sounding) StopFeedback();
      return;
    }
    // For example, 3 active blocks out of 8 show as 37.5 %.
    const float percent = static_cast<float>(Count) / static_cast<float>(BlockCount) * 100.0f;
    CString text;
    text.Format(u"%.1f %%", static_cast<double>(percent));
    SetText(text);
    if (sounding) UpdateFeedback(percent);
    return;
  }
  // The text is rewritten only when the count differs from the one last shown.
  if (static_cast<int>(Count) != ShownCount) {
    CString text;
    text.Format(u"%d", static_cast<int>(Count));
    SetText(text);
    ShownCount = static_cast<int>(Count);
  }
  if (Kind == kTargetCounter && m_outputActive && !reviewing && sounding) {
    // Reaching the target lies strictly above the threshold at the target.
    double value = Count;
    if (Low16(Count) >= TargetValue && m_feedback.sides[0].mode == 0) value += 0.1;
    UpdateFeedback(value);
  }
}

void CTextInstrument::SpinTarget(int position, int delta) {
  // The sum is clamped as an int before it is narrowed: position 1 with delta -1 gives 0, which
  // becomes 1.
  TargetValue = static_cast<std::int16_t>(std::clamp(position + delta, int{kLowestTarget}, int{kHighestTarget}));
  m_threshold1 = TargetValue;
  MarkModified();
}

ScaleInfo CTextInstrument::GetScaleInfo(ScaleInfo& info) {
  if (Kind != kTargetCounter && Kind != kTimeAbove) return info;
  const float top = Kind == kTargetCounter ? static_cast<float>(TargetValue) : 100.0f;
  info = ScaleInfo{};
  info.inputs = 1;
  info.minimum[0] = 0.0f;
  info.maximum[0] = top;
  info.thresholdPresent[0][0] = true;
  info.thresholds[0][0] = top;
  return info;
}

int CTextInstrument::GetFeedbackColor() {
  if (Kind == kTargetCounter && Low16(Count) >= TargetValue) return static_cast<int>(FeedbackColor);
  return static_cast<int>(TextColor);
}

void CTextInstrument::GetThresholdBlock(ThresholdInfo& info) {
  // A child of another text kind shows that instrument's current value.
  if (Kind != kTargetCounter) {
    CInstrument::GetThresholdBlock(info);
    return;
  }
  info.threshold1 = TargetValue;
  info.threshold2 = m_threshold2;
  info.scaleMinimum = 0.0;
  info.scaleMaximum = TargetValue;
  const float value = static_cast<float>(Count);
  // The float's bits are copied, not converted to an integer; RefreshChildValue copies them back
  // into a float.
  std::memcpy(&info.valueWord, &value, sizeof info.valueWord);
  info.state[0] = Count == static_cast<std::uint32_t>(TargetValue);
}

bool CTextInstrument::SaveToDatabase() {
  if (Kind != kTargetCounter) return true;
  CRecTargetCounter row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return false;
  row.TargetValue = TargetValue;
  return row.Update();
}

void CTextInstrument::SaveSoundSettings() {
  auto save = [this](auto& row) {
    if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
    // The member is cleared too, so the instrument and its row agree that nothing is muted without
    // audio feedback.
    if (!m_audioFeedback) m_muted = 0;
    row.AudioFeedback = m_audioFeedback;
    row.MuteSound = m_muted;
    row.Update();
  };
  if (Kind == kTargetCounter) {
    CRecTargetCounter row(&m_screen->ScreenDatabase());
    save(row);
  } else if (Kind == kTimeAbove) {
    CRecTimeAboveCounter row(&m_screen->ScreenDatabase());
    save(row);
  }
}
