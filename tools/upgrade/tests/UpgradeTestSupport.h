// What the upgrade utilities' tests share: a data root of their own, the
// utilities started from the program folder as their callers start them,
// fixtures made from the templates, and looks into the files afterwards.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PreloadedLibrary.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "datafiles/SchemaVerification.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "db/DatabaseTemplates.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace upgradetest {

namespace fs = std::filesystem;

constexpr size_t kScriptBlock = 2088;

inline fs::path ProgramDir() { return AURELON_PROGRAM_DIR; }

// A utility's instance lock held by the test: a run started meanwhile waits
// with its dialog open until the test lets go, however fast its work would
// be done and however slowly (instrumented) it puts its window on the screen.
class HeldInstanceLock {
 public:
  explicit HeldInstanceLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    EXPECT_GE(fd_, 0) << path;
    if (fd_ >= 0) EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~HeldInstanceLock() { Release(); }
  HeldInstanceLock(const HeldInstanceLock&) = delete;
  HeldInstanceLock& operator=(const HeldInstanceLock&) = delete;
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline CString Windows(const fs::path& path) { return CString(win32::WindowsPath(path.string()).c_str()); }

// A data root of its own, set for the utilities the test starts; no
// display unless the test starts one.
class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_.Set("AURELON_COMMON_APPDATA", dir_.path().string());
    environment_.Set("DISPLAY", std::nullopt);
    fs::create_directories(Root());
  }

  fs::path Root() const { return dir_.path() / "Veltrane" / "Aurelon"; }

  // Runs a utility of the program folder with its arguments as a shell
  // gives them; its exit code.
  int Run(const std::string& program, std::vector<std::string> arguments = {},
          std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    testx::ChildProcess child((ProgramDir() / program).string(), std::move(arguments));
    const auto status = child.WaitFor(limit);
    EXPECT_TRUE(status.has_value()) << program << " did not end";
    return status.value_or(-1);
  }

  // The same with a library preloaded into the utility.
  int RunWithPreload(const std::string& program, const std::string& library,
                     std::vector<std::string> arguments = {}) {
    ScopedEnvironment preload;
    testx::PreloadLibrary(preload, library);
    return Run(program, std::move(arguments));
  }

  // A copy of a template of the program folder.
  fs::path FromTemplate(const std::string& templateName, const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::copy_file(ProgramDir() / templateName, path, fs::copy_options::overwrite_existing);
    return path;
  }

  TempDir dir_;
  ScopedEnvironment environment_;
};

// Runs statements on a database file (a fixture's making).
inline void Execute(const fs::path& path, std::initializer_list<const char16_t*> statements) {
  CADODatabase database;
  ASSERT_TRUE(database.Open(Windows(path)));
  for (const char16_t* sql : statements) {
    try {
      database.Execute(sql);
    } catch (CADOException* e) {
      ADD_FAILURE() << win32::ToUtf8(sql) << ": " << win32::ToUtf8(e->GetErrorMessage().GetString());
      e->Delete();
    }
  }
}

// The first column of a query's rows, as texts.
inline std::vector<std::string> Column(const fs::path& path, const char16_t* sql) {
  std::vector<std::string> values;
  CADODatabase database;
  if (!database.Open(Windows(path))) return {"<no database>"};
  CADORecordset rows(&database);
  try {
    rows.Open(CADORecordset::openQuery, sql, true);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      CString value;
      rows.IsFieldNullAt(0) ? void(value = _T("<null>")) : void(rows.GetFieldTextAt(0, value));
      values.push_back(win32::ToUtf8(value.GetString()));
    }
  } catch (CADOException* e) {
    values.push_back("<error " + win32::ToUtf8(e->GetErrorMessage().GetString()) + ">");
    e->Delete();
  }
  return values;
}

inline bool HasColumn(const fs::path& path, const char16_t* table, const char16_t* column) {
  CADODatabase database;
  return database.Open(Windows(path)) && database.FieldExists(table, column);
}

// The columns of the template that the file lacks or holds with another
// type or a narrower text (of a table the file may not go without): what keeps the record classes from reading
// the upgraded file.
inline std::vector<std::string> SchemaDifferences(const fs::path& path, const std::string& templateName) {
  std::vector<std::string> differences;
  CADODatabase file, empty;
  if (!file.Open(Windows(path)) || !empty.Open(Windows(ProgramDir() / templateName))) return {"no database"};
  for (int t = 0; t < empty.GetTableCount(); ++t) {
    CString table;
    empty.GetTableNameAt(t, table);
    // A current screen may lack the screen templates' own table.
    if (templateName == "Screens.emp" && !file.TableExists(table) && IsOptionalTemplateTable(templateScreen, table))
      continue;
    CADORecordset wanted(&empty), found(&file);
    try {
      wanted.Open(CADORecordset::openTable, _T("[") + table + _T("]"), true);
      found.Open(CADORecordset::openTable, _T("[") + table + _T("]"), true);
      for (int c = 0; c < wanted.GetFieldCount(); ++c) {
        TADOFieldInfo want, have;
        wanted.GetFieldInfoAt(c, &want);
        const std::string name = win32::ToUtf8((table + _T(".") + want.m_strName).GetString());
        if (!found.GetFieldInfo(want.m_strName, &have)) {
          differences.push_back(name + " missing");
        } else if (want.m_nType != have.m_nType || (want.m_nType == 202 && want.m_lSize > have.m_lSize)) {
          differences.push_back(name + " " + std::to_string(have.m_nType) + "/" + std::to_string(have.m_lSize) +
                                " for " + std::to_string(want.m_nType) + "/" + std::to_string(want.m_lSize));
        }
      }
    } catch (CADOException* e) {
      differences.push_back(win32::ToUtf8(table.GetString()) + ": " + win32::ToUtf8(e->GetErrorMessage().GetString()));
      e->Delete();
    }
  }
  return differences;
}

// The ADO type of a column; -1 when it cannot be read.
inline int ColumnType(const fs::path& path, LPCTSTR table, LPCTSTR column) {
  CADODatabase database;
  if (!database.Open(Windows(path))) return -1;
  CADORecordset rows(&database);
  rows.Open(CADORecordset::openTable, table, true);
  TADOFieldInfo info;
  return rows.GetFieldInfo(column, &info) ? info.m_nType : -1;
}

// The header of the block at the end of a file: tag, size, version.
struct TrailerHeader {
  uint32_t tag = 0, size = 0, version = 0;
};

inline TrailerHeader LastBlock(const fs::path& path, size_t blockSize) {
  const std::string bytes = ReadFile(path);
  TrailerHeader header;
  if (bytes.size() < blockSize) return header;
  std::memcpy(&header, bytes.data() + bytes.size() - blockSize, sizeof header);
  return header;
}

// Reads every column of every row of every screen table (that a current
// screen must have, or has) as the record classes read them; answers the
// rows read.
inline int ExpectRecordsLoad(const std::filesystem::path& path) {
  int read = 0;
  CADODatabase database;
  EXPECT_TRUE(database.Open(CString(win32::WindowsPath(path.string()).c_str())));
  for (const DatabaseTemplate& screen : DatabaseTemplates()) {
    if (std::u16string(screen.fileName) != u"Screens.emp") continue;
    for (const TemplateTable& table : screen.tables) {
      SCOPED_TRACE(win32::ToUtf8(table.name));
      if (!database.TableExists(table.name) && IsOptionalTemplateTable(templateScreen, table.name)) continue;
      CADORecordset rows(&database);
      try {
        rows.Open(CADORecordset::openTable, (u"[" + std::u16string(table.name) + u"]").c_str(), true);
        for (; !rows.IsEOF(); rows.MoveNext(), ++read) {
          for (const rec::Column& column : table.columns) {
            if (column.count != 1) continue;
            _variant_t value;
            EXPECT_TRUE(rows.GetFieldVariant(column.name, value)) << win32::ToUtf8(column.name);
          }
        }
      } catch (CADOException* e) {
        ADD_FAILURE() << win32::ToUtf8(e->GetErrorMessage().GetString());
        e->Delete();
      }
    }
  }
  return read;
}

}  // namespace upgradetest
