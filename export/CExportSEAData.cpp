/*
 * Replays one or several stored sessions through the channel set and writes each new average of
 * the chosen virtual channel as a line of text. OnOK takes the path and either runs ExportSession
 * once on the recording already open or hands over to ExportSessions, which connects each session
 * in turn and then runs the same ExportSession. ReplaySession drives the blocks, and WriteOutput
 * picks the channel's result up after each one. The steps share the current session number and
 * duration, held in globals, and the output path, first value and separator, held in members.
 * These must be set before the replay starts.
 */
#include "export/CExportSEAData.h"

#include <algorithm>

#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/CProgressDialog.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/ListScrollRepaint.h"
#include "export/CExportData.h"
#include "export/ExportReplay.h"
#include "export/IExportSessionSource.h"
#include "scripts/CProtocol.h"
#include "mfc/CDataExchange.h"
#include "win32/Ctl.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kAveragesHelpContext = 201;
constexpr int kVirtualNumberBase = 100;

// Builds the dialog in memory and registers it under IDD. The title and several captions are left
// empty here because SetControlTexts fills them in from the language texts when the dialog opens.
void RegisterAveragesTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CExportSEAData;
  win32::DialogTemplate dialog;
  dialog.cx = 240;
  dialog.cy = 170;
  constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  dialog.items = {
      DialogItemTemplate{Dlg::kInstruction, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 7, 226, 10},
      DialogItemTemplate{Dlg::kChannelList, u"SysListView32", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 7,
                         20, 226, 90},
      DialogItemTemplate{Dlg::kExportHeader, u"Button", u"Export Header", kCheck, 0, 7, 116, 226, 10},
      DialogItemTemplate{Dlg::kExportTime, u"Button", u"Export Time Moment", kCheck, 0, 7, 130, 226, 10},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 50, 149, 60, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 130, 149, 60, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

// A row text as part of a file name.
CString FileNamePart(CString text) {
  // Slashes and colons cannot stand in a Windows file name, so "14:05:30" becomes "14_05_30".
  text.Replace(_T('/'), _T('_'));
  text.Replace(_T(':'), _T('_'));
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CExportSEAData, CDialog)
  ON_MESSAGE(WM_HELP, &CExportSEAData::OnHelpRequest)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CExportSEAData::CExportSEAData(bool openDisplaySession, bool setupChanged, CDBChannelSet* channelSet, CWnd* parent)
    : CDialog(IDD, parent),
      m_pChannelSet(channelSet),
      m_pSessionSource(dynamic_cast<IExportSessionSource*>(parent)),
      m_bOpenDisplaySession(openDisplaySession),
      m_bSetupChanged(setupChanged) {
  // The static initialiser runs the registration once, at the first construction. The template
  // therefore exists before the dialog can be shown, and later dialogs reuse it.
  static const bool registered = (RegisterAveragesTemplate(), true);
  (void)registered;
}

void CExportSEAData::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The time check box has no member; ExportSession reads its state by control id.
  DDX_Control(pDX, kExportHeader, m_chkExportHeader);
  DDX_Control(pDX, kChannelList, m_lstChannels);
}

BOOL CExportSEAData::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_lstChannels to its control. The column and
  // style calls below need that attachment, so this stays first.
  CDialog::OnInitDialog();
  SetControlTexts();
  m_lstChannels.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_lstChannels.InsertColumn(0, LoadLangString(349), LVCFMT_LEFT, 54);
  m_lstChannels.InsertColumn(1, LoadLangString(2026), LVCFMT_LEFT, 264);
  m_pOwnerWnd = GetParent();
  // The source is null when the parent window does not implement the interface; the count then
  // stays 1 and OnOK takes the single-session path.
  if (m_pSessionSource) m_nSessionCount = m_pSessionSource->ExportSessionCount();
  SubclassListForRepaint(m_lstChannels, *this);
  // FillChannelList has already shown its message when it fails. Ending the dialog here makes
  // DoModal return IDCANCEL without the user having to choose from an empty list.
  if (!FillChannelList()) EndDialog(IDCANCEL);
  return TRUE;
}

void CExportSEAData::SetControlTexts() {
  SetWindowText(LoadLangString(808));
  const std::pair<int, int> texts[] = {
      {kInstruction, 806}, {kExportHeader, 809}, {kExportTime, 810}, {IDOK, 1002}, {IDCANCEL, 1003}};
  for (const auto& [id, text] : texts) SetDlgItemText(id, LoadLangString(text));
  // The header choice comes from a global that ExportSession writes back, so it carries over to
  // the next opening. The time column box is not set here and starts unchecked.
  CheckDlgButton(kExportHeader, g_bExportHeader ? BST_CHECKED : BST_UNCHECKED);
}

// Scrolling the list repaints the whole dialog at once, so that no part of
// the list is left half drawn over its neighbours.
void CExportSEAData::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(*this); }

LRESULT CExportSEAData::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
  if (help && help->iContextType == HELPINFO_WINDOW) HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kAveragesHelpContext);
  return TRUE;
}

// Lists the event-average channels from the channel set's file, not from the set in memory. That
// is why ExportSession looks the chosen number up again before using it. A set without such
// channels counts as a failure, so a true result means at least one row.
bool CExportSEAData::FillChannelList() {
  const CString& setName = Program().m_strCurrentChannelSetFile;
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + setName, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecVirtChan virtuals(&channelSet);
  if (!OpenRecordQuery(virtuals, _T("SELECT * FROM VirtualChannels WHERE OutputType = 4 ORDER BY VChannelNumber ASC "),
                       true)) {
    ReportOutdatedDataFile(m_hWnd, setName);
    return false;
  }
  if (virtuals.IsEOF()) {
    ShowWarningMessageId(m_hWnd, 807);
    return false;
  }
  // The row shows the number less 100 while its item data keeps the full one: channel 103 reads "V
  // 3" and stores 103, the value FindChannel is given later.
  for (int row = 0; !virtuals.IsEOF(); virtuals.MoveNext(), ++row) {
    CString text;
    text.Format(_T("V %d"), virtuals.VChannelNumber - kVirtualNumberBase);
    m_lstChannels.InsertItem(row, text);
    m_lstChannels.SetItemText(row, 1, virtuals.Description);
    m_lstChannels.SetItemData(row, DWORD_PTR(virtuals.VChannelNumber));
  }
  return true;
}

int CExportSEAData::ChosenChannel() const {
  // Needs a selected row, which OnOK checks before an export starts; without one, GetNextItem
  // gives -1. The list allows a single selection, so the first match is the only one.
  return int(m_lstChannels.GetItemData(m_lstChannels.GetNextItem(-1, LVNI_SELECTED)));
}

// Each value gets three decimals, and the last one ends the line instead of taking a separator.
// With values 12.5, 0.25 and 3, n = 3, first = 1 and a comma, the result is "0.250,3.000" and a
// line break; first = 0 puts "12.500," in front. When first is not below n the loop does not run
// and the text stays empty.
CString CExportSEAData::DataLine(const float* values, uint32_t n, uint32_t first, TCHAR separator) {
  CString line;
  for (uint32_t i = first; i < n; ++i) {
    CString value;
    if (i + 1 < n)
      value.Format(_T("%.3f%c"), double(values[i]), separator);
    else
      value.Format(_T("%.3f\n"), double(values[i]));
    line += value;
  }
  return line;
}

// Reads the client, session and duration from the globals, so these must already describe the
// session being exported. A duration of 90.5 appears as ": 90.500" after its label.
CString CExportSEAData::HeaderText(const CString& description) const {
  CString duration;
  duration.Format(_T(": %.3f\n"), double(g_fCurrentSessionDuration));
  return LoadLangString(808) + _T("\n\n") + QuoteCsvField(ClientDisplayName()) + _T("\t") +
         QuoteCsvField(LoadLangString(187) + _T(": ") + Program().m_strCurrentChannelSetFile) + _T("\n") +
         SessionHeaderText(g_nCurrentClientID, g_nCurrentSessionID) + _T("\n") + LoadLangString(2022) + duration +
         LoadLangString(2026) + _T(": ") + QuoteCsvField(description) + _T("\n");
}

// The base OnOK is not called, so the dialog closes only through EndDialog. A missing selection or
// a cancelled file name returns early and leaves it open for another try.
void CExportSEAData::OnOK() {
  if (m_lstChannels.GetSelectedCount() == 0) {
    ShowWarningMessageId(m_hWnd, 215);
    return;
  }
  CString path;
  if (!AskTextExportFileName(m_hWnd, path)) return;
  if (m_nSessionCount <= 1) {
    m_strOutputPath = path;
    EndDialog(ExportSession() ? IDOK : IDCANCEL);
    return;
  }
  ExportSessions(path);
}

// Called after each replayed block, but writes only when the channel has a result ready; blocks
// without a new average add no line.
void CExportSEAData::WriteOutput(CChannel& channel) {
  if (!channel.blockReady) return;
  const uint32_t n = uint32_t(std::max(channel.samplesPerBlock, 0));
  // The count is held to zero or more and to the size of the data vector, so DataLine cannot read
  // past its end.
  const CString line = DataLine(channel.data.data(), std::min<uint32_t>(n, uint32_t(channel.data.size())), m_nFirstValue,
                                m_chSeparator);
  if (!line.IsEmpty()) WriteExportText(line);
}

bool CExportSEAData::ReplaySession(CChannel& channel, CADODatabase& settings, CProgressDialog& progress,
                                   const CProtocol& script) {
  ExportReplay replay(*m_pChannelSet, settings, this);
  CDBChannelSet& set = *m_pChannelSet;
  // The replay runs until the read position reaches the end of the recording, which is why
  // ExportSession seeks to 0 beforehand.
  replay.more = [&set] { return set.position < set.dataSize; };
  replay.block = [&] {
    // A non-zero result ends the block with false before its output is written.
    if (set.AcquireBlock(false, false) != 0) return false;
    WriteOutput(channel);
    // The window is checked on each block because the replay may outlive it; the export itself
    // does not depend on it.
    if (progress.m_hWnd) progress.SendDlgItemMessage(CProgressDialog::kBarId, PBM_STEPIT, 0, 0);
    return true;
  };
  // The settings of the first activity must be applied before a block is computed. After that, an
  // open display session and a scripted one take different replay paths.
  if (!replay.ApplySeed(_T("ActivityNumber = 1"))) return false;
  return m_bOpenDisplaySession ? replay.OpenDisplay() : replay.Script(script);
}

bool CExportSEAData::ExportSession() {
  // Settings, script and channel are checked before the output file is opened, so a failure in one
  // of them does not touch a file at the chosen path.
  const CString settingsPath = CurrentSessionFolder() + _T("\\Settings.dat");
  CADODatabase settings;
  if (!OpenDataFile(settings, settingsPath)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + settingsPath, MB_OK | MB_ICONWARNING);
    return false;
  }
  // A script that cannot be loaded leaves no file behind; loaded, it gives
  // the session's duration.
  CProtocol script(static_cast<TStatisticItemLists*>(nullptr));
  if (!m_bOpenDisplaySession && !ExportReplay::LoadScript(script, this)) return false;
  // A channel the set no longer holds (its file changed since the list was
  // filled) has nothing to export.
  const int number = ChosenChannel();
  CChannel* channel = m_pChannelSet->FindChannel(number);
  if (channel == nullptr) {
    ShowWarningMessageId(m_hWnd, 807);
    return false;
  }
  m_pChannelSet->SeekTo(0.0, true);
  // Declared ahead of the open so that its scope covers each return below, including a failed
  // replay.
  ExportFileCloser closer;
  if (!OpenExportFile(m_hWnd, m_strOutputPath)) return false;
  // The mark has to be the first thing in the file, ahead of the header and the data.
  WriteExportByteOrderMark();
  g_bExportHeader = IsDlgButtonChecked(kExportHeader) == BST_CHECKED;
  if (g_bExportHeader) WriteExportText(HeaderText(m_lstChannels.GetItemText(m_lstChannels.GetNextItem(-1, LVNI_SELECTED), 1)));
  // One progress step per block: at 8 blocks a second, 90.5 seconds give a range of 724. The
  // duration must be final here, hence after the script is loaded.
  const int range = int(float(m_pChannelSet->blockRate) * g_fCurrentSessionDuration);
  CProgressDialog progress(range, LoadLangString(785), nullptr);
  progress.Create();
  m_pChannelSet->pendingSettingsTime = 0.0;
  // WriteOutput uses both values during the replay, so they are set first. Element 0 is the time
  // of the average; starting at 1 leaves that column out. A separator of zero falls back to the
  // comma.
  m_nFirstValue = IsDlgButtonChecked(kExportTime) == BST_CHECKED ? 0 : 1;
  m_chSeparator = g_chListSeparator ? g_chListSeparator : _T(',');
  const bool replayed = ReplaySession(*channel, settings, progress, script);
  settings.Close();
  if (progress.m_hWnd) progress.DestroyWindow();
  if (!replayed) return false;
  // The next replay applies the recorded changes from the first again.
  if (acq::Acquisition().m_values.applyRecordedChanges) {
    m_pChannelSet->changeCursor = -1;
    m_pChannelSet->lastAppliedChangeTime = 0.0;
  }
  return true;
}

// Several sessions: one file each, named after the chosen file without its
// extension and the session's date as its row shows it.
bool CExportSEAData::ExportSessions(const CString& chosenPath) {
  const CString basePath = CExportData::WithoutExtension(chosenPath);
  int exported = 0;
  for (int i = 0; i < m_nSessionCount; ++i) {
    const Outcome outcome = ExportStoredSession(i, basePath);
    // A stop leaves the dialog open and keeps the files already written. Other failures only pass
    // over their session, and one exported session is enough for IDOK.
    if (outcome == Outcome::kStop) return false;
    exported += outcome == Outcome::kExported;
  }
  EndDialog(exported >= 1 ? IDOK : IDCANCEL);
  return exported >= 1;
}

CExportSEAData::Outcome CExportSEAData::ExportStoredSession(int i, const CString& basePath) {
  m_strOutputPath = basePath + _T(" ") + FileNamePart(m_pSessionSource->ExportSessionDateText(i)) + _T(".txt");
  // The session number must be set before CurrentSessionFolder is asked for the folder. The
  // duration set next feeds the header text and the progress range.
  g_nCurrentSessionID = m_pSessionSource->ExportSessionNumber(i);
  float seconds = 0.0f;
  if (ParseTimeHMS(m_pSessionSource->ExportSessionDurationText(i), seconds)) g_fCurrentSessionDuration = seconds;
  const CString folder = CurrentSessionFolder();
  if (!m_bOpenDisplaySession) {
    // A scripted session needs its own script as the working copy before ExportSession loads it.
    // The first session goes through LoadSessionProtocolCopy if the setup was changed; otherwise
    // the session's file overwrites the working copy, and a failed copy stops the whole run.
    if (i == 0 && m_bSetupChanged) {
      LoadSessionProtocolCopy(m_hWnd, g_nCurrentSessionID);
    } else if (!CopyFile(folder + _T("\\Protocol.dat"), g_strDataRoot + _T("\\Protocol.dat"), FALSE)) {
      ShowWarningMessageId(m_hWnd, 566);
      return Outcome::kStop;
    }
  }
  // Here kExported means only that the session is connected; nothing has been written yet.
  const Outcome connected = ConnectStoredSession(folder);
  if (connected != Outcome::kExported) return connected;
  // The segment list is shared, so it is loaded for this session alone and cleared after the
  // export, whether or not that succeeded, before the next session is connected.
  LoadSessionSegmentsFile(folder + _T("\\ChannelSegments.dat"));
  const bool written = ExportSession();
  ClearSessionSegmentList();
  m_pChannelSet->CloseDataFile(false, false);
  return written ? Outcome::kExported : Outcome::kNext;
}

// The channel set connected to the session's recording, with the session's
// own settings.
CExportSEAData::Outcome CExportSEAData::ConnectStoredSession(const CString& folder) {
  // The previous recording is closed and its channels removed before the new file is opened. The
  // channels are then built from the current channel set file, and the session's settings are
  // loaded onto them last, since they need the channels to be there.
  m_pChannelSet->CloseDataFile(false, false);
  m_pChannelSet->RemoveAll(true);
  m_pChannelSet->OpenDataFile(folder + _T("\\session.dat"));
  if (!m_pChannelSet->IsMapped()) {
    ShowErrorMessageId(m_hWnd, 724);
    return Outcome::kNext;
  }
  const CString setPath = g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile;
  if (!m_pChannelSet->ConnectChannelSet(setPath, g_nTemperatureUnit == 0, m_hWnd, nullptr)) {
    ShowErrorMessageId(m_hWnd, 725);
    return Outcome::kNext;
  }
  {
    // Opened only to test that the file can be read; the inner block ends the connection's life
    // before the file is copied. This failure stops the run, while the others in this method move
    // on to the next session.
    CADODatabase settings;
    if (!OpenDataFile(settings, folder + _T("\\Settings.dat"))) {
      ShowAppMessage(m_hWnd, LoadLangString(189) + _T("Settings.dat"), MB_OK | MB_ICONWARNING);
      return Outcome::kStop;
    }
  }
  // The channel settings are loaded from a working copy that overwrites the one of the session
  // before. ExportSession later opens the session's own Settings.dat for the replay.
  if (!CopyFile(folder + _T("\\Settings.dat"), g_strDataRoot + _T("\\SettingsTemp.dat"), FALSE)) {
    ShowWarningMessageId(m_hWnd, 262);
    return Outcome::kNext;
  }
  if (!m_pChannelSet->LoadChannelSettings(g_strDataRoot + _T("\\SettingsTemp.dat"), false)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
    return Outcome::kNext;
  }
  return Outcome::kExported;
}
