/*
 * Tests the EDF reader on a real recording, whose samples are also played through the encoder
 * stream, and on tiny files with one header field bent at a time. EdfFile builds those files in
 * memory; the test writes each to a temporary path and loads it with a new reader. A file must
 * either be refused or give a duration that matches the records it really holds.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "SharedData.h"
#include "devices/simulators/EdfSignals.h"

namespace {

// The shared sample recording sits beside the repository.
std::string RecordingPath() {
  // Climbs from the working directory, looking in each directory and then beside it: from
  // /w/repo/build the second look is already /w/repo/shared. The root is its own parent, which
  // ends the loop.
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
  // Frames are 25 bytes long and input A is at bytes 4 and 5, low byte first.
  for (size_t f = 0; f < 2048; ++f) values.insert(static_cast<int16_t>(bytes[f * 25 + 4] | bytes[f * 25 + 5] << 8));
  EXPECT_GT(values.size(), 20u);
}

// An EDF file of one signal: its header fields as given, then `dataRecords`
// records of `dataSamples` samples (0, 1, 2, ...).
std::string EdfFile(const std::string& records, const std::string& recordSeconds, const std::string& signals,
                    const std::string& samplesPerRecord, int dataRecords, int dataSamples) {
  auto field = [](const std::string& text, size_t size) { return (text + std::string(size, ' ')).substr(0, size); };
  // These fields add up to 256 bytes and the signal's fields below to another 256, hence the
  // header size of 512. It stays 512 even when the signal count claims 9999.
  std::string file = field("0", 8) + field("patient", 80) + field("recording", 80) + field("01.01.26", 8) +
                     field("00.00.00", 8) + field("512", 8) + field("", 44) + field(records, 8) +
                     field(recordSeconds, 8) + field(signals, 4);
  file += field("EEG", 16) + field("", 80) + field("uV", 8) + field("-100", 8) + field("100", 8) + field("-2048", 8) +
          field("2047", 8) + field("", 80) + field(samplesPerRecord, 8) + field("", 32);
  // Numbers run on across records: with 4 samples each, the second record holds 4 to 7.
  for (int16_t sample = 0; sample < dataRecords * dataSamples; ++sample)
    file.append(reinterpret_cast<const char*>(&sample), 2);
  return file;
}

TEST(EdfSignals, RefusesHeadersPromisingMoreThanTheFileHolds) {
  struct Case {
    const char* what;
    std::string file;
    bool loads;
    double duration;
  };
  const Case cases[] = {
      {"sound", EdfFile("3", "1", "1", "4", 3, 4), true, 3},
      {"cut short: the whole records are kept", EdfFile("5", "1", "1", "4", 2, 4) + "x", true, 2},
      {"negative samples per record", EdfFile("3", "1", "1", "-4", 3, 4), false, 0},
      {"zero samples per record", EdfFile("3", "1", "1", "0", 3, 4), false, 0},
      {"huge samples per record", EdfFile("3", "1", "1", "99999999", 3, 4), false, 0},
      {"more signals than headers", EdfFile("3", "1", "9999", "4", 3, 4), false, 0},
      {"infinite record length", EdfFile("3", "inf", "1", "4", 3, 4), false, 0},
      {"no record length", EdfFile("3", "nan", "1", "4", 3, 4), false, 0},
      {"no data", EdfFile("3", "1", "1", "4", 0, 4), false, 0},
  };
  const auto path = std::filesystem::temp_directory_path() / ("aurelon-edf-" + std::to_string(getpid()) + ".edf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The temporary stream closes at the end of this statement, so the data is on file before Load
    // opens it.
    std::ofstream(path, std::ios::binary) << c.file;
    sim::EdfSignals signals;
    ASSERT_EQ(signals.Load(path.string()), c.loads);
    if (!c.loads) continue;
    EXPECT_EQ(signals.Duration(), c.duration);
    EXPECT_EQ(signals.At(0, 0), 0);
    // At 4 samples a second, 1.3 is 0.3 into the second record: 0.3 * 4 = 1.2, so sample 1, whose
    // number is 4 + 1 = 5.
    EXPECT_EQ(signals.At(0, 1.3), 5) << "second 1.3 falls on the second record's sample 1";
    EXPECT_EQ(signals.At(0, c.duration + 0.5), 2) << "the recording repeats";
  }
  std::filesystem::remove(path);
}

TEST(EdfSignals, RejectsWhatIsNotEdf) {
  sim::EdfSignals signals;
  EXPECT_FALSE(signals.Load("/dev/null"));
  EXPECT_FALSE(signals.Load("/no/such/file.edf"));
}

}  // namespace
