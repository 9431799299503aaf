#include "datafiles/DataFileCheck.h"

#include "datafiles/CInvisibleDialog.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileLog.h"
#include "datafiles/Folders.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SchemaVerification.h"
#include "datafiles/ScopedWaitCursor.h"
#include "db/CADODatabase.h"
#include "db/DatabaseMaintenance.h"
#include "db/SqliteFileReader.h"
#include "win32/FileApi.h"
#include "win32/HtmlHelp.h"
#include "win32/Process.h"
#include "win32/Profile.h"
#include "win32/Time.h"
#include "win32/Wait.h"

int g_nShowAutoModifyMessage = 1;
bool g_bSessionStartPending = false;
bool g_bAutoModifyDeclined = false;
int g_nFillingFileList = 0;
bool g_bOutdatedKindReported[7] = {};

namespace {

// The hint dialog's question; stopAsking receives its "do not ask again".
bool AskWithHintDialog(HWND owner, bool& stopAsking) {
  CShowFileNamesPopup question(CWnd::FromHandle(owner), CShowFileNamesPopup::kindModifyOlderFiles);
  const bool goOn = question.DoModal() == IDOK;
  stopAsking = question.m_bDontShowAgain != FALSE;
  return goOn;
}


bool IsName(const CString& name, LPCTSTR wanted) { return name.CompareNoCase(wanted) == 0; }

bool IsClientDatabase(const CString& name) { return IsName(name, _T("csdb.qzr")) || IsName(name, _T("BackupMain.qzr")); }

CString ExtensionOf(const CString& path) { return path.Mid(path.ReverseFind(_T('.')) + 1); }

// The trailer status of a file, stamping it when it has no valid trailer;
// 0 when it may be opened as it is.
int CheckFileStatus(const CString& path, const CString& name, CString& channelSet) {
  const CString extension = ExtensionOf(path);
  if (IsName(extension, _T("chs"))) {
    const int status = CheckChannelSetTrailer(path);
    return status > trailerOld ? StampChannelSetFile(path) : status;
  }
  if (IsName(extension, _T("scr"))) {
    const int status = CheckScreenTrailer(path);
    return status > trailerOld || IsName(name, _T("Temp.scr")) ? StampScreenFile(path, &channelSet) : status;
  }
  if (IsName(extension, _T("prt"))) {
    const int status = CheckScriptTrailer(path);
    return status > trailerOld ? StampScriptFile(path) : status;
  }
  if (IsName(extension, _T("fvr"))) {
    const int status = CheckFavouriteTrailer(path);
    return status > trailerOld || IsName(name, _T("PresetTemp.fvr")) ? StampFavouriteFile(path) : status;
  }
  if (IsName(name, _T("Protocol.dat"))) {
    const int status = CheckSessionFileTrailer(path, true);
    return status >= trailerMissing ? StampSessionProtocolFile(path) : status;
  }
  if (IsName(name, _T("Settings.dat")) || IsName(name, _T("SettingsTemp.dat"))) {
    const int status = CheckSessionFileTrailer(path, false);
    return status >= trailerMissing ? StampSessionSettingsFile(path) : status;
  }
  if (IsClientDatabase(name)) return VerifyDatabaseSchema(templateClients, path);
  if (IsName(name, _T("HomeTrainer.qzr"))) return VerifyDatabaseSchema(templateHomeTrainer, path);
  return 0;
}

CString FocuslineIniPath() { return g_strDataRoot + _T("\\Focusline.ini"); }

// Asks before a session's files are modified, remembering a ticked "do not
// ask again"; false when the user said no.
bool ConfirmAutoModify(HWND owner) {
  if (g_nShowAutoModifyMessage == 0 || !g_bSessionStartPending) {
    // Lets the message loop catch up before the utilities run, unseen.
    CInvisibleDialog catchUp(CWnd::FromHandle(owner));
    catchUp.DoModal();
    return true;
  }
  g_bSessionStartPending = false;
  bool stopAsking = false;
  const bool goOn = AskWithHintDialog(owner, stopAsking);
  const int show = stopAsking ? 0 : 1;
  if (show != g_nShowAutoModifyMessage) {
    g_nShowAutoModifyMessage = show;
    WritePrivateProfileString(_T("GENERAL_OPTIONS"), _T("Show_Auto_Modify_Message"), show ? _T("1") : _T("0"),
                              FocuslineIniPath());
  }
  return goOn;
}

// Runs one utility of the application folder on the file, the path handed
// over as one argument, and waits for it without a time limit. False when it
// cannot be started or ends with a non-zero code.
bool RunUtilityProcess(const CString& utility, const CString& path) {
  const CString program = g_strAppFolder + _T("\\") + utility;
  CString commandLine = CString(win32::QuoteCommandLineArgument(program.GetString())) + _T(" ") +
                        CString(win32::QuoteCommandLineArgument(path.GetString()));
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcess(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, g_strAppFolder, &startup,
                     &process)) {
    FILE_LOG(logERROR) << "Cannot start " << program;
    return false;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (exitCode != 0) FILE_LOG(logERROR) << utility << " ended with code " << static_cast<long long>(exitCode);
  // A second's pause after each utility, before its file is touched again.
  win32::CurrentClock().SleepFor(std::chrono::seconds(1));
  return exitCode == 0;
}

// The length of a log of the data root, -1 when there is none.
long long LogLength(const CString& logPath) {
  const HANDLE log = CreateFile(logPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER size{};
  GetFileSizeEx(log, &size);
  CloseHandle(log);
  return size.QuadPart;
}

// Runs the utility with its log; true when it ran cleanly and left an empty
// log. An old log is removed first, so whatever log is found is this run's.
bool RunUtilityWithLog(const CString& utility, const CString& logName, const CString& path, CString& logPath) {
  logPath = g_strDataRoot + _T("\\") + logName;
  DeleteFile(logPath);
  const bool ran = RunUtilityProcess(utility, path);
  return ran && LogLength(logPath) == 0;
}

void ShowUpgradeFailure(int failureText, const CString& path, const CString& logPath) {
  ShowAppMessage(nullptr, FormatMessageText(LoadLangString(failureText), {path, logPath}), MB_OK | MB_ICONWARNING);
}

}  // namespace

void LoadShowAutoModifyMessage() {
  g_nShowAutoModifyMessage =
      GetPrivateProfileInt(_T("GENERAL_OPTIONS"), _T("Show_Auto_Modify_Message"), 1, FocuslineIniPath()) != 0 ? 1 : 0;
}

namespace {

bool HasUpgradeUtility(const CString& name) {
  CString utility;
  return IsClientDatabase(name) || (LookupUpgradeUtility(name, utility, nullptr) >= 0 && !utility.IsEmpty());
}

// A file in Jet's own format that no utility upgrades is converted in
// place, under the same question as the utilities.
bool ImportJetFileAsked(const CString& path) {
  if (!ConfirmAutoModify(nullptr)) {
    g_bAutoModifyDeclined = true;
    ReportOutdatedDataFile(nullptr, path);
    return false;
  }
  g_bSessionStartPending = false;
  if (ImportJetDatabaseFile(path, g_strDataRoot)) return true;
  ReportOutdatedDataFile(nullptr, path);
  return false;
}

// An outdated file goes to its utility, unless the user declined before or
// a list is being filled.
bool UpgradeOutdatedFile(const CString& path) {
  if (g_bSessionStartPending) g_bAutoModifyDeclined = false;
  if ((!g_bSessionStartPending && g_bAutoModifyDeclined) || g_nFillingFileList >= 1) {
    ReportOutdatedDataFile(nullptr, path);
    return false;
  }
  if (IsJetFormatFile(path) && !HasUpgradeUtility(FileNameOfPath(path))) return ImportJetFileAsked(path);
  return RunUpgradeUtility(nullptr, path, 2620, 2504);
}

}  // namespace

bool OpenDataFile(CADODatabase& database, const CString& path) {
  if (!FileExists(path)) {
    ShowFileNotFound(nullptr, path);
    return false;
  }
  const CString name = FileNameOfPath(path);
  if (path.Find(_T('.')) < 0) return false;
  CString channelSet;
  const int status = CheckFileStatus(path, name, channelSet);
  if (IsName(name, _T("SettingsTemp.dat")) && status > 0) {
    ShowWarningMessageId(nullptr, 2627);
    return false;
  }
  if (status == stampNoFile) {
    ShowFileNotFound(nullptr, path);
    return false;
  }
  if (status == stampOtherChannelSet) {
    ShowScreenChannelSetMismatch(nullptr, path, channelSet);
    return false;
  }
  if (status > 0) return UpgradeOutdatedFile(path) && database.Open(path);
  if (database.Open(path)) return true;
  // A file an earlier installation left in Jet's own format is outdated
  // whatever its trailer says; the header is read only here, where the
  // open has failed.
  return IsJetFormatFile(path) && UpgradeOutdatedFile(path) && database.Open(path);
}

bool ReadCurrentDataFile(SqliteFileReader& reader, const CString& path) {
  const CString extension = ExtensionOf(path);
  const uint32_t tag = IsName(extension, _T("chs"))   ? kChannelSetTrailerTag
                       : IsName(extension, _T("prt")) ? kScriptTrailerTag
                                                      : 0;
  return tag != 0 && reader.Open(path, TrailerShareMode(tag)) &&
         CheckContentTrailer(reader.Bytes(), tag) == trailerCurrent;
}

bool OpenCurrentChannelSet(CADODatabase& database, const CString& path) {
  return CheckChannelSetTrailer(path) == trailerCurrent && database.Open(path);
}

bool RunUpgradeUtility(HWND owner, const CString& path, int failureText, int missingText) {
  if (!ConfirmAutoModify(owner)) {
    g_bAutoModifyDeclined = true;
    ReportOutdatedDataFile(owner, path);
    return false;
  }
  // The program waits for the utilities without taking messages: the user
  // sees it busy until the answer is known.
  const ScopedWaitCursor busy;
  g_bSessionStartPending = false;
  const CString name = FileNameOfPath(path);
  if (name.Find(_T('.')) < 0) return false;
  CString utility;
  CString logName;
  if (IsClientDatabase(name)) {
    utility = _T("SettingsMender.exe");
    logName = _T("settings.log");
  } else if (LookupUpgradeUtility(name, utility, &logName) < 0 || utility.IsEmpty()) {
    ShowAppMessage(nullptr, LoadLangString(missingText) + name, MB_OK | MB_ICONWARNING);
    return false;
  }
  CString logPath;
  {
    // Texts fetched while the utilities run are empty; they are back before
    // any message is shown.
    CLanguageTextsSuspended suspended;
    // A help window left open would show the program's help over files
    // that are being rewritten.
    HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
    if (!RunUtilityWithLog(utility, logName, path, logPath) ||
        !RunUtilityWithLog(_T("EngineMender.exe"), _T("versions.log"), path, logPath)) {
      suspended.Restore();
      ShowUpgradeFailure(failureText, path, logPath);
      return false;
    }
  }
  return true;
}

int LookupUpgradeUtility(const CString& name, CString& utility, CString* log) {
  if (name.IsEmpty() || name.Find(_T('.')) < 0) return -1;
  struct Entry {
    const TCHAR* extension;  // or, for ".dat", the whole name
    const TCHAR* utility;
    const TCHAR* log;
    int number;
  };
  static const Entry table[] = {
      {_T("chs"), _T("ChansetMender.exe"), _T("channels.log"), 1},
      {_T("scr"), _T("ScreenMender.exe"), _T("screens.log"), 2},
      {_T("prt"), _T("ScriptMender.exe"), _T("scripts.log"), 3},
      {_T("fvr"), _T("PresetMender"), _T("presets.log"), 4},
      {_T("Protocol.dat"), _T("SessionScriptMender.exe"), _T("session_script.log"), 5},
      {_T("Settings.dat"), _T("SessionMender.exe"), _T("SessionSettings.log"), 6},
      {_T("SettingsTemp.dat"), _T("SessionMender.exe"), _T("SessionSettings.log"), 6},
  };
  utility.Empty();
  const CString extension = ExtensionOf(name);
  const bool dataFile = IsName(extension, _T("dat"));
  for (const Entry& entry : table) {
    if (!IsName(dataFile ? name : extension, entry.extension)) continue;
    utility = entry.utility;
    if (log != nullptr) *log = entry.log;
    return entry.number;
  }
  return -1;
}

void ReportOutdatedDataFile(HWND owner, const CString& path) {
  CString name = FileNameOfPath(path);
  if (name.Find(_T('.')) < 0) return;
  CString sentence;
  CString text;
  const CString header = LoadLangString(1052) + _T("\n\n");
  if (IsClientDatabase(name)) {
    sentence.Format(LoadLangString(1421).GetString(), _T("SettingsMender.exe"));
    text = header + LoadLangString(1451) + _T(": ") + name + _T(" ") + sentence;
  } else if (IsName(name, _T("QZRUnit.dat")) || IsName(ExtensionOf(name), _T("emp"))) {
    text.Format(LoadLangString(1422).GetString(), name.GetString());
  } else {
    CString utility;
    const int number = LookupUpgradeUtility(name, utility, nullptr);
    if (number < 0) return;
    sentence.Format(LoadLangString(1421).GetString(), utility.GetString());
    if (g_nFillingFileList >= 1) {
      if (g_bOutdatedKindReported[number]) return;
      g_bOutdatedKindReported[number] = true;
      text = header + sentence;
    } else {
      if (number == 6 && IsName(name, _T("SettingsTemp.dat"))) name = _T("Settings.dat");
      text = header + LoadLangString(1451) + _T(": ") + name + _T(" ") + sentence;
    }
  }
  ShowAppMessage(owner, text, MB_OK | MB_ICONINFORMATION);
}
