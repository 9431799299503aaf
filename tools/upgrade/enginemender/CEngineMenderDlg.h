// EngineMender: brings every data file of the suite into the current
// database format. A file that already carries the marked trailer version
// is skipped; a clean database of the current engine is compacted and
// re-stamped with the mark, its access and modification times put back; any
// other file (one holding the old module tables) is rebuilt from its kind's
// empty template, table by table and column by column, and then stamped.
// Failures are only logged: there is no file-failed mark.
#pragma once

#include "../frame/CUpgradeDlg.h"

class CEngineMenderDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;

  explicit CEngineMenderDlg(const CString& commandLine, CWnd* owner = nullptr);

  // The kind of a one-file argument from its end: 1 channel set, 2 script,
  // 3 favourite, 4 screen, 5 session settings copy, 6 session script copy,
  // and by name 8 the labels, 9 the client database, 10 its backup, 11 the
  // HRV module's database; 0 for any other.
  static int KindOfPath(const CString& path);

  void ConvertDatabase(int kind, const CString& path);

 protected:
  bool AcceptsFile(const CString& path) const override { return path.GetLength() > 4 && KindOfPath(path) > 0; }
  void BeforeWalk() override;
  std::vector<UpgradeWalkFile> WalkFiles() override;
  void UpgradeFile(const UpgradeWalkFile& file) override {
    ConvertDatabase(file.kind > 0 ? file.kind : KindOfPath(file.path), file.path);
  }

 private:
  bool OpenDatabase(CADODatabase& database, const CString& path);
  // The rebuild through the kind's temporary file; false after an abort
  // (logged, the file left as it was).
  bool RebuildFromTemplate(int kind, const CString& path);
  bool CopyTable(int kind, const CString& table, const CString& path, const CString& temporary);
  void RewriteTrailer(int kind, const CString& path);
  void RewriteChannelSetTrailer(const CString& path) { RewriteInfoTrailer(1, path); }
  void RewriteScriptTrailer(const CString& path) { RewriteInfoTrailer(2, path); }
  void RewriteFavouriteTrailer(const CString& path) { RewriteInfoTrailer(3, path); }
  void RewriteScreenTrailer(const CString& path) { RewriteInfoTrailer(4, path); }
  void RewriteSessionTrailer(int kind, const CString& path);
  // The shape the four trailer rewrites of an info table share.
  void RewriteInfoTrailer(int kind, const CString& path);

  CADODatabase m_target;
};
