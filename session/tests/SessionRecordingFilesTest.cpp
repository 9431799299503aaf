// The files of a recorded session: the merge of its recording pieces, the
// numbering of a new session folder, the removal of a discarded one, and
// the detectors of automatic artifact rejection.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SessionEnvironment.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "session/ArtifactDetectors.h"
#include "session/DeleteSessionFolder.h"
#include "session/RecordingPieceMerge.h"
#include "session/SessionFolderPreparation.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"
#include "datafiles/LanguageTexts.h"

namespace {

namespace fs = std::filesystem;
using sessiontest::DataRoot;
using sessiontest::ReadFile;
using sessiontest::SuitePath;
using sessiontest::WriteFile;

// Answers every message box with OK and keeps its text.
class MergeBoxes {
 public:
  MergeBoxes() {
    // The responder captures this object, so it must stay where it is until the destructor
    // restores the previous responder.
    previous_ = win32::SetModalResponder([this](const win32::ModalRequest& request) -> win32::ModalAnswer {
      texts.push_back(request.text);
      return IDOK;
    });
  }
  ~MergeBoxes() { win32::SetModalResponder(previous_); }
  std::vector<std::u16string> texts;

 private:
  win32::ModalResponder previous_;
};

// Makes the file undeletable for the scope: immutable for root (who may
// delete from any folder), else through a read-only folder.
class UndeletablePiece {
 public:
  explicit UndeletablePiece(const fs::path& file) : file_(file) { Immutable(true); }
  ~UndeletablePiece() { Immutable(false); }

 private:
  void Immutable(bool on) {
    // Deleting a file takes write permission on its folder, not on the file, so the folder's mode
    // is enough for an ordinary user, and the piece can still be read. Root passes over mode bits
    // and needs the file flag below.
    if (::geteuid() != 0) {
      ::chmod(file_.parent_path().c_str(), on ? 0555 : 0755);
      return;
    }
    // Read-only, because an immutable file cannot be opened for writing, not even to clear the
    // flag again.
    const int fd = ::open(file_.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    ASSERT_EQ(::ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
    // Changes the one bit and keeps the file's other flags as they were read.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // An EXPECT rather than an ASSERT, so that the descriptor is still closed after a failure.
    EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    ::close(fd);
  }
  fs::path file_;
};

std::string PieceBytes(char seed, size_t length) {
  std::string bytes(length, '\0');
  // Each byte is 7 more than the one before, modulo 256: seed 'a' gives 97, 104, 111. Pieces with
  // different seeds start differently, so a swapped or lost piece shows in the comparison.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(seed + i * 7);
  return bytes;
}

class RecordingPieceMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    folder = DataRoot() / "Clients" / "3" / "Sess0001";
    fs::create_directories(folder);
  }
  fs::path folder;
};

TEST_F(RecordingPieceMergeTest, ThreePiecesBecomeOneByteForByteAndAnOddLengthKeepsItsTail) {
  // The lengths are 4096, 1207 and 17 bytes, 5320 in all. The last two leave 3 and 1 bytes over
  // after whole groups of four, so a merge that copied only whole groups would lose their ends.
  const std::string first = PieceBytes('a', 4096), second = PieceBytes('k', 4 * 301 + 3), third = PieceBytes('z', 17);
  WriteFile(folder / "Session.dat", first);
  WriteFile(folder / "Session1.dat", second);
  WriteFile(folder / "Session2.dat", third);
  MergeBoxes boxes;
  // The count includes "Session.dat" itself: 3 stands for it, "Session1.dat" and "Session2.dat".
  EXPECT_TRUE(MergeRecordingPieces(nullptr, SuitePath(folder), 3));
  EXPECT_EQ(ReadFile(folder / "Session.dat"), first + second + third);
  EXPECT_FALSE(fs::exists(folder / "Session1.dat"));
  EXPECT_FALSE(fs::exists(folder / "Session2.dat"));
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(RecordingPieceMergeTest, ASinglePieceIsLeftAsItIs) {
  WriteFile(folder / "Session.dat", "abcdefg");
  EXPECT_TRUE(MergeRecordingPieces(nullptr, SuitePath(folder), 1));
  EXPECT_EQ(ReadFile(folder / "Session.dat"), "abcdefg");
}

TEST_F(RecordingPieceMergeTest, AMissingPieceStopsTheMergeAndKeepsWhatIsThere) {
  const std::string first = PieceBytes('a', 400), second = PieceBytes('b', 401);
  WriteFile(folder / "Session.dat", first);
  WriteFile(folder / "Session1.dat", second);
  MergeBoxes boxes;
  EXPECT_FALSE(MergeRecordingPieces(nullptr, SuitePath(folder), 3));  // "Session2.dat" is missing
  // The merge does not undo the pieces it had joined before the gap: the 400 and 401 bytes stay
  // together as 801.
  EXPECT_EQ(ReadFile(folder / "Session.dat"), first + second);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find(u"Session2.dat"), std::u16string::npos);
  // rfind from position 0 tests that the box begins with text 189.
  EXPECT_EQ(boxes.texts[0].rfind(std::u16string(LoadLangString(189)), 0), 0u);
}

TEST_F(RecordingPieceMergeTest, APieceThatCannotBeDeletedIsTakenOutOfTheRecordingAgain) {
  const std::string first = PieceBytes('a', 400), second = PieceBytes('b', 403);
  WriteFile(folder / "Session.dat", first);
  WriteFile(folder / "Session1.dat", second);
  MergeBoxes boxes;
  {
    UndeletablePiece pinned(folder / "Session1.dat");
    EXPECT_FALSE(MergeRecordingPieces(nullptr, SuitePath(folder), 2));
  }
  // The 403 bytes of the second piece are cut off again, back to 400, while its own file stays
  // whole. Were they left in, the same data would exist both in the recording and in the piece.
  EXPECT_EQ(ReadFile(folder / "Session.dat"), first);
  EXPECT_EQ(ReadFile(folder / "Session1.dat"), second);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find(u"Session1.dat"), std::u16string::npos);
}

TEST_F(RecordingPieceMergeTest, ADiscardedFolderGoesWithItsFiles) {
  WriteFile(folder / "Session.dat", "x");
  WriteFile(folder / "Events.dat", "y");
  EXPECT_TRUE(DeleteSessionFolder(SuitePath(folder)));
  EXPECT_FALSE(fs::exists(folder));
}

// ---- The folder of a new session ----

class SessionFolderNumberingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the database is opened: it closes the client database and moves the data
    // root the new one is made in.
    sessiontest::FreshDataRoot();
    ASSERT_NO_FATAL_FAILURE(sessiontest::OpenClientDatabaseWith(kClient, _T("Navarro")));
    clientFolder = DataRoot() / "Clients" / std::to_string(kClient);
  }
  void TearDown() override { Program().m_dbClients.Close(); }

  int StoredLastSession() {
    // Opens the table through a recordset of its own and does not search for kClient; the
    // fixture's database has just the one client row.
    CRecClients row(&Program().m_dbClients, false);
    row.OpenTable(CADORecordset::openTable, true);
    return row.LastSessionID;
  }

  static constexpr int kClient = 1;
  fs::path clientFolder;
};

TEST_F(SessionFolderNumberingTest, FollowsTheHighestSessionFolderAndKeepsTheClientRowInStep) {
  struct Case {
    std::vector<std::string> existing;
    int expected;
  };
  // With no folders the number is 1; 7 and 2 give 8, so the highest counts and gaps are not
  // filled; "Notes" is passed over and 3 gives 4.
  const std::vector<Case> cases = {{{}, 1}, {{"Sess0007", "Sess0002"}, 8}, {{"Sess0003", "Notes"}, 4}};
  for (const Case& c : cases) {
    // Only the folders are cleared between cases; the client row carries over. After the second
    // case it holds 7, yet the third must give 4, so the folders decide and not the stored number.
    fs::remove_all(DataRoot() / "Clients");
    for (const std::string& name : c.existing) fs::create_directories(clientFolder / name);
    CString folder;
    int number = 0;
    ASSERT_TRUE(PrepareNewSessionFolder(nullptr, kClient, folder, number));
    EXPECT_EQ(number, c.expected);
    char name[16];
    std::snprintf(name, sizeof name, "Sess%04d", c.expected);
    EXPECT_TRUE(fs::is_directory(clientFolder / name));
    // The row is set to the highest session already there, not to the new one: 7 when folder 8 is
    // made.
    if (!c.existing.empty()) EXPECT_EQ(StoredLastSession(), c.expected - 1);
  }
}

TEST_F(SessionFolderNumberingTest, ALeftoverWithWorkIsKeptAndAnEmptyOneIsMadeAgain) {
  struct Case {
    const char* file;  // what the leftover of number 3 holds
    int expected;
  };
  // A recording piece, the settings or the cabinet file makes the leftover worth keeping, and the
  // session moves on to number 4. Events.dat alone does not count as work: number 3 is used again
  // and its folder emptied.
  for (const Case& c : {Case{"Session.dat", 4}, Case{"Settings.dat", 4}, Case{"Sess0003.cab", 4},
                        Case{"Session2.dat", 4}, Case{"Events.dat", 3}}) {
    fs::remove_all(clientFolder);
    fs::create_directories(clientFolder / "Sess0003");
    WriteFile(clientFolder / "Sess0003" / c.file, "kept?");
    CString folder;
    EXPECT_EQ(CreateFreeSessionFolder(SuitePath(clientFolder), 3, folder), c.expected) << c.file;
    if (c.expected == 4) {
      EXPECT_EQ(ReadFile(clientFolder / "Sess0003" / c.file), "kept?");
    } else {
      EXPECT_TRUE(fs::is_empty(clientFolder / "Sess0003"));
    }
  }
}

TEST_F(SessionFolderNumberingTest, AClientWithoutARowIsRefused) {
  // The folder exists but the database only has client 1, so a folder without a row is not enough.
  fs::create_directories(DataRoot() / "Clients" / "9");
  MergeBoxes boxes;
  CString folder;
  int number = 0;
  EXPECT_FALSE(PrepareNewSessionFolder(nullptr, 9, folder, number));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], std::u16string(LoadLangString(363)));
}

// ---- Automatic rejection ----

std::vector<std::pair<double, double>> SegmentSpans(const std::vector<TSessionSegment>& segments) {
  // Keeps only the times; the channel of a segment is not compared through this and is checked
  // separately where it matters.
  std::vector<std::pair<double, double>> spans;
  for (const TSessionSegment& s : segments) spans.emplace_back(s.start, s.end);
  return spans;
}

using Spans = std::vector<std::pair<double, double>>;

TEST(ArtifactDetectorTest, JudgedChannelsMarkRunsAndPassOverMissingData) {
  // The value the detectors take as missing data.
  const float x = 1e38f;
  struct Case {
    std::vector<float> samples;
    int condition;
    Spans expected;
  };
  // At one sample per second the times equal the sample indexes, and an end is the index after the
  // last marked sample. Condition 1 marks the 100s, samples 1 to 2 and 4, giving 1-3 and 4-5;
  // condition 0 marks the zeros. Missing samples start no run under either condition, but one
  // inside a run does not break it: 100, x, 100 is a single span 0-3.
  const std::vector<Case> cases = {
      {{0, 100, 100, 0, 100}, 1, {{1, 3}, {4, 5}}},
      {{0, 100, 100, 0, 100}, 0, {{0, 1}, {3, 4}}},
      {{x, x, x, x}, 1, {}},
      {{x, x, x, x}, 0, {}},
      {{100, x, 100, 0}, 1, {{0, 3}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentSpans(DetectJudgedArtifacts(c.samples.data(), c.samples.size(), 1.0, c.condition, 105)),
              c.expected);
  }
  RejectionRule rule{105, 1, 0.0, 1, 0};
  const std::vector<float> samples = {0, 100};
  const auto all = DetectArtifacts(rule, samples.data(), samples.size(), 2.0);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].channel, -1);
  // Sample 1 at two samples per second starts at 0.5 s.
  EXPECT_DOUBLE_EQ(all[0].start, 0.5);
  // As first built, the rule gives its segments channel -1; with scope 0 they carry the rule's own
  // channel, 105.
  rule.scope = 0;
  EXPECT_EQ(DetectArtifacts(rule, samples.data(), samples.size(), 2.0)[0].channel, 105);
}

TEST(ArtifactDetectorTest, BipolarExcursionsReachBackToTheLastCrossingAndEndOnTheirSide) {
  struct Case {
    std::vector<float> samples;
    Spans expected;
  };
  // The threshold is 5 and the rate 1, so times are indexes. In the first case the 9 at index 3
  // opens the excursion, which reaches back to the -1 at index 1, the last sample before the
  // signal crossed zero. It then dips to -4 and ends at index 6, where the signal is back on the
  // positive side within the threshold.
  const std::vector<Case> cases = {
      // up from a negative sample, over to the other side, back within the threshold
      {{1, -1, 2, 9, 3, -4, 2, 1}, {{1, 6}}},
      // a large sample at the start reaches back to 0
      {{9, -2, 1}, {{0, 2}}},
      // never crosses back: lasts to the end of the data
      {{0, 9, 8, 7, 9}, {{0, 5}}},
      // a second large sample on the starting side after a crossing keeps it open
      {{-1, 9, -2, 9, -3, 1}, {{0, 5}}},
      // a large negative excursion ends on its own (negative) side
      {{1, 2, -9, 3, -1, 0}, {{1, 4}}},
      {{1, 2, 3}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SegmentSpans(DetectBipolarExcursions(c.samples.data(), c.samples.size(), 1.0, 5.0, 2)), c.expected);
}

TEST(ArtifactDetectorTest, PlainChannelsAreRejectedBeyondTheirThreshold) {
  // At two samples per second, condition 1 marks samples below 5: indexes 1 to 2 give 0.5-1.5 and
  // index 7 gives 3.5-4.0. Condition 0 marks those above it, indexes 4 to 5, as 2.0-3.0. Samples
  // equal to the threshold are marked by neither.
  const std::vector<float> samples = {5, 1, 1, 5, 9, 9, 5, 1};
  EXPECT_EQ(SegmentSpans(DetectThresholdExcursions(samples.data(), samples.size(), 2.0, 1, 5.0, 3)),
            (Spans{{0.5, 1.5}, {3.5, 4.0}}));
  EXPECT_EQ(SegmentSpans(DetectThresholdExcursions(samples.data(), samples.size(), 2.0, 0, 5.0, 3)),
            (Spans{{2.0, 3.0}}));
}

}  // namespace
