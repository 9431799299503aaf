/*
 * Tests the cabinet writer and reader through real files in a temporary folder for each case. Most
 * tests write source files, pack them with WriteCabinet, unpack them with a CabinetReader and
 * compare the bytes. The gcab tool serves as an independent second implementation, and libgcab is
 * called directly to make cabinets with hostile names. Progress callbacks are checked for order
 * and final value, and one test uses them to hold an extraction at a chosen point.
 */
#include <gtest/gtest.h>
#include <libgcab.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "cabinet/Cabinet.h"

namespace fs = std::filesystem;
using cabinet::CabinetReader;
using cabinet::CabinetWriter;
using cabinet::ReadError;
using cabinet::WriteError;

namespace {

// The same seed gives the same bytes on each run, so a failure can be repeated. Such bytes hardly
// compress, which keeps a cabinet about as large as its content; the tests that stop or cut one
// half way depend on that.
std::string Random(size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the gcab tool, answering its output.
std::string Gcab(const std::string& arguments) {
  std::string output;
  // Standard error is merged into the output, so the tool's own message appears when the exit
  // status check below fails.
  FILE* pipe = popen(("gcab " + arguments + " 2>&1").c_str(), "r");
  EXPECT_NE(pipe, nullptr) << "the gcab tool is missing: scripts/install-deps installs it";
  if (!pipe) return output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  EXPECT_EQ(pclose(pipe), 0) << output;
  return output;
}

// Names are relative to folder and are also the names stored in the cabinet, in the order given.
// The result is the writer's, so callers must check it.
bool WriteCabinet(const fs::path& folder, const std::vector<std::string>& names, const fs::path& cabinet,
                  std::vector<uint64_t>* progress = nullptr) {
  CabinetWriter writer;
  for (const auto& name : names) writer.AddFile((folder / name).string(), name);
  return writer.Write(cabinet.string(), [progress](uint64_t packed) {
    if (progress) progress->push_back(packed);
  });
}

// A cabinet holding one file stored under name, made by libgcab directly.
void WriteCabinetNamed(const fs::path& cabinet, const char* name) {
  // The bytes are not copied, which is fine for a literal that lives as long as the program.
  GBytes* bytes = g_bytes_new_static("x", 1);
  GCabFile* file = gcab_file_new_with_bytes(name, bytes);
  GCabFolder* folder = gcab_folder_new(GCAB_COMPRESSION_NONE);
  gcab_folder_add_file(folder, file, FALSE, nullptr, nullptr);
  GCabCabinet* archive = gcab_cabinet_new();
  gcab_cabinet_add_folder(archive, folder, nullptr);
  GFile* target = g_file_new_for_path(cabinet.c_str());
  GOutputStream* out = G_OUTPUT_STREAM(g_file_replace(target, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, nullptr));
  // A failed assertion returns from this helper only; the calling test goes on and meets the bad
  // cabinet at its next step.
  ASSERT_TRUE(gcab_cabinet_write_simple(archive, out, nullptr, nullptr, nullptr, nullptr));
  g_output_stream_close(out, nullptr, nullptr);
  // Each of these was created above with a reference owned by this function. The casts give the
  // list a single element type.
  for (gpointer object : {static_cast<gpointer>(out), static_cast<gpointer>(target), static_cast<gpointer>(archive),
                          static_cast<gpointer>(folder), static_cast<gpointer>(file)})
    g_object_unref(object);
  g_bytes_unref(bytes);
}

}  // namespace

TEST(Cabinet, RoundTripKeepsContentTimesAndTheReadOnlyBit) {
  TempDir dir;
  const fs::path source = dir.path() / "source", target = dir.path() / "target";
  fs::create_directories(source);
  fs::create_directories(target);
  // One mebibyte, which at the format's 32,768 uncompressed bytes per data block needs 32 blocks,
  // so the content has to survive being split and joined.
  const std::string big = Random(1 << 20, 7);
  WriteFile(source / "Empty.dat", "");
  WriteFile(source / "Session.dat", big);
  WriteFile(source / "Settings.dat", "locked");
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(30);
  fs::last_write_time(source / "Settings.dat", stamp);
  // The missing owner write permission is what must come back as kReadOnly in the entry and as a
  // read-only file after extraction.
  fs::permissions(source / "Settings.dat", fs::perms::owner_read | fs::perms::group_read);
  // An older, longer file of a stored name is replaced, not overwritten in place.
  WriteFile(target / "Settings.dat", std::string(100, 'z'));

  std::vector<uint64_t> progress;
  ASSERT_TRUE(WriteCabinet(source, {"Empty.dat", "Session.dat", "Settings.dat"}, dir.path() / "s.cab", &progress));
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // Write progress counts source bytes, not the size of the cabinet: 0 for the empty file,
  // 1,048,576 for the session and 6 for "locked" make 1,048,582.
  EXPECT_EQ(progress.back(), big.size() + 6);
  EXPECT_FALSE(fs::exists(dir.path() / "s.cab.partial"));

  CabinetReader reader((dir.path() / "s.cab").string());
  ASSERT_TRUE(reader.Open());
  ASSERT_EQ(reader.Entries().size(), 3u);
  EXPECT_EQ(reader.Entries()[1].size, big.size());
  EXPECT_EQ(reader.Entries()[2].attributes, cabinet::kReadOnly | cabinet::kArchive);
  std::vector<uint64_t> read;
  ASSERT_TRUE(reader.Extract(target.string(), [&](uint64_t done, uint64_t size) {
    read.push_back(done);
    EXPECT_LE(done, size);
  }));
  EXPECT_TRUE(std::is_sorted(read.begin(), read.end()));
  // Read progress, unlike write progress, is measured against the cabinet file, so it ends at that
  // file's size.
  EXPECT_EQ(read.back(), reader.CabinetSize());

  EXPECT_EQ(ReadFile(target / "Empty.dat"), "");
  EXPECT_EQ(ReadFile(target / "Session.dat"), big);
  EXPECT_EQ(ReadFile(target / "Settings.dat"), "locked");
  EXPECT_EQ(fs::status(target / "Settings.dat").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_NE(fs::status(target / "Session.dat").permissions() & fs::perms::owner_write, fs::perms::none);
  // DOS times step by two seconds.
  const auto kept = fs::last_write_time(target / "Settings.dat");
  EXPECT_LE(std::chrono::abs(kept - stamp), std::chrono::seconds(2));
  EXPECT_EQ(fs::directory_entry(target).path(), target);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(target)) ++files;
  EXPECT_EQ(files, 3u) << "no temporary file is left";
}

// Two cabinets unpacked into one folder at the same time: the first is held
// half way through its first file while the second is unpacked whole, and
// each file still arrives whole under its own name.
TEST(Cabinet, TwoExtractionsIntoOneFolderAtOnceKeepTheirFilesApart) {
  TempDir dir;
  const fs::path target = dir.path() / "out";
  fs::create_directories(target);
  const std::string first = Random(400000, 5), second = Random(300000, 6);
  WriteFile(dir.path() / "First.dat", first);
  WriteFile(dir.path() / "Second.dat", second);
  WriteFile(dir.path() / "Small.dat", "small");
  ASSERT_TRUE(WriteCabinet(dir.path(), {"First.dat", "Small.dat"}, dir.path() / "a.cab"));
  ASSERT_TRUE(WriteCabinet(dir.path(), {"Second.dat"}, dir.path() / "b.cab"));

  // The two promises fix the order: this thread signals halfWay from its progress callback and
  // then blocks until the other thread has set otherDone.
  std::promise<void> halfWay, otherDone;
  std::thread other([&] {
    halfWay.get_future().wait();
    CabinetReader reader((dir.path() / "b.cab").string());
    // Extract is called without Open before it, which the reader has to allow. EXPECT is needed
    // here, as a failing ASSERT would leave the thread before otherDone is set and block the main
    // thread for good.
    EXPECT_TRUE(reader.Extract(target.string(), nullptr));
    otherDone.set_value();
  });
  CabinetReader reader((dir.path() / "a.cab").string());
  bool held = false;
  const bool extracted = reader.Extract(target.string(), [&](uint64_t done, uint64_t size) {
    // Setting a promise twice throws, so only the first call at or past the middle may go on. With
    // 400,000 random bytes in First.dat the middle lies near 200,000, well inside that file.
    if (held || done < size / 2) return;
    held = true;
    halfWay.set_value();
    otherDone.get_future().wait();
  });
  // If the callback never got half way, the other thread is still waiting, and join would hang
  // without this.
  if (!held) halfWay.set_value();
  other.join();
  EXPECT_TRUE(held);
  // Asserted only after the join, because returning while the thread is still joinable would end
  // the whole program.
  ASSERT_TRUE(extracted);
  EXPECT_EQ(ReadFile(target / "First.dat"), first);
  EXPECT_EQ(ReadFile(target / "Small.dat"), "small");
  EXPECT_EQ(ReadFile(target / "Second.dat"), second);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(target)) ++files;
  EXPECT_EQ(files, 3u) << "no temporary file is left";
}

TEST(Cabinet, OursAndTheGcabToolsReadEachOther) {
  TempDir dir;
  const fs::path source = dir.path() / "source";
  fs::create_directories(source);
  const std::string text = "alpha beta gamma\n";
  WriteFile(source / "Events.dat", text);
  WriteFile(source / "Session.dat", Random(200000, 3));
  ASSERT_TRUE(WriteCabinet(source, {"Events.dat", "Session.dat"}, dir.path() / "ours.cab"));
  const std::string listing = Gcab("-l " + (dir.path() / "ours.cab").string());
  EXPECT_NE(listing.find("Events.dat"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Session.dat"), std::string::npos) << listing;
  fs::create_directories(dir.path() / "byTool");
  Gcab("-x -C " + (dir.path() / "byTool").string() + " " + (dir.path() / "ours.cab").string());
  EXPECT_EQ(ReadFile(dir.path() / "byTool" / "Events.dat"), text);
  EXPECT_EQ(ReadFile(dir.path() / "byTool" / "Session.dat"), ReadFile(source / "Session.dat"));

  // The source is given by its absolute path and -n drops the folders, so the stored name is plain
  // Events.dat; a name with separators would be refused by Extract.
  Gcab("-c -z -n " + (dir.path() / "tool.cab").string() + " " + (source / "Events.dat").string());
  CabinetReader reader((dir.path() / "tool.cab").string());
  fs::create_directories(dir.path() / "byUs");
  ASSERT_TRUE(reader.Extract((dir.path() / "byUs").string(), nullptr));
  EXPECT_EQ(ReadFile(dir.path() / "byUs" / "Events.dat"), text);
}

TEST(Cabinet, NamesThatLeaveTheFolderRefuseTheCabinetBeforeAnythingIsWritten) {
  // Covers both kinds of separator, parent references, an absolute path, a drive letter and an
  // empty name. "a/b" would stay inside the folder but is refused as well, since stored names must
  // be plain file names.
  for (const char* name : {"..\\x", "../x", "a/b", "/tmp/abs", "C:\\x", "..", ""}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    WriteCabinetNamed(dir.path() / "bad.cab", name);
    CabinetReader reader((dir.path() / "bad.cab").string());
    // Opening succeeds: the listing is readable, and the names are refused only when extraction is
    // asked for.
    ASSERT_TRUE(reader.Open());
    EXPECT_FALSE(reader.Extract(out.string(), nullptr));
    EXPECT_EQ(reader.Error(), ReadError::corruptCabinet);
    EXPECT_TRUE(fs::is_empty(out));
    // "../x" and "..\x" would land beside out, where the check for an empty folder cannot see
    // them.
    EXPECT_FALSE(fs::exists(dir.path() / "x"));
  }
}

TEST(Cabinet, ErrorsNameTheFault) {
  TempDir dir;
  WriteFile(dir.path() / "text.cab", "this is no cabinet");
  WriteFile(dir.path() / "a.dat", Random(100000, 1));
  ASSERT_TRUE(WriteCabinet(dir.path(), {"a.dat"}, dir.path() / "whole.cab"));
  const std::string whole = ReadFile(dir.path() / "whole.cab");
  // The headers at the front survive the cut and the data does not, so this cabinet opens and
  // fails only while being unpacked.
  WriteFile(dir.path() / "cut.cab", whole.substr(0, whole.size() / 2));

  struct Case {
    const char* file;
    ReadError open, extract;
  } cases[] = {
      {"missing.cab", ReadError::cabinetNotFound, ReadError::cabinetNotFound},
      {"text.cab", ReadError::notACabinet, ReadError::notACabinet},
      {"cut.cab", ReadError::none, ReadError::decompressionFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CabinetReader reader((dir.path() / c.file).string());
    EXPECT_EQ(reader.Open(), c.open == ReadError::none);
    EXPECT_EQ(reader.Error(), c.open);
    // Repeated for each case without harm, as an existing folder is not an error.
    fs::create_directories(dir.path() / "out");
    // Also called after a failed Open, where it must fail again and leave the same error to be
    // read.
    EXPECT_FALSE(reader.Extract((dir.path() / "out").string(), nullptr));
    EXPECT_NE(reader.Error(), ReadError::none);
    if (c.open != ReadError::none) {
      EXPECT_EQ(reader.Error(), c.extract);
    }
  }

  CabinetWriter missingSource;
  missingSource.AddFile((dir.path() / "gone.dat").string(), "gone.dat");
  // AddFile gives no result to check, so a source that does not exist is reported by Write. The
  // null callback shows that progress is optional.
  EXPECT_FALSE(missingSource.Write((dir.path() / "g.cab").string(), nullptr));
  EXPECT_EQ(missingSource.Error(), WriteError::openSource);

  CabinetWriter noFolder;
  noFolder.AddFile((dir.path() / "a.dat").string(), "a.dat");
  // The folder "no" was never created, and the writer must report that as a fault of the cabinet
  // file instead of creating it.
  EXPECT_FALSE(noFolder.Write((dir.path() / "no" / "such.cab").string(), nullptr));
  EXPECT_EQ(noFolder.Error(), WriteError::cabinetFile);
  EXPECT_EQ(ReadFile(dir.path() / "whole.cab"), whole);
}
