/*
 * Collects the favourites of the Presets folder and upgrades them one at a time. For each,
 * UpgradeFavourite opens the shared m_database, runs the table steps on it, reads PresetInfo back
 * and hands the result to the compaction, which writes the trailer through a callback.
 */
#include "CPresetMenderDlg.h"

#include "datafiles/DataFileTrailers.h"
#include "db/CADORecordset.h"
#include "mfc/CFileFind.h"
#include "win32/FileApi.h"

const UpgradeValues CPresetMenderDlg::kValues = {
    _T("presets.log"), 10051, 10052, 32789, _T("Favorits are being modified. Please wait..."), 1001, 1002,
    1000, 10029, nullptr, UpgradeValues::kSpacedThreadFailureLine, true, false,
};

namespace {

// Compaction through "PresetTemp.mdb" in the data root.
constexpr int kFavouriteCompaction = 7;

}  // namespace

CPresetMenderDlg::CPresetMenderDlg(const CString& commandLine, CWnd* owner)
    : CUpgradeDlg(kValues, commandLine, owner) {}

std::vector<UpgradeWalkFile> CPresetMenderDlg::WalkFiles() {
  const CString folder = m_strDataRoot + _T("\\Presets");
  SetCurrentDirectory(folder);
  std::vector<UpgradeWalkFile> files;
  CFileFind finder;
  // FindNextFile has to run before the first name can be read, and it answers whether more files
  // follow; the last file is therefore still stored in the pass where it answers 0.
  for (BOOL more = finder.FindFile(folder + _T("\\*.fvr")); more;) {
    more = finder.FindNextFile();
    files.push_back({finder.GetFileName(), folder + _T("\\") + finder.GetFileName()});
  }
  return files;
}

void CPresetMenderDlg::UpgradeFavourite(const CString& path) {
  if (SkipsCurrent(path, CheckFavouriteTrailer(path))) return;
  m_bFileFailed = false;
  if (!OpenUpgradeDatabase(m_database, path)) {
    FailWith(_T("Cannot open file %s\n"), path);
    return;
  }
  m_strDisplayName = path;
  // ConvertRejectionTable sets these two and AddPresetInfoColumns reads them, so they are cleared
  // per file and the steps keep that order; otherwise one favourite's Enabled value could end up
  // in the next one's AutoRejection.
  m_bConverted = false;
  m_bOldEnabled = false;
  WidenChannelDescription();
  ConvertRejectionTable();
  AddPresetInfoColumns();
  AddODStatisticsColumns();
  DropOldConstraints();
  AddPrimaryKeys();

  TFavouriteFileInfo info;
  const bool read = Guarded([&] {
    CADORecordset presetInfo(&m_database);
    presetInfo.Open(CADORecordset::openTable, _T("[PresetInfo]"), true);
    // An empty PresetInfo is no failure: info then keeps its initial values.
    if (!presetInfo.IsEOF()) info.FromRecord(presetInfo);
    presetInfo.Close();
  });
  if (!read) FailWith(_T("Cannot open channel set info recordset in database %s\n"), path);
  m_database.Close();
  CompactAndStamp(
      path, kFavouriteCompaction,
      [&](bool currentEngine) { return WriteFavouriteTrailer(info, path, currentEngine); },
      _T("Cannot write channel set info chunk into file %s\n"));
}
