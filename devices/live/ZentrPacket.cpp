/*
 * Each complete frame carries one register, and processFrame routes it by state: to Collect while
 * the parser waits for fields, to Check once it is normal. Both work on m_Current, a running
 * prediction of the device's frame counter. A wrong prediction, or a sync lost in the normal
 * state, leaves a gap pending, which Check tries to measure from a saved context after the return
 * to normal. The owner changes the state from inside its callbacks, so m_liState can differ before
 * and after a call to m_pOwner.
 */
#include "devices/live/ZentrPacket.h"

#include <cmath>
#include <cstdlib>

namespace com_veltrane_zentr_parser {

const char* ZentrRegisterName(int32_t index) {
  switch (index) {
    case 1: return "ZENTR_RR_INDEX_NFR";
    case 2: return "ZENTR_RR_INDEX_SC";
    case 3: return "ZENTR_RR_INDEX_TEMP";
    case 4: return "ZENTR_RR_INDEX_APP_FLAGS";
    case 5: return "ZENTR_RR_INDEX_REV";
    case 6: return "ZENTR_RR_INDEX_PROT";
    case 7: return "ZENTR_RR_INDEX_CONFIG";
    case 8: return "ZENTR_RR_INDEX_FRAME_COUNT";
    case 12: return "ZENTR_RR_INDEX_EMPTY";
    case 13: return "ZENTR_RR_INDEX_RAW_SC";
    case 14: return "ZENTR_RR_INDEX_RAW_TEMP";
    case 15: return "ZENTR_RR_INDEX_NFRD";
    case 16: return "ZENTR_RR_INDEX_BATT_LEVEL";
    case 17: return "ZENTR_RR_INDEX_ACC_DATA1";
    case 18: return "ZENTR_RR_INDEX_ACC_DATA2";
    case 19: return "ZENTR_RR_INDEX_CPU_USAGE_CNT";
    case 21: return "ZENTR_RR_INDEX_ENCODER_ID";
    case 22: return "ZENTR_RR_INDEX_GROUP_ID";
    case 23: return "ZENTR_RR_INDEX_SN1";
    case 24: return "ZENTR_RR_INDEX_SN2";
    case 25: return "ZENTR_RR_INDEX_SN3";
    case 26: return "ZENTR_RR_INDEX_SN4";
    case 27: return "ZENTR_RR_INDEX_BVP_BIAS";
    case 28: return "ZENTR_RR_INDEX_RAW_BATT_LEVEL";
    default: return "Unknown ZENTR RR index field.";
  }
}

// The names are padded to the 28 characters of the longest, which keeps the closing dashes of the
// state trace aligned.
const char* ZentrParserStateName(int32_t state) {
  switch (state) {
    case ZENTR_PST_UNINITIALIZED: return "ZENTR_PST_UNINITIALIZED     ";
    case ZENTR_PST_WAITING_FRAME_SYNC: return "ZENTR_PST_WAITING_FRAME_SYNC";
    case ZENTR_PST_WAITING_FIELDS: return "ZENTR_PST_WAITING_FIELDS    ";
    case ZENTR_PST_NORMAL: return "ZENTR_PST_NORMAL            ";
    default: return "Unexpected parser state";
  }
}

// Pending flags and m_Current are left alone, so a gap noted in one state can be resolved in
// another.
void ZentrPacket::SetState(int32_t state) {
  m_liState = state;
  m_Trace.Trace(2, "***** SWITCHING PARSER STATE --- %s ---", ZentrParserStateName(state));
}

// Byte 5 in a FRAME_TYPE_ZENTR frame, byte 9 otherwise: two 24-bit samples take four bytes more
// than one 16-bit sample.
int32_t ZentrPacket::RegisterIndex() const { return Window()[GetFrameType() == FRAME_TYPE_ZENTR ? 5 : 9]; }

// Low byte first: the bytes 0x34, 0x12 read as 0x1234.
uint16_t ZentrPacket::RegisterValue() const {
  const int at = GetFrameType() == FRAME_TYPE_ZENTR ? 3 : 7;
  return static_cast<uint16_t>(Window()[at] | (Window()[at + 1] << 8));
}

// The rate is the NFR over the channel's divisor: an NFR of 256 with divisor 8 gives 32. A channel
// outside 0 to 6 or a divisor of zero gives 0.
double ZentrPacket::getNominalSampleRate(int32_t channel) const {
  if (channel < 0 || channel > 6) return 0.0;
  const float divisor = m_CompletedInfo.NFRD(channel == 6 ? 2 : channel);
  const double rate = divisor > 0 ? m_CompletedInfo.NFR() / divisor : 0.0;
  m_Trace.Trace(2, "getNominalSampleRate( %d ) = %5.3f\n", channel, rate);
  return rate;
}

// Does nothing until Collect has seeded the counter. The cast makes the prediction wrap as the
// 16-bit register does, 65535 being followed by 0.
void ZentrPacket::AdvanceCounter() {
  if (!m_Current.counterValid) return;
  m_Current.expected = static_cast<uint16_t>(m_Current.expected + 1);
  m_Current.timeStamp = Now();
  m_Current.timeValid = true;
  ++m_Current.frameCount;
  if (m_Current.firstValid) ++m_Current.frameCountAtFirst;
}

void ZentrPacket::processFrame() {
  // The frame is read before the base removes it from the window.
  uint8_t frame[11];
  // The copy has room for 11 bytes, so no accepted frame type may be longer.
  const int32_t length = GetFrameLength();
  for (int32_t i = 0; i < length; ++i) frame[i] = Window()[i];
  const int32_t frameType = GetFrameType();
  const auto index = static_cast<uint8_t>(RegisterIndex());
  const uint16_t value = RegisterValue();
  ZentrFrame::processFrame();
  // Must precede the register handling, because a frame count is compared with a prediction that
  // includes its own frame: after 100 was collected, the fifth frame from there must report 105.
  AdvanceCounter();
  if (m_bPacketTrace && index != ZENTR_RR_INDEX_EMPTY) {
    const int64_t number = m_Current.firstValid ? m_Current.first + m_Current.frameCountAtFirst : -1;
    m_Trace.Trace(3, "%06d --- %-30s(0x%02X)(%03d) = 0x%04X", static_cast<int>(number), ZentrRegisterName(index), index,
                  index, value);
  }
  // Remembered because Check can leave the normal state, and onFrame can enter it, before the last
  // test below.
  const bool wasNormal = m_liState == ZENTR_PST_NORMAL;
  // Collect is tested before Check runs. In the reverse order a frame whose count had just failed
  // would be collected at once as the new seed.
  if (m_liState == ZENTR_PST_WAITING_FIELDS) Collect(index, value);
  if (wasNormal) Check(index, value);
  m_pOwner->onFrame(frame, frameType, index, value);
  // Only a frame checked in the normal state is a known context: the frame
  // that returns to it must not overwrite the context a pending gap after a
  // lost sync is measured from.
  if (wasNormal && m_liState == ZENTR_PST_NORMAL) m_LastNormalFrame = m_Current;
}

// Critical is tested first, so it wins when both flags are set; with neither set the monitor keeps
// its level.
void ZentrPacket::BatteryFlags(uint16_t flags) {
  if (flags & ZentrDeviceInfo::kBattLevelCritical)
    m_Battery.SetLevel(6);
  else if (flags & ZentrDeviceInfo::kBattLevelLow)
    m_Battery.SetLevel(5);
}

// Runs while the parser waits for fields, both at the start and again after a lost sync or a
// mismatch.
void ZentrPacket::Collect(uint8_t index, uint16_t value) {
  switch (index) {
    case ZENTR_RR_INDEX_NFR: m_Info.SetNFR(); break;
    case ZENTR_RR_INDEX_APP_FLAGS:
      m_Info.SetAppFlags(value);
      BatteryFlags(value);
      break;
    case ZENTR_RR_INDEX_REV: m_Info.SetRevisions(value); break;
    case ZENTR_RR_INDEX_PROT: m_Info.SetProtocolRevision(value); break;
    case ZENTR_RR_INDEX_CONFIG: m_Info.SetConfig(value); break;
    case ZENTR_RR_INDEX_FRAME_COUNT:
      m_Current.expected = value;
      m_Current.counterValid = true;
      m_Current.timeStamp = Now();
      m_Current.timeValid = true;
      // Later counts reseed the prediction but keep the first one, from which the packet trace
      // numbers its frames.
      if (!m_Current.firstValid) {
        m_Current.first = static_cast<int16_t>(value);
        m_Current.firstValid = true;
        m_Current.frameCountAtFirst = 0;
      }
      break;
    case ZENTR_RR_INDEX_NFRD:
      // The low byte selects the field and the high byte is its divisor: 0x0802 sets divisor 8 for
      // field 2.
      if (!m_Info.SetNFRD(value & 0xFF, value >> 8))
        m_Trace.Trace(1, "Unexpected values for setNFRD(...) --- rr_field_index 0x%02X, divisor=0x%02X\n", value & 0xFF,
                      value >> 8);
      break;
    case ZENTR_RR_INDEX_BATT_LEVEL:
      m_Info.SetBatteryLevel(value);
      m_wBatteryLevel = value;
      m_Battery.Update(value);
      break;
    default:
      if (index >= ZENTR_RR_INDEX_SN1 && index <= ZENTR_RR_INDEX_SN4) m_Info.SetSerialPair(index - ZENTR_RR_INDEX_SN1, value);
      break;
  }
  // The description is taken over once. After a resynchronisation m_Info still receives registers,
  // but m_CompletedInfo stays, so the return to normal waits just for a running counter.
  if (m_bInfoTraced || !m_Info.IsComplete()) return;
  m_CompletedInfo = m_Info;
  m_bInfoTraced = true;
  const std::string text = m_CompletedInfo.toString();
  m_Trace.Trace(2, "%s\n", text.empty() ? "<null string>" : text.c_str());
}

void ZentrPacket::Check(uint8_t index, uint16_t value) {
  // Comes before the switch, since a matching frame count there replaces m_LastGoodCounter, the
  // context a mismatch gap is measured from.
  if (m_bCountMismatchPending || m_bSyncLostPending) ResolveGap();
  switch (index) {
    case ZENTR_RR_INDEX_APP_FLAGS: BatteryFlags(value); break;
    case ZENTR_RR_INDEX_FRAME_COUNT:
      if (m_Current.counterValid && value == m_Current.expected)
        m_LastGoodCounter = m_Current;
      else
        processFrameCountMismatch(value);
      break;
    case ZENTR_RR_INDEX_BATT_LEVEL:
      m_Battery.Update(value);
      m_wBatteryLevel = value;
      break;
    case ZENTR_RR_INDEX_CPU_USAGE_CNT:
      if (m_bCpuTrace) m_Trace.Trace(1, "ZENTR_RR_INDEX_CPU_USAGE_CNT  current: %d, min: %d\n", value & 0xFF, value >> 8);
      break;
    case ZENTR_RR_INDEX_STACK_REMAINING_CNT:
      if (m_bStackTrace) m_Trace.Trace(1, "ZENTR_RR_INDEX_STACK_REMAINING_CNT   : %d\n", value);
      break;
    default: break;
  }
}

void ZentrPacket::processFrameCountMismatch(uint16_t value) {
  if (m_bPacketTrace) {
    m_Trace.Trace(1, "ZentrPacket::processFrameCountMismatch()\n");
    m_Trace.Trace(1, "---getFrameCount()              = %d\n", m_Current.expected);
    m_Trace.Trace(1, "---ZENTR_RR_INDEX_FRAME_COUNT  = %d\n", value);
  }
  // With the counter invalid, the onFrame call for this same frame cannot switch straight back to
  // normal; a later frame count has to seed it again.
  m_Current.counterValid = false;
  m_Current.frameCount = 0;
  m_Current.firstValid = false;
  m_bCountMismatchPending = true;
  m_pOwner->onFrameCountMismatch();
}

// The gap is the device's counter advance since the last context the parser
// trusted, checked against the time that passed: a counter far from what
// the time allows (a reset device, a wrong reading) is replaced by the
// time-based count.
void ZentrPacket::ResolveGap() {
  // A mismatch is measured from the last confirmed count, because the frames after it were counted
  // on a prediction that proved wrong. A lost sync is measured from the last normal frame.
  const CounterContext* since = nullptr;
  if (m_bCountMismatchPending) {
    since = &m_LastGoodCounter;
    m_bCountMismatchPending = false;
    if (m_bPacketTrace) m_Trace.Trace(1, "*** Resolved GAP due to FC mismatch *****\n");
  } else if (m_LastNormalFrame.IsValid()) {
    since = &m_LastNormalFrame;
    m_bSyncLostPending = false;
    if (m_bPacketTrace) m_Trace.Trace(1, "*** Resolved GAP due to frame sync lost *****\n");
  } else {
    if (m_bPacketTrace)
      m_Trace.Trace(1, "*** Cannot resolve GAP due to frame sync lost as we don't have last known context *****\n");
    return;
  }
  const int64_t milliseconds = m_Current.timeStamp - since->timeStamp;
  int64_t frames = static_cast<int64_t>(m_Current.expected) - since->expected;
  // A 16-bit counter that wrapped in between: one full turn is 65536 values.
  if (frames < 0) frames += 0x10000;
  m_Trace.Trace(2, "----- frameCountDelta     : %d frames\n", static_cast<int>(frames));
  m_Trace.Trace(2, "----- timeStamDelta       : %ld milliseconds\n", static_cast<long>(milliseconds));
  const double expected = milliseconds / 1000.0 * m_CompletedInfo.NFR();
  // Without elapsed time or a frame rate there is nothing to compare with, and the counter's
  // result stands. For 2000 ms at 256 frames per second 512 are expected: 500 differs by 2.3% and
  // is kept, 400 by 21.9% and becomes 512.
  if (expected > 0) {
    const double difference = std::fabs(expected - static_cast<double>(frames)) / expected * 100.0;
    m_Trace.Trace(2, "----- Difference         : %6.3f%%\n", difference);
    if (difference >= 4.0) frames = static_cast<int64_t>(expected);
  }
  m_pOwner->onGap(frames, milliseconds);
}

void ZentrPacket::processSyncLost() {
  if (m_bPacketTrace) m_Trace.Trace(1, "ZentrPacket::processSyncLost()\n");
  ZentrFrame::processSyncLost();
  m_Current = CounterContext{};
  // Tested before the owner is told, as its callback sets the state back to waiting for sync. A
  // loss during collection adds no new pending gap.
  if (m_liState == ZENTR_PST_NORMAL) m_bSyncLostPending = true;
  m_pOwner->onFrameSyncLost();
}

void ZentrPacket::processSyncFound() {
  if (m_bPacketTrace) m_Trace.Trace(1, "ZentrPacket::processSyncFound()\n");
  ZentrFrame::processSyncFound();
  m_pOwner->onFrameSyncFound();
}

}  // namespace com_veltrane_zentr_parser
