// A database replaced while another process opens it: the opener must end up
// writing to the file that took the path, never to the replaced one, or its
// rows are lost with the orphan.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "TempDir.h"
#include "WritingProcess.h"
#include "ado/Catalog.h"
#include "ado/Database.h"
#include "ado/Recordset.h"
#include "com/ComUtil.h"
#include "win32/OpenDatabases.h"

namespace ado {
namespace {

std::u16string ConnectionTo(const std::u16string& path) {
  return u"Provider='Microsoft.Jet.OLEDB.4.0'; Data Source=\"" + path + u"\";";
}

void MakeDatabaseWithTable(const std::u16string& path) {
  CreateDatabase(path);
  Connection c;
  c.Open(ConnectionTo(path));
  c.Execute(u"CREATE TABLE Notes (Note TEXT(20))");
}

long NotesIn(const std::u16string& path, std::u16string_view note) {
  auto c = std::make_shared<Connection>();
  c->Open(ConnectionTo(path));
  auto rs = std::make_shared<Recordset>();
  rs->Open(u"SELECT * FROM Notes WHERE Note = '" + std::u16string(note) + u"'", c, adOpenStatic, adLockReadOnly,
           adCmdText);
  return rs->RecordCount();
}

bool AwaitWaiterOn(const std::string& nativePath) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!testx::SomeoneWaitsForALockOn(nativePath)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// The replacement claims the file from its check to the rename; the child
// starts to open it in that window, waits, and then opens the file that
// took the path, so its row is in the database that stays.
TEST(ReplacementRace, AProcessOpeningTheFileWhileItIsReplacedWritesToTheReplacement) {
  TempDir dir;
  const std::u16string database = dir.File("Clients.mdb"), compacted = dir.File("Compacted.mdb");
  MakeDatabaseWithTable(database);
  MakeDatabaseWithTable(compacted);
  const std::string native = win32::NativePath(database);

  testx::WritingProcess child(database, u"INSERT INTO Notes (Note) VALUES ('from the child')");
  ASSERT_TRUE(child.Started());
  {
    win32::ReplacementClaim claim(native);
    ASSERT_TRUE(claim.Held());
    child.Go();
    ASSERT_TRUE(AwaitWaiterOn(native)) << "the child never reached the database";
    ASSERT_EQ(std::rename(win32::NativePath(compacted).c_str(), native.c_str()), 0);
  }
  ASSERT_TRUE(child.Ended());
  EXPECT_EQ(NotesIn(database, u"from the child"), 1);
}

// A process that may not write the file (another user's, in a folder both
// may change) replaces it all the same: its claim keeps out a process that
// may write the file, which waits and then writes to the file that took
// the path. The claimer is a child under another user.
TEST(ReplacementRace, AClaimOfAFileTheClaimerMayNotWriteKeepsItsWritersOut) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user's claim needs the administrator to start it";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::u16string database = dir.File("Clients.mdb"), compacted = dir.File("Compacted.mdb");
  MakeDatabaseWithTable(database);
  MakeDatabaseWithTable(compacted);
  const std::string native = win32::NativePath(database);
  int report[2], go[2];
  ASSERT_EQ(::pipe(report), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t claimer = ::fork();
  if (claimer == 0) {
    constexpr uid_t kNobody = 65534;
    char answer = 'n';  // cannot be that user, or may write the file after all
    if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ::access(native.c_str(), W_OK) != 0) {
      win32::ReplacementClaim claim(native);
      answer = claim.Held() ? 'h' : 'r';
      (void)!::write(report[1], &answer, 1);
      char signal = 0;
      (void)!::read(go[0], &signal, 1);
      ::_exit(std::rename(win32::NativePath(compacted).c_str(), native.c_str()) == 0 ? 0 : 1);
    }
    (void)!::write(report[1], &answer, 1);
    ::_exit(2);
  }
  char answer = 0;
  ASSERT_EQ(::read(report[0], &answer, 1), 1);
  if (answer == 'n') {
    ::waitpid(claimer, nullptr, 0);
    GTEST_SKIP() << "no second user who may change the folder but not write the file";
  }
  EXPECT_EQ(answer, 'h') << "the claim was refused";
  testx::WritingProcess writer(database, u"INSERT INTO Notes (Note) VALUES ('from the writer')");
  ASSERT_TRUE(writer.Started());
  writer.Go();
  EXPECT_TRUE(writer.AwaitEndOrLockWaitOn(native)) << "the writer was not kept out";
  (void)!::write(go[1], "g", 1);
  int status = 0;
  ASSERT_EQ(::waitpid(claimer, &status, 0), claimer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the claimer could not replace the file";
  ASSERT_TRUE(writer.Ended());
  EXPECT_EQ(NotesIn(database, u"from the writer"), 1);
  for (int fd : {report[0], report[1], go[0], go[1]}) ::close(fd);
}

// While another process has the file open the claim is refused, and a
// process that opens it afterwards keeps it from being claimed until it
// lets go.
TEST(ReplacementRace, AFileOpenElsewhereCannotBeClaimed) {
  TempDir dir;
  const std::u16string database = dir.File("Main.mdb");
  MakeDatabaseWithTable(database);
  const std::string native = win32::NativePath(database);
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    Connection c;
    c.Open(ConnectionTo(database));
    (void)!::write(ready[1], "r", 1);
    char signal = 0;
    (void)!::read(release[0], &signal, 1);
    c.Close();
    ::_exit(0);
  }
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  EXPECT_FALSE(win32::ReplacementClaim(native).Held());
  (void)!::write(release[1], "x", 1);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(win32::ReplacementClaim(native).Held());
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

}  // namespace
}  // namespace ado
