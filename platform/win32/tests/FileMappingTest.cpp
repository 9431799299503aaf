/*
 * Drives the Windows mapping calls on a POSIX system and checks their results from inside and
 * outside the process. Each test works in a fresh temporary folder. To prove that memory is really
 * shared, ReadInChild starts a helper program that opens a mapping by name and leaves what it
 * read, or an error text, in a file there. Error codes are compared before the next mapping call,
 * which could replace them.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "KernelObjectTesting.h"
#include "ScopedEnvironment.h"
#include "win32/FileApi.h"
#include "win32/FileMapping.h"
#include "win32/Process.h"
#include "win32/Sync.h"
#include "win32/Utf.h"
#include "win32/Wait.h"
#include "win32/WinError.h"

namespace {

// A unique_ptr skips its deleter for null, so a view that failed to map is never unmapped.
struct ViewUnmapper {
  void operator()(void* view) const { UnmapViewOfFile(view); }
};
using UniqueView = std::unique_ptr<void, ViewUnmapper>;

class FileMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mapping-test-XXXXXX";
    // mkdtemp writes the final name into its argument, so the pattern has to be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Native(const char* file) const { return folder_ + "/" + file; }
  std::string Contents(const char* file) const {
    std::ifstream in(Native(file), std::ios::binary);
    // The empty braces stand for the end-of-stream iterator. Bytes are taken raw, zeros included,
    // and a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs the child's readmap verb; answers what it wrote.
  std::string ReadInChild(const std::u16string& name, size_t count) {
    // The output path goes unquoted, which works as long as the folder's path holds no spaces.
    std::u16string line = win32::QuoteCommandLineArgument(win32::FromUtf8(AURELON_TEST_CHILD)) + u" readmap " +
                          win32::QuoteCommandLineArgument(name) + u" " + win32::FromUtf8(std::to_string(count)) +
                          u" " + win32::FromUtf8(Native("out"));
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The null environment block gives the child this process's environment, so a variable set
    // before the call reaches it. Failures come back as text and show up in the caller's
    // comparison.
    if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return "not started";
    UniqueHandle process(info.hProcess);
    CloseHandle(info.hThread);
    // The output file is complete only once the child has ended, so it is read after this wait.
    if (WaitForSingleObject(process.get(), kPatience) != WAIT_OBJECT_0) return "no end";
    return Contents("out");
  }

  std::string folder_;
};

TEST_F(FileMappingTest, NamedMemoryWrittenHereIsReadByAnotherProcess) {
  const std::u16string name = UniqueName("shared");
  // The name carries the Local prefix here but is passed bare to the child: both spellings must
  // reach the same memory.
  UniqueHandle mapping(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 256,
                                         (u"Local\\" + name).c_str()));
  ASSERT_TRUE(mapping);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_TRUE(view);
  // Holds a zero and a non-ASCII byte to show that nothing treats the memory as text. With the
  // terminator it is 17 bytes, and the explicit size keeps the expected string from ending at
  // "name".
  const char bytes[] = "name\0with\xff bytes";
  std::memcpy(view.get(), bytes, sizeof bytes);

  EXPECT_EQ(ReadInChild(name, sizeof bytes), std::string(bytes, sizeof bytes));
}

// Like the lock files of named objects, named memory belongs to the runtime
// folder of the login session: a program of another session, with a
// runtime folder of its own, has its own memory of the name.
TEST_F(FileMappingTest, NamedMemoryIsNotSharedWithAnotherRuntimeFolder) {
  const std::u16string name = UniqueName("session");
  UniqueHandle mapping(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str()));
  ASSERT_TRUE(mapping);
  std::filesystem::create_directories(Native("runtime"));
  ScopedEnvironment environment;
  // Set after the mapping exists, so the mapping stays in the first runtime folder and only the
  // child looks in the new one.
  environment.Set("XDG_RUNTIME_DIR", Native("runtime"));
  EXPECT_EQ(ReadInChild(name, 4), "error " + std::to_string(ERROR_FILE_NOT_FOUND));
}

// A name belongs to the window session, as on Windows to the session: a
// program of another window session (another test program's, another
// desktop's) has its own memory of the name, unless the name is global.
TEST_F(FileMappingTest, NamedMemoryIsSharedWithinTheWindowSessionOrWhenGlobal) {
  const std::u16string local = UniqueName("local"), global = UniqueName("global");
  UniqueHandle mine(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, local.c_str()));
  UniqueHandle everyone(
      CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, (u"Global\\" + global).c_str()));
  ASSERT_TRUE(mine && everyone);
  UniqueView view(MapViewOfFile(everyone.get(), FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_TRUE(view);
  std::memcpy(view.get(), "seen", 4);
  ScopedEnvironment environment;
  // Both mappings were made under the old session, so the child's two lookups differ only in the
  // Global prefix.
  environment.Set("AURELON_WINDOW_SESSION", "another session");
  EXPECT_EQ(ReadInChild(local, 4), "error " + std::to_string(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(ReadInChild(u"Global\\" + global, 4), "seen");
}

TEST_F(FileMappingTest, SecondCreationSharesTheMemory) {
  const std::u16string name = UniqueName("twice");
  UniqueHandle first(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str()));
  UniqueHandle second(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str()));
  ASSERT_TRUE(second);
  // Creating an existing name still returns a usable handle. This code is the only sign that the
  // memory is not new.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  UniqueView a(MapViewOfFile(first.get(), FILE_MAP_WRITE, 0, 0, 0));
  // Maps just 16 bytes, enough for index 10 used below.
  UniqueView b(MapViewOfFile(second.get(), FILE_MAP_READ, 0, 0, 16));
  ASSERT_TRUE(a && b);
  static_cast<char*>(a.get())[10] = 'Z';
  EXPECT_EQ(static_cast<const char*>(b.get())[10], 'Z');
}

TEST_F(FileMappingTest, NamedMemoryLivesWhileAHandleOrViewDoes) {
  const std::u16string name = UniqueName("lifetime");
  EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // A plain handle, because the test closes it by hand while the view stays mapped.
  HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, name.c_str());
  UniqueView view(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_TRUE(view);
  std::strcpy(static_cast<char*>(view.get()), "kept");
  CloseHandle(mapping);
  // No handle is left here, so the view alone must keep the name open to other processes.
  EXPECT_EQ(ReadInChild(name, 4), "kept");

  // Drops the last reference. The name must then be gone both for this process and for a new one.
  view.reset();
  EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(ReadInChild(name, 4), "error " + std::to_string(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileMappingTest, MemoryLeftByACrashedProcessIsReplaced) {
  const std::u16string name = UniqueName("stale");
  // What a process that died without cleaning up leaves behind.
  auto leaveStaleMemory = [&] {
    // Asks the library for the name, so the leftover lies exactly where the mapping calls will
    // look.
    const std::string shmName = win32::SharedMemoryName(name);
    const int fd = shm_open(shmName.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ftruncate(fd, 4096), 0);
    EXPECT_EQ(pwrite(fd, "junk", 4, 0), 4);
    // Closing the descriptor does not remove the object: shared memory stays until it is unlinked,
    // as after a crash.
    close(fd);
  };

  leaveStaleMemory();
  EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // Laid down again so that creation also meets a leftover, whatever the failed open did with the
  // first.
  leaveStaleMemory();
  UniqueHandle mapping(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, name.c_str()));
  ASSERT_TRUE(mapping);
  // Success instead of ERROR_ALREADY_EXISTS means the leftover did not count as a living mapping.
  // The zeros checked below show that its "junk" is gone too.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
  ASSERT_TRUE(view);
  EXPECT_EQ(std::string(static_cast<const char*>(view.get()), 4), std::string(4, '\0'));
}

TEST_F(FileMappingTest, FileMappingGrowsTheFileAndWritesThrough) {
  std::ofstream(Native("data.bin"), std::ios::binary) << "abc";
  UniqueHandle file(CreateFile(win32::FromUtf8(Native("data.bin")).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // CreateFile reports failure with INVALID_HANDLE_VALUE, not null, so a plain truth test would
  // miss it.
  ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
  // Asks for 131082 bytes over a 3-byte file. The file must grow when the mapping is created,
  // before any view exists.
  UniqueHandle mapping(CreateFileMapping(file.get(), nullptr, PAGE_READWRITE, 0, 2 * 65536 + 10, nullptr));
  ASSERT_TRUE(mapping);
  file.reset();  // the mapping keeps the file open
  EXPECT_EQ(std::filesystem::file_size(Native("data.bin")), 2u * 65536 + 10);

  UniqueView head(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 3));
  ASSERT_TRUE(head);
  EXPECT_EQ(std::string(static_cast<const char*>(head.get()), 3), "abc");
  static_cast<char*>(head.get())[1] = 'X';
  // A view at the second granule, up to the end.
  UniqueView tail(MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 65536, 0));
  ASSERT_TRUE(tail);
  // The view starts at file offset 65536, so this writes at 131072, where the last 10 bytes of the
  // file begin.
  std::memcpy(static_cast<char*>(tail.get()) + 65536, "end", 3);
  EXPECT_TRUE(FlushViewOfFile(static_cast<char*>(tail.get()) + 65536, 3));
  // A length of zero flushes from the address to the end of the view.
  EXPECT_TRUE(FlushViewOfFile(head.get(), 0));

  const std::string contents = Contents("data.bin");
  EXPECT_EQ(contents.substr(0, 3), "aXc");
  EXPECT_EQ(contents.substr(2 * 65536, 3), "end");
}

TEST_F(FileMappingTest, InvalidRequestsFail) {
  std::ofstream(Native("empty.bin"));
  std::ofstream(Native("small.bin")) << "12345";
  auto open = [&](const char* file, DWORD access) {
    return UniqueHandle(CreateFile(win32::FromUtf8(Native(file)).c_str(), access, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  };
  UniqueHandle empty = open("empty.bin", GENERIC_READ | GENERIC_WRITE);
  // Size zero means the size of the file, and an empty file has none to give. Without a file the
  // same zero is a bad parameter, hence the different code below.
  EXPECT_EQ(CreateFileMapping(empty.get(), nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  UniqueHandle readOnlyFile = open("small.bin", GENERIC_READ);
  // A mapping cannot grant more access than its file handle has.
  EXPECT_EQ(CreateFileMapping(readOnlyFile.get(), nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  UniqueHandle readOnly(CreateFileMapping(readOnlyFile.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  ASSERT_TRUE(readOnly);

  // Each row is tried on the 5-byte read-only mapping. Six bytes is one too many. Offset 4096 is
  // also past the end, yet the alignment error must win, while 65536 is aligned and fails for its
  // range.
  const struct {
    const char* what;
    DWORD access;
    DWORD offset;
    SIZE_T bytes;
    DWORD error;
  } views[] = {
      {"write on read-only", FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
      {"past the end", FILE_MAP_READ, 0, 6, ERROR_ACCESS_DENIED},
      {"offset off the granule", FILE_MAP_READ, 4096, 1, ERROR_MAPPED_ALIGNMENT},
      {"offset past the end", FILE_MAP_READ, 65536, 0, ERROR_ACCESS_DENIED},
  };
  for (const auto& v : views) {
    // Several rows expect the same code, so one left by an earlier row could hide a missing error.
    SetLastError(0);
    EXPECT_EQ(MapViewOfFile(readOnly.get(), v.access, 0, v.offset, v.bytes), nullptr) << v.what;
    EXPECT_EQ(GetLastError(), v.error) << v.what;
  }

  // A copy-on-write view may be written without touching the file.
  UniqueView copy(MapViewOfFile(readOnly.get(), FILE_MAP_COPY, 0, 0, 0));
  ASSERT_TRUE(copy);
  static_cast<char*>(copy.get())[0] = '9';
  EXPECT_EQ(Contents("small.bin"), "12345");
  // Only the address a view starts at can unmap it. The failed call leaves the view mapped, for
  // its owner to release.
  EXPECT_FALSE(UnmapViewOfFile(static_cast<char*>(copy.get()) + 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

}  // namespace
