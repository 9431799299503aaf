#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "SharedData.h"
#include "devices/simulators/EdfSignals.h"

namespace {

// The shared sample recording sits beside the repository.
std::string RecordingPath() {
  for (auto dir = std::filesystem::current_path(); dir.has_parent_path() && dir != dir.parent_path();
       dir = dir.parent_path()) {
    const auto candidate = dir / "shared" / "data" / "Osas2002.edf";
    if (std::filesystem::exists(candidate)) return candidate.string();
    const auto sibling = dir.parent_path() / "shared" / "data" / "Osas2002.edf";
    if (std::filesystem::exists(sibling)) return sibling.string();
  }
  return {};
}

TEST(EdfSignals, RealRecordingFeedsTheGenerator) {
  const std::string path = RecordingPath();
  AURELON_REQUIRE_SHARED_DATA(!path.empty(), "shared/data/Osas2002.edf");
  sim::EdfSignals signals;
  ASSERT_TRUE(signals.Load(path));
  EXPECT_EQ(signals.SignalCount(), 17);
  EXPECT_DOUBLE_EQ(signals.SampleRate(0), 100.0);
  EXPECT_NEAR(signals.Duration(), 20 * 60, 60);
  sim::AurelonStream stream(sim::AurelonSettings{}, sim::EdfSampleSource(signals, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Over a second of frames the EEG on A takes many values: a real signal.
  std::set<int16_t> values;
  const std::vector<uint8_t> bytes = stream.Frames(2048);
  for (size_t f = 0; f < 2048; ++f) values.insert(static_cast<int16_t>(bytes[f * 25 + 4] | bytes[f * 25 + 5] << 8));
  EXPECT_GT(values.size(), 20u);
}

TEST(EdfSignals, RejectsWhatIsNotEdf) {
  sim::EdfSignals signals;
  EXPECT_FALSE(signals.Load("/dev/null"));
  EXPECT_FALSE(signals.Load("/no/such/file.edf"));
}

}  // namespace
