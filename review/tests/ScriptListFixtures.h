// Scripts and channel sets for the script selection and editor tests:
// script databases made from the template with one activity of instrument
// steps (one per screen named), and channel sets with their information row.
#pragma once

#include <initializer_list>

#include "ScreenFixtures.h"
#include "db/ChannelSetRecords.h"
#include "db/ScriptRecords.h"

namespace reviewtest {

inline void MakeScriptChannelSet(const char* file, const TCHAR* description, int protocol = 2) {
  const CString path = CopyTemplate("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / file);
  AddRow<CRecChannelSetInfo>(path, [&](CRecChannelSetInfo& r) {
    r.Description = description;
    r.ProtocolID = BYTE(protocol);
    r.NumberOfEncoders = 1;
    r.EncoderID = 4;
    r.Encoder1PhysChanStatus = 0x3FF;
  }, true);
  TChannelSetFileInfo info;
  info.Description = description;
  info.ProtocolID = uint8_t(protocol);
  info.NumberOfEncoders = 1;
  info.EncoderID = 4;
  info.EncoderPhysChanStatus[0] = 0x3FF;
  EXPECT_TRUE(WriteChannelSetTrailer(info, path, true));
}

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
