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

// Whether some process waits in the kernel for a lock on the file: the
// lock table lists a waiter as "->" before the file's device and inode.
bool SomeoneWaitsForALockOn(const std::string& nativePath) {
  struct stat st;
  if (::stat(nativePath.c_str(), &st) != 0) return false;
  char inode[64];
  std::snprintf(inode, sizeof inode, ":%lu ", static_cast<unsigned long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return true;
  }
  return false;
}

bool AwaitWaiterOn(const std::string& nativePath) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!SomeoneWaitsForALockOn(nativePath)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// A child process that opens the database and adds a row once told to,
// then ends; its exit status says whether both worked.
class WritingProcess {
 public:
  WritingProcess(const std::u16string& path, std::u16string note) {
    if (::pipe(go_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      char signal = 0;
      (void)!::read(go_[0], &signal, 1);
      ::_exit(Write(path, note) ? 0 : 1);
    }
  }
  ~WritingProcess() {
    if (pid_ > 0 && !ended_) Ended();
    for (int fd : go_)
      if (fd >= 0) ::close(fd);
  }
  WritingProcess(const WritingProcess&) = delete;
  WritingProcess& operator=(const WritingProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  void Go() { (void)!::write(go_[1], "g", 1); }
  // Waits for the child to end; true when it wrote its row.
  bool Ended() {
    int status = 0;
    ended_ = true;
    return ::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  static bool Write(const std::u16string& path, const std::u16string& note) {
    try {
      Connection c;
      c.Open(ConnectionTo(path));
      c.Execute(u"INSERT INTO Notes (Note) VALUES ('" + note + u"')");
      c.Close();
      return true;
    } catch (...) {
      return false;
    }
  }

  int go_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool ended_ = false;
};

// The replacement claims the file from its check to the rename; the child
// starts to open it in that window, waits, and then opens the file that
// took the path, so its row is in the database that stays.
TEST(ReplacementRace, AProcessOpeningTheFileWhileItIsReplacedWritesToTheReplacement) {
  TempDir dir;
  const std::u16string database = dir.File("Clients.mdb"), compacted = dir.File("Compacted.mdb");
  MakeDatabaseWithTable(database);
  MakeDatabaseWithTable(compacted);
  const std::string native = win32::NativePath(database);

  WritingProcess child(database, u"from the child");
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
