#include "CSessionMenderDlg.h"

#include "datafiles/DataFileTrailers.h"
#include "datafiles/Folders.h"
#include "db/CADORecordset.h"
#include "mfc/CFileFind.h"
#include "tools/upgrade/frame/ClientSessionFolders.h"
#include "win32/FileApi.h"

const UpgradeValues CSessionMenderDlg::kValues = {
    _T("SessionSettings.log"), 10025, 10026, 32784, _T("Session settings are being modified.\nPlease wait..."),
    1001, 1002, 1000, 10029, nullptr, UpgradeValues::kFrameThreadFailureLine, true, true, {1, 1, 20, 20},
};

namespace {

// Compaction through "SessionSettingsTemp.mdb" in the data root.
constexpr int kSessionSettingsCompaction = 5;

}  // namespace

CSessionMenderDlg::CSessionMenderDlg(const CString& commandLine, CWnd* owner)
    : CUpgradeDlg(kValues, commandLine, owner) {}

// Every session folder of every client folder; in each, in the order the
// folder lists them, its old segment file and its settings copy. The
// progress counts the settings copies only.
std::vector<UpgradeWalkFile> CSessionMenderDlg::WalkFiles() {
  std::vector<UpgradeWalkFile> files;
  for (const CString& folder : ClientSessionFolders(m_strDataRoot)) {
    CFileFind finder;
    for (BOOL more = finder.FindFile(folder + _T("\\*.*")); more;) {
      more = finder.FindNextFile();
      if (finder.GetFileName().CompareNoCase(_T("Segments.dat")) == 0)
        files.push_back({finder.GetFileName(), folder, kSegmentsEntry, false});
      else if (finder.GetFileName().CompareNoCase(_T("Settings.dat")) == 0)
        files.push_back({finder.GetFileName(), folder + _T("\\Settings.dat")});
    }
  }
  return files;
}

void CSessionMenderDlg::UpgradeFile(const UpgradeWalkFile& file) {
  if (file.kind == kSegmentsEntry) {
    if (const CString failure = ConvertSessionSegments(file.path); !failure.IsEmpty()) Fail(failure);
  } else {
    UpgradeSessionSettingsFile(file.path, SessionCopyIdsOfPath(file.path));
  }
}

bool CSessionMenderDlg::OpenRunDatabases() {
  m_strUnitPath = m_strAppFolder + _T("\\QZRUnit.dat");
  if (!FileExists(m_strUnitPath) || !OpenUpgradeDatabase(m_unitDatabase, m_strUnitPath)) {
    Fail(_T("Cannot open file QZRUnit.dat\n"));
    return false;
  }
  if (!Guarded([&] {
        CADORecordset algorithms(&m_unitDatabase);
        algorithms.Open(CADORecordset::openTable, _T("[Algorithm]"), true);
        algorithms.Close();
      })) {
    FailWith(_T("Cannot open Algorithm recordset in database %s\n"), m_strUnitPath);
    m_unitDatabase.Close();
    return false;
  }
  m_strClientsPath = m_strDataRoot + _T("\\csdb.qzr");
  if (!FileExists(m_strClientsPath) || !OpenUpgradeDatabase(m_clients, m_strClientsPath)) {
    Fail(_T("Cannot open file csdb.qzr\n"));
    m_unitDatabase.Close();
    return false;
  }
  if (!Guarded([&] {
        CADORecordset sessions(&m_clients);
        sessions.Open(CADORecordset::openTable, _T("[Sessions]"), true);
        sessions.Close();
      })) {
    FailWith(_T("Cannot open Sessions recordset in database %s\n"), m_strClientsPath);
    m_unitDatabase.Close();
    m_clients.Close();
    return false;
  }
  return true;
}

void CSessionMenderDlg::CloseRunDatabases() {
  m_unitDatabase.Close();
  m_clients.Close();
}

std::optional<CSessionMenderDlg::SessionRow> CSessionMenderDlg::FindSessionRow() {
  std::optional<SessionRow> found;
  Guarded([&] {
    CString query;
    query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d"), ids_.clientId,
                 ids_.sessionNumber);
    CADORecordset sessions(&m_clients);
    sessions.Open(CADORecordset::openQuery, query, true);
    if (!sessions.IsEOF()) {
      SessionRow row;
      sessions.GetFieldBool(_T("OpenSession"), row.openSession);
      sessions.GetFieldText(_T("FileName"), row.fileName);
      for (int k = 0; k < 5; ++k) {
        CString column;
        column.Format(_T("Screen%dFileName"), k + 1);
        sessions.GetFieldText(column, row.screens[k]);
      }
      sessions.GetFieldText(_T("FavouriteFileName"), row.favourite);
      found = row;
    }
    sessions.Close();
  });
  return found;
}

void CSessionMenderDlg::UpgradeSessionSettingsFile(const CString& path, const SessionCopyIds& ids) {
  m_strDisplayName = path;
  if (SkipsCurrent(path, CheckSessionFileTrailer(path, false))) return;
  m_bFileFailed = false;
  ids_ = ids;
  if (!OpenUpgradeDatabase(m_database, path)) {
    FailWith(_T("Cannot open file %s\n"), path);
    return;
  }
  oldRejectionRows_ = false;
  firstEnabled_ = false;
  RunStepsTogether([&] { RunSteps(); });
  m_database.Close();
  if (m_channelSet.IsOpen()) m_channelSet.Close();
  CompactAndStamp(
      path, kSessionSettingsCompaction,
      [&](bool currentEngine) { return WriteSessionFileTrailer(path, false, currentEngine); },
      _T("Cannot write modify version into file %s\n"));
}

// Each step logs and marks its own failures; the next one runs all the
// same.
void CSessionMenderDlg::RunSteps() {
  OpenSessionChannelSet();
  CreateGeneralConstantsTable();
  if (!CreateRejectionTable()) ConvertOldRejectionTable();
  CopyRejectionFromFavourite();
  UpgradeFilterCoefficientColumn();
  MergeAlgorithm84Settings();
  UpdateAlgorithm102Settings();
  DeleteObsoleteChannelSettings();
  AddMissingChannelSettings();
  RepairChannelSettingsFromChannelSet();
  AssignSettingGroups();
  UpgradeODStatisticsColumns();
  WidenODStatisticsDescription();
  CreateSessionSettingsTable();
  UpgradeSessionSettingsRow();
  if (!CreateChannelBandsTable()) CompleteChannelBandColumns();
  CreatePhysChCriterionsTable();
  CreateScreenSeedsTable();
  CreateVCSeedsTable();
  CreateSensorLocationsTable();
  DropOldKeyConstraints();
  AddPrimaryKeys();
}

// The channel set the copy names, of the Channels folder; one that does
// not open leaves the channel-set steps out without a word.
void CSessionMenderDlg::OpenSessionChannelSet() {
  channelSetOpen_ = false;
  channelSetName_.Empty();
  if (m_channelSet.IsOpen()) m_channelSet.Close();
  if (!Guarded([&] {
        CADORecordset names(&m_database);
        names.Open(CADORecordset::openTable, _T("[FileName]"), true);
        if (!names.IsEOF()) names.GetFieldText(_T("ChannelSetName"), channelSetName_);
        names.Close();
      })) {
    FailWith(_T("Cannot open VCSettings recordset in database %s\n"), m_strDisplayName);
    return;
  }
  if (!IsBareFileName(channelSetName_)) return;
  const CString path = m_strDataRoot + _T("\\Channels\\") + channelSetName_;
  if (!FileExists(path)) return;
  channelSetOpen_ = OpenUpgradeDatabase(m_channelSet, path);
}
