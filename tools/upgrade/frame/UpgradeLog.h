// The error log of an upgrade run: one line per failure, UTF-8 with CR LF
// line ends, in the data root. It is created (or emptied) when a run
// starts, so it holds exactly that run's failures, and a caller takes a
// non-empty log for a failed upgrade. Lines are formatted by the caller
// with no limit on their length. When the log cannot be created, no file is
// touched and the lines are only counted.
#pragma once

#include <cstdio>

#include "mfc/CString.h"

class CUpgradeLog {
 public:
  CUpgradeLog() = default;
  ~CUpgradeLog() { Close(); }
  CUpgradeLog(const CUpgradeLog&) = delete;
  CUpgradeLog& operator=(const CUpgradeLog&) = delete;

  // Creates or empties the file; false when it cannot.
  bool Open(const CString& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // Writes one line; a "\n" in it ends a line with CR LF.
  void Write(const CString& line);
  // Lines written (or meant to be written) since Open.
  int LineCount() const { return lines_; }

 private:
  std::FILE* file_ = nullptr;
  int lines_ = 0;
};
