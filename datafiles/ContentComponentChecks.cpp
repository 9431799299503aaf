/*
 * Resolves the file names held by a favourite, a script or the working protocol database to paths
 * below the data root and tests whether those files exist and can be read. The favourite and
 * script checks collect names in the caller's two lists and return a code, while the media check
 * stops at the first problem with a message and answers false. A channel set is checked before its
 * screens, because the screens' folder name is derived from it. The media check also leaves its
 * findings in g_SessionMediaNeeds, which the rest of the program can read afterwards.
 */
#include "datafiles/ContentComponentChecks.h"

#include "datafiles/CCheckScreenComponents.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "win32/Window.h"

TSessionMediaNeeds g_SessionMediaNeeds;

namespace {

// These numbers leave the file as the int results of the two public checks, so renumbering them
// changes what callers receive.
enum { kPresent = 0, kUnreadable = 1, kMissing = 2 };

// The folder is the channel set's name less its last four characters, a dot and three letters:
// "Alpha.abc" has 9 characters, so Left(5) gives "\Screens\Alpha\". The length test keeps a name
// of four characters or fewer from asking for a zero or negative length.
CString ScreenFolderOf(const CString& channelSet) {
  const CString folder = channelSet.GetLength() > 4 ? channelSet.Left(channelSet.GetLength() - 4) : CString();
  return g_strDataRoot + _T("\\Screens\\") + folder + _T("\\");
}

// A channel set that the rest depends on: 2 missing, 1 unreadable, 0.
int CheckChannelSet(const CString& channelSet, CStringArray& unreadable, CStringArray& missing) {
  const CString path = g_strDataRoot + _T("\\Channels\\") + channelSet;
  if (!FileExists(path)) {
    AddUniqueNoCase(channelSet, missing);
    return kMissing;
  }
  // The information itself is not used here; reading it is the test of whether an existing file is
  // a readable channel set.
  TChannelSetFileInfo info;
  if (!ReadChannelSetFileInfo(info, path, false)) {
    AddUniqueNoCase(channelSet, unreadable);
    return kUnreadable;
  }
  return kPresent;
}

// Screens are only listed; the check goes on.
void CheckScreens(const CString& channelSet, const CString* screens, CStringArray& unreadable, CStringArray& missing) {
  // The caller's array must hold five names. Places that a favourite leaves unused are empty and
  // are skipped.
  for (int i = 0; i < 5; ++i) {
    if (screens[i].IsEmpty()) continue;
    const CString path = ScreenFolderOf(channelSet) + screens[i];
    TScreenFileInfo info;
    if (!FileExists(path)) {
      AddUniqueNoCase(screens[i], missing);
    } else if (!ReadScreenFileInfo(info, path, false)) {
      AddUniqueNoCase(screens[i], unreadable);
    }
  }
}

// The source of the review's channel set depends on the favourite. An open session names it in
// RRChannelSetFileName; otherwise it is read from the review script, which must therefore be
// present and readable first. A channel set that fails ends the check before its screens are
// looked at.
int CheckReviewComponents(const CRecPresetInfo& preset, CStringArray& unreadable, CStringArray& missing) {
  CString channelSet = preset.RRChannelSetFileName;
  if (!preset.OpenSession) {
    const CString path = g_strDataRoot + _T("\\Scripts\\") + preset.ReviewScriptFileName;
    if (!FileExists(path)) {
      AddUniqueNoCase(preset.ReviewScriptFileName, missing);
      return kMissing;
    }
    TScriptFileInfo info;
    if (!ReadScriptFileInfo(info, path, false)) {
      AddUniqueNoCase(preset.ReviewScriptFileName, unreadable);
      return kUnreadable;
    }
    channelSet = info.ChannelSet;
  }
  const int result = CheckChannelSet(channelSet, unreadable, missing);
  if (result != kPresent) return result;
  const CString screens[] = {preset.RRScreen1FileName, preset.RRScreen2FileName, preset.RRScreen3FileName,
                             preset.RRScreen4FileName, preset.RRScreen5FileName};
  CheckScreens(channelSet, screens, unreadable, missing);
  return kPresent;
}

// Opens a query whose failure is an outdated file; false then.
bool OpenQueryChecked(CADORecordset& record, const CString& query, HWND owner, const CString& reportedName) {
  try {
    record.Open(CADORecordset::openQuery, query, true);
    return true;
  } catch (CADOException* error) {
    // The exception arrives as a pointer that this handler owns, so it is deleted here and does
    // not travel further.
    delete error;
    ReportOutdatedDataFile(owner, reportedName);
    return false;
  }
}

// The prompt sounds (".wav" components) of the current script.
bool PromptSoundsPresent(HWND owner, CADODatabase& script) {
  CRecComponents components(&script);
  if (!CADORecordset::OpenTableChecked(&components, false)) return false;
  for (; !components.IsEOF(); components.MoveNext()) {
    const int dot = components.FileName.ReverseFind(_T('.'));
    if (dot < 0) continue;
    // Only the text after the last dot counts, in lower case: "Intro.1.WAV" is looked up as a
    // sound, while a name without a dot is passed over.
    CString extension = components.FileName.Mid(dot + 1);
    extension.MakeLower();
    if (extension != _T("wav")) continue;
    const CString path = g_strDataRoot + _T("\\Prompts\\") + components.FileName;
    if (!FileExists(path)) {
      ShowSessionWarningWithName(owner, 189, path);
      return false;
    }
  }
  return true;
}

// Merges one screen's needs; a later single camera of the other kind, or
// several, make the count 2.
void MergeMovies(int count, int kind, int& rememberedKind) {
  // The first screen with a camera sets the count and its kind. A single camera of kind 1 followed
  // by a screen of kind 2 turns the count from 1 into 2, and from then on further screens change
  // nothing. A first count of 3 likewise stays 3, and two screens that share one kind stay at 1.
  int& movies = g_SessionMediaNeeds.movieInstruments;
  if (count <= 0) return;
  if (movies <= 0) {
    movies = count;
    rememberedKind = kind;
  } else if (movies == 1 && kind != rememberedKind) {
    movies = 2;
    rememberedKind = 0;
  }
}

bool CheckWorkingScriptScreens(HWND owner, CADODatabase& protocol) {
  CADORecordset screens(&protocol);
  // UNION drops duplicate rows, so a screen used by several steps and prompts is checked once.
  const CString query = _T("SELECT ScreenName FROM StepDurations WHERE StepType <> 1 \t\t\t\t\tUNION SELECT ScreenName FROM PromptDurations");
  if (!OpenQueryChecked(screens, query, owner, _T("Protocol.dat"))) return false;
  // The reset comes after the query has opened, so a query that fails leaves the findings of the
  // previous run in place. A false return further down leaves those of the screens handled so far.
  g_SessionMediaNeeds = TSessionMediaNeeds();
  int rememberedKind = 0;
  for (; !screens.IsEOF(); screens.MoveNext()) {
    CString name;
    screens.GetFieldText(_T("ScreenName"), name);
    if (name.IsEmpty()) continue;
    const CString path = ScreenFolderOf(Program().m_strCurrentChannelSetFile) + name;
    if (!FileExists(path)) {
      ShowSessionWarningWithName(owner, 189, path);
      return false;
    }
    int count = 0;
    int kind = 0;
    // Fresh flags for each screen keep one screen's findings out of the next; the |= below gathers
    // them over the whole session.
    bool audio = false, dvd = false, stimulus = false, stimulusKind = false, zoom = false, video = false;
    CCheckScreenComponents checker;
    if (!checker.Check(owner, name, count, kind, audio, dvd, stimulus, stimulusKind, zoom, video, true)) return false;
    TSessionMediaNeeds& needs = g_SessionMediaNeeds;
    needs.audioKind6 |= audio;
    needs.dvdInstrument |= dvd;
    needs.epInstrument |= stimulus;
    needs.epStimulusKind |= stimulusKind;
    needs.dvdZoomSource |= zoom;
    needs.videoInstrument |= video;
    MergeMovies(count, kind, rememberedKind);
  }
  return true;
}

}  // namespace

// A result of 0 does not mean that the lists are empty, so a caller has to look at them too.
// Screens that fail are only listed, and so is a session script: part 1 with a missing script adds
// its name to missing and returns 0.
int CheckFavouriteComponents(const CString& favourite, HWND owner, int part, CStringArray& unreadable,
                             CStringArray& missing) {
  const CString path = g_strDataRoot + _T("\\Presets\\") + favourite;
  if (!FileExists(path)) {
    AddUniqueNoCase(favourite, missing);
    return kMissing;
  }
  CADODatabase database;
  if (!OpenDataFile(database, path)) {
    AddUniqueNoCase(favourite, unreadable);
    return kUnreadable;
  }
  // The record works on the database above and is declared after it, so it is destroyed first.
  CRecPresetInfo preset(&database, false);
  try {
    preset.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* error) {
    delete error;
    ReportOutdatedDataFile(owner, favourite);
    database.Close();
    if (owner != nullptr) ShowWindow(owner, SW_SHOW);
    return kUnreadable;
  }
  const bool session = part == 0 || part == 1;
  // Only an open session names its channel set and screens in the favourite itself; otherwise they
  // hang on the script.
  if (session && preset.OpenSession) {
    const int result = CheckChannelSet(preset.ODChannelSetFileName, unreadable, missing);
    if (result != kPresent) return result;
    const CString screens[] = {preset.ODScreen1FileName, preset.ODScreen2FileName, preset.ODScreen3FileName,
                               preset.ODScreen4FileName, preset.ODScreen5FileName};
    CheckScreens(preset.ODChannelSetFileName, screens, unreadable, missing);
  }
  if (session && !preset.OpenSession) CollectScriptComponents(preset.ScriptFileName, part, unreadable, missing);
  // For part 0 the review's result becomes the answer. A script that serves both session and
  // review is looked at twice but listed once, because the lists refuse a name they already hold.
  if (part == 0 || part == 2) return CheckReviewComponents(preset, unreadable, missing);
  return kPresent;
}

int CollectScriptComponents(const CString& script, int part, CStringArray& unreadable, CStringArray& missing) {
  const CString path = g_strDataRoot + _T("\\Scripts\\") + script;
  if (!FileExists(path)) {
    AddUniqueNoCase(script, missing);
    return kMissing;
  }
  TScriptFileInfo info;
  if (!ReadScriptFileInfo(info, path, false)) {
    AddUniqueNoCase(script, unreadable);
    return kUnreadable;
  }
  if (part != 0 && part != 1) return kPresent;
  CADODatabase database;
  if (!OpenDataFile(database, path)) {
    AddUniqueNoCase(script, unreadable);
    return kUnreadable;
  }
  CADORecordset screens(&database);
  const CString query =
      _T("SELECT InstrumentScreen FROM Step WHERE ScreenType <> 1 \t\t\t\t\t\t\tUNION SELECT InstrumentScreen FROM Prompt");
  if (!OpenQueryChecked(screens, query, nullptr, script)) return kUnreadable;
  return kPresent;
}

bool CheckScriptMediaComponents(HWND owner) {
  const CString script = Program().m_strCurrentScriptFile;
  const CString channelSet = Program().m_strCurrentChannelSetFile;
  {
    // This database lives only to the end of the inner block, so it is gone before Protocol.dat is
    // opened.
    CADODatabase database;
    if (!OpenDataFile(database, g_strDataRoot + _T("\\Scripts\\") + script)) {
      ShowSessionWarningWithName(owner, 189, script);
      return false;
    }
    if (!FileExists(g_strDataRoot + _T("\\Channels\\") + channelSet)) {
      ShowSessionWarningWithName(owner, 189, channelSet);
      return false;
    }
    if (!PromptSoundsPresent(owner, database)) return false;
  }
  CADODatabase protocol;
  if (!OpenDataFile(protocol, g_strDataRoot + _T("\\Protocol.dat"))) {
    ShowSessionWarningWithName(owner, 189, _T("Protocol.dat"));
    return false;
  }
  return CheckWorkingScriptScreens(owner, protocol);
}
