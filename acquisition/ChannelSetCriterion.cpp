// Measuring a criterion over a stored recording for script statistics: steps
// are run until the channel's samples meet the criterion or the time limit
// is reached.
#include "acquisition/CChannelSet.h"

#include <algorithm>
#include <cstring>

namespace {

// Counts or integrates sample by sample across the steps of one measurement.
class CriterionMeter {
 public:
  CriterionMeter(int kind, float threshold, uint32_t rate) : kind_(kind), threshold_(threshold), rate_(rate) {}

  // False once the criterion is met.
  bool Feed(const float* samples, uint32_t count) {
    // The sample that ends the measurement is neither counted nor integrated, and the rest of the
    // block is not looked at.
    for (uint32_t i = 0; i < count; ++i)
      if (!FeedOne(samples[i])) return false;
    return true;
  }
  float Result() const {
    // Kinds 1 and 2 answer in seconds: 512 counted samples at a rate of 256 give 2.0.
    if (kind_ == 1 || kind_ == 2) return rate_ ? float(double(count_) / rate_) : 0.0f;
    return kind_ == 3 ? float(area_) : 0.0f;
  }

 private:
  bool FeedOne(float v) {
    switch (kind_) {
      case 1:
        if (v >= threshold_) return false;
        ++count_;
        return true;
      case 2:
        if (v <= threshold_) return false;
        ++count_;
        return true;
      case 3:
        return Integrate(v);
      default:
        return false;
    }
  }
  // Trapezoids between valid neighbours; missing samples widen the step.
  bool Integrate(float v) {
    const bool valid = acq::IsValid(v);
    if (!started_) {
      // The area starts at the first valid sample above the threshold; missing or lower samples
      // before it are passed over without ending the measurement.
      if (!valid || v <= threshold_) return true;
      started_ = true;
      last_ = v;
      gap_ = 0;
      return true;
    }
    if (!valid) {
      ++gap_;
      return true;
    }
    if (v <= threshold_) return false;
    // The mean of both neighbours times the time between them: last 2, new 4, one missing sample
    // and rate 10 give 6 * 2 / 20 = 0.6.
    area_ += (double(last_) + v) * double(gap_ + 1) / (2.0 * rate_);
    last_ = v;
    gap_ = 0;
    return true;
  }

  int kind_;
  float threshold_;
  uint32_t rate_;
  uint64_t count_ = 0;
  double area_ = 0.0;
  bool started_ = false;
  float last_ = 0.0f;
  uint32_t gap_ = 0;
};

}  // namespace

double CChannelSet::GetMaxAlgorithmParameter() const {
  double largest = 0.0;
  for (uint32_t i = 0; i < virtualCount; ++i) {
    const CVirtChannel& channel = *virtualChannels[i];
    if ((channel.algorithm != 54 && channel.algorithm != 71) || !channel.settings) continue;
    double value = 0.0;
    // The parameter is a double at byte 72 of the settings; copying its bytes avoids reading
    // through a pointer of the wrong type or alignment.
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(channel.settings.get()) + 72, sizeof value);
    if (value > largest) largest = value;
  }
  return largest;
}

float CChannelSet::MeasureCriterion(double timeLimit, CChannel* channel, float reference, float percent, int kind,
                                    bool computeFlag) {
  if (!channel || kind < 1 || kind > 3) return 0.0f;
  // The threshold is a percentage of the reference: 50 at 80 percent gives 40.
  CriterionMeter meter(kind, reference * percent / 100.0f, channel->rate);
  while (GetSessionTime() < timeLimit) {
    int read;
    {
      // The device lock covers just the read and is released before virtualLock is taken, so this
      // loop never holds both.
      SetLock lock(deviceLock);
      read = ReadStep(-1);
    }
    // A read that does not return 0 ends the loop, and the result is what was gathered until then.
    if (read != 0) break;
    if (CVirtChannel* target = AsVirtual(channel)) {
      SetLock lock(virtualLock);
      for (uint32_t i = 0; i < virtualCount; ++i) {
        CVirtChannel& v = *virtualChannels[i];
        if (currentTime == 0.0) v.ClearBuffers();
        v.blocksThisStep = blocksThisStep;
        v.Compute(computeFlag);
        // Virtual channels are computed in table order up to and including the measured one; for a
        // physical channel none are computed.
        if (&v == target) break;
      }
    }
    const bool ready = channel->blockReady != 0;
    const uint32_t count = uint32_t(channel->samplesPerBlock) * blocksThisStep;
    // A step without a ready block feeds nothing and the loop goes on. The sample count is capped
    // at the channel's capacity.
    const bool going = !ready || meter.Feed(channel->Data(), std::min<uint32_t>(count, uint32_t(channel->capacity)));
    // These resets come before the exit test, so the step that meets the criterion clears its
    // flags and counters too.
    settingsRestarted = 0;
    processingReset = 0;
    ResetEncoderCounters();
    if (!going) break;
  }
  return meter.Result();
}
