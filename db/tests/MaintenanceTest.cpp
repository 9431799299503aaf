#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "Fixture.h"
#include "PausedProgram.h"
#include "WritingProcess.h"
#include "db/DatabaseMaintenance.h"

namespace {

using Maintenance = DbFixture;

TEST_F(Maintenance, CompactionReplacesTheFileAndDropsItsTrailer) {
  db_.Close();
  std::ofstream(dir_.path() / "fixture.mdb", std::ios::app) << std::string(1580, 'T');
  std::ofstream(dir_.path() / "ScreenTemp.mdb") << "leftover";
  const CString folder(std::u16string_view(win32::WindowsPath(dir_.path().string())));
  EXPECT_TRUE(CompactDatabaseFile(path_, folder, 3));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ScreenTemp.mdb"));
  EXPECT_EQ(std::filesystem::file_size(dir_.path() / "fixture.mdb") % 1024, 0u);
  ASSERT_TRUE(db_.Open(path_));
  CADORecordset rs(&db_);
  rs.Open(1, _T("SELECT * FROM Items"), true);
  EXPECT_EQ(rs.GetRecordCount(), 5);
}

// A compaction under way in another process owns the kind's temporary file:
// this one waits for it instead of deleting the other's file and taking its
// name.
TEST_F(Maintenance, CompactionWaitsForAnotherProcessUsingTheFolder) {
  db_.Close();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int folder = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
    ::flock(folder, LOCK_EX);
    std::ofstream(dir_.path() / "ScreenTemp.mdb") << "in progress";
    (void)!::write(ready[1], "r", 1);
    // Until the compaction waits for the folder, or has taken the file.
    const auto seen = [&] {
      std::ifstream in(dir_.path() / "ScreenTemp.mdb");
      std::string text;
      std::getline(in, text);
      return text;
    };
    while (!testx::SomeoneWaitsForALockOn(dir_.path().string()) && seen() == "in progress")
      std::this_thread::yield();
    const std::string last = seen();
    std::filesystem::remove(dir_.path() / "ScreenTemp.mdb");
    ::_exit(last == "in progress" ? 0 : 1);
  }
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  const CString folder(std::u16string_view(win32::WindowsPath(dir_.path().string())));
  EXPECT_TRUE(CompactDatabaseFile(path_, folder, 3));
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's temporary file was taken";
  ::close(ready[0]);
  ::close(ready[1]);
}

// The file is claimed from before the compaction reads it until the
// compacted file is in its place: a process that opens the file and writes
// while another process compacts it (held as it closes the file it has
// read) waits, and its row lands in the compacted file.
TEST_F(Maintenance, AWriterWhileTheFileIsCompactedWritesToTheCompactedFile) {
  db_.Close();
  const std::string file = (dir_.path() / "fixture.mdb").string();
  testx::PausedProgram compaction(AURELON_PAUSE_AT_CLOSE_LIBRARY, file,
                                  AURELON_DB_REPLACER, {"compact", file, dir_.path().string(), "3"});
  ASSERT_TRUE(compaction.AwaitHeld()) << "never held";
  testx::WritingProcess writer(dir_.File("fixture.mdb"), u"INSERT INTO Items (Name) VALUES ('late')");
  ASSERT_TRUE(writer.Started());
  writer.Go();
  EXPECT_TRUE(writer.AwaitEndOrLockWaitOn(file)) << "the writer was not kept out";
  compaction.Resume();
  EXPECT_EQ(compaction.WaitFor(std::chrono::seconds(60)), 0);
  ASSERT_TRUE(writer.Ended());
  ASSERT_TRUE(db_.Open(path_));
  CADORecordset rs(&db_);
  rs.Open(1, _T("SELECT * FROM Items"), true);
  EXPECT_EQ(rs.GetRecordCount(), 6) << "the five rows and the late one";
}

TEST_F(Maintenance, FailedCompactionLeavesTheSourceAndAnswersFalse) {
  std::ofstream(dir_.path() / "text.scr") << std::string(3000, 'x');
  const CString text(std::u16string_view(dir_.File("text.scr")));
  const CString folder(std::u16string_view(win32::WindowsPath(dir_.path().string())));
  EXPECT_FALSE(CompactDatabaseFile(text, folder, 2));
  EXPECT_EQ(std::filesystem::file_size(dir_.path() / "text.scr"), 3000u);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ChannelSetTemp.mdb"));
  EXPECT_FALSE(CompactDatabaseFile(text, folder, 8));
}

TEST_F(Maintenance, EngineTypes) {
  bool flag = true;
  EXPECT_EQ(GetJetEngineType(path_, flag), 5);
  EXPECT_FALSE(flag);
  EXPECT_TRUE(IsJet4DatabaseFile(path_));
  db_.Execute(_T("CREATE TABLE MSysModules2 (x SMALLINT)"));
  EXPECT_FALSE(IsJet4DatabaseFile(path_));
  flag = true;
  EXPECT_EQ(GetJetEngineType(CString(std::u16string_view(dir_.File("missing.mdb"))), flag), 0);
  EXPECT_TRUE(flag);  // untouched
  EXPECT_EQ(GetJetEngineType(nullptr, flag), 0);
}

}  // namespace
