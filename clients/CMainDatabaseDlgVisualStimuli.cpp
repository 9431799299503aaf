// The visual stimuli export of the browser's Export Data command: the
// stimuli that a session showed or played, as "AVSync.dat" recorded them,
// written in file order as a text table with the channel that carried each.
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"

namespace {

// The description of the virtual channel, or a blank for a channel the set
// no longer holds.
CString ChannelDescription(CRecVirtChan& channels, int channel) {
  CString criteria;
  criteria.Format(_T("VChannelNumber = %d"), channel);
  channels.MoveFirst();
  return channels.Find(criteria) ? CString(channels.Description) : CString(_T(" "));
}

CString StimulusRow(CRecVirtChan& channels, const TAVSync& entry) {
  const CString separator(g_chListSeparator);
  const CString file(entry.file);
  CString row;
  row.Format(_T("%.11f"), entry.time);
  row += separator + QuoteCsvField(ChannelDescription(channels, entry.channel));
  row += separator + QuoteCsvField(CString(entry.label));
  row += separator + QuoteCsvField(file.IsEmpty() ? LoadLangString(2752) : file) + _T("\n");
  return row;
}

}  // namespace

void CMainDatabaseDlg::WriteVisualStimuliHeader() {
  WriteExportText(LoadLangString(2744));
  const CString separator(g_chListSeparator);
  CString header = _T("\n\n") + QuoteCsvField(ClientDisplayName()) + _T("\t");
  header += QuoteCsvField(LoadLangString(187) + _T(": ") + Program().m_strCurrentChannelSetFile);
  if (!m_bOpenDisplaySession)
    header += _T("\t") + QuoteCsvField(LoadLangString(167) + _T(": ") + Program().m_strCurrentScriptFile);
  header += _T("\n") + SessionHeaderText(m_nClientID, g_nCurrentSessionID) + _T("\n\n");
  header += LoadLangString(1305) + separator + LoadLangString(349) + separator + LoadLangString(602) + separator +
            LoadLangString(2745) + _T("\n");
  WriteExportText(header);
}

void CMainDatabaseDlg::ExportVisualStimuli() {
  LoadAVSyncFile(g_strDataRoot + _T("\\Clients") + ClientFolderName(m_nClientID) +
                 SessionFolderName(g_nCurrentSessionID) + _T("\\AVSync.dat"));
  if (GetAVSyncCount() == 0) {
    ShowWarningMessageId(m_hWnd, 2746);
    return;
  }
  CString path;
  if (!AskTextExportFileName(m_hWnd, path)) return;
  if (!OpenExportFile(m_hWnd, path)) return;
  {
    const ExportFileCloser closer;
    WriteExportByteOrderMark();
    const CString setName = Program().m_strCurrentChannelSetFile;
    CADODatabase set;
    if (!OpenDataFile(set, g_strDataRoot + _T("\\Channels\\") + setName)) {
      ShowAppMessage(m_hWnd, LoadLangString(189) + setName, MB_OK | MB_ICONWARNING);
      return;
    }
    try {
      CRecVirtChan channels(&set);
      channels.OpenTable(CADORecordset::openTable, true);
      if (g_bExportHeader) WriteVisualStimuliHeader();
      CPtrList& entries = GetAVSyncList();
      for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;)
        WriteExportText(StimulusRow(channels, *static_cast<const TAVSync*>(entries.GetNext(pos))));
      channels.Close();
    } catch (CADOException* e) {
      ReportOutdatedDataFile(m_hWnd, setName);
      e->Delete();
      return;
    }
  }
  ClearAVSyncList();
  ShowWarningMessageId(m_hWnd, 506);
}
