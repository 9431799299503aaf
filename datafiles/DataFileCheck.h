// The check every data file passes before its database is opened, the
// upgrade utilities that bring old files up to date, and the report that
// names the utility to run when a file cannot be brought up to date.
#pragma once

#include "mfc/CString.h"

class CADODatabase;
class SqliteFileReader;
struct HWND__;
using HWND = HWND__*;

// Whether the user is asked before files are modified (1 or 0): the key
// "Show_Auto_Modify_Message" of [GENERAL_OPTIONS] in "Focusline.ini" of the
// data root, read at start.
extern int g_nShowAutoModifyMessage;
// Reads g_nShowAutoModifyMessage from "Focusline.ini" (a missing key is 1).
void LoadShowAutoModifyMessage();
// Set while a confirmed session or review start is pending: the question is
// asked at most once meanwhile.
extern bool g_bSessionStartPending;
// The user refused the modification; cleared by the next check made while a
// session start is pending.
extern bool g_bAutoModifyDeclined;
// 1 while a list dialog reads the information of many files.
extern int g_nFillingFileList;
// Raises g_nFillingFileList for a scope (when asked to).
class CFillingFileList {
 public:
  explicit CFillingFileList(bool raise = true) : m_bRaised(raise) {
    if (m_bRaised) g_nFillingFileList = 1;
  }
  ~CFillingFileList() {
    if (m_bRaised) g_nFillingFileList = 0;
  }
  CFillingFileList(const CFillingFileList&) = delete;
  CFillingFileList& operator=(const CFillingFileList&) = delete;

 private:
  bool m_bRaised;
};
// During list filling, whether the report for utility 1..6 was shown.
extern bool g_bOutdatedKindReported[7];

// Checks (and stamps or upgrades) the file, then opens it on database;
// false, with the database closed, when the file is missing, outdated
// beyond repair or cannot be opened.
bool OpenDataFile(CADODatabase& database, const CString& path);
// Reads a channel set or script file for its tables without the database
// layer: only when OpenDataFile would open it as it is (its trailer current,
// nothing stamped, upgraded or told) and the reader takes it. False
// otherwise; the caller then opens it with OpenDataFile.
bool ReadCurrentDataFile(SqliteFileReader& reader, const CString& path);
// Opens a channel set file on database without a word to the user: only
// when OpenDataFile would open it as it is (its trailer current). False,
// with nothing stamped, upgraded or told, otherwise.
bool OpenCurrentChannelSet(CADODatabase& database, const CString& path);

// Runs the upgrade utility of the file's kind and then "EngineMender" on the
// file; true when the file was brought up to date. A utility that cannot be
// started, ends with a non-zero code, leaves no log or writes into its log
// has failed: the failure text (with the file and the log) is shown.
bool RunUpgradeUtility(HWND owner, const CString& path, int failureText, int missingText);

// The utility of a file name: 1 channel set, 2 screen, 3 script,
// 4 favourite, 5 script copy, 6 settings copy; -1 (and the empty utility)
// for any other name. log, when given, receives the utility's log name.
int LookupUpgradeUtility(const CString& name, CString& utility, CString* log);

// Tells the user that the file is of an earlier version and which utility
// updates it; while lists are filled only once per kind of file.
void ReportOutdatedDataFile(HWND owner, const CString& path);
