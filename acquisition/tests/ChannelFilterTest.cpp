// The channel filters: the Butterworth cascades that the physical channels
// design for their sensor types, against reference values computed offline
// with SciPy (scipy.signal.butter with output='sos', sosfilt of a unit
// impulse, sosfreqz), and a channel filtering its blocks the same way.
#include "IIRFilterCheck.h"
#include "TestSet.h"
#include "signal/IIRFilter.h"
#include "acquisition/AcquisitionValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace acqtest {
namespace {

// One design and its expected response. A design with a single edge passes it in fl and leaves fh
// at 0, for low-pass as well as high-pass: the 10 Hz low-pass has fl 10. impulse holds the first
// eight outputs for a unit impulse, and magnitude[i] is the gain at frequencies[i].
struct FilterCase {
  const char* name;
  int kind, order;
  double fl, fh, fs;
  double impulse[8];
  double frequencies[4];
  double magnitude[4];
};

// The test frequencies stay below half the sampling rate, so the 256/s cases use 60 and 100 Hz
// where the faster ones use 50 and 200. Each notch is also measured at its centre, where the gain
// is almost zero.
const FilterCase kCases[] = {
    {"EKG high-pass 4, 0.5 Hz at 2048/s", HIGHPASS, 4, 0.5, 0, 2048,
     {0.9979977644367628, -0.004000458851058708, -0.003992439012254074, -0.003984428594735042, -0.003976427592964544, -0.003968436001405509, -0.003960453814520868, -0.003952481026773551},
     {0.25, 5.0, 50.0, 200.0},
     {0.06237824959821718, 0.9999999950006702, 0.9999999999999998, 0.9999999999999999}},
    {"EKG notch 3, 49.5-50.5 Hz at 2048/s", BANDSTOP, 3, 49.5, 50.5, 2048,
     {0.9969367386097066, -0.006045302004801911, -0.005813177110334225, -0.005445438528872275, -0.00495112719569759, -0.004342225165052549, -0.0036333655027810585, -0.0028414808756523783},
     {0.25, 5.0, 50.0, 200.0},
     {1.0000000000000098, 1.0000000000000164, 1.2207715900060413e-07, 0.9999999999999913}},
    {"Pulse low-pass 4, 10 Hz at 256/s", LOWPASS, 4, 10, 0, 256,
     {0.00016776830356445745, 0.0012346749090909686, 0.004437088104704527, 0.010707372514198994, 0.020090554634405546, 0.03188597610805255, 0.04500378906470308, 0.058230444194195416},
     {0.25, 5.0, 60.0, 100.0},
     {0.999999999999925, 0.9981104463016156, 0.00034293560468294125, 3.7929756595439606e-06}},
    {"EMG band-pass 4, 20-500 Hz at 2048/s", BANDPASS, 4, 20, 500, 2048,
     {0.0767397777786008, 0.3069770600630567, 0.40890062992375803, 0.08539009288739419, -0.28060549848567656, -0.24617646247315528, -0.05233499553197815, -0.03510120994784583},
     {0.25, 5.0, 50.0, 200.0},
     {2.142354986405512e-08, 0.0034553544372701727, 0.9999294833802926, 0.9999945995740563}},
    {"EEG notch 3, 59.5-60.5 Hz at 256/s", BANDSTOP, 3, 59.5, 60.5, 256,
     {0.9757544535134552, -0.004694985730628792, 0.04698695032253883, 0.01367707413340301, -0.04317881227448221, -0.021695931757184636, 0.03789961265430707, 0.028485616986870882},
     {0.25, 5.0, 60.0, 100.0},
     {1.0, 0.9999999999999998, 2.2072476490587103e-10, 0.9999999999997449}},
    {"EMG high-pass 4, 20 Hz at 512/s", HIGHPASS, 4, 20, 0, 512,
     {0.7249682381474655, -0.46441095506705565, -0.30994338551055944, -0.18730852955352179, -0.09283699244041452, -0.022904615308944, 0.026033996953183265, 0.05740375778315338},
     {0.25, 5.0, 50.0, 200.0},
     {2.3927102553887615e-08, 0.0038331048007155663, 0.9997361757272664, 0.9999999999928068}},
};

// Checks each design twice, by its first output samples and by its gain at four frequencies.
// Allocation fixes kind and order, and the coefficients must be computed before the filter is run.
TEST(ChannelFilterTest, CascadesMatchTheReference) {
  for (const FilterCase& c : kCases) {
    FilterHandle filter(AllocIIRFilterPtr(c.kind, c.order));
    ASSERT_TRUE(filter) << c.name;
    ASSERT_EQ(Bw_CascadeCoef(c.fs, c.fl, c.fh, filter.get()), 0) << c.name;
    // The initializer sets element 0 to 1 and the rest to 0, which makes the unit impulse.
    double impulse[8] = {1}, out[8];
    ASSERT_EQ(IIRCascadeFiltering(impulse, 8, filter.get(), out), 0) << c.name;
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[i], c.impulse[i], 1e-9) << c.name << " impulse sample " << i;
    // The tolerance is about 2e-6 for a gain of 1 and 1e-6 near zero, so a notch centre such as
    // 1.2e-7 is checked as practically zero and not to its own digits.
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(CascadeMagnitude(*filter, c.frequencies[i], c.fs), c.magnitude[i], 1e-6 * (1 + c.magnitude[i]))
          << c.name << " at " << c.frequencies[i] << " Hz";
  }
}

// A channel of the given sensor type read over two blocks, against the
// samples filtered offline by the same design.
class ChannelFilteringTest : public ::testing::Test {
 protected:
  // Two blocks are produced before the single AcquireBlock call, so one step takes both. With 16
  // blocks a second, a rate of 2048 gives 128 samples a block and 256 in the result.
  std::vector<float> ReadTwoBlocks(uint32_t sensorType, uint32_t rate) {
    CDBChannelSet set;
    AddEncoder(set, 1, {{1, rate, sensorType}});
    ConnectLive(set);
    std::vector<uint8_t> data(1 << 20);
    set.SetDataBuffer(data.data(), data.size());
    EXPECT_TRUE(set.Start(true));
    FakeBridge::Instance().Produce(2);
    EXPECT_EQ(set.AcquireBlock(false, false), 0);
    // The step's samples stay in the block buffer after the step.
    CPhysChannel* channel = set.FindPhysChannel(1);
    // The range is copied into a new vector because the channel belongs to the local set, which is
    // destroyed on return.
    return {channel->data.begin(), channel->data.begin() + channel->samplesPerBlock * set.blocksThisStep};
  }
  // Filters the bridge's samples from number 0 in double precision and narrows the result to float
  // at the end. The tests compare with exact equality, so n has to be the length of two blocks at
  // the rate fs.
  std::vector<float> Offline(int kind, int order, double fl, double fh, double fs, size_t n) {
    FilterHandle filter(AllocIIRFilterPtr(kind, order));
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and does not compile
    // in a function that has a result.
    EXPECT_EQ(Bw_CascadeCoef(fs, fl, fh, filter.get()), 0);
    std::vector<double> x(n), y(n);
    for (size_t i = 0; i < n; ++i) x[i] = FakeBridge::Sample(1, i);
    IIRCascadeFiltering(x.data(), ptrdiff_t(n), filter.get(), y.data());
    return {y.begin(), y.end()};
  }

  FakeDevices fakes;
};

TEST_F(ChannelFilteringTest, RawEmgIsBandPassedAndOtherSensorsAsTheirTypeAsks) {
  // The EEG expectation below is the unfiltered input, which holds only while this program-wide
  // option is off.
  acq::Acquisition().m_values.notchEEG = false;
  EXPECT_EQ(ReadTwoBlocks(0, 2048), Offline(BANDPASS, 4, 20, 500, 2048, 256)) << "raw EMG";
  // Every expectation counts its samples from 0, so the bridge is reset before each further read.
  FakeBridge::Instance().Reset();
  std::vector<float> raw;
  for (int i = 0; i < 32; ++i) raw.push_back(FakeBridge::Sample(1, uint64_t(i)));
  EXPECT_EQ(ReadTwoBlocks(3, 256), raw) << "EEG with the notch off is passed through";
  FakeBridge::Instance().Reset();
  // At 512/s the Nyquist frequency is 256 Hz, below the 500 Hz edge of the band-pass, so the 20 Hz
  // edge alone remains. Two blocks of 32 samples make the 64.
  EXPECT_EQ(ReadTwoBlocks(0, 512), Offline(HIGHPASS, 4, 20, 0, 512, 64))
      << "EMG too slow for a 500 Hz edge keeps its high-pass";
}

// The older encoders' slow inputs (20 and 32 samples a second) carry pulse
// and EKG sensors too: with every notch on, a filter whose edge lies above
// the input's Nyquist frequency is left out and the input still delivers
// its blocks, where a failed design would hold the whole recording back.
TEST_F(ChannelFilteringTest, SlowInputsDeliverWithEveryFilterOn) {
  acq::AcquisitionValues& program = acq::Acquisition().m_values;
  // The options are program-wide and outlive the test, so their values are saved here and put back
  // at the end. The checks in between are EXPECTs, so a failed case still reaches the restore.
  const bool eeg = program.notchEEG, ekg = program.notchEKG, emg = program.notchEMG;
  program.notchEEG = program.notchEKG = program.notchEMG = true;
  struct SlowInput {
    const char* what;
    uint32_t sensorType, rate;
  };
  // Half of 32/s is 16 Hz and half of 20/s is 10 Hz, far below a 50 or 60 Hz notch. The pulse
  // input at 20/s puts the 10 Hz low-pass edge exactly on its Nyquist frequency.
  for (const SlowInput& input : {SlowInput{"EKG", 4, 32}, SlowInput{"EKG", 4, 20}, SlowInput{"pulse", 5, 20},
                                 SlowInput{"raw EMG", 0, 32}, SlowInput{"EEG", 3, 32}}) {
    SCOPED_TRACE(std::string(input.what) + " at " + std::to_string(input.rate) + "/s");
    FakeBridge::Instance().Reset();
    // A lower bound of about one block: 2 samples at 32/s, and 1 at 20/s, where 20 / 16 is rounded
    // down.
    EXPECT_GE(ReadTwoBlocks(input.sensorType, input.rate).size(), input.rate / 16);
  }
  program.notchEEG = eeg;
  program.notchEKG = ekg;
  program.notchEMG = emg;
}

TEST_F(ChannelFilteringTest, SlowSignalsAreSmoothedFromTheirFirstSample) {
  const std::vector<float> smoothed = ReadTwoBlocks(6, 256);
  ASSERT_EQ(smoothed.size(), 32u);
  // The state begins at the first sample and not at 0, so output 0 equals sample 0 and there is no
  // rise from zero at the start.
  double state = FakeBridge::Sample(1, 0);
  for (size_t i = 0; i < smoothed.size(); ++i) {
    // Each sample moves the state by 5/256, about 2 percent, of its distance to the input, which
    // is a time constant of about 0.2 s.
    state += 5.0 / 256 * (FakeBridge::Sample(1, i) - state);
    EXPECT_FLOAT_EQ(smoothed[i], float(state)) << i;
  }
}

}  // namespace
}  // namespace acqtest
