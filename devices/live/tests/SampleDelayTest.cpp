#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZRFilterBanks.h"
#include "devices/live/CQZRMATImageWriter.h"
#include "devices/live/CQZRSampleDelayAdj.h"
#include "devices/live/tests/TestSupport.h"
#include "win32/Utf.h"

namespace {

using Filter = CQZRSampleDelayAdj<float, 8>;

// Every test starts from the built-in set and the priming switch on.
class SampleDelay : public ::testing::Test {
 protected:
  void SetUp() override {
    QZRLiveGlobalSettings().initSdaFiltersWithFirstSample = true;
    ASSERT_EQ(CQZRFilterBanks::Instance().Load(u""), QZRFB_NO_ERROR);
  }
  void TearDown() override { QZRLiveGlobalSettings().initSdaFiltersWithFirstSample = true; }
};

// The built-in set is written from the coefficients this program holds:
// the Part's header and sizes, the end rows exactly, every row summing to 1.
TEST_F(SampleDelay, BuiltInBankSetParsesToItsValues) {
  const std::vector<uint8_t> image = CQZRFilterBanks::BuiltInImage();
  ASSERT_EQ(image.size(), 1432u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()), 116),
            std::string("MATLAB 5.0 MAT-file, Platform: PCWIN, Created on: Fri Oct 21 12:19:24 2005").append(42, ' '));
  CQZRMATFile file;
  ASSERT_EQ(file.LoadFromMemory(image.data(), image.size()), QZRMATFILE_SUCCESS);
  struct Case {
    const char* name;
    int32_t rows, columns;
    double firstStoredRowFirstTap, lastStoredRowLastTap;
  };
  const Case cases[] = {
      {"filterbank2k", 10, 7, -0.002259371834378442, 0.008829807591877398},
      {"filterbankPI256", 6, 5, 0.01766792983116918, 0.01860271497180367},
      {"filterbankP2256", 2, 3, 0.04478455010209611, 0.044784550102096116},
      {"filterbankPILeg", 2, 3, -0.010071363082563876, 0.4168466581283018},
      {"filterbankPP", 2, 3, -0.003226975931630406, 0.17790877966785926},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQZRMATFileArrayElement bank;
    ASSERT_TRUE(file.FindArray(c.name, bank));
    EXPECT_EQ(bank.GetDimension(0), c.rows);
    EXPECT_EQ(bank.GetDimension(1), c.columns);
    // Rows are counted from the last stored row.
    EXPECT_EQ(bank.GetValue(c.rows - 1, 0), c.firstStoredRowFirstTap);
    EXPECT_EQ(bank.GetValue(0, c.columns - 1), c.lastStoredRowLastTap);
    for (int32_t row = 0; row < c.rows; ++row) {
      double sum = 0;
      for (int32_t column = 0; column < c.columns; ++column) sum += bank.GetValue(row, column);
      EXPECT_NEAR(sum, 1.0, 1e-12) << "row " << row;
    }
  }
  CQZRMATFileArrayElement none;
  EXPECT_FALSE(file.FindArray("filterbankP2", none)) << "model 4's bank needs a file of its own";
}

// The bank an input's filter comes from, by model, protocol and input, and
// the status texts of the refusals.
TEST_F(SampleDelay, BankSelectionByModelProtocolAndInput) {
  struct Case {
    int32_t model, protocol, index;
    int32_t status;
    int32_t taps;
    double firstTap;  // of the chosen row
  };
  const Case cases[] = {
      {3, 2, 0, 0, 3, 0.04427362933871097},      // filterbankPP, last stored row
      {3, 4, 1, 0, 3, -0.003226975931630406},    // the first stored row
      {6, 7, 9, 0, 7, -0.002259371834378442},    // filterbank2k
      {5, 6, 0, 0, 7, 0.037759421763725515},     // row 0: the last stored row
      {6, 2, 0, 0, 3, -0.0066444754855357665},   // filterbankPILeg
      {1, 2, 0, 8, 0, 0},
      {3, 6, 0, 7, 0, 0},
      {3, 2, 2, 9, 0, 0},
      {5, 6, 8, 9, 0, 0},
      {4, 2, 0, 6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << "/" << c.protocol << "/" << c.index);
    Filter filter;
    EXPECT_EQ(filter.SelectBank(c.model, c.protocol, c.index), c.status);
    EXPECT_EQ(filter.IsActive(), c.status == 0);
    if (c.status != 0) continue;
    EXPECT_EQ(filter.GetTapCount(), c.taps);
    EXPECT_FLOAT_EQ(filter.GetCoefficient(0), static_cast<float>(c.firstTap));
  }
  // A Pro encoder's input F on the Pro protocol: stored row 6 - 1 - 3 = 2
  // of the 256-per-second bank, five taps.
  CQZRMATFile file;
  const std::vector<uint8_t> image = CQZRFilterBanks::BuiltInImage();
  ASSERT_EQ(file.LoadFromMemory(image.data(), image.size()), QZRMATFILE_SUCCESS);
  CQZRMATFileArrayElement bank;
  ASSERT_TRUE(file.FindArray("filterbankPI256", bank));
  Filter filter;
  ASSERT_EQ(filter.SelectBank(5, 6, 5), 0);
  ASSERT_EQ(filter.GetTapCount(), 5);
  for (int32_t c = 0; c < 5; ++c) EXPECT_FLOAT_EQ(filter.GetCoefficient(c), static_cast<float>(bank.GetValue(3, c)));
  // Input I of a Flex encoder on the Pro protocol asks for a row the bank
  // does not have: the reader's code comes out and the filter stays off.
  Filter beyond;
  EXPECT_THROW(beyond.SelectBank(6, 6, 8), int32_t);
  EXPECT_FALSE(beyond.IsActive());

  EXPECT_EQ(std::u16string(CQZRFilterBanks::StatusText(8)),
            u"An invalid or unsupported encoder was specified for use with sample delay adjustment.");
  EXPECT_EQ(std::u16string(CQZRFilterBanks::StatusText(7)),
            u"An invalid or unsupported protocol was specified for use with sample delay adjustment.");
  EXPECT_EQ(std::u16string(CQZRFilterBanks::StatusText(9)),
            u"An invalid or unsupported physical channel index was specified for use with sample delay adjustment.");
  EXPECT_EQ(std::u16string(CQZRFilterBanks::StatusText(42)), u"Unkwown");
}

// Bank files: a missing or broken one leaves no set loaded; a bank whose
// rows are longer than a channel's eight taps is refused.
TEST_F(SampleDelay, BankFilesAndTheirRefusals) {
  live_test::TempDir dir;
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = dir.Path() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.u16string();
  };
  CQZRFilterBanks& banks = CQZRFilterBanks::Instance();
  EXPECT_EQ(banks.Load((dir.Path() / "missing.mat").u16string().c_str()), QZRFB_OPEN_FAILED);
  EXPECT_FALSE(banks.IsLoaded());
  Filter filter;
  EXPECT_EQ(filter.SelectBank(3, 2, 0), QZRFB_NOT_LOADED);
  CQZRMATImageWriter bigEndian("MATLAB 5.0 MAT-file", 0x494D);
  EXPECT_EQ(banks.Load(write("big.mat", bigEndian.Bytes()).c_str()), QZRFB_INVALID);
  CQZRMATImageWriter text("MATLAB 5.0 data");
  EXPECT_EQ(banks.Load(write("text.mat", text.Bytes()).c_str()), QZRFB_CANNOT_OPEN);

  CQZRMATImageWriter nine("MATLAB 5.0 MAT-file, nine taps");
  std::vector<double> taps(18, 1.0 / 9);
  nine.Matrix("filterbankPP", 2, 9, taps).Matrix("filterbankP2", 2, 3, {0.5, 0.25, 0.25, 0.5, 0.25, 0.25});
  ASSERT_EQ(banks.Load(write("nine.mat", nine.Bytes()).c_str()), QZRFB_NO_ERROR);
  EXPECT_EQ(filter.SelectBank(3, 2, 0), QZRFB_INVALID) << "nine taps do not fit in eight";
  EXPECT_FALSE(filter.IsActive());
  EXPECT_EQ(filter.SelectBank(4, 2, 1), QZRFB_NO_ERROR) << "model 4's bank from a file";
  EXPECT_EQ(filter.GetTapCount(), 3);
}

// Priming: with the switch on the first sample fills the history (x0 comes
// out as x0 times the tap sum); off, the output ramps up from zero.
TEST_F(SampleDelay, PrimingOnAndOff) {
  for (bool prime : {true, false}) {
    SCOPED_TRACE(prime);
    QZRLiveGlobalSettings().initSdaFiltersWithFirstSample = prime;
    Filter filter;
    ASSERT_EQ(filter.SelectBank(6, 7, 3), 0);
    float sum = 0;
    for (int32_t k = 0; k < filter.GetTapCount(); ++k) sum += filter.GetCoefficient(k);
    filter.Reset();
    const float first = filter.Filter(100.0f);
    if (prime) {
      EXPECT_FLOAT_EQ(first, 100.0f * sum);
      EXPECT_FLOAT_EQ(filter.Filter(100.0f), 100.0f * sum) << "a steady input stays steady";
    } else {
      EXPECT_FLOAT_EQ(first, 100.0f * filter.GetCoefficient(0));
      EXPECT_FLOAT_EQ(filter.Filter(100.0f), 100.0f * (filter.GetCoefficient(0) + filter.GetCoefficient(1)));
    }
    filter.Deactivate();
    EXPECT_EQ(filter.Filter(7.0f), 7.0f) << "inactive: passed on as it is";
  }
}

// Every sample a channel queues has passed its filter: an impulse comes out
// as the filter's taps.
TEST_F(SampleDelay, ChannelSamplesPassTheirFilter) {
  live_test::RecordingLive live;
  live.running = true;
  CQZRChannel channel;
  ASSERT_TRUE(channel.Init(2048, 0, nullptr, &live));
  channel.SetUnitType(9);  // raw counts
  channel.SetForced(true);
  ASSERT_EQ(channel.SampleDelay().SelectBank(6, 7, 4), 0);
  QZRLiveGlobalSettings().initSdaFiltersWithFirstSample = false;
  channel.SampleDelay().Reset();
  const std::vector<float> input = {1000, 0, 0, 0, 0, 0, 0, 0};
  for (float x : input) channel.AddSample(x);
  std::vector<float> output(input.size());
  int32_t count = static_cast<int32_t>(output.size());
  ASSERT_TRUE(channel.ReadData(output.data(), count) || count > 0);
  ASSERT_EQ(count, 8);
  for (int32_t k = 0; k < 7; ++k) EXPECT_NEAR(output[static_cast<size_t>(k)], 1000 * channel.SampleDelay().GetCoefficient(k), 1e-3) << k;
  EXPECT_EQ(output[7], 0.0f);
}

}  // namespace
