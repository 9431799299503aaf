/*
 * Follows the names in a content file to the files they stand for and copies these into a package
 * folder that uses the data root's folder names. A favourite leads to scripts or directly to a
 * channel set with screens; a script leads to its channel set, picture, report template, voices
 * and screens. ScriptCopy carries the state of one script's copy, and plain functions handle
 * favourites and library items. A script file is copied after its contents, when its databases are
 * closed, whereas a favourite is copied before its contents are read. Results of screen copies
 * inside a script or favourite are ignored, while most other failures end the operation.
 */
#include "datafiles/ContentCopy.h"

#include <algorithm>
#include <vector>

#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Folders.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScreenCopy.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"

using namespace contentcopy;

namespace {

// UNION returns a voice once even when steps and prompts share it, so no file is copied twice.
const TCHAR kVoiceQuery[] =
    _T("SELECT Voice FROM Step WHERE NOT Voice = '' UNION SELECT Voice FROM Prompt WHERE NOT Voice = ''");
const TCHAR kInstrumentScreenQuery[] =
    _T("SELECT InstrumentScreen FROM Step WHERE ScreenType <> 1 \t\t\t\t\t\t\tUNION SELECT InstrumentScreen FROM Prompt");
const TCHAR kRecordedScreenQuery[] =
    _T("SELECT ScreenName FROM StepDurations WHERE StepType <> 1 \t\t\t\t\t\t\tUNION SELECT ScreenName FROM PromptDurations");

// A channel-set file name less its extension: its screens' folder.
CString ScreenFolderName(const CString& channelSet) { return channelSet.Left(channelSet.GetLength() - 4); }

void ShowCannotOpen(const CString& name) { ShowAppMessage(nullptr, LoadLangString(1044) + name, MB_OK | MB_ICONWARNING); }

// The session working copy of the current client and session.
CString CurrentSessionScriptPath() {
  CString session;
  // The session number is padded to at least four digits: client 12 and session 7 give
  // "\Clients\12\Sess0007\Protocol.dat".
  session.Format(_T("\\Clients\\%d\\Sess%04d\\Protocol.dat"), g_nCurrentClientID, g_nCurrentSessionID);
  return g_strDataRoot + session;
}

// The first column of every row of a read-only query.
std::vector<CString> FirstColumn(CADODatabase& database, const TCHAR* query) {
  CADORecordset rows(&database);
  rows.Open(CADORecordset::openQuery, query, true);
  // The values are gathered and the recordset closed before the caller starts copying, so no rows
  // stay open during slow file work. A database failure leaves as an exception for the caller to
  // catch.
  std::vector<CString> values;
  // MoveFirst on an empty ADO recordset is an error, hence the count is tested first.
  if (rows.GetRecordCount() > 0) {
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
      CString value;
      rows.GetFieldTextAt(0, value);
      values.push_back(value);
    }
  }
  rows.Close();
  return values;
}

// One object copies one script, and its steps depend on their order. TakeScriptOfSession may
// replace script_, CopyChannelSetAndFolders then sets screenFolder_ from that script, and
// CopyScriptContents needs both. scriptDatabase_ is the script in the data root; working_ is the
// session's own copy and is opened only in current-session mode.
class ScriptCopy {
 public:
  ScriptCopy(CString scriptFile, CString destinationRoot, int mode)
      : script_(std::move(scriptFile)), root_(std::move(destinationRoot)), mode_(mode) {}
  // Covers the early returns. Close is also reached for a database that was not opened or is
  // already closed, so it has to accept both.
  ~ScriptCopy() {
    scriptDatabase_.Close();
    working_.Close();
  }

  bool Run();

 private:
  bool TakeScriptOfSession();
  bool CopyChannelSetAndFolders();
  bool CopyScriptContents();
  bool CopyPictureAndTemplate(const CRecProtocol& protocol);
  bool CopyVoices();
  void CopyScreens();

  CString script_;
  CString root_;
  int mode_;
  // Set by CopyChannelSetAndFolders; CopyScreens passes it on as the folder of each screen.
  CString screenFolder_;
  // Filled only in current-session mode and kept so that a later database failure can be reported
  // under this path.
  CString workingPath_;
  CADODatabase working_;
  CADODatabase scriptDatabase_;
};

bool ScriptCopy::Run() {
  if (RefuseUnsafeName(script_)) return false;
  // The script passed in must exist in current-session mode too, although its name may then be
  // replaced. That is why the source path is built again from script_ further down.
  const CString named = g_strDataRoot + _T("\\Scripts\\") + script_;
  if (!FileExists(named)) {
    ShowMissingFile(named);
    return false;
  }
  if (mode_ == scriptCopyCurrentSession && !TakeScriptOfSession()) return false;
  if (!CopyChannelSetAndFolders() || !CopyScriptContents()) return false;
  // Both databases are closed before the script file is copied, so the copy does not meet a file
  // that this object still holds open.
  working_.Close();
  scriptDatabase_.Close();
  const CString source = g_strDataRoot + _T("\\Scripts\\") + script_;
  return GuardedCopy(contentScript, source, root_ + _T("\\Scripts\\") + script_, script_);
}

// The script that the current session ran, as its working copy names it.
bool ScriptCopy::TakeScriptOfSession() {
  workingPath_ = CurrentSessionScriptPath();
  if (!OpenDataFile(working_, workingPath_)) {
    ShowCannotOpen(workingPath_);
    return false;
  }
  CRecProtocolInfo info(&working_);
  try {
    info.OpenTable(CADORecordset::openTable, true);
    // Without exactly one row there is no single script name to go by, so none and several are
    // treated alike.
    if (info.GetRecordCount() != 1) {
      working_.Close();
      ShowNoInformationRow();
      return false;
    }
    // From here on script_ names the session's script. On success working_ stays open, because
    // CopyScreens reads the recorded screens from it.
    script_ = info.ProtocolFileName;
    info.Close();
  } catch (CADOException* error) {
    error->Delete();
    working_.Close();
    ReportOutdatedDataFile(nullptr, workingPath_);
    return false;
  }
  // The new name was read from a file and has not passed the test that Run made on the first one.
  return !RefuseUnsafeName(script_);
}

bool ScriptCopy::CopyChannelSetAndFolders() {
  TScriptFileInfo info;
  if (!ReadScriptFileInfo(info, g_strDataRoot + _T("\\Scripts\\") + script_, false)) return false;
  if (!CopyChannelSetFile(info.ChannelSet, root_)) return false;
  screenFolder_ = ScreenFolderName(info.ChannelSet);
  // The shortened name needs its own test although the full one has passed: "...abc" is a plain
  // name, but less its last four characters it becomes "..".
  if (RefuseUnsafeName(screenFolder_)) return false;
  return EnsureFolderExists(root_ + _T("\\Screens\\") + screenFolder_) && EnsureFolderExists(root_ + _T("\\Scripts"));
}

bool ScriptCopy::CopyScriptContents() {
  if (!OpenDataFile(scriptDatabase_, g_strDataRoot + _T("\\Scripts\\") + script_)) {
    ShowCannotOpen(script_);
    return false;
  }
  // A database failure is reported on the database it came from.
  CString failing = script_;
  try {
    CRecProtocol protocol(&scriptDatabase_, false);
    protocol.OpenTable(CADORecordset::openTable, true);
    if (protocol.GetRecordCount() != 1) {
      scriptDatabase_.Close();
      ShowNoInformationRow();
      return false;
    }
    if (!CopyPictureAndTemplate(protocol)) return false;
    protocol.Close();
    if (!CopyVoices()) return false;
    // The rows read next come from the session's working copy in this mode, so a failure has to
    // name that file and no longer the script.
    if (mode_ == scriptCopyCurrentSession) failing = workingPath_;
    CopyScreens();
    return true;
  } catch (CADOException* error) {
    error->Delete();
  } catch (const _com_error&) {
  }
  // Only the two handlers lead here; the other paths have returned. Both kinds of database
  // exception therefore end in the same closing and the same report.
  working_.Close();
  scriptDatabase_.Close();
  ReportOutdatedDataFile(nullptr, failing);
  return false;
}

// A file that is not named gets no folder either. One that is named but absent from the data root
// counts as copied, since CopySideFile answers true for it.
bool ScriptCopy::CopyPictureAndTemplate(const CRecProtocol& protocol) {
  if (!protocol.MainBitmap.IsEmpty() &&
      (!EnsureFolderExists(root_ + _T("\\Pictures")) || !CopySideFile(_T("Pictures"), protocol.MainBitmap, root_))) {
    return false;
  }
  return protocol.ExcelFileName.IsEmpty() || (EnsureFolderExists(root_ + _T("\\ExcelReports")) &&
                                              CopySideFile(_T("ExcelReports"), protocol.ExcelFileName, root_));
}

bool ScriptCopy::CopyVoices() {
  const std::vector<CString> voices = FirstColumn(scriptDatabase_, kVoiceQuery);
  if (voices.empty()) return true;
  if (!EnsureFolderExists(root_ + _T("\\Prompts"))) return false;
  // all_of stops at the first voice that cannot be copied, and that fails the script, unlike a
  // screen.
  return std::all_of(voices.begin(), voices.end(),
                     [this](const CString& voice) { return CopySideFile(_T("Prompts"), voice, root_); });
}

// Each screen once; one that fails has been reported and the rest go on.
void ScriptCopy::CopyScreens() {
  // The mode decides both the query and the database it runs on; the two must change together,
  // since each query names tables of its own kind of file.
  const bool recorded = mode_ == scriptCopyCurrentSession;
  const auto screens = recorded ? FirstColumn(working_, kRecordedScreenQuery)
                                : FirstColumn(scriptDatabase_, kInstrumentScreenQuery);
  for (const CString& screen : screens) CopyScreenWithDependencies(screen, root_, screenFolder_);
}

constexpr int kMaxFavouriteScreens = 5;

// Copies the session part first, then the review's channel set if it is another one, then the
// review screens and last the template. screenFolder follows these steps: it belongs to the
// session's set at first and to the review's set once that has been copied.
bool CopyFavouriteContents(const CRecPresetInfo& preset, const CString& root) {
  CString screenFolder = ScreenFolderName(preset.ODChannelSetFileName);
  if (preset.OpenSession) {
    if (!CopyChannelSetFile(preset.ODChannelSetFileName, root) || RefuseUnsafeName(screenFolder) ||
        !EnsureFolderExists(root + _T("\\Screens\\") + screenFolder)) {
      return false;
    }
    const CString* screens[kMaxFavouriteScreens] = {&preset.ODScreen1FileName, &preset.ODScreen2FileName,
                                                    &preset.ODScreen3FileName, &preset.ODScreen4FileName,
                                                    &preset.ODScreen5FileName};
    // The stored count is cut to the five names there are: 7 copies five screens, and 0 or a
    // negative count copies none.
    for (int i = 0; i < std::min<int>(preset.ODScreenNumber, kMaxFavouriteScreens); ++i)
      CopyScreenWithDependencies(*screens[i], root, screenFolder);
  } else {
    if (!CopyScriptWithDependencies(preset.ScriptFileName, root, scriptCopyNamed)) return false;
    // A script that serves both session and review is copied once.
    if (preset.ReviewScriptFileName != preset.ScriptFileName &&
        !CopyScriptWithDependencies(preset.ReviewScriptFileName, root, scriptCopyNamed)) {
      return false;
    }
  }
  if (preset.RRChannelSetFileName != preset.ODChannelSetFileName) {
    if (!CopyChannelSetFile(preset.RRChannelSetFileName, root)) return false;
    // The folder has to change before the loop below, which looks up and copies the review screens
    // under it.
    screenFolder = ScreenFolderName(preset.RRChannelSetFileName);
    if (RefuseUnsafeName(screenFolder) || !EnsureFolderExists(root + _T("\\Screens\\") + screenFolder)) return false;
  }
  const CString* reviewScreens[kMaxFavouriteScreens] = {&preset.RRScreen1FileName, &preset.RRScreen2FileName,
                                                        &preset.RRScreen3FileName, &preset.RRScreen4FileName,
                                                        &preset.RRScreen5FileName};
  for (int i = 0; i < std::min<int>(preset.RRScreenNumber, kMaxFavouriteScreens); ++i) {
    const CString& screen = *reviewScreens[i];
    // A review screen already packed as a session screen is not copied again.
    if (IsPlainName(screen) && FileExists(root + _T("\\Screens\\") + screenFolder + _T("\\") + screen)) continue;
    CopyScreenWithDependencies(screen, root, screenFolder);
  }
  // A report template that cannot get its folder does not fail the favourite.
  if (!preset.OpenSession || preset.ExcelFileName.IsEmpty() || !EnsureFolderExists(root + _T("\\ExcelReports")))
    return true;
  // Only an open session gets here; a script brings its own template through
  // CopyPictureAndTemplate.
  return CopySideFile(_T("ExcelReports"), preset.ExcelFileName, root);
}

// Opens the favourite and reads its information row into preset, whose
// members keep the values once the database is closed; false after the
// message.
bool ReadFavouriteRow(const CString& favouriteFile, CADODatabase& database, CRecPresetInfo& preset) {
  if (!OpenDataFile(database, g_strDataRoot + _T("\\Presets\\") + favouriteFile)) {
    ShowCannotOpen(favouriteFile);
    return false;
  }
  try {
    preset.OpenTable(CADORecordset::openTable, true);
    if (preset.GetRecordCount() != 1) {
      database.Close();
      ShowNoInformationRow();
      return false;
    }
    preset.Close();
  } catch (CADOException* error) {
    error->Delete();
    database.Close();
    ReportOutdatedDataFile(nullptr, favouriteFile);
    return false;
  }
  // Closing here releases the favourite before the copying of its contents begins, which works
  // from the values in preset alone.
  database.Close();
  return true;
}

}  // namespace

bool CopyScriptWithDependencies(CString scriptFile, CString destinationRoot, int mode) {
  ScriptCopy copy(std::move(scriptFile), std::move(destinationRoot), mode);
  return copy.Run();
}

bool CopyFavouriteWithDependencies(CString favouriteFile, CString destinationRoot) {
  if (RefuseUnsafeName(favouriteFile)) return false;
  const CString source = g_strDataRoot + _T("\\Presets\\") + favouriteFile;
  if (!FileExists(source)) {
    ShowMissingFile(source);
    return false;
  }
  if (!EnsureFolderExists(destinationRoot + _T("\\Presets"))) return false;
  // The favourite itself goes first, before its contents are read.
  if (!GuardedCopy(contentFavourite, source, destinationRoot + _T("\\Presets\\") + favouriteFile, favouriteFile))
    return false;
  CADODatabase database;
  // preset refers to database and is declared after it, so it is destroyed first.
  CRecPresetInfo preset(&database, false);
  return ReadFavouriteRow(favouriteFile, database, preset) && CopyFavouriteContents(preset, destinationRoot);
}

bool CopyContentItemWithDependencies(CString itemName, CString destinationRoot, int kind) {
  // The folders are made before the kind is looked at, so an unknown kind leaves them behind as
  // well.
  for (const TCHAR* folder : {_T(""), _T("\\Channels"), _T("\\Screens")}) {
    if (!EnsureFolderExists(destinationRoot + folder)) return false;
  }
  switch (kind) {
    case contentItemScreen: {
      const CString source = g_strDataRoot + _T("\\Screens\\") + itemName;
      if (!FileExists(source)) {
        ShowMissingFile(source);
        return false;
      }
      // The first separator divides the name: in "Alpha\Main" it is at 5, so Left(5) gives the
      // folder "Alpha" and Mid(6) the screen "Main". A file lying directly in Screens has no
      // separator and ends with message 3337.
      const int separator = itemName.Find(_T('\\'));
      if (separator < 0) {
        ShowWarningMessageId(nullptr, 3337);
        return false;
      }
      return CopyScreenWithDependencies(itemName.Mid(separator + 1), destinationRoot, itemName.Left(separator));
    }
    case contentItemScript:
      return CopyScriptWithDependencies(itemName, destinationRoot, scriptCopyNamed);
    case contentItemFavourite:
      return CopyFavouriteWithDependencies(itemName, destinationRoot);
    default:
      return false;
  }
}
