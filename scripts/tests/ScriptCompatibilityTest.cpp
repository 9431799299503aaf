// Which scripts may replace the current one for a stored session: the
// encoder protocol, the hardware of their channel sets (encoders, status
// words, sensor groups, the wildcard sensor), the protocol-generator
// settings, and activities, steps and phases matched by number with
// exactly equal timings.
#include "scripts/CScriptCompatibility.h"

#include <cmath>
#include <functional>
#include <optional>

#include "ScriptFixtures.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "db/SqliteFileReader.h"
#include "scripts/KeptCompatibility.h"

namespace {

using namespace scripttest;

// The defaults are the values ref.chs is made with, so a case names just what it changes. Cases
// fill the fields by position: {"cand.chs", {}, 2, 2} keeps protocol 2 and asks for two encoders.
struct CompatibleSetSpec {
  const char* file;
  std::vector<std::pair<int, int>> sensors;  // physical channel, sensor type
  int protocol = 2;
  int encoders = 1;
  int status = 0x3FF;
};

// Starts from the template, so a call with a file name already used in the test puts a new set in
// its place; the tests that change a set between two selections count on that. Only the first
// encoder's status word is written, also when the spec asks for two encoders.
void MakeCompatibilitySet(const CompatibleSetSpec& spec) {
  const CString set = testenv::MakeDatabase("ChannelSets.emp", testenv::DataRoot() / "Channels" / spec.file);
  AddRow<CRecChannelSetInfo>(set, [&](CRecChannelSetInfo& r) {
    r.Description = _T("Candidate set");
    r.ProtocolID = BYTE(spec.protocol);
    r.NumberOfEncoders = BYTE(spec.encoders);
    r.Encoder1PhysChanStatus = short(spec.status);
  }, true);
  for (const auto& [channel, sensor] : spec.sensors) {
    AddRow<CRecPhysChan>(set, [&, channel = channel, sensor = sensor](CRecPhysChan& r) {
      r.PChannelNumber = short(channel);
      r.EncoderNumber = 1;
      r.SensorType = short(sensor);
    });
  }
}

struct CompatibleScriptSpec {
  const char* file;
  const TCHAR* channelSet;
  int activity = 1;
  float stepDuration = 60.0f;
  const TCHAR* description = _T("Walk");
};

// One activity of one step over 60 s.
void MakeCompatibilityScript(const CompatibleScriptSpec& spec) {
  const CString script = testenv::MakeDatabase("Protocols.emp", testenv::DataRoot() / "Scripts" / spec.file);
  AddRow<CRecProtocol>(script, [&](CRecProtocol& r) {
    r.Description = spec.description;
    r.ChannelSet = spec.channelSet;
    r.NumberOfActivities = 1;
    r.Duration = 60.0f;
  }, true);
  AddRow<CRecActivity>(script, [&](CRecActivity& r) {
    r.ActivityNumber = short(spec.activity);
    r.Description = spec.description;
    r.Duration = 60.0f;
    r.NumberOfCycles = 1;
    r.CycleDuration = 60.0f;
    r.NumberOfSteps = 1;
  });
  AddRow<CRecStep>(script, [&](CRecStep& r) {
    r.ActivityNumber = short(spec.activity);
    r.StepNumber = 1;
    r.Description = spec.description;
    // The protocol and activity rows keep their 60 s whatever this is: with 61 s here, a refusal
    // can only come from the step's own duration.
    r.Duration = spec.stepDuration;
  });
}

class ScriptCompatibilityTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Input 1 an EEG sensor, input 2 of the group {1, 2}, input 3 any sensor.
    MakeCompatibilitySet({"ref.chs", {{1, 15}, {2, 1}, {3, 254}}});
    MakeCompatibilityScript({"ref.prt", _T("ref.chs")});
    Program().m_strCurrentChannelSetFile = _T("ref.chs");
    Program().m_strCurrentScriptFile = _T("ref.prt");
  }
  void TearDown() override {
    Program().m_strCurrentScriptFile.Empty();
    ScriptTest::TearDown();
  }
};

TEST_F(ScriptCompatibilityTest, HardwareOfTheCandidatesChannelSet) {
  struct Case {
    const char* what;
    CompatibleSetSpec set;
    bool compatible;
  };
  // Read against ref.chs: type 12 passes for 15 and type 2 for 1, being of the same groups, and
  // 254 takes type 7, while type 4 does not stand in for 15. The last three cases describe no
  // sensors, so the changed number is their only difference from the reference.
  const Case cases[] = {
      {"the same sensors", {"cand.chs", {{1, 15}, {2, 1}, {3, 254}}}, true},
      {"sensors of the same groups, anything on the wildcard", {"cand.chs", {{1, 12}, {2, 2}, {3, 7}}}, true},
      {"inputs the candidate does not describe", {"cand.chs", {}}, true},
      {"a sensor of another group", {"cand.chs", {{1, 4}}}, false},
      // An unfit input is not made good by a fitting differing one after it.
      {"an unfit input before a fitting one", {"cand.chs", {{1, 4}, {2, 2}}}, false},
      {"another encoder protocol", {"cand.chs", {}, 5}, false},
      {"another number of encoders", {"cand.chs", {}, 2, 2}, false},
      {"another status word", {"cand.chs", {}, 2, 1, 0x0FF}, false},
  };
  for (const Case& c : cases) {
    MakeCompatibilitySet(c.set);
    MakeCompatibilityScript({"cand.prt", _T("cand.chs")});
    testenv::MessageLog log;
    CScriptCompatibility compatibility(nullptr);
    ASSERT_TRUE(compatibility.Prepare()) << c.what;
    CString description;
    EXPECT_EQ(compatibility.IsScriptCompatible(_T("cand.prt"), &description), c.compatible) << c.what;
    // Hardware that does not fit is no error to report: the user gets no message, and the answer
    // shows in the return value alone.
    EXPECT_TRUE(log.texts.empty()) << c.what;
  }
}

TEST_F(ScriptCompatibilityTest, StructureMatchedByNumberWithExactTimings) {
  MakeCompatibilitySet({"cand.chs", {{1, 15}}});
  struct Case {
    const char* what;
    CompatibleScriptSpec script;
    bool compatible;
    size_t messages;
  };
  // The nearest float above 60 is about 60.0000038, so a comparison with even a small tolerance
  // would let the second candidate pass. The third has the same timings under activity number 2,
  // for which the current script has no partner; that refusal is also told to the user.
  const Case cases[] = {
      {"other descriptions", {"cand.prt", _T("cand.chs"), 1, 60.0f, _T("Other")}, true, 0},
      {"a step a last bit longer", {"cand.prt", _T("cand.chs"), 1, std::nextafter(60.0f, 61.0f)}, false, 0},
      {"an activity the current script lacks", {"cand.prt", _T("cand.chs"), 2}, false, 1},
  };
  // One object, prepared once, judges all three candidates, though they are written in turn to the
  // same file: each verdict has to follow what the file holds when the question is asked.
  CScriptCompatibility compatibility(nullptr);
  ASSERT_TRUE(compatibility.Prepare());
  for (const Case& c : cases) {
    MakeCompatibilityScript(c.script);
    testenv::MessageLog log;
    CString description;
    EXPECT_EQ(compatibility.IsScriptCompatible(_T("cand.prt"), &description), c.compatible) << c.what;
    // The description is that of the candidate's channel set, not the script's own "Walk" or
    // "Other", and is given for a refused candidate as well.
    EXPECT_EQ(description, CString(_T("Candidate set"))) << c.what;
    ASSERT_EQ(log.texts.size(), c.messages) << c.what;
    if (c.messages) EXPECT_EQ(log.texts[0], LoadLangString(583) + _T("cand.prt")) << c.what;
  }
}

// Given the set a candidate names (from its information block), a set
// whose hardware does not fit turns the candidate away before its file is
// opened; a fitting set leads to the candidate's own file.
TEST_F(ScriptCompatibilityTest, ASetKnownNotToFitSparesOpeningTheCandidate) {
  MakeCompatibilitySet({"fits.chs", {{1, 15}}});
  MakeCompatibilitySet({"unfit.chs", {}, 2, 2});
  struct Case {
    const TCHAR* set;
    bool opened;  // the absent candidate looked for, and told (189)
  };
  CScriptCompatibility compatibility(nullptr);
  ASSERT_TRUE(compatibility.Prepare());
  // The answer is false for both sets, so it cannot tell how far the test went. The message can:
  // absent.prt is never made, and looking for it leaves text 189. The set with two encoders is
  // turned down before that, without a message.
  for (const Case& c : {Case{_T("unfit.chs"), false}, Case{_T("fits.chs"), true}}) {
    testenv::MessageLog log;
    CString description;
    EXPECT_FALSE(compatibility.IsScriptCompatible(_T("absent.prt"), c.set, 2, &description)) << c.opened;
    EXPECT_EQ(description, CString(_T("Candidate set"))) << c.opened;
    ASSERT_EQ(!log.texts.empty(), c.opened);
    if (c.opened) EXPECT_EQ(log.texts.back(), LoadLangString(189) + _T("absent.prt"));
  }
}

// A later selection takes a kept verdict only while the candidate, its set
// and the reference hold the bytes they held; a verdict that told the user
// something is not kept, so the next selection tells it again.
TEST_F(ScriptCompatibilityTest, KeptVerdictsFollowTheirFiles) {
  struct Case {
    const char* what;
    std::function<void()> change;  // between the two selections
    bool compatible;               // in the second
    size_t messages;               // in each
  };
  const Case cases[] = {
      {"nothing", [] {}, true, 0},
      {"the candidate's step", [] { MakeCompatibilityScript({"cand.prt", _T("cand.chs"), 1, 61.0f}); }, false, 0},
      {"the candidate's set", [] { MakeCompatibilitySet({"cand.chs", {{1, 4}}}); }, false, 0},
      {"the current script's step", [] { MakeCompatibilityScript({"ref.prt", _T("ref.chs"), 1, 61.0f}); }, false, 0},
  };
  // A case's change stays on disk, so all three files are put back before the next one.
  for (const Case& c : cases) {
    MakeCompatibilityScript({"ref.prt", _T("ref.chs")});
    MakeCompatibilitySet({"cand.chs", {{1, 15}}});
    MakeCompatibilityScript({"cand.prt", _T("cand.chs")});
    for (int selection = 0; selection < 2; ++selection) {
      if (selection == 1) c.change();
      testenv::MessageLog log;
      // Each selection has an object of its own, so a verdict kept from the first one has to live
      // outside it.
      CScriptCompatibility compatibility(nullptr);
      ASSERT_TRUE(compatibility.Prepare()) << c.what;
      CString description;
      // The first selection must accept in each case, so that a false in the second is the work of
      // the change in between.
      EXPECT_EQ(compatibility.IsScriptCompatible(_T("cand.prt"), _T("cand.chs"), 2, &description),
                selection == 0 || c.compatible)
          << c.what << ", selection " << selection;
      EXPECT_EQ(description, CString(_T("Candidate set"))) << c.what;
      EXPECT_TRUE(log.texts.empty()) << c.what;
    }
  }
  // The loop's last change is undone here, or the step of 61 s would be a second ground for
  // refusal beside the missing activity.
  MakeCompatibilityScript({"ref.prt", _T("ref.chs")});
  MakeCompatibilityScript({"cand.prt", _T("cand.chs"), 2});  // an activity the current script lacks
  for (int selection = 0; selection < 2; ++selection) {
    testenv::MessageLog log;
    CScriptCompatibility compatibility(nullptr);
    ASSERT_TRUE(compatibility.Prepare());
    EXPECT_FALSE(compatibility.IsScriptCompatible(_T("cand.prt"), _T("cand.chs"), 2, nullptr));
    ASSERT_EQ(log.texts.size(), 1u) << "selection " << selection;
    EXPECT_EQ(log.texts[0], LoadLangString(583) + _T("cand.prt"));
  }
}

// Current files (stamped) are read straight from their bytes: the verdicts,
// descriptions and messages are those of the database layer's reading.
TEST_F(ScriptCompatibilityTest, CurrentFilesReadStraightGiveTheLayersVerdicts) {
  struct Case {
    const char* what;
    CompatibleSetSpec set;
    CompatibleScriptSpec script;
    bool compatible;
    size_t messages;
  };
  const CompatibleScriptSpec plain{"cand.prt", _T("cand.chs")};
  const Case cases[] = {
      {"the same sensors", {"cand.chs", {{1, 15}, {2, 1}, {3, 254}}}, plain, true, 0},
      {"sensors of the same groups", {"cand.chs", {{1, 12}, {2, 2}, {3, 7}}}, plain, true, 0},
      {"a sensor of another group", {"cand.chs", {{1, 4}}}, plain, false, 0},
      {"an unfit input before a fitting one", {"cand.chs", {{1, 4}, {2, 2}}}, plain, false, 0},
      {"another number of encoders", {"cand.chs", {}, 2, 2}, plain, false, 0},
      {"another status word", {"cand.chs", {}, 2, 1, 0x0FF}, plain, false, 0},
      {"a step a last bit longer", {"cand.chs", {{1, 15}}}, {"cand.prt", _T("cand.chs"), 1, std::nextafter(60.0f, 61.0f)},
       false, 0},
      {"an activity the current script lacks", {"cand.chs", {{1, 15}}}, {"cand.prt", _T("cand.chs"), 2}, false, 1},
  };
  const auto path = [](const char* folder, const char* file) { return testenv::SuitePath(testenv::DataRoot() / folder / file); };
  // The reference files are stamped once, as no case rewrites them. The candidate's two files are
  // made anew in each pass, and so are stamped anew, after their rows are in.
  ASSERT_EQ(StampChannelSetFile(path("Channels", "ref.chs")), stampDone);
  ASSERT_EQ(StampScriptFile(path("Scripts", "ref.prt")), stampDone);
  for (const Case& c : cases) {
    MakeCompatibilitySet(c.set);
    MakeCompatibilityScript(c.script);
    ASSERT_EQ(StampChannelSetFile(path("Channels", "cand.chs")), stampDone) << c.what;
    ASSERT_EQ(StampScriptFile(path("Scripts", "cand.prt")), stampDone) << c.what;
    SqliteFileReader set, script;
    StoredChannelSetTables setTables;
    StoredScriptTables scriptTables;
    // Shows first that these files can be read straight. Without this check a refused reading
    // could go unnoticed, and both passes below would test the database layer.
    EXPECT_TRUE(ReadCurrentDataFile(set, path("Channels", "cand.chs")) && ReadStoredChannelSetTables(set, setTables))
        << c.what;
    EXPECT_TRUE(ReadCurrentDataFile(script, path("Scripts", "cand.prt")) &&
                ReadStoredScriptTables(script, scriptTables))
        << c.what;
    for (bool straight : {true, false}) {
      // Engaged in the second pass only, to send the reading through the database layer. It ends
      // with the pass, so the next case is read straight again.
      std::optional<SqliteFileReader::Refusing> refusing;
      if (!straight) refusing.emplace();
      // The files do not change between the two passes, so a verdict kept from the first would
      // answer the second, and the layer's reading would not be tested.
      compatibility::ForgetKeptVerdicts();
      testenv::MessageLog log;
      CScriptCompatibility compatibility(nullptr);
      ASSERT_TRUE(compatibility.Prepare()) << c.what;
      CString description;
      EXPECT_EQ(compatibility.IsScriptCompatible(_T("cand.prt"), &description), c.compatible)
          << c.what << (straight ? ", read straight" : ", read by the layer");
      EXPECT_EQ(description, CString(_T("Candidate set"))) << c.what;
      ASSERT_EQ(log.texts.size(), c.messages) << c.what;
      if (c.messages) EXPECT_EQ(log.texts[0], LoadLangString(583) + _T("cand.prt")) << c.what;
    }
  }
}

TEST_F(ScriptCompatibilityTest, UnsafeChannelSetNameIsRefused) {
  MakeCompatibilitySet({"cand.chs", {}});
  // Joined to the Channels folder, this path leads back to the set made above, whose hardware
  // fits. The refusal is therefore due to the form of the name, not to an absent file or an unfit
  // set.
  MakeCompatibilityScript({"cand.prt", _T("..\\Channels\\cand.chs")});
  testenv::MessageLog log;
  CScriptCompatibility compatibility(nullptr);
  ASSERT_TRUE(compatibility.Prepare());
  EXPECT_FALSE(compatibility.IsScriptCompatible(_T("cand.prt"), nullptr));
}

TEST_F(ScriptCompatibilityTest, CurrentScriptWithoutStepsIsNoReference) {
  // Takes the place of the script SetUp wrote: a protocol row naming the set, but no activity and
  // no step.
  const CString script = testenv::MakeDatabase("Protocols.emp", testenv::DataRoot() / "Scripts" / "ref.prt");
  AddRow<CRecProtocol>(script, [](CRecProtocol& r) { r.ChannelSet = _T("ref.chs"); }, true);
  testenv::MessageLog log;
  CScriptCompatibility compatibility(nullptr);
  EXPECT_FALSE(compatibility.Prepare());
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], LoadLangString(583) + _T("ref.prt"));
}

// A candidate whose channel set cannot give its virtual channel settings is
// not offered, and its set is named as the file to bring up to date, also
// when the current set has no generator channels to compare.
TEST_F(ScriptCompatibilityTest, SetWithoutVirtualChannelSettingsIsNamedAndNotOffered) {
  MakeCompatibilitySet({"cand.chs", {{1, 15}, {2, 1}, {3, 254}}});
  MakeCompatibilityScript({"cand.prt", _T("cand.chs")});
  {
    // The set has the reference's own sensors, so the dropped view is the only ground for refusal.
    // The block closes the database before the compatibility test reads the file.
    CADODatabase set;
    ASSERT_TRUE(set.Open(CString((testenv::DataRoot() / "Channels" / "cand.chs").u16string().c_str())));
    set.Execute(_T("DROP VIEW VirtChanSett"));
  }
  testenv::MessageLog log;
  CScriptCompatibility compatibility(nullptr);
  ASSERT_TRUE(compatibility.Prepare());
  EXPECT_FALSE(compatibility.IsScriptCompatible(_T("cand.prt"), nullptr));
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_NE(log.texts[0].Find(_T("cand.chs")), -1);
  EXPECT_EQ(log.texts[0].Find(_T("cand.prt")), -1);
}

}  // namespace
