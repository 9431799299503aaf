// Wearable session files: listing a folder, reading a header, and exporting
// a biofeedback session as float channel data, with files that break the
// rules refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FileBytes.h"
#include "OrvoTestSupport.h"
#include "devices/simulators/WearableSessionFile.h"

namespace {

using namespace orvotest;
using sim::WearableSessionFile;

using testsupport::At;
using testsupport::FileBytes;

class OrvoSessionFiles : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test calls into a library
  // that did not load.
  void SetUp() override { ASSERT_TRUE(orvo.Loaded()); }
  std::u16string Wide(const std::filesystem::path& path) { return win32::FromUtf8(path.string()); }
  // Exports file; the result, with the export's bytes in out.
  ORVO_STATUS Export(const WearableSessionFile& file, int32_t typeA, int32_t typeB, std::vector<uint8_t>* out = nullptr,
                     uint32_t* count = nullptr, bool option = false) {
    const auto session = folder.path() / "in.zsw";
    const auto exported = folder.path() / "out.dat";
    // One output name serves every export of a test. Without the removal, a refused export could
    // seem to have written the bytes of the one before it.
    std::filesystem::remove(exported);
    file.Write(session.string());
    uint32_t samples = 0;
    // Callers that don't ask for the sample count get a local one, so the library is always given
    // a place to write it.
    const ORVO_STATUS status = orvo.ORVO_ExportRecordedSession(Wide(session).c_str(), Wide(exported).c_str(), option,
                                                               count ? count : &samples, nullptr, nullptr, typeA, typeB);
    if (out) *out = FileBytes(exported);
    return status;
  }

  Library orvo;
  TempDir folder;
};

TEST_F(OrvoSessionFiles, AFolderListsItsReadableRawFilesThenItsRmsFiles) {
  WearableSessionFile::Simple(10).Write((folder.path() / "a.zsw").string());
  WearableSessionFile::Simple(20).Write((folder.path() / "b.zss").string());
  // A hundred bytes of text under a raw file's name: the listing skips it, leaving a.zsw, the long
  // name and then b.zss at index 2.
  std::ofstream((folder.path() / "c.zsw").string(), std::ios::binary) << std::string(100, 'x');
  WearableSessionFile::Simple(30).Write((folder.path() / (std::string(250, 'n') + ".zsw")).string());  // 254: kept
  const auto folderName = Wide(folder.path());
  // Starts at 9 so that the 0 below shows the call writes the count even when no listing is
  // active.
  uint32_t count = 9;
  orvo.ORVO_GetRecordedSessionsCount(&count);
  EXPECT_EQ(count, 0u) << "inactive";
  ASSERT_EQ(orvo.ORVO_BeginRecordedSessionsEnum(folderName.c_str()), 0u);
  orvo.ORVO_GetRecordedSessionsCount(&count);
  ASSERT_EQ(count, 3u);
  const OrvoSessionHeader* header = nullptr;
  const char16_t* name = nullptr;
  orvo.ORVO_GetRecordedSessionInfo(0, &header, &name);
  EXPECT_EQ(std::u16string(name), u"a.zsw");
  EXPECT_EQ(header->samplesCountRaw, 10u);
  orvo.ORVO_GetRecordedSessionInfo(2, &header, &name);
  EXPECT_EQ(std::u16string(name), u"b.zss");
  // Reset first, since the pointer still holds the header of index 2 and an untouched output
  // couldn't be told from a written one.
  header = nullptr;
  orvo.ORVO_GetRecordedSessionInfo(3, &header, &name);
  EXPECT_EQ(header, nullptr) << "an index at the count leaves the outputs";
  // Beginning again without an end keeps the first three entries and adds three more; the end call
  // then drops them all.
  orvo.ORVO_BeginRecordedSessionsEnum(folderName.c_str());
  orvo.ORVO_GetRecordedSessionsCount(&count);
  EXPECT_EQ(count, 6u) << "a second listing appends";
  orvo.ORVO_EndRecordedSessionsEnum();
  orvo.ORVO_GetRecordedSessionsCount(&count);
  EXPECT_EQ(count, 0u);

  OrvoSessionHeader read{};
  EXPECT_EQ(orvo.ORVO_GetSessionFileInfo(Wide(folder.path() / "a.zsw").c_str(), &read), 0u);
  EXPECT_EQ(read.channels[1], 1001);
  EXPECT_STREQ(read.serialNumber, "TS000001");
  // A file with an unreadable header and a path that doesn't exist give the same status, 9.
  EXPECT_EQ(orvo.ORVO_GetSessionFileInfo(Wide(folder.path() / "c.zsw").c_str(), &read), uint64_t{9});
  EXPECT_EQ(orvo.ORVO_GetSessionFileInfo(u"/nowhere/x.zsw", &read), uint64_t{9});
}

TEST_F(OrvoSessionFiles, ExportsFollowTheSessionsRules) {
  // Ten samples lie between the change to Running and the first WORK phase, where no samples may
  // stand.
  const auto blockBeforeStart = [] {
    WearableSessionFile f(1000, 1001);
    f.Status("Running", "Idle").Samples(10).Phase("OFF", "WORK").Phase("WORK", "OFF").Status("End", "Running");
    return f;
  };
  // The session ends straight from WORK, with no phase back to OFF to close it.
  const auto endWhileWorking = [] {
    WearableSessionFile f(1000, 1001);
    f.Status("Running", "Idle").Phase("OFF", "WORK").Samples(10).Status("End", "Running");
    return f;
  };
  const auto notBiofeedback = [] {
    auto f = WearableSessionFile::Simple(300);
    f.Header().sessionType = 2;
    return f;
  };
  // The repetitions file holds 2 x (5 + 5) x 2048 = 40960 samples, which fits its header. Raising
  // only the header's work time makes the phases too short for it.
  auto shortRepetitions = WearableSessionFile::Repetitions(2, 5, 5);
  shortRepetitions.Header().bfbWork = 6;  // the phases hold 2048 samples too few
  struct Case {
    const char* name;
    WearableSessionFile file;
    int32_t typeA, typeB;
    ORVO_STATUS status;
    uint32_t samples;
  };
  // Samples leave in whole blocks of 128: 300 make two blocks, 256 samples, and the last 44 are
  // dropped. Type 0 is accepted for one channel but not for both.
  const Case cases[] = {
      {"simple", WearableSessionFile::Simple(300), 0, 0 + 1001, 0, 256},
      {"repetitions", WearableSessionFile::Repetitions(2, 5, 5), 0, 0, 5, 0},  // both types 0: refused
      {"repetitions", WearableSessionFile::Repetitions(2, 5, 5), 1000, 0, 0, 40960},
      {"repetitions counted wrong", shortRepetitions, 1000, 0, 5, 0},
      {"samples before the second start", blockBeforeStart(), 1000, 0, 5, 0},
      {"end while working", endWhileWorking(), 1000, 0, 5, 0},
      {"not biofeedback", notBiofeedback(), 1000, 0, 5, 0},
      {"unknown type", WearableSessionFile::Simple(300), 1002, 0, 5, 0},
  };
  for (const auto& c : cases) {
    uint32_t samples = 0;
    EXPECT_EQ(Export(c.file, c.typeA, c.typeB, nullptr, &samples), c.status) << c.name;
    // The count is checked on success only; the 0 in the refused cases is a filler.
    if (c.status == 0) EXPECT_EQ(samples, c.samples) << c.name;
  }
  std::vector<uint8_t> out;
  // The same file and types export well with the option off, so the refusal comes from the option
  // alone, and no output is left behind.
  EXPECT_EQ(Export(WearableSessionFile::Simple(300), 1000, 1001, &out, nullptr, true), 5u) << "the option set";
  EXPECT_TRUE(out.empty());
}

TEST_F(OrvoSessionFiles, AnExportWritesDescriptorsAndBlocksOfConvertedValues) {
  // Channel B has no sensor in the file but is still requested as 1001, so the export has to fill
  // it by itself.
  WearableSessionFile file(1000, 0);
  file.Status("Running", "Idle").Phase("OFF", "WORK").Samples(260).Phase("WORK", "OFF").Status("End", "Running");
  std::vector<uint8_t> out;
  uint32_t samples = 0;
  ASSERT_EQ(Export(file, 0, 1001, &out, &samples), 0u);
  EXPECT_EQ(samples, 256u);
  // The sum is 2104 bytes: 16 for four integers, two before and two after the descriptors, 40 for
  // two descriptors of 20 bytes, and 2048 for two blocks of two channels with 128 floats each.
  ASSERT_EQ(out.size(), 16u + 2 * 20 + 2 * 128 * 4 * 2);
  EXPECT_EQ(At<int32_t>(out, 0), 1);
  EXPECT_EQ(At<int32_t>(out, 4), 2);
  // The descriptors start after the first 8 bytes, at 8 and 28, and end at 48, where the next two
  // integers stand. The values begin at 56.
  const auto a = At<OrvoExportChannel>(out, 8);
  const auto b = At<OrvoExportChannel>(out, 28);
  EXPECT_EQ(a.number, 1);
  EXPECT_EQ(a.sensorCode, 1000);
  EXPECT_EQ(a.source, 0);
  EXPECT_EQ(b.number, 2);
  EXPECT_EQ(b.sensorCode, 1001);
  EXPECT_EQ(b.source, 1);
  EXPECT_EQ(At<int32_t>(out, 48), 4096);
  EXPECT_EQ(At<int32_t>(out, 52), 16);
  // Within a block, all 128 values of channel A come first and channel B follows 128 x 4 = 512
  // bytes later. The sixth value has raw value 5, which gives about 0.954 microvolts.
  EXPECT_NEAR(At<float>(out, 56 + 4 * 5), 5 * 0.19073f, 1e-4f) << "channel A's sixth value in microvolts";
  EXPECT_EQ(At<float>(out, 56 + 512), 1.0f) << "channel B without a sensor: 1.0";
}

TEST_F(OrvoSessionFiles, MalformedFilesAreRefusedWithoutOverrunningAnything) {
  // The padding alone is 1100 characters, so the event is over the limit whatever its other text
  // adds.
  const auto longEvent = [] {
    auto f = WearableSessionFile(1000, 0);
    f.Status("Running", "Idle").Event("ThresholdChanged", {{"Pad", std::string(1100, 'x')}});
    return f;
  };
  // The file holds 300 samples against a header count of 100; room made by the header alone would
  // be overrun by 200.
  const auto moreThanCounted = [] {
    auto f = WearableSessionFile::Simple(300);
    f.Header().samplesCountRaw = 100;
    return f;
  };
  // The count is 16 short of 2^32, so a byte size worked out from it in 32 bits would wrap around.
  const auto hugeCount = [] {
    auto f = WearableSessionFile::Simple(300);
    f.Header().samplesCountRaw = 0xFFFFFFF0u;
    return f;
  };
  const auto cutShort = [] {
    auto f = WearableSessionFile(1000, 0);
    f.Status("Running", "Idle").Phase("OFF", "WORK").Raw({0x01, 200, 0x00});  // a block of 200 frames, one byte there
    return f;
  };
  const auto unknownEvent = [] {
    auto f = WearableSessionFile(1000, 0);
    f.Event("NoSuchEvent", nlohmann::json::object());
    return f;
  };
  struct Case {
    const char* name;
    WearableSessionFile file;
  };
  const Case cases[] = {{"event over 1023 bytes", longEvent()},
                        {"more samples than counted", moreThanCounted()},
                        {"a count the file cannot hold", hugeCount()},
                        {"a short read", cutShort()},
                        {"an event no message knows", unknownEvent()}};
  // Types 1000 and 0 are a pair that exports well for a sound file, so each refusal here is due to
  // the file itself.
  for (const auto& c : cases) EXPECT_EQ(Export(c.file, 1000, 0), 5u) << c.name;
  // The end marker missing: the file ends inside the data.
  auto bytes = WearableSessionFile::Simple(300).Bytes();
  // Cuts the finished bytes and writes them directly, since the Export helper takes a file object
  // and writes it out whole.
  bytes.resize(bytes.size() - 60);
  const auto session = folder.path() / "cut.zsw";
  std::ofstream(session.string(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  uint32_t samples = 0;
  EXPECT_EQ(orvo.ORVO_ExportRecordedSession(Wide(session).c_str(), Wide(folder.path() / "o.dat").c_str(), false,
                                            &samples, nullptr, nullptr, 1000, 0),
            5u);
}

}  // namespace
