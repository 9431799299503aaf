// Scripts and channel sets for the script selection and editor tests:
// script databases made from the template with one activity of instrument
// steps (one per screen named), and channel sets with their information row.
#pragma once

#include <initializer_list>

#include "ScreenFixtures.h"
#include "db/ChannelSetRecords.h"
#include "db/ScriptRecords.h"

namespace reviewtest {

// Builds channel sets, simple scripts and one detailed script for the editor, as database files
// under the test data root. Each helper copies a template and adds its rows; the channel sets and
// simple scripts then get a trailer repeating the values of their information row. The editor's
// script is instead paired with a working copy, whose rows correspond to the script's by activity,
// step and prompt number. Screens are only named here, so a test that needs their files makes them
// with MakeScreen.
inline void MakeScriptChannelSet(const char* file, const TCHAR* description, int protocol = 2) {
  const CString path = CopyTemplate("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / file);
  AddRow<CRecChannelSetInfo>(path, [&](CRecChannelSetInfo& r) {
    r.Description = description;
    r.ProtocolID = BYTE(protocol);
    r.NumberOfEncoders = 1;
    r.EncoderID = 4;
    r.Encoder1PhysChanStatus = 0x3FF;
  }, true);
  // The trailer holds the same description, protocol and encoder values as the row above, so a
  // value changed in one belongs in the other too.
  TChannelSetFileInfo info;
  info.Description = description;
  info.ProtocolID = uint8_t(protocol);
  info.NumberOfEncoders = 1;
  info.EncoderID = 4;
  info.EncoderPhysChanStatus[0] = 0x3FF;
  EXPECT_TRUE(WriteChannelSetTrailer(info, path, true));
}

// The defaults describe a script of one 60 s step on a.scr, so a test sets only the fields it is
// about.
struct ScriptFileSpec {
  const char* file;
  const TCHAR* description;
  const TCHAR* suite = _T("");
  const TCHAR* category = _T("");
  const TCHAR* channelSet = _T("set.chs");
  float stepDuration = 60.0f;
  std::initializer_list<const TCHAR*> screens = {_T("a.scr")};
};

inline void MakeScriptFile(const ScriptFileSpec& spec) {
  const CString path = CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / spec.file);
  // One activity of one cycle makes script, activity and cycle equally long: two screens at 60 s
  // give 120 s for all three. An empty screen list gives an activity with no steps and a duration
  // of 0.
  const short steps = short(spec.screens.size());
  const float duration = spec.stepDuration * float(steps);
  AddRow<CRecProtocol>(path, [&](CRecProtocol& r) {
    r.Description = spec.description;
    r.ChannelSet = spec.channelSet;
    r.SuiteName = spec.suite;
    r.Category = spec.category;
    r.NumberOfActivities = 1;
    r.Duration = duration;
    r.DateModified = COleDateTime(45000.0);
  }, true);
  AddRow<CRecActivity>(path, [&](CRecActivity& r) {
    r.ActivityNumber = 1;
    r.Description = _T("Activity");
    r.Duration = duration;
    r.NumberOfCycles = 1;
    r.CycleDuration = duration;
    r.NumberOfSteps = steps;
  });
  // Steps are numbered from 1 in the order of the list, and a screen named twice gives two steps.
  short number = 0;
  for (const TCHAR* screen : spec.screens) {
    ++number;
    AddRow<CRecStep>(path, [&](CRecStep& r) {
      r.ActivityNumber = 1;
      r.StepNumber = number;
      r.Description = _T("Step");
      r.Duration = spec.stepDuration;
      r.InstrumentScreen = screen;
    });
  }
  TScriptFileInfo info;
  info.Description = spec.description;
  info.ChannelSet = spec.channelSet;
  info.SuiteName = spec.suite;
  info.Category = spec.category;
  info.NumberOfActivities = 1;
  info.Duration = duration;
  info.DateModified = COleDateTime(45000.0);
  EXPECT_TRUE(WriteScriptTrailer(info, path, true));
}

}  // namespace reviewtest

namespace reviewtest {

// The script "walk.prt" and its working copy as the editor meets them: a
// test activity 0 of one 10 s step, and activity 1 of two cycles with the
// instrument steps 1 (10 s), 2 (20 s, its screen left for the script to
// complete), a sequence step 3 of two phases (10 s and 20 s, the second's
// screen left empty), an instruction step 4 (30 s) and a conditional
// instrument step 5 (30 s).
inline void MakeEditorScript() {
  // One row feeds both databases. The type is 0 for an instrument step, 1 for a sequence and 2 for
  // an instruction; duration and screen go only into the working copy.
  struct StepRow {
    short activity, step;
    float duration;
    BYTE type;
    const TCHAR* screen;
    bool conditional = false;
  };
  // Step 3 lasts 30 s because its phases below last 10 s and 20 s; keep the sum when changing
  // either. One cycle of activity 1 is 10 + 20 + 30 + 30 + 30 = 120 s.
  const StepRow steps[] = {{0, 1, 10, 0, _T("a.scr")}, {1, 1, 10, 0, _T("a.scr")},         {1, 2, 20, 0, _T("")},
                           {1, 3, 30, 1, _T("")},      {1, 4, 30, 2, _T("c.scr")},         {1, 5, 30, 0, _T("a.scr"), true}};
  struct PhaseRow {
    short prompt;
    float duration;
    const TCHAR* screen;
  };
  const PhaseRow phases[] = {{1, 10, _T("c.scr")}, {2, 20, _T("")}};
  const CString script = CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / "walk.prt");
  const CString copy = CopyTemplate("Protocol.emp", sessiontest::DataRoot() / "Protocol.dat");
  AddRow<CRecProtocol>(script, [](CRecProtocol& r) {
    r.Description = _T("Walk");
    r.ChannelSet = _T("set.chs");
    // The test activity 0 is not counted, though it has rows of its own.
    r.NumberOfActivities = 1;
  }, true);
  AddRow<CRecProtocolInfo>(copy, [](CRecProtocolInfo& r) { r.ProtocolFileName = _T("walk.prt"); });
  for (short activity : {0, 1}) {
    AddRow<CRecActivity>(script, [&](CRecActivity& r) {
      r.ActivityNumber = activity;
      r.Description = activity == 0 ? _T("Test") : _T("Breathing");
      // These counts must match the rows of the steps table: one for activity 0, five for activity
      // 1.
      r.NumberOfSteps = activity == 0 ? 1 : 5;
    });
    AddRow<CRecActivityCycles>(copy, [&](CRecActivityCycles& r) {
      r.ActivityNumber = activity;
      r.ActivityDescription = activity == 0 ? _T("Test") : _T("Breathing");
      r.NumberOfCycles = activity == 0 ? 1 : 2;
    });
  }
  for (const StepRow& s : steps) {
    AddRow<CRecStep>(script, [&](CRecStep& r) {
      r.ActivityNumber = s.activity;
      r.StepNumber = s.step;
      r.ScreenType = s.type;
      r.NumberOfPrompts = s.type == 1 ? 2 : 0;
      // The script names b.scr for each step, while the working copy takes the table's screen,
      // which is never b.scr. A test can so tell the source of a name: b.scr for step 2, empty in
      // the copy, can only come from the script.
      r.InstrumentScreen = _T("b.scr");
      r.ConditionalStep = s.conditional;
      // The condition is filled in on each step, but only step 5 has ConditionalStep set, so the
      // flag and not the threshold marks a conditional step.
      r.Condition1Channel = 1;
      r.Threshold1 = 5.0f;
    });
    AddRow<CRecStepDurations>(copy, [&](CRecStepDurations& r) {
      r.ActivityNumber = s.activity;
      r.StepNumber = s.step;
      r.StepDescription = _T("Step");
      r.StepDuration = s.duration;
      r.StepType = s.type;
      r.ScreenName = s.screen;
    });
  }
  for (const PhaseRow& p : phases) {
    // Both phases belong to step 3 of activity 1, the sequence step whose NumberOfPrompts is 2.
    // Here too the script says b.scr, which the copy's empty second phase can be completed from.
    AddRow<CRecPrompt>(script, [&](CRecPrompt& r) {
      r.ActivityNumber = 1;
      r.StepNumber = 3;
      r.PromptNumber = p.prompt;
      r.InstrumentScreen = _T("b.scr");
    });
    AddRow<CRecPromptDurations>(copy, [&](CRecPromptDurations& r) {
      r.ActivityNumber = 1;
      r.StepNumber = 3;
      r.PromptNumber = p.prompt;
      r.PromptDuration = p.duration;
      r.TextPrompt = _T("Breathe");
      r.ScreenName = p.screen;
    });
  }
}

}  // namespace reviewtest
