// Content files for the tests: made from the generated templates, with an
// information row, and message boxes answered and recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "datafiles/LanguageTexts.h"
#include "db/CADODatabase.h"
#include "win32/Responder.h"
#include "win32/UserCursor.h"

namespace testenv {

// A copy of a template at path, changed by the statements.
inline CString MakeDatabase(const char* templateName, const std::filesystem::path& path,
                            std::initializer_list<const TCHAR*> statements = {}) {
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(AppFolder() / templateName, path, std::filesystem::copy_options::overwrite_existing);
  const CString suitePath = SuitePath(path);
  CADODatabase database;
  EXPECT_TRUE(database.Open(suitePath));
  for (const TCHAR* statement : statements) EXPECT_TRUE(database.Execute(statement)) << CString(statement);
  database.Close();
  return suitePath;
}

// Records every message box; answers them with answer (IDOK for OK boxes).
class MessageLog {
 public:
  explicit MessageLog(INT_PTR answer = IDYES) {
    previous_ = win32::SetModalResponder([this, answer](const win32::ModalRequest& request) -> win32::ModalAnswer {
      texts.push_back(CString(std::u16string_view(request.text)));
      types.push_back(request.type);
      cursors.push_back(win32::ShownCursorShape());
      return (request.type & MB_TYPEMASK) == MB_OK ? IDOK : answer;
    });
  }
  ~MessageLog() { win32::SetModalResponder(previous_); }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  std::vector<CString> texts;
  std::vector<UINT> types;
  // The cursor shown while each box was asked for.
  std::vector<UINT_PTR> cursors;

 private:
  win32::ModalResponder previous_;
};

// The utilities that ran, as the stand-ins record them.
inline std::string MenderRuns() { return ReadFile(DataRoot() / "menders.txt"); }

// Folders and the language library every content test needs; a clean slate
// of the stand-in utilities' switches and records.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
    for (const char* folder : {"Channels", "Scripts", "Presets", "Screens", "Clients"}) {
      std::filesystem::create_directories(DataRoot() / folder);
    }
    for (const auto& entry : std::filesystem::directory_iterator(DataRoot())) {
      const auto extension = entry.path().extension();
      if (extension == ".fail" || extension == ".nolog" || extension == ".exit" || extension == ".log" ||
          entry.path().filename() == "menders.txt") {
        std::filesystem::remove(entry.path());
      }
    }
    folder_ = FreshFolder("content folder");  // a blank in the path: it must reach a utility whole
  }

  std::filesystem::path folder_;
};

}  // namespace testenv
