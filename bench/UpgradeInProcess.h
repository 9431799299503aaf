// An upgrade utility's steps run in the benchmark's own process, as its
// worker runs them once the program has started and its start timer has
// fired: the same dialog object, its data root and program folder set, its
// log open, its run databases opened, then the walk of an all-files run or
// the one file of a one-file run. What it leaves out is the program's start
// (the language library, the display, the 500 ms timer) and the dialog on
// the screen.
// It is the suite's side of the upgrade benchmarks' "steps" figures.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "UtilityBench.h"
#include "mfc/CString.h"
#include "tools/upgrade/frame/CUpgradeDlg.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace utilitybench {

inline CString SuitePath(const std::filesystem::path& path) { return CString(win32::WindowsPath(path.string()).c_str()); }

template <class Dialog>
class UpgradeInProcess : public Dialog {
 public:
  // `dataRoot` is the folder the program's data root resolves to; the log
  // goes there under the utility's own name.
  UpgradeInProcess(const CString& commandLine, const std::filesystem::path& dataRoot) : Dialog(commandLine) {
    this->m_strDataRoot = SuitePath(dataRoot);
    this->m_strAppFolder = SuitePath(ProgramDir());
    if (!this->RunLog().Open(this->m_strDataRoot + _T("\\bench-upgrade.log")))
      throw std::runtime_error("the upgrade log cannot be opened");
  }

  // Every file the walk finds, in its order.
  void UpgradeAll() {
    Open();
    this->BeforeWalk();
    for (const UpgradeWalkFile& file : this->WalkFiles()) {
      this->m_strCurrentFileName = file.name;
      this->UpgradeFile(file);
      ThrowIfFailed(file.path);
    }
    this->CloseRunDatabases();
  }

  // One file, as a run given its path does.
  void UpgradeOne(const std::filesystem::path& path) {
    Open();
    this->UpgradeFile({CString(), SuitePath(path)});
    this->CloseRunDatabases();
    ThrowIfFailed(SuitePath(path));
  }

 private:
  // No figure is taken from a run that failed a file.
  void ThrowIfFailed(const CString& path) const {
    if (this->m_bFileFailed) throw std::runtime_error("the upgrade of " + win32::ToUtf8(path.GetString()) + " failed");
  }
  void Open() {
    this->m_bFileFailed = false;
    if (!this->OpenRunDatabases()) throw std::runtime_error("the run's databases cannot be opened");
  }
};

}  // namespace utilitybench
