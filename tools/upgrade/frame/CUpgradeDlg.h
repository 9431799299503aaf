// The frame every upgrade utility is built on: a small progress dialog that
// reads the command line, starts the run on its first timer tick, walks the
// files of the utility's kind on a worker thread (or upgrades the one file
// it was given on its own thread) and writes only failures to its log in
// the data root. A utility fills it with its values, its walk and its
// per-file upgrade; the steps of that upgrade use the helpers below, which
// log a failure and mark the current file failed, so that it is neither
// compacted nor stamped and the next run finds it outdated again.
//
// The command line is one argument, never split:
//   empty          every file of the kind; current files are left alone
//   "C", "c"       every file of the kind, each one upgraded
//   an existing file the utility accepts: that file alone, window hidden
//   anything else  nothing: the program ends at once, its log untouched.
// A utility whose files are fixed, or whose argument means something else,
// reads the command line its own way (Run).
#pragma once

#include <atomic>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "UpgradeColumn.h"
#include "UpgradeLog.h"
#include "db/CADODatabase.h"
#include "mfc/CDialog.h"
#include "mfc/CProgressCtrl.h"
#include "mfc/Exceptions.h"

class CUpgradeDlg;

// The place of a dialog's picture in dialog units.
struct UpgradePicturePlace {
  short x, y, cx, cy;
};

// A utility's values for the frame.
struct UpgradeValues {
  const TCHAR* logName;        // in the data root
  int titleText;               // texts of the language library
  int statusText;
  UINT progressMessage;        // posted by the worker: lParam 2 progress, 1 end
  const TCHAR* statusTemplateText;  // the status control's template text
  int progressTextId;          // the centred progress text control
  int progressBarId;           // the progress bar
  int statusTextId = 1000;     // the status text
  int progressPattern = 10029; // the progress text: %1 the number, %2 the total
  // A tool's worker of its own name, where the thread starts: it enters the
  // frame's walk (UpgradeThreadProc). None: the walk is the worker.
  void (*worker)(CUpgradeDlg& dialog) = nullptr;
  // The log line of a run whose worker cannot be started; the utilities
  // written later word it with a blank after the first sentence.
  const TCHAR* threadFailureLine = kFrameThreadFailureLine;
  static constexpr const TCHAR* kFrameThreadFailureLine = _T("Could not create modifier thread.Modify will exit now. \n");
  static constexpr const TCHAR* kSpacedThreadFailureLine = _T("Could not create modifier thread. Modify will exit now. \n");
  // Whether a column that cannot be added marks the file failed; where not,
  // the file is still stamped current and the log tells which column is
  // missing.
  bool columnFailureFailsFile = true;
  // Whether the progress text stands centred under the status text, or
  // starts at its left edge as the status text does.
  bool centredProgressText = true;
  // The picture down the dialog's left side; a utility may give it a
  // smaller place at the corner.
  UpgradePicturePlace picture = {0, 0, 63, 54};
  // Whether the progress bar has a line round it.
  bool borderedProgressBar = false;
  // Whether the progress bar fills in one piece, or in blocks.
  bool smoothProgressBar = true;
};

// One file of a walk: the name it was found under, its full path and, for
// a utility of several kinds of file, its kind (0 when the path tells it).
// An entry the utility handles on the side (not counted) is left out of the
// progress: the total, the numbers and the bar count the others only.
struct UpgradeWalkFile {
  CString name;
  CString path;
  int kind = 0;
  bool counted = true;
  // False for a counted entry that the run handles without a number of its
  // own: it stays in the total but posts no progress, so the bar ends short.
  bool numbered = true;
};

// Fixed: a utility of fixed files whose command line only chooses how it
// runs; it works on the interface thread with its dialog shown.
enum class UpgradeRun { AllOutdated, AllFiles, OneFile, Refused, Fixed };

class CUpgradeDlg : public CDialog {
 public:
  enum { IDD = 102 };
  // The picture beside the texts.
  static constexpr int kPictureId = 1003;

  CUpgradeDlg(const UpgradeValues& values, const CString& commandLine, CWnd* owner = nullptr);
  ~CUpgradeDlg() override;

  // What the command line asks for; the program needs it before the
  // dialog runs (a hidden run needs no display).
  virtual UpgradeRun Run() const;
  // The program's exit code once the dialog has ended: 0 after a run with
  // an empty log, 2 for a refused command line or a run that could not
  // start, 1 for a run that logged failures (or had no log to hold them).
  virtual int ExitCode() const;
  // Ends an all-files run after the file being upgraded.
  void RequestStop() { stopRequested_ = true; }

 protected:
  // Whether a one-file argument names a file of the kind (its name; the
  // frame checks that it exists).
  virtual bool AcceptsFile(const CString& path) const = 0;
  // One pass of the walk of an all-files run, in the order the file system
  // lists the files; called for the counting and the processing pass.
  virtual std::vector<UpgradeWalkFile> WalkFiles() = 0;
  // Upgrades one file; reports through the log and the file-failed flag.
  // A one-file run gives the command line as the path and no name.
  virtual void UpgradeFile(const UpgradeWalkFile& file) = 0;
  // Before the counting pass, on the worker.
  virtual void BeforeWalk() {}
  // What a run must have before the data root is taken, which makes the
  // data root's folders when they are missing; on the interface thread.
  // False (after telling the user why) ends the run with nothing made.
  virtual bool BeforeDataRoot() { return true; }
  // Whether the run can go on with the data root that GetCommonDataFolder
  // gave with that status (1 when whole); before the log is opened. False
  // (after telling the user why, where the utility does) ends the run
  // before anything is touched. By default a run needs only the root's path.
  virtual bool AcceptsDataRoot(int status);
  // Once the data root is accepted and the run holds the utility's lock, on
  // the interface thread, before the log opens: work that is done even when
  // the worker cannot start.
  virtual void PrepareDataRoot() {}
  // Opens what a run reads besides its files, once the log is open; false
  // (after logging why) ends the run before any file is touched.
  virtual bool OpenRunDatabases() { return true; }
  // At the end of a run, after the last file.
  virtual void CloseRunDatabases() {}

  // Whether a path is at least minimumLength long and ends in `ending`
  // (case ignored): the one-file test of most utilities.
  static bool HasEnding(const CString& path, LPCTSTR ending, int minimumLength);

  // The run's log, for a utility that drives its steps itself.
  CUpgradeLog& RunLog() { return log_; }
  // Helpers of the per-file upgrade and its steps.
  void Log(const CString& line) { log_.Write(line); }
  void Fail(const CString& line) {
    log_.Write(line);
    m_bFileFailed = true;
  }
  // "format" with one text insert, then Fail.
  void FailWith(LPCTSTR format, const CString& insert);
  // Whether a file that its trailer check calls current is left alone: so
  // in a run without argument only, and never a file in Jet's own format
  // (a current file of the earlier installation carries the current
  // version, but is still to be converted).
  bool SkipsCurrent(const CString& path, int trailerCheck) const;
  // Closes the connection when open and opens path, converting a file in
  // Jet's own format first; logs "Cannot open database" on a database
  // failure or a failed conversion (which leaves the file untouched),
  // naming the file by `logName` where given, else by its path. Answers
  // whether it is open.
  bool OpenUpgradeDatabase(CADODatabase& database, const CString& path, LPCTSTR logName = nullptr);
  // Adds a column missing from a table of the shared connection; true when
  // added now. A failure logs "Cannot create ... field" with the display
  // name and marks the file failed where the utility's values say so.
  bool AddColumnIfMissing(LPCTSTR table, const TADOFieldInfo& column);
  // The same for several columns of one table, flags in the order given: the
  // missing ones in one statement, one by one (each failure logged as its
  // own) when that statement fails.
  std::vector<bool> AddColumnsIfMissing(LPCTSTR table, std::span<const TADOFieldInfo> columns);
  // Adds the columns a table of the shared connection misses and sets them
  // in the rows it has, leaving every other column alone; `failure` (with
  // the display name) is logged when the rows cannot be written.
  void AddColumnsAndSetRows(LPCTSTR table, std::span<const UpgradeRowColumn> columns, LPCTSTR failure);
  // Makes a table through `make`; a failure half-way removes what was
  // made, so that no later run takes a half table for complete, is logged
  // ("Cannot create ... table") and marks the file failed. False after a
  // failure.
  bool CreateTableWhole(LPCTSTR table, const std::function<void()>& make);
  // Widens each text column to `width` characters, in place; a column that
  // cannot be widened is logged ("Cannot change ... field size ...") and
  // fails the file, and the next one is tried.
  void WidenTextColumns(std::span<const TableColumn> columns, int width);
  // Steps both channel sets and session copies take, on the shared
  // connection. The filter-coefficient count of a settings table
  // (AlgorithmSettings or VCSettings) becomes a 16-bit column, changed in
  // place so that every row keeps its count; the failures are logged with
  // the table's name.
  void UpgradeFilterCoefficientColumn(LPCTSTR settingsTable);
  // The band table's algorithm and selection columns added when missing
  // and set in the rows it has (82 for a band with an upper edge, else
  // 87); true when either was added.
  bool CompleteChannelBandColumns();
  // Runs a file's steps as one transaction of the shared connection, so
  // that its many row updates reach the disk once; each step still logs
  // and marks its own failures, and what the steps did is kept. A commit
  // that fails stores nothing: it is logged with the display name.
  void RunStepsTogether(const std::function<void()>& steps);
  // Runs a statement; false (nothing logged) when it fails.
  bool ExecuteQuietly(LPCTSTR sql);
  // Ends a file that nothing marked failed: notes whether it is a clean
  // database of the current engine, compacts it through the kind's
  // temporary file and appends the trailer that `stamp` writes (given that
  // note); `stampFailure` (with the path) is logged when the trailer cannot
  // be written.
  template <typename Stamp>
  void CompactAndStamp(const CString& path, int compactionKind, Stamp stamp, LPCTSTR stampFailure) {
    if (m_bFileFailed) return;
    const bool currentEngine = CompactForStamp(path, compactionKind);
    bool stamped = false;
    try {
      stamped = stamp(currentEngine);
    } catch (CFileException* e) {
      e->Delete();
    }
    if (!stamped) FailWith(stampFailure, path);
  }
  // Runs body; false when it ended in a database failure (converted or the
  // provider's own) or ran out of memory.
  template <typename Body>
  static bool Guarded(Body body) {
    try {
      body();
      return true;
    } catch (CADOException* e) {
      e->Delete();
    } catch (const _com_error&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
  }

  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  // The walk over the files on the worker thread: counted, then upgraded
  // one by one, each reported to the dialog.
  void UpgradeThreadProc();

  // The dialog's state.
  UINT_PTR m_nTimer = 0;
  bool m_bFileFailed = false;
  bool m_bArgumentGiven = false;
  bool m_bOneFile = false;
  bool m_bHidden = false;
  CString m_strAppFolder;
  CString m_strDataRoot;
  CString m_strCurrentFileName;
  // The command line at first; during a run the name log lines give the
  // file being upgraded.
  CString m_strDisplayName;
  int m_nTotal = 0;
  // The shared connection of the per-file upgrade.
  CADODatabase m_database;

 private:
  // One run of a utility at a time, through a lock file beside its log.
  static int TakeInstanceLock(const std::string& path);
  void ReleaseInstanceLock();
  bool CompactForStamp(const CString& path, int compactionKind);
  void StartRun();
  void StartUpgradeThread();
  void OnUpgradeProgress(WPARAM number, LPARAM what);
  void EndRun(int result);
  void ShowPicture();

  const UpgradeValues& values_;
  const CString commandLine_;
  CUpgradeLog log_;
  CProgressCtrl progressBar_;
  std::thread worker_;
  std::atomic<bool> stopRequested_{false};
  int instanceLock_ = -1;
  std::string instanceLockPath_;
  HBITMAP picture_ = nullptr;
  HICON icon_ = nullptr;
  bool logMissing_ = false;
  int result_ = -1;
};
