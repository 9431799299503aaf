// The statistics of stored sessions computed anew for the browser's reports
// and exports: each chosen session's recording is replayed through the
// channel set with what the session recorded beside its samples (settings,
// setting changes, blood pressure, segments), and the values are written to
// the session's "Statistics.dat".
#include <memory>

#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/CProgressDialog.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "datafiles/StatisticItems.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "datafiles/WorkingProtocolFile.h"
#include "export/CExportData.h"
#include "scripts/CProtocol.h"
#include "win32/Ctl.h"
#include "win32/FileApi.h"

namespace {

constexpr int kLoaderProgressText = 785;
constexpr int kInputMinAlgorithm = 64;

using LoaderStep = CMainDatabaseDlg::LoaderStep;

// The per-activity lists of one session, freed on every way out.
struct LoaderLists {
  TStatisticItemLists lists{};
  ~LoaderLists() { FreeStatisticItemLists(lists); }
};

// Recorded blood pressure and segments are the session's only while its
// replay runs.
void ClearLoaderSessionLists() {
  ClearSessionSegmentList();
  ClearBloodPressureList();
}

// The channel set's settings from the session's own copy, then its
// recorded setting changes: replayed at their times when they drive
// open-display sessions, else settled before the replay unless another
// channel set replaced the recorded one.
LoaderStep LoadSessionOwnSettings(HWND owner, CDBChannelSet& set, const CString& folder) {
  {
    CADODatabase settings;
    if (!OpenDataFile(settings, folder + _T("\\Settings.dat"))) {
      ShowAppMessage(owner, LoadLangString(189) + _T("Settings.dat"), MB_OK | MB_ICONWARNING);
      return LoaderStep::kStop;
    }
  }
  const CString working = g_strDataRoot + _T("\\SettingsTemp.dat");
  if (!CopyFile(folder + _T("\\Settings.dat"), working, FALSE)) {
    ShowWarningMessageId(owner, 262);
    return LoaderStep::kNextSession;
  }
  if (!set.LoadChannelSettings(working, false)) {
    ShowAppMessage(owner, LoadLangString(189) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
    return LoaderStep::kNextSession;
  }
  acq::Acquisition().m_values.applyRecordedChanges = false;
  ClearMultiSettingsList();
  if (FileExists(folder + _T("\\") + kMultiSettingsFileName)) LoadMultiSettingsFile(folder + _T("\\") + kMultiSettingsFileName);
  if (GetMultiSettingsCount() == 0) return LoaderStep::kReady;
  if (g_bODMultiSetting)
    acq::Acquisition().m_values.applyRecordedChanges = true;
  else if (!g_bWorkingSettingsChanged)
    CExportData::SettleRecordedChanges(set);
  return LoaderStep::kReady;
}

// The lowest input of each range-scaling channel follows the session's own
// settings, since the working copy is the first session's.
LoaderStep TakeSessionInputMinimums(HWND owner, CDBChannelSet& set, const CString& folder) {
  bool scaled = false;
  for (uint32_t i = 0; i < set.VirtualCount() && !scaled; ++i) scaled = set.VirtualAt(i)->algorithm == kInputMinAlgorithm;
  if (!scaled) return LoaderStep::kReady;
  const CString path = folder + _T("\\Settings.dat");
  CADODatabase settings;
  if (!OpenDataFile(settings, path)) {
    ShowAppMessage(owner, LoadLangString(189) + path, MB_OK | MB_ICONWARNING);
    return LoaderStep::kStop;
  }
  try {
    CRecVCSettings rows(&settings);
    rows.Open(CADORecordset::openQuery,
              _T("SELECT * FROM VCSettings WHERE AlgorithmID = 64 ORDER BY VChannelNumber ASC "), true);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      TVirtChannelSettings block{};
      int algorithm = 0;
      if (!set.GetVirtChannelSettings(rows.VChannelNumber, block, algorithm) || block.InputMin == rows.InputMin) continue;
      block.InputMin = rows.InputMin;
      set.StoreVirtChannelSettings(rows.VChannelNumber, block);
    }
    rows.Close();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(owner, _T("Settings.dat"));
    return LoaderStep::kStop;
  }
  return LoaderStep::kReady;
}

}  // namespace

CString CMainDatabaseDlg::LoaderSessionFolder(int session) const {
  return g_strDataRoot + _T("\\Clients") + ClientFolderName(m_nClientID) + SessionFolderName(session);
}

// The recording opened and, above mode 0, the channel set emptied and
// connected again, with the settings the mode takes.
CMainDatabaseDlg::LoaderStep CMainDatabaseDlg::PrepareLoaderSession(CDBChannelSet& set, int mode, int i, const CString& folder,
                                                  bool openDisplay) {
  if (mode > 0) {
    set.CloseDataFile(false, false);
    set.RemoveAll(true);
  }
  set.OpenDataFile(folder + _T("\\Session.dat"));
  if (!set.IsMapped()) {
    ShowErrorMessageId(m_hWnd, 724);
    return LoaderStep::kNextSession;
  }
  if (mode > 0) {
    const CString setPath = g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile;
    if (!set.ConnectChannelSet(setPath, g_nTemperatureUnit == 0, m_hWnd, nullptr)) {
      ShowErrorMessageId(m_hWnd, 725);
      return LoaderStep::kNextSession;
    }
  }
  LoaderStep step = LoaderStep::kReady;
  if (mode == 2) {
    if (i == 0 && !set.LoadChannelSettings(g_strDataRoot + _T("\\SettingsTemp.dat"), false)) {
      ShowErrorMessageId(m_hWnd, 725);
      return LoaderStep::kNextSession;
    }
    // Open-display sessions start from where the setting changes the caller
    // holds left each channel, not from the working copy's first values.
    if (i == 0 && openDisplay) CExportData::SettleRecordedChanges(set);
    if (openDisplay) step = TakeSessionInputMinimums(m_hWnd, set, folder);
  } else if (mode == 1) {
    step = LoadSessionOwnSettings(m_hWnd, set, folder);
  }
  if (step != LoaderStep::kReady) return step;
  CExportData::LoadBloodPressure(m_hWnd, folder);
  LoadSessionSegmentsFile(folder + _T("\\ChannelSegments.dat"));
  return LoaderStep::kReady;
}

void CMainDatabaseDlg::LoadOpenDisplaySessions(CDBChannelSet& set, int mode) {
  set.SetProcessingMode(acq::kModeStored);
  for (int i = 0; i < m_nSelectedSessionCount; ++i) {
    const CString folder = LoaderSessionFolder(m_aSelectedSessions[size_t(i)]);
    const LoaderStep step = PrepareLoaderSession(set, mode, i, folder, true);
    if (step == LoaderStep::kStop) return;
    if (step == LoaderStep::kNextSession) continue;
    ProcessStoredSessionData(set);
    LoaderLists table;
    CStatisticItemList*& items = table.lists[0];
    if (!LoadOpenDisplayStatisticItems(items)) return;
    for (POSITION pos = items->GetHeadPosition(); pos != nullptr;) {
      TStatisticItem* item = items->GetNext(pos);
      float value = 0;
      if (set.GetCurrentValue(item->channel, value, item->arrayItemCount, item->arrayItemIndex)) item->value = value;
    }
    SaveStatisticItemsFile(folder + _T("\\Statistics.dat"), table.lists);
    ClearLoaderSessionLists();
    set.CloseDataFile(false, false);
  }
}

// Each session is replayed with its own script copy: its cycles, the steps
// it ended early and its jumps are its own.
void CMainDatabaseDlg::LoadScriptSessions(CDBChannelSet& set, bool refreshProtocol, int mode) {
  set.SetProcessingMode(acq::kModeStored);
  for (int i = 0; i < m_nSelectedSessionCount; ++i) {
    g_nCurrentSessionID = m_aSelectedSessions[size_t(i)];
    const CString folder = LoaderSessionFolder(g_nCurrentSessionID);
    LoaderLists table;
    CProtocol protocol(&table.lists);
    if (refreshProtocol) {
      // Another script was chosen for the sessions: each session's copy is
      // refreshed from it (the first one's is ready when it alone is read).
      if (i > 0 || mode > 0) LoadSessionProtocolCopy(m_hWnd, g_nCurrentSessionID);
    } else if (!CopyFile(folder + _T("\\Protocol.dat"), g_strDataRoot + _T("\\Protocol.dat"), FALSE)) {
      ShowWarningMessageId(m_hWnd, 566);
      return;
    }
    protocol.LoadScript(this, true);
    if (!protocol.IsLoaded()) {
      ShowErrorMessageId(m_hWnd, 723);
      return;
    }
    const LoaderStep step = PrepareLoaderSession(set, mode, i, folder, false);
    if (step == LoaderStep::kStop) return;
    if (step == LoaderStep::kNextSession) continue;
    protocol.ProcessSessionData(false, &set);
    SaveStatisticItemsFile(folder + _T("\\Statistics.dat"), table.lists);
    ClearLoaderSessionLists();
    set.CloseDataFile(false, false);
  }
}

double CMainDatabaseDlg::RecordingSeconds(CDBChannelSet& set) {
  set.SeekTo(0.0, true);
  return set.valuesPerSecond ? double(set.dataSize - set.position) / (4.0 * set.valuesPerSecond) : 0.0;
}

void CMainDatabaseDlg::ProcessStoredSessionData(CDBChannelSet& set) {
  const int rate = int(set.blockRate);
  const int range = int(RecordingSeconds(set)) * rate;
  const bool segments = GetSessionSegmentCount() > 0;
  {
    CProgressDialog progress(range, LoadLangString(kLoaderProgressText), nullptr);
    progress.Create();
    set.pendingSettingsTime = 0.0;
    set.ResetAllProcessing();
    while (set.position < set.dataSize) {
      if (set.AcquireBlock(segments, true) != 0) break;  // a block that reads nothing would never end
      if (progress.m_hWnd)
        progress.SendDlgItemMessage(CProgressDialog::kBarId, PBM_SETPOS, WPARAM(int(set.GetSegmentTime()) * rate), 0);
    }
    if (progress.m_hWnd) progress.DestroyWindow();
  }
  if (acq::Acquisition().m_values.applyRecordedChanges) set.ClearChangeCursor();
}

bool CMainDatabaseDlg::LoadOpenDisplayStatisticItems(CStatisticItemList*& items) {
  CADODatabase settings;
  if (!OpenDataFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  auto list = std::make_unique<CStatisticItemList>();
  try {
    CRecODStatistics rows(&settings, false);
    rows.Open(CADORecordset::openQuery, _T("SELECT * FROM ODStatistics WHERE Review = TRUE"), true);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      auto* item = new TStatisticItem{};
      item->channel = rows.VirtualChannelNumber;
      if (rows.AlgorithmID != 0) {
        item->arrayItemCount = int16_t(GetArrayItemCount(rows.AlgorithmID));
        item->arrayItemIndex = rows.ItemIndex;
      }
      item->statisticId = rows.StatisticID;
      list->AddTail(item);
    }
    rows.Close();
  } catch (CADOException* e) {
    e->Delete();
    DeleteStatisticItemList(list.get());
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  if (list->IsEmpty()) {
    ShowWarningMessageId(m_hWnd, 364);
    return false;
  }
  items = list.release();
  return true;
}
