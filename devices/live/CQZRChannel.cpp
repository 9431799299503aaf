/*
 * Turns the raw counts of one encoder input into values in the client's unit and queues them for
 * reading. A sample passes through AddSample, Convert, the delay filter and the run queue, and
 * ReadData takes it out at the other end. The setters store one factor or offset and then have
 * RecomputeScale fold everything into one scale and one offset, so that converting a sample costs
 * a multiplication and a subtraction. Init must come before samples, since without a live object
 * AddSample refuses them. The link to the encoder is a plain pointer that either side cuts before
 * it goes away.
 */
#include "devices/live/CQZRChannel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <sstream>

#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZREncoderIntimate.h"
#include "devices/live/CQZRLiveIntimate.h"

// A small queue without an encoder is made here, so m_lpData can be used before Init has run.
CQZRChannel::CQZRChannel() : m_lpData(std::make_unique<CQZRDataRuns>()) {
  SetClassName(u"CQZRChannel");
  m_lpData->Create(256, 1, nullptr);
}

CQZRChannel::~CQZRChannel() {
  // The encoder's slot table holds a plain pointer to this channel, which must be cleared before
  // the object is gone.
  if (m_lpParentEncoder) m_lpParentEncoder->DetachChannel(*this);
}

void CQZRChannel::DetachFromEncoder() {
  m_lpParentEncoder = nullptr;
  if (m_lpData) m_lpData->DetachEncoder();
}

// Without an encoder the gain is 1, which keeps the scale finite.
double CQZRChannel::EncoderGain() const {
  return m_lpParentEncoder ? m_lpParentEncoder->GetCountsToVoltsGain() : 1.0;
}

bool CQZRChannel::Init(float sampleRate, int32_t physicalIndex, CQZREncoderIntimate* encoder,
                       CQZRLiveIntimate* live) {
  m_fNominalSampleRate = sampleRate;
  m_ImpCheck.SetSampleRate(sampleRate);
  m_lpQZRLiveIntimate = live;
  m_lpParentEncoder = encoder;
  m_liPhysicalIndex = physicalIndex;
  // The queue covers the encoder's buffer length, but at least 250 ms. At 2048 samples per second
  // and 2000 ms it holds 4096 samples; Create raises small results to 256.
  const int32_t bufferMs = std::max(encoder ? encoder->GetBufferLengthMs() : 0, 250);
  const int32_t tickRate = live ? live->GlobalTickRate() : static_cast<int32_t>(sampleRate);
  // Whole global ticks per sample, rounded down: a tick rate of 2048 and 256 samples per second
  // give 8.
  m_liTicksPerSample = sampleRate > 0 ? static_cast<int32_t>(tickRate / sampleRate) : 1;
  // The new queue is built aside and swapped in once Create has succeeded, so m_lpData is not left
  // null or half made.
  auto queue = std::unique_ptr<CQZRDataRuns>(new (std::nothrow) CQZRDataRuns);
  if (!queue || !queue->Create(static_cast<int32_t>(sampleRate * bufferMs / 1000), m_liTicksPerSample, encoder))
    return false;
  if (live) queue->SetGapFillValue(live->GapFillValue());
  m_lpData = std::move(queue);
  m_lpData->Clear();
  return true;
}

// The gains multiply up to counts per unit, so the scale is the reciprocal: a total gain of 200
// gives 0.005 per count. Must run after a change to any of the factors used here, because Convert
// reads just the two results.
void CQZRChannel::RecomputeScale() {
  m_lfChannelScale =
      1.0 / (EncoderGain() * m_lfPhysicalChannelGain * m_Sensor.GetGain() * m_lfUnitScale * m_lfUserScale);
  // In units 9 and 10 the unit scale cancels gains again (see SetUnitType), and the sensor, input
  // and unit offsets do not apply.
  if (m_liUnitType == 9 || m_liUnitType == 10) {
    m_lfChannelOffset = 0;
  } else {
    // An input offset of exactly 1825 counts is a known wrong factory value;
    // the right one is 2995.
    if (m_lfPhysicalChannelOffset == 1825.0) m_lfPhysicalChannelOffset = 2995.0;
    // Offsets given in counts are brought to the unit with the channel scale: 10 + 2990 counts at
    // 0.001 make 3.0, which Convert subtracts.
    m_lfChannelOffset = (m_Sensor.GetZeroOffset() + m_lfPhysicalChannelOffset) * m_lfChannelScale +
                        m_Sensor.GetOffset() / (m_lfUserScale * m_lfUnitScale) + m_lfUnitOffset / m_lfUserScale;
  }
  // With auto-zero on or frozen, m_lfUserOffset holds the baseline and Convert subtracts it
  // itself. Adding it here too would count it twice.
  if (m_lfAutoZero == 0) m_lfChannelOffset += m_lfUserOffset;
}

// The check comes before the first assignment, so a refused unit leaves the channel as it was. An
// accepted one clears the user's scale and offset, which were given in the old unit.
void CQZRChannel::SetUnitType(int32_t unit) {
  if (!CQZRSensor::IsUnitTypeValid(m_Sensor.GetSensorType(), unit))
    throw CQZRAPI_Exception(u"CQZRChannel", u"SetUnitType", u"Unit type invalid for sensor type.");
  m_liUnitType = unit;
  m_lfUserOffset = 0;
  m_lfUserScale = 1;
  // Unit 10 cancels the sensor gain and leaves the encoder and input gains; unit 9 cancels all
  // three, which leaves a scale of 1 per count. Both take the gains as they are now, so the gains
  // should be set first, as AddChannel does.
  if (unit == 10) {
    m_lfUnitScale = 1 / m_Sensor.GetGain();
    m_lfUnitOffset = 0;
  } else if (unit == 9) {
    m_lfUnitScale = 1 / (EncoderGain() * m_lfPhysicalChannelGain * m_Sensor.GetGain());
    m_lfUnitOffset = 0;
  } else {
    const auto& row = CQZRSensor::UnitDescriptor(CQZRSensor::GetUnitTypeDescriptorIndex(unit));
    m_lfUnitScale = row.scale;
    m_lfUnitOffset = row.offset;
  }
  RecomputeScale();
}

// The new type's base unit is selected as well, so a unit, user scale or user offset chosen
// earlier is lost.
void CQZRChannel::SetSensorType(int32_t type) {
  m_Sensor.SetSensorType(type);
  const auto& row = CQZRSensor::SensorDescriptor(CQZRSensor::GetSensorTypeDescriptorIndex(type));
  SetUnitType(row.baseUnit);
}

// With auto-zero running each call also moves the baseline, so converting a value twice gives two
// results. With an alpha of 0.9 and a baseline of 0, an input of 10 moves the baseline to 1 and
// returns 9; the next 10 moves it to 1.9 and returns 8.1.
double CQZRChannel::Convert(double raw) {
  const double y = raw * m_lfChannelScale - m_lfChannelOffset;
  if (m_lfAutoZero > 0) {
    m_lfUserOffset = (1 - m_lfLPFalpha) * y + m_lfLPFalpha * m_lfUserOffset;
    return y - m_lfUserOffset;
  }
  // A negative setting keeps subtracting the last baseline without moving it.
  if (m_lfAutoZero < 0) return y - m_lfUserOffset;
  return y;
}

// True means the sample was queued without loss. False covers a sample that was refused as well as
// one that was queued at the cost of an older one.
bool CQZRChannel::AddSample(float raw) {
  if (!m_bActive) return false;
  const bool connected = m_bForced || m_Sensor.IsConnected();
  if (!m_lpQZRLiveIntimate) return false;
  // The impedance check is fed before the running check: a client measures
  // the electrodes before it starts the channels, and wants the results then.
  if (connected && m_ImpCheck.AddSample(raw)) m_lpQZRLiveIntimate->ImpCheckResults(m_liChannelHND, 0);
  if (!m_lpQZRLiveIntimate->IsRunning()) return false;
  if (!connected) {
    // For an unconnected input the sample is dropped, replaced by the fill value or, with forced
    // filling, passed on as measured.
    if (!m_lpQZRLiveIntimate->GapChannelFill()) return false;
    if (!m_lpQZRLiveIntimate->GapChannelForceFill()) raw = m_lpQZRLiveIntimate->GapFillValue();
  }
  const bool kept = m_lpData->WriteSample(m_SampleDelay.Filter(static_cast<float>(Convert(raw))));
  ++m_liSampleCount;
  if (kept) return true;
  // Just the first loss is reported to the client; the flag keeps a full queue from raising the
  // callback for each further sample.
  if (!m_bOverflowSent) m_lpQZRLiveIntimate->DataOverflow(m_liChannelHND, 1);
  m_bOverflowSent = true;
  return false;
}

// With 8 ticks per sample, a gap of 20 ticks adds 2 samples and carries 4; the next 20 make 24 and
// add 3. The lower bound of 1 avoids a division by zero when the sample rate is above the tick
// rate.
void CQZRChannel::FillTicks(int32_t ticks) {
  m_liGapTicks += ticks;
  const int32_t samples = m_liGapTicks / std::max(m_liTicksPerSample, 1);
  m_liGapTicks -= samples * std::max(m_liTicksPerSample, 1);
  if (samples > 0) AddGap(samples);
}

// With four samples ahead of an event and a count of 10, four values are read and true comes back.
// The queue has then marked the event as reported, so the next call reads on past it. An empty
// queue ends the loop too, but returns false.
bool CQZRChannel::ReadData(float* buffer, int32_t& count) {
  int32_t read = 0;
  bool stopped = false;
  while (read < count) {
    const int result = m_lpData->ReadNext(buffer[read]);
    if (result == 1) {
      ++read;
      continue;
    }
    stopped = result < 0;
    break;
  }
  count = read;
  return stopped;
}

// Caches whether the channel delivers data, so it has to be called after a change to the active,
// forced, connected or running state.
void CQZRChannel::UpdateAllGo() {
  if (!m_bActive || !m_lpQZRLiveIntimate || !m_lpQZRLiveIntimate->IsRunning()) {
    m_bAllGo = false;
    return;
  }
  if (m_bForced || m_Sensor.IsConnected()) {
    m_bAllGo = true;
    return;
  }
  // An unconnected input still counts as delivering when the gap settings fill its place.
  m_bAllGo = m_lpQZRLiveIntimate->GapEncoderOfflineFill() ||
             (m_lpQZRLiveIntimate->GapChannelForceFill() && m_lpQZRLiveIntimate->GapChannelFill());
}

int32_t CQZRChannel::GetEncoderHandle() const { return m_lpParentEncoder ? m_lpParentEncoder->GetHandle() : -1; }

void CQZRChannel::SetSensorState(int32_t state) {
  // A repeated state ends here, so a running impedance check is not started again by each status
  // report.
  if (state == m_Sensor.GetState()) return;
  m_Sensor.SetState(state);
  if (m_liChannelHND >= 0 && m_lpQZRLiveIntimate) m_lpQZRLiveIntimate->SensorStateChange(m_liChannelHND, state);
  // State 3 runs a continuous impedance check, state 4 a triggered one.
  if (state == 3) m_ImpCheck.StartOrTakeTrigger();
  else if (state == 4) m_ImpCheck.Trigger();
  else m_ImpCheck.StopMeasuring();
  // States 1 to 4 count as connected; 0, -1 and other values do not. UpdateAllGo reads this flag
  // and so comes last.
  if (state >= 1 && state <= 4) {
    m_Sensor.SetConnected(true);
  } else {
    m_Sensor.SetConnected(false);
  }
  UpdateAllGo();
}

int32_t CQZRChannel::SetSensorID(int32_t id) {
  const int32_t previous = m_Sensor.GetSensorID();
  if (id != previous) m_Sensor.StoreSensorID(id);
  return previous;
}

// The state goes first, because it sets the connected flag that decides whether the ID is stored.
void CQZRChannel::ReportSensor(int32_t state, int32_t type) {
  SetSensorState(state);
  if (m_Sensor.IsConnected()) SetSensorID(type);
  // A type the sensor table lacks (a newer sensor, a damaged status block)
  // is kept as the reported ID but leaves the type in use as it was.
  if (m_Sensor.GetSensorType() != type && CQZRSensor::IsKnownSensorType(type)) SetSensorType(type);
}

void CQZRChannel::MarkUnconnected() {
  m_Sensor.StoreSensorID(1);
  SetSensorState(0);
}

// Does nothing when the sensor is already in state 3.
void CQZRChannel::StartImpedanceCheck() { SetSensorState(3); }

void CQZRChannel::SetAutoZero(double seconds) {
  if (seconds == 0) {
    m_lfAutoZero = 0;
  } else if (seconds > 0) {
    m_lfAutoZero = seconds;
    // The weight of an old baseline falls to 1/e after the given time. For 1 s at 256 samples per
    // second alpha is exp(-1/256), about 0.9961, so each sample moves the baseline by about 0.4
    // percent of the difference.
    m_lfLPFalpha = std::exp(-1.0 / (seconds * m_fNominalSampleRate));
  } else {
    m_lfAutoZero = -1;
  }
  // Needed because the channel offset includes the user offset just while auto-zero is off.
  // Switching it off therefore keeps the last baseline as a fixed offset.
  RecomputeScale();
}

void CQZRChannel::SetUserScale(double factor) {
  // Stored as a reciprocal because RecomputeScale divides by it: a factor of 4 is kept as 0.25 and
  // makes the converted values four times as large.
  m_lfUserScale = 1.0 / factor;
  RecomputeScale();
}

void CQZRChannel::SetUserOffset(double value) {
  // While auto-zero runs, this value is the baseline from which the filter goes on.
  m_lfUserOffset = value;
  RecomputeScale();
}

void CQZRChannel::SetPhysicalChannelGain(double gain) {
  m_lfPhysicalChannelGain = gain;
  RecomputeScale();
}

void CQZRChannel::SetPhysicalChannelOffset(double counts) {
  m_lfPhysicalChannelOffset = counts;
  RecomputeScale();
}

void CQZRChannel::SetZeroOffset(double counts, int32_t slot) {
  m_Sensor.SetZeroOffset(counts, slot);
  RecomputeScale();
}

void CQZRChannel::ResetForStart() {
  m_lpData->Clear();
  // A part of a sample left from the last run would lengthen the first gap of the new one.
  m_liGapTicks = 0;
  if (m_lpQZRLiveIntimate) m_lpData->SetGapFillValue(m_lpQZRLiveIntimate->GapFillValue());
  UpdateAllGo();
  if (QZRLiveGlobalSettings().initSdaFiltersWithFirstSample) m_SampleDelay.Reset();
}

// Raises one callback however far the count has passed the limit: with a limit of 32 and 40 new
// samples the client is called once, and counting starts again at 0. A limit of 0 or less turns
// the callback off.
void CQZRChannel::NotifyIfDue() {
  if (!m_bAllGo || m_liNotification <= 0 || m_liSampleCount < m_liNotification) return;
  if (m_lpQZRLiveIntimate) m_lpQZRLiveIntimate->ChannelData(m_liChannelHND, SamplesAvailable());
  m_liSampleCount = 0;
}

std::ostream& CQZRChannel::Dump(std::ostream& out) const {
  // Stream formatting keeps six significant digits, where std::to_string keeps six decimals and
  // would show 0.00001234 as 0.000012.
  auto number = [](double value) {
    std::ostringstream text;
    text << value;
    return text.str();
  };
  DumpHeader(out);
  DumpLine(out, "T_FLT64 m_lfChannelScale", number(m_lfChannelScale));
  DumpLine(out, "T_FLT64 m_lfChannelOffset", number(m_lfChannelOffset));
  DumpLine(out, "T_FLT64 m_lfPhysicalChannelGain", number(m_lfPhysicalChannelGain));
  DumpLine(out, "T_FLT64 m_lfPhysicalChannelOffset", number(m_lfPhysicalChannelOffset));
  DumpLine(out, "T_FLT64 m_lfUnitScale", number(m_lfUnitScale));
  DumpLine(out, "T_FLT64 m_lfUnitOffset", number(m_lfUnitOffset));
  DumpLine(out, "T_FLT64 m_lfUserScale", number(m_lfUserScale));
  DumpLine(out, "T_FLT64 m_lfUserOffset", number(m_lfUserOffset));
  DumpLine(out, "T_BOOL  m_bForced", Flag(m_bForced));
  DumpLine(out, "T_LONG  m_liChannelHND", std::to_string(m_liChannelHND));
  DumpLine(out, "T_LONG  m_liPhysicalIndex", std::to_string(m_liPhysicalIndex));
  DumpLine(out, "T_LONG  m_liUnitType", std::to_string(m_liUnitType));
  DumpLine(out, "T_LONG  m_liNotification", std::to_string(m_liNotification));
  DumpLine(out, "T_FLT32 m_fNominalSampleRate", number(m_fNominalSampleRate));
  DumpLine(out, "T_BOOL  m_bAllGo", Flag(m_bAllGo));
  DumpLine(out, "T_BOOL  m_bActive", Flag(m_bActive));
  DumpLine(out, "T_BOOL  m_bOverflowSent", Flag(m_bOverflowSent));
  DumpLine(out, "T_FLT64 m_lfLPFalpha", number(m_lfLPFalpha));
  DumpLine(out, "T_FLT64 m_lfAutoZero", number(m_lfAutoZero));
  DumpLine(out, "T_LONG  m_liSampleCount", std::to_string(m_liSampleCount));
  DumpLine(out, "T_LONG  m_liTicksPerSample", std::to_string(m_liTicksPerSample));
  DumpLine(out, "CQZRLiveIntimate* m_lpQZRLiveIntimate", AddressOf(m_lpQZRLiveIntimate));
  DumpLine(out, "CQZREncoderIntimate* m_lpParentEncoder", AddressOf(m_lpParentEncoder));
  DumpLine(out, "CQZRDataRuns* m_lpData", AddressOf(m_lpData.get()));
  out << "CQZRSensor m_Sensor:\n";
  m_Sensor.Dump(out);
  out << "CQZRImpCheck m_ImpCheck:\n";
  m_ImpCheck.Dump(out);
  DumpFooter(out);
  return out;
}
