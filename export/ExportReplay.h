// The replay behind the session data exports: the recording is read block
// by block through the channel set, from its first block, as the session
// ran it. A session without a script runs through to the end; a script
// session starts its virtual channels again at every step and leaves out
// the steps that only wait for the user, so each step's blocks are
// computed as they were while the session ran.
#pragma once

#include <functional>

#include "mfc/CString.h"

class CADODatabase;
class CDBChannelSet;
class CProtocol;
class CWnd;

class ExportReplay {
 public:
  // settings: the session's open "Settings.dat", read for the generator
  // seeds.
  ExportReplay(CDBChannelSet& set, CADODatabase& settings, CWnd* owner);

  // Whether another block is to be read (checked before each block).
  std::function<bool()> more;
  // Reads one block and writes what it gives; false ends the replay.
  std::function<bool()> block;
  // Called as each script activity starts (optional).
  std::function<void()> activityStarts;

  // The seed the session stored for an activity, given to the set's
  // evoked-potential generator; false after the outdated-file report when
  // the seeds cannot be read.
  bool ApplySeed(const CString& condition);
  bool ApplyActivitySeed(int activity);
  // The whole recording, processing reset first.
  bool OpenDisplay();
  // The current script with its working copy "Protocol.dat", read for a
  // stored session; false after the message when it cannot be loaded.
  static bool LoadScript(CProtocol& script, CWnd* owner);
  // The loaded script walked activity by activity; false when a seed
  // cannot be read.
  bool Script(const CProtocol& script);

 private:
  bool Step(double until);

  CDBChannelSet& set_;
  CADODatabase& settings_;
  CWnd* owner_;
};
