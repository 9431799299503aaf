/*
 * Tests the registry functions against a store kept as a text file in the directory that
 * AURELON_REGISTRY_DIR names. The fixture gives each test a new directory under /tmp and removes
 * it afterwards, so no keys pass from one test to the next. SampleValues is the shared reference:
 * tests write it through one key, and SampleMismatch reads it back through a reopened key or in
 * another process. For the latter the program starts itself again, and a variable initialised
 * before main turns that second run into the other process. The remaining tests cover buffer
 * sizes, name matching, enumeration, deletion and edits made directly to the file.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win32/Registry.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

extern char** environ;

namespace {

constexpr const char16_t* kTestKey = u"Software\\Somnexa\\RegistryTest";

std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }
// A UTF-16 code unit takes two bytes, so the byte count is twice the length. The view must carry
// its own length: built from a bare pointer it would stop at the first zero and lose the
// terminator.
std::string StringBytes(std::u16string_view text) { return Bytes(text.data(), text.size() * 2); }

struct StoredValue {
  const char16_t* name;
  DWORD type;
  std::string data;
};

// One value of every type, with text that needs escaping in the hive file.
std::vector<StoredValue> SampleValues() {
  const DWORD dword = 0xDEADBEEF;
  const uint64_t qword = 0x0123456789ABCDEFull;
  // The texts are built with explicit lengths because their zeros are part of the data. In List, 9
  // units cover "one", a zero, "dos", a zero and the closing zero, which makes 18 bytes; without
  // the length only "one" would be kept. Blob needs its length for the same reason, as it starts
  // with a zero byte.
  return {
      {u"Text", REG_SZ, StringBytes(std::u16string(u"Se\u00f1al \"C:\\x\"\nline\0", 18))},
      {u"Expand", REG_EXPAND_SZ, StringBytes(std::u16string(u"%TEMP%\\a\0", 9))},
      {u"Count", REG_DWORD, Bytes(&dword, 4)},
      {u"Blob", REG_BINARY, std::string("\x00\x01\xff\x00", 4)},
      {u"List", REG_MULTI_SZ, StringBytes(std::u16string(u"one\0dos\0\0", 9))},
      {u"Big", REG_QWORD, Bytes(&qword, 8)},
      {u"", REG_SZ, StringBytes(std::u16string(u"default\0", 8))},
      {u"Empty", REG_BINARY, ""},
  };
}

// What differs between the key's values and the samples; empty when none.
std::string SampleMismatch(HKEY key) {
  std::string mismatch;
  for (const auto& expected : SampleValues()) {
    // Starting from type 0 makes a missing value count as a mismatch, since no sample has that
    // type. For Empty this is the only sign, because its expected data is as empty as the
    // untouched string.
    DWORD type = 0;
    DWORD size = 0;
    std::string data;
    // Asked without a buffer, the query gives only type and size; the string is then resized and a
    // second query fills it.
    if (RegQueryValueEx(key, expected.name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      data.resize(size);
      RegQueryValueEx(key, expected.name, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size);
    }
    if (type != expected.type || data != expected.data) mismatch += " \"" + win32::ToUtf8(expected.name) + "\"";
  }
  return mismatch;
}

// The cross-process test starts this program again with
// REGISTRY_TEST_OTHER_PROCESS naming the store: it then acts as the other
// process before any test runs, a fresh store that knows the registry only
// from the hive file. It checks the samples, adds a value and exits.
int RunAsOtherProcess(const char* dir) {
  setenv("AURELON_REGISTRY_DIR", dir, 1);
  HKEY key = nullptr;
  // Each failure returns its own code, because the exit status is all that the parent test learns
  // from this process. The parent's message for the status lists the same codes and must change
  // with them.
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kTestKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 2;
  if (!SampleMismatch(key).empty()) return 3;
  const DWORD fromOther = 7;
  if (RegSetValueEx(key, u"FromOther", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&fromOther), 4) != ERROR_SUCCESS) {
    return 4;
  }
  return 0;
}

// Initialising this variable runs the lambda before main, and std::exit then ends the process
// before gtest starts. Without that the child would run the whole test program, including the test
// that spawns it. In a normal run the environment variable is unset and the value is simply false.
[[maybe_unused]] const bool kOtherProcess = [] {
  if (const char* dir = std::getenv("REGISTRY_TEST_OTHER_PROCESS")) std::exit(RunAsOtherProcess(dir));
  return false;
}();

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/registry-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    setenv("AURELON_REGISTRY_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("AURELON_REGISTRY_DIR");
    std::filesystem::remove_all(dir_);
  }

  HKEY Create(const char16_t* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and cannot
    // stand in a function that returns a key. After a failure the test goes on with whatever key
    // holds. The caller closes the key.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &key, disposition),
              ERROR_SUCCESS);
    return key;
  }

  std::string HiveText() const {
    std::ifstream in(dir_ + "/HKEY_CURRENT_USER.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string dir_;
};

TEST_F(RegistryTest, EveryValueTypeSurvivesReopening) {
  DWORD disposition = 0;
  HKEY key = Create(kTestKey, &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  for (const auto& value : SampleValues()) {
    ASSERT_EQ(RegSetValueEx(key, value.name, 0, value.type, reinterpret_cast<const BYTE*>(value.data.data()),
                            static_cast<DWORD>(value.data.size())),
              ERROR_SUCCESS);
  }
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Opening by a path in different case checks two things at once: the key outlives its first
  // handle, and the path matches without regard to case.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"software\\SOMNEXA\\registrytest", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(SampleMismatch(key), "");
  RegCloseKey(key);
  // Pins the file's own notation, a number as eight lower-case hex digits, which a round trip
  // through the functions alone would not notice.
  EXPECT_NE(HiveText().find("\"Count\"=dword:deadbeef\n"), std::string::npos) << HiveText();
}

TEST_F(RegistryTest, AnotherProcessSeesTheHiveAndItsWritesComeBack) {
  HKEY key = Create(kTestKey);
  for (const auto& value : SampleValues()) {
    RegSetValueEx(key, value.name, 0, value.type, reinterpret_cast<const BYTE*>(value.data.data()),
                  static_cast<DWORD>(value.data.size()));
  }
  // The variable is set only around the spawn, since the child takes it from environ. It is
  // removed before the first assertion, so a failed spawn cannot leave it set for later tests.
  setenv("REGISTRY_TEST_OTHER_PROCESS", dir_.c_str(), 1);
  // /proc/self/exe links to the running program, so the child is this same binary whatever name or
  // directory it was started from.
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  char* argv[] = {self.data(), nullptr};
  pid_t other = 0;
  const int spawned = posix_spawn(&other, self.c_str(), nullptr, nullptr, argv, environ);
  unsetenv("REGISTRY_TEST_OTHER_PROCESS");
  // posix_spawn returns the error number itself, 0 for success, so errno is not looked at.
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: key missing, 3: values differ, 4: write failed";

  DWORD value = 0;
  DWORD size = sizeof value;
  // The key has stayed open since before the child ran, so this read succeeds only if an open
  // handle picks up what another process wrote.
  EXPECT_EQ(RegQueryValueEx(key, u"fromother", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 7u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, SizeQueriesAndShortBuffers) {
  HKEY key = Create(kTestKey);
  const std::u16string path(u"C:\\Somnexa\\Aurelon\0", 19);
  // 18 characters and the terminator make 19 units, or 38 bytes. The registry counts bytes,
  // terminator included.
  ASSERT_EQ(RegSetValueEx(key, u"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.data()), 38), ERROR_SUCCESS);

  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"Path", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 38u);

  char16_t small[10];
  // The buffer holds 10 units, 20 bytes, which is less than the 38 stored. The call must fail, yet
  // still report the full size so that a caller can allocate and try again.
  size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(key, u"Path", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 38u);

  char16_t buffer[260];
  size = sizeof buffer;
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueEx(key, u"PATH", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::u16string(buffer), u"C:\\Somnexa\\Aurelon");

  // size is both input and output: after the last call it holds 38, so it is set back to the
  // buffer's capacity.
  size = sizeof buffer;
  EXPECT_EQ(RegQueryValueEx(key, u"Missing", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_FILE_NOT_FOUND);
  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kTestKey, 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirCase) {
  HKEY key = Create(u"Software\\MixedCase");
  DWORD disposition = 0;
  RegCloseKey(Create(u"SOFTWARE\\mixedcase", &disposition));
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

  const DWORD one = 1;
  const DWORD two = 2;
  RegSetValueEx(key, u"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
  // The second write differs only in case, so it replaces the data of the first value instead of
  // adding another. The checks below expect one value with the first spelling and the last data:
  // "Value" and 2.
  RegSetValueEx(key, u"VALUE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4);
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, 1u);
  char16_t name[32];
  // Name lengths count characters, not bytes. The capacity goes in with room for the terminator,
  // and the length comes back without it, here 5.
  DWORD length = 32;
  DWORD data = 0;
  DWORD size = 4;
  ASSERT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"Value");
  EXPECT_EQ(data, 2u);

  length = 32;
  ASSERT_EQ(RegEnumKeyEx(HKEY_CURRENT_USER, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"Software");
  RegCloseKey(key);
}

TEST_F(RegistryTest, EnumeratingAndDeletingKeys) {
  HKEY parent = Create(u"Software\\Tree");
  // Gamma is never created by itself; creating Gamma\Leaf has to create it on the way.
  for (const char16_t* child : {u"Software\\Tree\\beta", u"Software\\Tree\\Alpha", u"Software\\Tree\\Gamma\\Leaf"}) {
    RegCloseKey(Create(child));
  }
  std::vector<std::u16string> names;
  char16_t name[16];
  for (DWORD i = 0;; ++i) {
    // Reset in every round, because the call overwrites it with the length of the name it found.
    DWORD length = 16;
    const LONG status = RegEnumKeyEx(parent, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(status, ERROR_SUCCESS);
    names.emplace_back(name, length);
  }
  // Keys come sorted without regard to case, not in order of creation. A plain comparison of code
  // units would put "beta" last, after "Gamma".
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"beta", u"Gamma"}));
  // "Alpha" has 5 characters and needs room for 6 with its terminator, so a capacity of 5 is just
  // too small.
  DWORD tooShort = 5;
  EXPECT_EQ(RegEnumKeyEx(parent, 0, name, &tooShort, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  DWORD subKeys = 0;
  DWORD longest = 0;
  RegQueryInfoKey(parent, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(longest, 5u);

  HKEY gamma = nullptr;
  // Opened before the deletions, so that a handle to a deleted key is at hand further down.
  ASSERT_EQ(RegOpenKeyEx(parent, u"gamma", 0, KEY_READ, &gamma), ERROR_SUCCESS);
  // A key with subkeys cannot be deleted. Once Leaf is gone the same key can be, in any spelling,
  // and a second attempt finds nothing.
  EXPECT_EQ(RegDeleteKey(parent, u"Gamma"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(parent, u"Gamma\\Leaf"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(parent, u"GAMMA"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(parent, u"Gamma"), ERROR_FILE_NOT_FOUND);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(gamma, nullptr, nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);

  // The handle of a deleted key still has to be closed, and closing it works once. The predefined
  // root differs: closing it reports success.
  EXPECT_EQ(RegCloseKey(gamma), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(gamma), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  RegCloseKey(parent);
}

TEST_F(RegistryTest, ChangesMadeToTheFileAreSeen) {
  HKEY key = Create(kTestKey);
  std::ofstream(dir_ + "/HKEY_CURRENT_USER.txt.new")
      << "[Software\\Somnexa\\RegistryTest]\n"
         "\"Name\"=sz:\"A\\u000a\\\"\xc3\xb1\\\"\"\n"
         "@=dword:0000002a\n";
  // The text is written under another name and then moved over the hive, so the store cannot read
  // a half-written file. The temporary stream is closed at the end of its statement, before the
  // rename.
  std::filesystem::rename(dir_ + "/HKEY_CURRENT_USER.txt.new", dir_ + "/HKEY_CURRENT_USER.txt");

  char16_t text[16];
  DWORD size = sizeof text;
  ASSERT_EQ(RegQueryValueEx(key, u"name", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text, size / 2), std::u16string(u"A\n\"\u00f1\"\0", 6));
  DWORD number = 0;
  size = 4;
  // The line starting with @ is read back under the empty name, and its hex digits 2a are 42.
  ASSERT_EQ(RegQueryValueEx(key, u"", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
  EXPECT_EQ(number, 42u);
  RegCloseKey(key);
}

}  // namespace
