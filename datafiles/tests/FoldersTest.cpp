#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TestEnvironment.h"
#include "datafiles/FileLog.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/LanguageTexts.h"
#include "win32/FileApi.h"
#include "win32/Responder.h"

namespace fs = std::filesystem;
using testenv::SuitePath;

namespace {

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode;
}

TEST(Folders, ProgramFolderIsRememberedFromTheFirstCall) {
  const CString first = GetProgramFolderText();
  EXPECT_EQ(first, SuitePath(testenv::AppFolder()));
  fs::current_path(testenv::DataRoot());
  TCHAR again[MAX_PATH] = {};
  EXPECT_EQ(GetProgramFolder(again), first.GetLength());
  EXPECT_EQ(CString(again), first);
  fs::current_path(testenv::AppFolder());
}

TEST(Folders, DataRootIsPrivateToOwnerAndGroup) {
  const fs::path maker = testenv::DataRoot().parent_path();
  for (const fs::path& folder : {maker, testenv::DataRoot()}) {
    const mode_t mode = ModeOf(folder);
    EXPECT_EQ(mode & S_IRWXO, 0u) << folder;
    EXPECT_EQ(mode & S_IRWXG, static_cast<mode_t>(S_IRWXG)) << folder;
  }
  EXPECT_EQ(ModeOf(maker) & S_ISGID, 0u);  // the maker folder passes nothing on
  EXPECT_NE(ModeOf(testenv::DataRoot()) & S_ISGID, 0u);

  // Opened up by someone else, it is closed again on the next start.
  fs::permissions(testenv::DataRoot(), fs::perms::all);
  TCHAR root[MAX_PATH] = {};
  EXPECT_EQ(GetCommonDataFolder(MAX_PATH, root), 1);
  EXPECT_EQ(CString(root), g_strDataRoot);
  EXPECT_EQ(ModeOf(testenv::DataRoot()) & S_IRWXO, 0u);

  const fs::path file = testenv::DataRoot() / "client.dat";
  testenv::WriteFile(file, "x");
  fs::permissions(file, fs::perms::all);
  EXPECT_TRUE(GrantEveryoneFullAccess(SuitePath(file), false));
  EXPECT_EQ(ModeOf(file) & 0667, 0660u);
  EXPECT_FALSE(GrantEveryoneFullAccess(SuitePath(testenv::DataRoot() / "missing"), false));
}

TEST(Folders, FileQuestions) {
  const fs::path folder = testenv::FreshFolder("questions");
  testenv::WriteFile(folder / "a.txt", "a");
  EXPECT_TRUE(FileExists(SuitePath(folder)));
  EXPECT_TRUE(FileExists(SuitePath(folder / "a.txt")));
  EXPECT_FALSE(FileExists(SuitePath(folder / "b.txt")));
  EXPECT_TRUE(IsExistingFolder(SuitePath(folder)));
  EXPECT_FALSE(IsExistingFolder(SuitePath(folder / "a.txt")));
  EXPECT_FALSE(IsFileLocked(SuitePath(folder / "b.txt")));
  const CString path = SuitePath(folder / "a.txt");
  const HANDLE reader = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(IsFileLocked(path));  // another reader does not lock it
  CloseHandle(reader);
  const HANDLE writer = CreateFile(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
  EXPECT_TRUE(IsFileLocked(path));
  CloseHandle(writer);
}

TEST(Folders, EmptyFolderKeepsWhatCannotBeDeleted) {
  const fs::path folder = testenv::FreshFolder("temp");
  fs::create_directories(folder / "a" / "b");
  testenv::WriteFile(folder / "a" / "b" / "f.txt", "f");
  testenv::WriteFile(folder / "top.txt", "t");
  fs::create_directories(folder / "kept");
  testenv::WriteFile(folder / "kept" / "ro.txt", "r");
  SetFileAttributes(SuitePath(folder / "kept" / "ro.txt"), FILE_ATTRIBUTE_READONLY);
  PrepareTempFolder();
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    left.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"kept", "kept/ro.txt", "reports"}));
  SetFileAttributes(SuitePath(folder / "kept" / "ro.txt"), FILE_ATTRIBUTE_NORMAL);
}

TEST(Folders, AFreshDataRootGetsItsTempAndReportsFolders) {
  const fs::path folder = testenv::FreshFolder("temp");
  fs::remove_all(folder);
  PrepareTempFolder();
  EXPECT_TRUE(fs::is_directory(folder / "reports"));
}

TEST(Folders, AnimationFolderInKindOrder) {
  const fs::path html = testenv::FreshFolder("HTML5");
  fs::create_directories(html / "Other" / "Waves");
  fs::create_directories(html / "Linear" / "Waves");
  TCHAR path[MAX_PATH] = {};
  EXPECT_EQ(FindAnimationFolder(_T("Waves"), path), 1);
  EXPECT_EQ(CString(path), g_strDataRoot + _T("\\HTML5\\Linear\\Waves"));
  EXPECT_EQ(FindAnimationFolder(_T("Sea"), path), 2);
  EXPECT_EQ(FindAnimationFolder(_T(""), path), 2);
}

TEST(Folders, EnsureAndCopy) {
  const fs::path base = testenv::FreshFolder("ensure");
  EXPECT_TRUE(EnsureFolderExists(SuitePath(base / "one")));
  EXPECT_TRUE(EnsureDataRootSubfolder(_T("ensure\\two"), nullptr, _T("unused")));
  EXPECT_TRUE(fs::is_directory(base / "two"));
  testenv::WriteFile(base / "one" / "f.txt", "copied");
  fs::create_directories(base / "one" / "sub");
  EXPECT_EQ(CopyFolderTree(SuitePath(base / "one"), SuitePath(base / "dest" / "deep")), 0);
  EXPECT_EQ(testenv::ReadFile(base / "dest" / "deep" / "one" / "f.txt"), "copied");
  EXPECT_TRUE(fs::is_directory(base / "dest" / "deep" / "one" / "sub"));
  {
    // One level only: a missing parent fails, and the user is told.
    ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
    win32::ScriptedResponder responder;
    const CString deep = SuitePath(base / "no" / "such");
    responder.OnMessageBox(u"No se puede crear el archivo " + std::u16string(deep.GetString()) + u".", IDOK, 1);
    EXPECT_FALSE(EnsureFolderExists(deep));
    EXPECT_EQ(responder.Requests().size(), 1u);
  }
  CString documents;
  EXPECT_EQ(GetCommonDocumentsFolder(documents), 0);
  EXPECT_TRUE(IsExistingFolder(documents));
}

TEST(FileLog, OnlyWhenLogTxtExists) {
  const fs::path log = testenv::DataRoot().parent_path() / "log.txt";
  fs::remove_all(log);
  StartFileLog();
  EXPECT_FALSE(fs::exists(log));
  EXPECT_EQ(FILELog::ReportingLevel(), 6);
  EXPECT_EQ(FILELog::Stream(), stderr);

  testenv::WriteFile(log, "");
  StartFileLog();
  ASSERT_NE(FILELog::Stream(), nullptr);
  FILE_LOG(logWARNING) << "disk " << 3;
  FILE_LOG(logDEBUG1) << "nested";
  FILE_LOG(logDEBUG4) << "not written";
  std::fclose(FILELog::Stream());
  FILELog::Stream() = stderr;
  const std::string text = testenv::ReadFile(log);
  EXPECT_EQ(text.rfind("- ", 0), 0u) << text;
  EXPECT_NE(text.find(" INFO: \n\nStart logging...\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" WARNING: disk 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" DEBUG1: \tnested\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("not written"), std::string::npos);
}

// A log file that is there but cannot be opened silences the log: the lines
// go nowhere, and the call sites do not even format them.
TEST(FileLog, UnopenableLogFileMeansNoOutput) {
  const fs::path log = testenv::DataRoot().parent_path() / "log.txt";
  fs::remove_all(log);
  fs::create_directories(log);
  StartFileLog();
  EXPECT_EQ(FILELog::Stream(), nullptr);
  bool formatted = false;
  auto mark = [&formatted] {
    formatted = true;
    return "x";
  };
  FILE_LOG(logERROR) << mark();
  EXPECT_FALSE(formatted);
  fs::remove_all(log);
  FILELog::Stream() = stderr;
}

TEST(FileLog, LineLayoutAndStamp) {
  struct Case {
    std::string stamp;
    TLogLevel level;
    std::string expected;
  };
  const Case cases[] = {
      {FormatLogStamp("14:03:27", 42), logINFO, "- 14:03:27.042 INFO: m\n"},
      {FormatLogStamp("14:03:27", 0), logDEBUG, "- 14:03:27.000 DEBUG: m\n"},
      {FormatLogStamp("14:03:27", 1234), logDEBUG2, "- 14:03:27.234 DEBUG2: \t\tm\n"},
      {FormatLogStamp("14:03:27", -5), logDEBUG4, "- 14:03:27.-05 DEBUG4: \t\t\t\tm\n"},
      {FormatLogStamp(nullptr, 7), logWARNING, "- Error in NowTime() WARNING: m\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(FILELog::FormatLine(c.stamp, c.level, "m"), c.expected);
  // The first stamp of the run counts from itself.
  EXPECT_EQ(NowTime().size(), 12u);
}

}  // namespace
