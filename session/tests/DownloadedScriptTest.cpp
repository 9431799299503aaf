// The outline of a session brought in from a recorder written into the
// working "Protocol.dat", and what the user is told when its tables cannot
// be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SessionEnvironment.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "db/CADODatabase.h"
#include "db/ScriptRecords.h"
#include "dialogs/TDownloadOutline.h"
#include "session/DownloadedScript.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"

namespace {

namespace fs = std::filesystem;

class DownloadedScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { responder.OnMessageBox(u"", IDOK); }

  // A fresh data root whose working file holds one activity and one step.
  void MakeWorkingFile() {
    sessiontest::FreshDataRoot();
    const fs::path path = sessiontest::DataRoot() / "Protocol.dat";
    fs::copy_file(sessiontest::AppFolder() / "Protocol.emp", path, fs::copy_options::overwrite_existing);
    working = sessiontest::SuitePath(path);
    fixture::AddRow<CRecProtocolInfo>(working, [](CRecProtocolInfo& r) { r.Duration = 1; });
    fixture::AddRow<CRecActivityCycles>(working, [](CRecActivityCycles& r) {
      r.ActivityNumber = 1;
      r.NumberOfCycles = 1;
    });
    fixture::AddRow<CRecStepDurations>(working, [](CRecStepDurations& r) {
      r.ActivityNumber = 1;
      r.StepNumber = 1;
      r.StepDuration = 1;
    });
  }

  // Stamped as the program stamps a session's script copy.
  void Stamp() const { ASSERT_TRUE(WriteSessionFileTrailer(working, true, true)); }

  static TDownloadOutline Outline() {
    TDownloadOutline outline;
    outline.TotalDuration = 30;
    outline.Activities = {{1, 3, 3, 1, 30, 10}};
    outline.Steps = {{1, 3, 1, 1, 10}};
    return outline;
  }

  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    for (const win32::ModalRequest& request : responder.Requests()) texts.push_back(request.text);
    return texts;
  }

  float StepDuration() const {
    CADODatabase database;
    EXPECT_TRUE(database.Open(working));
    CRecStepDurations steps(&database);
    steps.OpenTable(CADORecordset::openTable, true);
    return steps.IsEOF() ? -1.0f : steps.StepDuration;
  }

  CString working;
  win32::ScriptedResponder responder;
};

// A working file of this version takes the recorded durations silently; one
// whose table is missing tells the user once that the file is of another
// version, and keeps the durations it had.
TEST_F(DownloadedScriptTest, ATableThatCannotBeOpenedIsToldOnce) {
  CString mismatch;
  mismatch.Format(LoadLangString(1422), _T("Protocol.emp"));
  struct Case {
    const TCHAR* missingTable;  // nullptr: every table there
    bool written;
  } cases[] = {
      {nullptr, true},
      {_T("ProtocolInfo"), false},
      {_T("ActivityCycles"), false},
      {_T("StepDurations"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missingTable ? CString(c.missingTable) : CString(_T("all tables")));
    MakeWorkingFile();
    if (c.missingTable) {
      CADODatabase database;
      ASSERT_TRUE(database.Open(working));
      ASSERT_TRUE(database.Execute(CString(_T("DROP TABLE ")) + c.missingTable));
    }
    Stamp();
    const size_t before = Boxes().size();
    EXPECT_EQ(WriteOutlineIntoWorkingProtocol(nullptr, Outline()), c.written);
    const std::vector<std::u16string> boxes = Boxes();
    const std::vector<std::u16string> shown(boxes.begin() + std::ptrdiff_t(before), boxes.end());
    if (c.written) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(StepDuration(), 10.0f);
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], std::u16string(mismatch.GetString()));
      if (CString(c.missingTable) != _T("StepDurations")) EXPECT_EQ(StepDuration(), 1.0f);
    }
  }
}

}  // namespace
