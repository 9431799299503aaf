#include "CChansetMenderDlg.h"

#include "datafiles/DataFileTrailers.h"
#include "db/CADORecordset.h"
#include "mfc/CFileFind.h"
#include "win32/FileApi.h"

const UpgradeValues CChansetMenderDlg::kValues = {
    _T("channels.log"), 10000, 10001, 32779, _T("Channel Sets are being modified. Please wait..."), 1002, 1001,
    1000, 10029, nullptr, UpgradeValues::kSpacedThreadFailureLine, true, true, {1, 1, 55, 53},
};

namespace {

// Compaction through "ChannelSetTemp.mdb" in the data root.
constexpr int kChannelSetCompaction = 2;

// Every entry of a folder that bears a set's name, by its bare name: a
// folder so named is visited too, and the log tells that it is no set.
void AddSetsOf(const CString& folder, std::vector<UpgradeWalkFile>& files) {
  CFileFind finder;
  for (BOOL more = finder.FindFile(folder + _T("\\*.chs")); more;) {
    more = finder.FindNextFile();
    files.push_back({finder.GetFileName(), folder + _T("\\") + finder.GetFileName()});
  }
}

}  // namespace

CChansetMenderDlg::CChansetMenderDlg(const CString& commandLine, CWnd* owner)
    : CUpgradeDlg(kValues, commandLine, owner) {}

void CChansetMenderDlg::BeforeWalk() { DeleteFile(m_strDataRoot + _T("\\Channels\\Temp.mdb")); }

// Channels, QZTemplates, then each subfolder of UserTemplates; files
// directly in UserTemplates are no sets of a user.
std::vector<UpgradeWalkFile> CChansetMenderDlg::WalkFiles() {
  std::vector<UpgradeWalkFile> files;
  AddSetsOf(m_strDataRoot + _T("\\Channels"), files);
  AddSetsOf(m_strDataRoot + _T("\\QZTemplates"), files);
  const CString users = m_strDataRoot + _T("\\UserTemplates");
  CFileFind finder;
  for (BOOL more = finder.FindFile(users + _T("\\*.*")); more;) {
    more = finder.FindNextFile();
    if (finder.IsDirectory() && !finder.IsDots()) AddSetsOf(users + _T("\\") + finder.GetFileName(), files);
  }
  return files;
}

// The worker has set the bare name already; a one-file run has none, so
// its set keeps an empty description.
void CChansetMenderDlg::UpgradeFile(const UpgradeWalkFile& file) {
  if (file.name.IsEmpty()) m_strCurrentFileName.Empty();
  UpgradeChannelSet(file.path);
}

bool CChansetMenderDlg::OpenUnitDatabase() {
  m_strUnitPath = m_strAppFolder + _T("\\QZRUnit.dat");
  if (m_unitDatabase.Open(m_strUnitPath)) return true;
  FailWith(_T("Cannot open database %s\n"), m_strUnitPath);
  return false;
}

bool CChansetMenderDlg::OpenChannelSet(const CString& path) {
  if (!OpenUpgradeDatabase(m_database, path)) return false;
  m_strDisplayName = path;
  return true;
}

void CChansetMenderDlg::UpgradeChannelSet(const CString& path) {
  const int trailer = CheckChannelSetTrailer(path);
  if (SkipsCurrent(path, trailer)) return;
  olderAtStart_ = trailer != trailerCurrent;
  m_bFileFailed = false;
  if (!OpenChannelSet(path)) {
    FailWith(_T("Cannot open file %s\n"), path);
    return;
  }
  RunStepsTogether([&] { RunSteps(); });
  TChannelSetFileInfo info;
  const bool read = Guarded([&] {
    CADORecordset set(&m_database);
    set.Open(CADORecordset::openTable, _T("[SetInfo]"), true);
    if (!set.IsEOF()) info.FromRecord(set);
    set.Close();
  });
  if (!read) FailWith(_T("Cannot open channel set info recordset in database %s\n"), path);
  m_database.Close();
  CompactAndStamp(
      path, kChannelSetCompaction,
      [&](bool currentEngine) { return WriteChannelSetTrailer(info, path, currentEngine); },
      _T("Cannot write channel set info chunk into file %s\n"));
}

// Each step goes on whatever the one before it did; a failure is logged and
// keeps the set from being stamped.
void CChansetMenderDlg::RunSteps() {
  UpgradeSetInfo();
  FillSetDescription();
  UpgradePhysicalChannels();
  UpgradeVirtualChannels();
  UpgradeFilterCoefficientColumn();
  AddGeneralConstantsTable();
  ConvertRangeAlgorithms();
  ConvertBandAlgorithms();
  DeleteObsoleteSettings();
  AddMissingSettings();
  FixAlgorithmSettings();
  AssignSettingGroups();
  if (!AddChannelBandsTable()) UpgradeChannelBands();
  AddArrayItemColorsTable();
  DropOldIndexes();
  AddPrimaryKeys();
}
