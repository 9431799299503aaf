/*
 * Runs the Windows file calls on real files in a temporary folder and checks the outcome on disk
 * through the standard library. FileApiTest makes the folder and translates names: Win gives the
 * spelling for the calls under test, Native the one for checking. Handle closes what a step
 * opened, and OtherProcess forks a child to hold a file from outside. FindTest adds a set of files
 * for the folder searches. Many checks read GetLastError right after a call, so nothing that could
 * change it may be put between the two.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/OpenDatabases.h"
#include "win32/Path.h"
#include "win32/Sync.h"
#include "win32/Utf.h"
#include "win32/Wait.h"
#include "win32/WinError.h"

namespace {

// Owns a handle for the length of a test step.
class Handle {
 public:
  // Takes over the handle, so nobody else may close it. INVALID_HANDLE_VALUE is accepted, which
  // lets a test wrap a failed open and then ask Valid.
  explicit Handle(HANDLE handle) : handle_(handle) {}
  // A copy would close the same handle a second time.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Forgets the handle after closing it, so the destructor does nothing after an early Close.
  // Tests close early when they want to read the file back or lift its share mode.
  void Close() {
    if (Valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// Another process that takes hold of something (`hold` answers whether it
// could) and keeps it until told to let go (`release`, when given), then
// ends.
class OtherProcess {
 public:
  // Forks a child that runs hold, reports 'y' or 'n' through one pipe and then blocks on the
  // other. The parent waits for that report, so once the constructor returns the file is already
  // held and no sleep is needed.
  explicit OtherProcess(const std::function<bool()>& hold, const std::function<void()>& release = {}) {
    // child_ stays -1 here, so Holds answers false and Release does nothing.
    if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) return;
    child_ = ::fork();
    // The child stays inside this block and leaves through _exit. Returning would run the rest of
    // the test and its TearDown twice on the same folder.
    if (child_ == 0) {
      char go = hold() ? 'y' : 'n';
      (void)!::write(toParent_[1], &go, 1);
      (void)!::read(toChild_[0], &go, 1);  // holds it until told
      // Must come before the second report, because the parent takes that report as the sign that
      // the hold is gone. Without a release function the hold lasts until the process ends.
      if (release) release();
      (void)!::write(toParent_[1], &go, 1);
      ::_exit(0);
    }
    char answer = 0;
    // The order matters: after a failed fork the read would wait forever, as the parent itself
    // still has the writing end open. A child that reports 'n' still runs and has to be released.
    holds_ = child_ > 0 && ::read(toParent_[0], &answer, 1) == 1 && answer == 'y';
  }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;
  // The child must be told to end before the pipes are closed. An fd of -1 belongs to a pipe that
  // was never made.
  ~OtherProcess() {
    Release();
    for (int fd : {toChild_[0], toChild_[1], toParent_[0], toParent_[1]})
      if (fd >= 0) ::close(fd);
  }
  bool Holds() const { return holds_; }
  // Tells it to let go and waits until it has ended.
  void Release() {
    // Makes a second call harmless, since the destructor calls this again after a test has done
    // so.
    if (child_ <= 0) return;
    char done = 0;
    (void)!::write(toChild_[1], "x", 1);
    (void)!::read(toParent_[0], &done, 1);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  // Index 0 is the reading end and index 1 the writing end, as pipe fills them in.
  int toChild_[2] = {-1, -1};
  int toParent_[2] = {-1, -1};
  // The child's id while it runs, and -1 when there is none to wait for.
  pid_t child_ = -1;
  bool holds_ = false;
};

// Every test works in a fresh folder, named in Windows spelling by Win().
// The tests run as root too, where only our own checks stop a write.
class FileApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/fileapi-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // Rights are added back before the removal, because tests may leave read-only files behind.
    // The folder itself comes first, as it can't be listed without them.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
    std::filesystem::remove_all(root_);
  }

  // Joins the folder and a relative name with backslashes. Slashes are turned in the finished
  // path, since root_ is in native spelling. An empty name gives the folder itself with a
  // backslash at the end.
  std::u16string Win(const std::u16string& relative) const {
    std::u16string path = win32::FromUtf8(root_) + u"\\" + relative;
    for (auto& c : path) {
      if (c == u'/') c = u'\\';
    }
    return path;
  }
  std::string Native(const std::string& relative) const { return root_ + "/" + relative; }

  // Writes a file, making its folders and replacing old contents. The stream is a temporary, so it
  // is closed and the bytes are written when the call returns.
  void Put(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(Native(relative)).parent_path());
    std::ofstream(Native(relative), std::ios::binary) << text;
  }
  // Reads the raw bytes, zeros included. A missing file also gives an empty string, so tests that
  // care use Exists as well.
  std::string Contents(const std::string& relative) const {
    std::ifstream in(Native(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Looks for the exact spelling. Unlike the calls under test it doesn't fold case, which is what
  // lets the renaming test see a change of case.
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Native(relative)); }

  // Returns the raw result without checking it. The caller owns the handle and usually puts it in
  // a Handle.
  HANDLE Open(const std::u16string& relative, DWORD access, DWORD share, DWORD disposition) const {
    return CreateFile(Win(relative).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  std::string root_;
};

// A handle opened with this objects to nobody else, so a refusal must come from the other side's
// share mode.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

TEST_F(FileApiTest, BackslashedWrongCasePathOpensTheFileOnDisk) {
  Put("Sesión/Datos.bin", "payload");
  // Both parts differ in case from the names on disk, including the accented letter, so folding
  // ASCII letters alone would not find the file.
  Handle file(Open(u"SESIÓN\\datos.BIN", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  ASSERT_TRUE(file.Valid()) << GetLastError();
  char buffer[16] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "payload");
}

// The current folder by its path; once it is removed it has none.
TEST_F(FileApiTest, CurrentDirectoryThatWasRemovedHasNoPath) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directories(Native("here"));
  // The current folder belongs to the whole process, so the test has to go back at the end or
  // later tests would run in a folder that is gone.
  ASSERT_EQ(::chdir(Native("here").c_str()), 0);
  char16_t path[MAX_PATH] = {};
  // The returned length leaves out the terminator.
  EXPECT_EQ(GetCurrentDirectory(MAX_PATH, path), Win(u"here").size());
  EXPECT_EQ(std::u16string(path), Win(u"here"));
  // Unix lets a folder be removed while a process is in it. The process then has a current folder
  // without a path.
  std::filesystem::remove(Native("here"));
  EXPECT_EQ(GetCurrentDirectory(MAX_PATH, path), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  std::filesystem::current_path(before);
}

// Runs each disposition on an existing and on a missing file. CREATE_ALWAYS and OPEN_ALWAYS report
// ERROR_ALREADY_EXISTS even though they succeed, so callers can tell whether the file was there.
TEST_F(FileApiTest, CreationDispositionsAndTheirLastErrors) {
  const struct {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD lastError;
    // 5 means that the old "12345" was kept, 0 that the file was emptied or is new. It isn't
    // looked at when no file is left.
    uintmax_t sizeAfter;
  } cases[] = {
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, 5},    {CREATE_NEW, false, true, ERROR_SUCCESS, 0},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, 0}, {CREATE_ALWAYS, false, true, ERROR_SUCCESS, 0},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, 5},      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, 0},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, 5}, {OPEN_ALWAYS, false, true, ERROR_SUCCESS, 0},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, 0},  {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, 0},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Native("f.dat"));
    if (c.exists) Put("f.dat", "12345");
    // An unlikely value, so the rows with ERROR_SUCCESS prove that a successful open sets the last
    // error and doesn't just leave it alone.
    SetLastError(12345);
    Handle file(Open(u"f.dat", kReadWrite, 0, c.disposition));
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " on existing" : " on missing"));
    EXPECT_EQ(file.Valid(), c.opens);
    EXPECT_EQ(GetLastError(), c.lastError);
    // The file is there afterwards if it was before or if the open made it. A failed open must not
    // leave a new one.
    EXPECT_EQ(Exists("f.dat"), c.exists || c.opens);
    if (Exists("f.dat")) {
      EXPECT_EQ(std::filesystem::file_size(Native("f.dat")), c.sizeAfter);
    }
  }
  // A missing folder gives a different error from a missing file, and CREATE_ALWAYS doesn't make
  // the folder.
  Handle inMissingFolder(Open(u"nowhere\\f.dat", kReadWrite, 0, CREATE_ALWAYS));
  EXPECT_FALSE(inMissingFolder.Valid());
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // The empty name stands for the test folder itself, and a folder can't be opened as a file.
  Handle folder(Open(u"", GENERIC_READ, 0, OPEN_EXISTING));
  EXPECT_FALSE(folder.Valid());
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileApiTest, ReadsWritesSeeksAndTruncates) {
  Handle file(Open(u"data.bin", kReadWrite, 0, CREATE_NEW));
  ASSERT_TRUE(file.Valid());
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file.get(), "0123456789", 10, &done, nullptr));
  EXPECT_EQ(done, 10u);

  // Three back from the end of ten bytes is position 7, so the read below gets "789" although the
  // buffer has room for 8.
  EXPECT_EQ(SetFilePointer(file.get(), -3, nullptr, FILE_END), 7u);
  char buffer[8] = {};
  ASSERT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "789");
  ASSERT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(done, 0u);  // at the end: success with nothing read

  // A move to before the start fails and has its own error.
  EXPECT_EQ(SetFilePointer(file.get(), -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

  LARGE_INTEGER move{}, position{};
  move.QuadPart = 4;
  ASSERT_TRUE(SetFilePointerEx(file.get(), move, &position, FILE_BEGIN));
  EXPECT_EQ(position.QuadPart, 4);
  // Cuts the file at the current position, which the move just set to 4. That is why "0123" is
  // left.
  ASSERT_TRUE(SetEndOfFile(file.get()));
  // Starts at 99 to show that the call really writes the high half.
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(file.get(), &high), 4u);
  EXPECT_EQ(high, 0u);
  EXPECT_TRUE(FlushFileBuffers(file.get()));
  file.Close();
  EXPECT_EQ(Contents("data.bin"), "0123");

  // The handle was opened for reading alone. The write is refused for that reason, not because of
  // the file's rights.
  Handle reader(Open(u"data.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  EXPECT_FALSE(WriteFile(reader.get(), "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileApiTest, OverlappedSaysWhereAndSignalsItsEvent) {
  Handle file(Open(u"o.bin", kReadWrite, 0, CREATE_NEW));
  // A manual-reset event that starts unsignalled, so only the write can have set it.
  Handle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED overlapped{};
  overlapped.Offset = 4;
  overlapped.hEvent = event.get();
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file.get(), "abc", 3, &done, &overlapped));
  EXPECT_EQ(overlapped.InternalHigh, 3u);
  // With a timeout of 0 the event must already be signalled when WriteFile returns.
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
  file.Close();
  // The write began at offset 4 of an empty file, so four zero bytes fill the gap. The length 7 is
  // given because the literal would otherwise end at its first zero.
  EXPECT_EQ(Contents("o.bin"), std::string("\0\0\0\0abc", 7));
}

TEST_F(FileApiTest, FileTimesRoundTripThroughFiletime) {
  Handle file(Open(u"t.bin", kReadWrite, 0, CREATE_NEW));
  // The nanoseconds are a multiple of 100, the step of a FILETIME, so the way there and back loses
  // nothing. From 1601 to 1970 are 11644473600 seconds; with 1700000000 more and ten million steps
  // a second this gives the number below.
  const timespec when{1700000000, 123456700};
  const FILETIME written = win32::ToFileTime(when);
  // 2023-11-14 22:13:20.1234567 UTC in 100 ns steps since 1601.
  EXPECT_EQ((uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime, 133444736001234567ull);
  // Null leaves the creation and access times as they are, so just the write time is set and read
  // back.
  ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &written));
  FILETIME read{};
  ASSERT_TRUE(GetFileTime(file.get(), nullptr, nullptr, &read));
  EXPECT_EQ(read.dwLowDateTime, written.dwLowDateTime);
  EXPECT_EQ(read.dwHighDateTime, written.dwHighDateTime);
  const timespec back = win32::ToTimespec(read);
  EXPECT_EQ(back.tv_sec, when.tv_sec);
  EXPECT_EQ(back.tv_nsec, when.tv_nsec);
}

TEST_F(FileApiTest, ShareModesBetweenHandlesOfThisProcess) {
  Put("shared.txt", "x");
  {
    // Shares nothing, so even a reader that would allow everything is turned away. The second open
    // uses another case to show that the share mode belongs to the file and not to a spelling. The
    // block closes both before the next step.
    Handle exclusive(Open(u"shared.txt", kReadWrite, 0, OPEN_EXISTING));
    ASSERT_TRUE(exclusive.Valid());
    Handle second(Open(u"SHARED.TXT", GENERIC_READ, kShareAll, OPEN_EXISTING));
    EXPECT_FALSE(second.Valid());
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  }
  {
    // Shares reading alone. The other reader fits that, while the writer doesn't, whatever it is
    // ready to share itself.
    Handle reader(Open(u"shared.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    Handle otherReader(Open(u"shared.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    EXPECT_TRUE(otherReader.Valid());
    Handle writer(Open(u"shared.txt", GENERIC_WRITE, kShareAll, OPEN_EXISTING));
    EXPECT_FALSE(writer.Valid());
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // Neither allows deleting.
    EXPECT_FALSE(DeleteFile(Win(u"shared.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  }
  // Now the one open handle permits deletion, so DeleteFile succeeds although the file is still
  // open.
  Handle deletable(Open(u"shared.txt", GENERIC_READ, kShareAll, OPEN_EXISTING));
  EXPECT_TRUE(DeleteFile(Win(u"shared.txt").c_str()));
}

// The end of a file read in one call answers as CreateFile, a seek from the
// end and ReadFile would, share modes included, and leaves nothing held.
TEST_F(FileApiTest, ReadFileEndOpensLikeCreateFileAndReadsTheLastBytes) {
  Put("Sesión/Datos.bin", "headerTRAIL");
  Put("short.bin", "abc");
  std::filesystem::create_directories(Native("Folder"));
  // Share modes have to agree in both directions. A read that shares nothing fails against a
  // holder that shares everything, and one that shares writing fails against a holder that shares
  // nothing. The last row succeeds because each side allows what the other does.
  const struct {
    const char16_t* path;
    DWORD share;
    DWORD holderAccess, holderShare;  // a handle of this process on the file, when access is not 0
    bool opens;
    DWORD lastError;
    int64_t length;
    const char* read;
  } cases[] = {
      {u"SESIÓN\\datos.BIN", 0, 0, 0, true, ERROR_SUCCESS, 11, "TRAIL"},
      {u"short.bin", 0, 0, 0, true, ERROR_SUCCESS, 3, ""},
      {u"missing.bin", 0, 0, 0, false, ERROR_FILE_NOT_FOUND, 0, ""},
      {u"nowhere\\missing.bin", 0, 0, 0, false, ERROR_PATH_NOT_FOUND, 0, ""},
      {u"Folder", FILE_SHARE_READ, 0, 0, false, ERROR_ACCESS_DENIED, 0, ""},
      {u"Sesión\\Datos.bin", FILE_SHARE_WRITE, kReadWrite, 0, false, ERROR_SHARING_VIOLATION, 0, ""},
      {u"Sesión\\Datos.bin", 0, GENERIC_READ, kShareAll, false, ERROR_SHARING_VIOLATION, 0, ""},
      {u"Sesión\\Datos.bin", FILE_SHARE_WRITE, GENERIC_WRITE, kShareAll, true, ERROR_SUCCESS, 11, "TRAIL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win32::ToUtf8(c.path));
    Handle holder(c.holderAccess ? Open(c.path, c.holderAccess, c.holderShare, OPEN_EXISTING) : INVALID_HANDLE_VALUE);
    ASSERT_EQ(holder.Valid(), c.holderAccess != 0);
    // The size asked for. Of the 11 bytes of "headerTRAIL" the last 5 are "TRAIL". The file with 3
    // bytes is shorter than the buffer, so the call succeeds with length 3 but reads nothing.
    char buffer[5] = {};
    // Starting values that no row expects, so the zeros in the failing rows show that both results
    // are set on failure too.
    int64_t length = -1;
    DWORD read = 99;
    EXPECT_EQ(win32::ReadFileEnd(Win(c.path).c_str(), c.share, buffer, sizeof buffer, length, read), c.opens);
    EXPECT_EQ(GetLastError(), c.lastError);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(std::string(buffer, read), c.read);
  }
  // The read keeps no share of the file.
  Handle exclusive(Open(u"Sesión\\Datos.bin", kReadWrite, 0, OPEN_EXISTING));
  EXPECT_TRUE(exclusive.Valid());
}

// A whole file read in one call opens as CreateFile would, share modes
// included; a file that can't be read leaves no bytes.
TEST_F(FileApiTest, ReadWholeFileOpensLikeCreateFileAndReadsEveryByte) {
  Put("Sesión/Datos.bin", "headerTRAIL");
  Put("empty.bin", "");
  // The two rows with a holder differ in the share argument alone: 0 clashes with the holder's
  // reading, FILE_SHARE_READ allows it.
  const struct {
    const char16_t* path;
    DWORD share;
    DWORD holderAccess;  // a handle of this process on the file, sharing all, when not 0
    bool reads;
    DWORD lastError;
    const char* bytes;
  } cases[] = {
      {u"SESIÓN\\datos.BIN", 0, 0, true, ERROR_SUCCESS, "headerTRAIL"},
      {u"empty.bin", 0, 0, true, ERROR_SUCCESS, ""},
      {u"missing.bin", 0, 0, false, ERROR_FILE_NOT_FOUND, ""},
      {u"Sesión\\Datos.bin", 0, GENERIC_READ, false, ERROR_SHARING_VIOLATION, ""},
      {u"Sesión\\Datos.bin", FILE_SHARE_READ, GENERIC_READ, true, ERROR_SUCCESS, "headerTRAIL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win32::ToUtf8(c.path));
    Handle holder(c.holderAccess ? Open(c.path, c.holderAccess, kShareAll, OPEN_EXISTING) : INVALID_HANDLE_VALUE);
    // Filled beforehand, so an empty result proves that old bytes are dropped, both for an empty
    // file and for a failure.
    std::vector<char> bytes = {'x'};
    EXPECT_EQ(win32::ReadWholeFile(Win(c.path).c_str(), c.share, bytes), c.reads);
    EXPECT_EQ(GetLastError(), c.lastError);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
  }
}

// A file another process holds without sharing can't be read here either.
TEST_F(FileApiTest, ReadFileEndRespectsAnotherProcessesExclusiveOpen) {
  Put("held.bin", "headerTRAIL");
  // The child keeps the handle open on purpose and doesn't store it. With no release function
  // given, the end of the process is what lets the file go.
  OtherProcess other([&] { return Open(u"held.bin", kReadWrite, 0, OPEN_EXISTING) != INVALID_HANDLE_VALUE; });
  ASSERT_TRUE(other.Holds());
  char buffer[5] = {};
  int64_t length = 0;
  DWORD read = 0;
  EXPECT_FALSE(win32::ReadFileEnd(Win(u"held.bin").c_str(), 0, buffer, sizeof buffer, length, read));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  other.Release();
  // The same call now succeeds, so the refusal came from the other process and not from the file.
  EXPECT_TRUE(win32::ReadFileEnd(Win(u"held.bin").c_str(), 0, buffer, sizeof buffer, length, read));
  EXPECT_EQ(std::string(buffer, read), "TRAIL");
}

TEST_F(FileApiTest, FilesOpenAsDatabasesCannotBeReplacedMovedOrDeleted) {
  Put("Main.qzr", "database");
  Put("other.qzr", "other");
  ASSERT_TRUE(win32::RegisterOpenDatabase(Native("Main.qzr")));
  ASSERT_TRUE(win32::RegisterOpenDatabase(win32::NativePath(Win(u"MAIN.QZR"))));  // counted, any spelling
  const std::u16string db = Win(u"main.QZR");
  const std::u16string other = Win(u"other.qzr");

  // The call under test runs while the argument is evaluated, before the body, so GetLastError
  // still belongs to it.
  const auto expectSharingViolation = [](bool ok, const char* what) {
    EXPECT_FALSE(ok) << what;
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << what;
  };
  // The file is registered twice and each pass takes one registration away. The first pass runs
  // with two and the second with one, and both must refuse the same things.
  for (int pass = 0; pass < 2; ++pass) {
    expectSharingViolation(DeleteFile(db.c_str()), "delete");
    expectSharingViolation(MoveFileEx(db.c_str(), Win(u"moved.qzr").c_str(), MOVEFILE_REPLACE_EXISTING),
                           "move away");
    expectSharingViolation(MoveFileEx(other.c_str(), db.c_str(), MOVEFILE_REPLACE_EXISTING), "move onto");
    expectSharingViolation(CopyFile(other.c_str(), db.c_str(), FALSE), "copy onto");
    for (DWORD disposition : {CREATE_ALWAYS, TRUNCATE_EXISTING}) {
      // Shares everything and asks just for writing, so the refusal can only stem from the
      // registration.
      Handle truncating(CreateFile(db.c_str(), GENERIC_WRITE, kShareAll, nullptr, disposition, 0, nullptr));
      expectSharingViolation(truncating.Valid(), "truncate");
    }
    win32::UnregisterOpenDatabase(Native("Main.qzr"));  // the second registration still holds
  }
  EXPECT_EQ(Contents("Main.qzr"), "database");
  // Reading and backing up stay possible.
  EXPECT_TRUE(CopyFile(db.c_str(), Win(u"Backup.qzr").c_str(), TRUE));
  EXPECT_EQ(Contents("Backup.qzr"), "database");

  // Both registrations are gone, so the move that was refused in the loop now goes through.
  EXPECT_FALSE(win32::IsOpenDatabase(Native("Main.qzr")));
  EXPECT_TRUE(MoveFileEx(other.c_str(), db.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Contents("Main.qzr"), "other");
}

// Another process holding a database open keeps it from being replaced,
// deleted or truncated here, as one of this process's own connections
// would; once it has let go the file is free again.
TEST_F(FileApiTest, FilesOpenInAnotherProcessCannotBeReplaced) {
  Put("Shared.qzr", "database");
  Put("new.qzr", "replacement");
  // The registration is made in the child, so this process has none of its own and has to find out
  // about the other's. The second function gives it back before the child ends.
  OtherProcess other([&] { return win32::RegisterOpenDatabase(Native("Shared.qzr")); },
                     [&] { win32::UnregisterOpenDatabase(Native("Shared.qzr")); });
  ASSERT_TRUE(other.Holds());
  const std::u16string db = Win(u"Shared.qzr");
  // The registration of the other process counts as open here as well.
  EXPECT_TRUE(win32::IsOpenDatabase(Native("Shared.qzr")));
  EXPECT_FALSE(MoveFileEx(Win(u"new.qzr").c_str(), db.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFile(db.c_str()));
  EXPECT_EQ(Contents("Shared.qzr"), "database");
  // The probe itself takes nothing away: the other process still holds it.
  EXPECT_TRUE(win32::IsOpenDatabase(Native("Shared.qzr")));
  other.Release();
  EXPECT_FALSE(win32::IsOpenDatabase(Native("Shared.qzr")));
  EXPECT_TRUE(MoveFileEx(Win(u"new.qzr").c_str(), db.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Contents("Shared.qzr"), "replacement");
}

TEST_F(FileApiTest, ReadOnlyFilesResistWritesEvenForRoot) {
  Put("locked.txt", "keep");
  Put("source.txt", "new");
  const std::u16string locked = Win(u"LOCKED.txt");
  ASSERT_TRUE(SetFileAttributes(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  // The attribute was set through a name in another case and is found again. An ordinary file also
  // reports the archive attribute.
  EXPECT_EQ(GetFileAttributes(locked.c_str()), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);

  const auto expectDenied = [](bool ok, const char* what) {
    EXPECT_FALSE(ok) << what;
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << what;
  };
  expectDenied(DeleteFile(locked.c_str()), "delete");
  Handle writer(Open(u"locked.txt", GENERIC_WRITE, 0, OPEN_EXISTING));
  expectDenied(writer.Valid(), "open for writing");
  // Asks only for reading, but CREATE_ALWAYS would empty the file, so it counts as a write and is
  // refused.
  Handle truncating(Open(u"locked.txt", GENERIC_READ, 0, CREATE_ALWAYS));
  expectDenied(truncating.Valid(), "create over");
  expectDenied(CopyFile(Win(u"source.txt").c_str(), locked.c_str(), FALSE), "copy onto");
  expectDenied(MoveFileEx(Win(u"source.txt").c_str(), locked.c_str(), MOVEFILE_REPLACE_EXISTING), "move onto");
  EXPECT_EQ(Contents("locked.txt"), "keep");

  Handle reader(Open(u"locked.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  EXPECT_TRUE(reader.Valid());
  // This handle doesn't share deletion, so the DeleteFile below would fail with a sharing
  // violation if it were still open.
  reader.Close();
  // FILE_ATTRIBUTE_NORMAL stands for no attributes and so clears the read-only one. After that the
  // same delete works.
  ASSERT_TRUE(SetFileAttributes(locked.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributes(locked.c_str()), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_TRUE(DeleteFile(locked.c_str()));
}

TEST_F(FileApiTest, MoveFileExReplacesOnlyWhenAsked) {
  Put("a.txt", "A");
  Put("b.txt", "B");
  // Without the replace flag an existing target is an error, and it is found although both names
  // are in the wrong case.
  EXPECT_FALSE(MoveFileEx(Win(u"A.TXT").c_str(), Win(u"B.TXT").c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(MoveFile(Win(u"a.txt").c_str(), Win(u"b.txt").c_str()));
  EXPECT_EQ(Contents("b.txt"), "B");

  ASSERT_TRUE(MoveFileEx(Win(u"A.TXT").c_str(), Win(u"B.TXT").c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_EQ(Contents("b.txt"), "A");

  // The missing source is reported even though the target exists and may be replaced; b.txt has to
  // survive for the next step.
  EXPECT_FALSE(MoveFileEx(Win(u"gone.txt").c_str(), Win(u"b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // Renaming to another case of the same name changes the name on disk.
  ASSERT_TRUE(MoveFile(Win(u"b.txt").c_str(), Win(u"B.Txt").c_str()));
  EXPECT_TRUE(Exists("B.Txt"));
  EXPECT_FALSE(Exists("b.txt"));
}

TEST_F(FileApiTest, CopyFileKeepsContentsAndWriteTime) {
  Put("src.dat", "contents");
  // Sets the time back two days. Otherwise a copy made moments later could have nearly the same
  // time without it being carried over.
  std::filesystem::last_write_time(Native("src.dat"),
                                   std::filesystem::last_write_time(Native("src.dat")) - std::chrono::hours(48));
  // TRUE means to fail if the target exists. It doesn't yet, so the copy is made.
  ASSERT_TRUE(CopyFile(Win(u"SRC.dat").c_str(), Win(u"copy.dat").c_str(), TRUE));
  EXPECT_EQ(Contents("copy.dat"), "contents");
  EXPECT_EQ(std::filesystem::last_write_time(Native("copy.dat")),
            std::filesystem::last_write_time(Native("src.dat")));

  // Other contents now show whether a later copy really overwrote the file.
  Put("copy.dat", "changed");
  EXPECT_FALSE(CopyFile(Win(u"src.dat").c_str(), Win(u"COPY.dat").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_TRUE(CopyFile(Win(u"src.dat").c_str(), Win(u"COPY.dat").c_str(), FALSE));
  EXPECT_EQ(Contents("copy.dat"), "contents");
  EXPECT_FALSE(CopyFile(Win(u"missing.dat").c_str(), Win(u"x.dat").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileApiTest, FoldersAndTheirErrors) {
  ASSERT_TRUE(CreateDirectory(Win(u"Clients").c_str(), nullptr));
  // The name differs in case alone, so it is the same folder. On a case-sensitive disk a plain
  // mkdir would make a second one.
  EXPECT_FALSE(CreateDirectory(Win(u"CLIENTS").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectory(Win(u"missing\\child").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(GetFileAttributes(Win(u"clients").c_str()), FILE_ATTRIBUTE_DIRECTORY);

  Put("Clients/one.dat", "1");
  EXPECT_FALSE(RemoveDirectory(Win(u"clients").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  // Each call keeps to its own kind: RemoveDirectory refuses a file, and DeleteFile below refuses
  // a folder, with different errors.
  EXPECT_FALSE(RemoveDirectory(Win(u"clients\\ONE.dat").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_FALSE(DeleteFile(Win(u"clients").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  ASSERT_TRUE(DeleteFile(Win(u"clients\\ONE.dat").c_str()));
  EXPECT_TRUE(RemoveDirectory(Win(u"clients").c_str()));
  // Only the last part is missing here, which gives "file not found". With a missing folder in
  // front of it, as below, the error is "path not found".
  EXPECT_EQ(GetFileAttributes(Win(u"clients").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributes(Win(u"clients\\x\\y").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileApiTest, BufferCallsFollowTheWindowsSizeConvention) {
  Put("Folder/Name.txt", "");
  const std::u16string expected = win32::WindowsPath(Native("Folder/Name.txt"));
  // The folder x doesn't exist, so ".." must be resolved in the text and not on disk. The names
  // that do exist come back in their spelling on disk.
  const std::u16string request = Win(u"folder\\x\\..\\NAME.TXT");
  // With no buffer the call returns the size needed, terminator included. On success it returns
  // the length without it, hence the difference of one to the check below.
  EXPECT_EQ(GetFullPathName(request.c_str(), 0, nullptr, nullptr), expected.size() + 1);
  std::vector<char16_t> buffer(expected.size() + 1);
  LPTSTR filePart = nullptr;
  ASSERT_EQ(GetFullPathName(request.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), &filePart),
            expected.size());
  EXPECT_EQ(std::u16string(buffer.data()), expected);
  // filePart points into the buffer, at the last part of the path, so it is valid only as long as
  // the buffer is.
  EXPECT_EQ(std::u16string(filePart), u"Name.txt");

  char16_t name[MAX_PATH];
  // The 0 lets the call choose a number and create the file, which is why it exists below. Three
  // characters of the prefix are used, so the X is dropped.
  const UINT number = GetTempFileName(Win(u"folder").c_str(), u"AURX", 0, name);
  ASSERT_NE(number, 0u);
  const std::string created = win32::NativePath(name);
  EXPECT_TRUE(std::filesystem::exists(created));
  EXPECT_EQ(std::filesystem::path(created).filename().string().substr(0, 3), "AUR");
  EXPECT_EQ(std::filesystem::path(created).extension(), ".tmp");
}

// Folder search.
class FindTest : public FileApiTest {
 protected:
  // The base must run first, since Put needs the folder. The files hold five bytes each, the size
  // checked in the last test.
  void SetUp() override {
    FileApiTest::SetUp();
    for (const char* name : {"Sesión/Alpha.TXT", "Sesión/beta.dat", "Sesión/NoExt", "Sesión/.hidden"}) {
      Put(name, "12345");
    }
    std::filesystem::create_directory(Native("Sesión/Sub"));
  }

  // The names FindFirstFile/FindNextFile list, or the error of FindFirstFile.
  std::vector<std::string> Find(const std::u16string& pattern, DWORD* error = nullptr) const {
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile(Win(pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
      if (error) *error = GetLastError();
      return {};
    }
    std::vector<std::string> names;
    // The first call already delivered an entry, so it is stored before asking for the next one.
    do {
      names.push_back(win32::ToUtf8(data.cFileName));
    } while (FindNextFile(find, &data));
    // Tells a real end of the list from an error, and has to be read before FindClose can change
    // it.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    return names;
  }
};

TEST_F(FindTest, PatternsMatchWithoutCaseAndWithDosRules) {
  using Names = std::vector<std::string>;
  // The order counts in the comparison: the two dot entries come first, then the names sorted
  // without regard to case.
  const Names everything = {".", "..", ".hidden", "Alpha.TXT", "beta.dat", "NoExt", "Sub"};
  // As in DOS, *.* also matches names without a dot, and so does noext.* for NoExt. Each question
  // mark takes one character here, so five of them find NoExt but not Sub. A pattern without
  // wildcards finds the one entry of that name, even a folder.
  const struct {
    std::u16string pattern;
    Names names;
  } cases[] = {
      {u"SESIÓN\\*", everything},
      {u"sesión/*.*", everything},
      {u"sesión\\*.txt", {"Alpha.TXT"}},
      {u"sesión\\B*", {"beta.dat"}},
      {u"sesión\\noext.*", {"NoExt"}},
      {u"sesión\\?????", {"NoExt"}},
      {u"sesión\\alpha.txt", {"Alpha.TXT"}},
      {u"sesión", {"Sesión"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.pattern), c.names) << win32::ToUtf8(c.pattern);
  }
}

TEST_F(FindTest, ReportsAttributesSizesAndMisses) {
  WIN32_FIND_DATA data;
  // The leading dot of a name makes it hidden, as it does on Unix.
  for (const auto& [pattern, attributes] : {std::pair{u"sesión\\.HIDDEN", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
                                            std::pair{u"sesión\\sub", FILE_ATTRIBUTE_DIRECTORY}}) {
    const HANDLE find = FindFirstFile(Win(pattern).c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, attributes) << win32::ToUtf8(pattern);
    FindClose(find);
  }
  const HANDLE find = FindFirstFile(Win(u"sesión\\beta.dat").c_str(), &data);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  // No short 8.3 name is given, so callers must use cFileName.
  EXPECT_EQ(data.cAlternateFileName[0], u'\0');
  FindClose(find);

  DWORD error = 0;
  // The folder exists but nothing in it matches, which is a missing file. A missing folder gives
  // the path error instead.
  EXPECT_TRUE(Find(u"sesión\\zzz*", &error).empty());
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(Find(u"nowhere\\*", &error).empty());
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
  // A value that doesn't come from FindFirstFile must be refused and not followed as a pointer.
  EXPECT_FALSE(FindClose(reinterpret_cast<HANDLE>(0x7fff0)));
}

}  // namespace
