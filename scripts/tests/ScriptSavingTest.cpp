// Saving the editor's changes into a script: the columns written from the
// working copy, the description taken from the file name, the compacted
// file with its fresh trailer, and a save stopped half way that leaves the
// target as it was.
#include "scripts/ScriptSaving.h"

#include "ScriptFixtures.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/RecordLoops.h"

namespace {

using namespace scripttest;

// Activity 1 of 3 cycles over 90 s, one step of 30 s with one threshold and
// two phases.
ScriptSpec SavedScriptSpec() {
  ScriptSpec spec;
  spec.activities = {{1, 90.0f, 1, 3}};
  spec.steps = {{1, 1, 30.0f, kSequenceStep, 2, false, 0, 0, {{kOpNone, 101, 1, 2.5f}}, 0, _T("calm.scr")}};
  spec.prompts = {{1, 1, 1, 10.0f, _T("one.scr")}, {1, 1, 2, 20.0f, _T("two.scr")}};
  return spec;
}

class ScriptSavingTest : public ScriptTest {
 protected:
  void TearDown() override {
    Program().m_strCurrentScriptFile.Empty();
    ScriptTest::TearDown();
  }
};

TEST_F(ScriptSavingTest, DescriptionComesFromTheFileName) {
  const struct {
    int length;
    int described;
  } cases[] = {{20, 16}, {54, 50}, {55, 50}, {60, 50}};
  for (const auto& c : cases) {
    const CString name = CString(_T('a'), c.length - 4) + _T(".prt");
    EXPECT_EQ(SavedScriptDescription(name), CString(_T('a'), c.described)) << c.length;
  }
}

TEST_F(ScriptSavingTest, SaveAsWritesTheWorkingCopyIntoACompactedFileWithTrailer) {
  WriteScript(SavedScriptSpec());
  testenv::MessageLog log;
  ASSERT_TRUE(SaveScriptFromWorkingCopy(_T("Walk again.prt"), 90.0f, nullptr));
  EXPECT_TRUE(log.texts.empty());
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(_T("Walk again.prt")));
  const CString path = testenv::SuitePath(testenv::DataRoot() / "Scripts" / "Walk again.prt");
  EXPECT_EQ(CheckScriptTrailer(path), trailerCurrent);
  EXPECT_FALSE(std::filesystem::exists(testenv::DataRoot() / "Scripts" / "Walk again.prt.saving"));
  CADODatabase script;
  ASSERT_TRUE(script.Open(path));
  CRecProtocol protocol(&script, false);
  CRecActivity activity(&script);
  CRecStep step(&script);
  CRecPrompt prompt(&script);
  ASSERT_TRUE(OpenRecordTables({&protocol, &activity, &step, &prompt}, true));
  EXPECT_EQ(protocol.Description, CString(_T("Walk again")));
  EXPECT_FLOAT_EQ(protocol.Duration, 90.0f);
  EXPECT_FLOAT_EQ(activity.Duration, 90.0f);
  EXPECT_EQ(activity.NumberOfCycles, 3);
  EXPECT_FLOAT_EQ(activity.CycleDuration, 30.0f);
  EXPECT_FLOAT_EQ(step.Duration, 30.0f);
  EXPECT_EQ(step.InstrumentScreen, CString(_T("calm.scr")));
  EXPECT_FLOAT_EQ(step.Threshold1, 2.5f);
  ASSERT_TRUE(prompt.Find(_T("PromptNumber = 2")));
  EXPECT_FLOAT_EQ(prompt.Duration, 20.0f);
  EXPECT_EQ(prompt.InstrumentScreen, CString(_T("two.scr")));
}

TEST_F(ScriptSavingTest, SaveStoppedHalfWayLeavesTheTargetAsItWas) {
  ScriptSpec spec = SavedScriptSpec();
  spec.copySteps = spec.steps;
  spec.copySteps[0].step = 2;  // a step the script does not have
  WriteScript(spec);
  const auto target = testenv::DataRoot() / "Scripts" / "kept.prt";
  testenv::WriteFile(target, "the file saved before");
  testenv::MessageLog log;
  EXPECT_FALSE(SaveScriptFromWorkingCopy(_T("kept.prt"), 90.0f, nullptr));
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], LoadLangString(732));
  EXPECT_EQ(testenv::ReadFile(target), "the file saved before");
  EXPECT_FALSE(std::filesystem::exists(testenv::DataRoot() / "Scripts" / "kept.prt.saving"));
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(_T("walk.prt")));
}

}  // namespace
