// Download Session of the recorder card dialog: sessions the encoder
// recorded on its card become stored sessions of one client. The card's
// session is transcribed by the device bridge into a temporary session file
// on a worker behind the wait box, replayed through the chosen channel set
// into the session's recording, and filed with its settings, script copy
// and event marks; then the card's list opens again for the same client.
#include <optional>
#include <thread>

#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "clients/CCompactFlash.h"
#include "clients/RecordedCardScript.h"
#include "com/ComError.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "datafiles/UpgradeNoticeScope.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/CWarningDlg.h"
#include "mfc/COleDateTime.h"
#include "review/CSelectChannelSet.h"
#include "session/CFocuslineDlg.h"
#include "session/CSaveSession.h"
#include "session/CSelectClient.h"
#include "session/CSelectScriptForDownloadSession.h"
#include "session/CSelectSessionToDownload.h"
#include "session/CompressSessionFolder.h"
#include "session/DownloadedScript.h"
#include "session/FileDownloadedSession.h"
#include "session/SessionDevices.h"
#include "win32/FileApi.h"

namespace {

constexpr int kScriptFamily = 4;
constexpr int kTextClientNotFound = 363;
constexpr int kTextCardCannotOpen = 189;
constexpr int kTextNoNewFile = 262;
constexpr int kTextCannotDownload = 718;
constexpr int kTextFolderProblem = 719;
constexpr int kTextTranscribing = 951;
constexpr int kTextDownloadDone = 780;
constexpr int kTextScriptUnfinished = 871;
constexpr int32_t kTickRateTuple = 14;

const DeviceFunctionTable& CardBridge() { return acq::Acquisition().m_deviceFunctions; }

int32_t RecordedTupleLong(int32_t item, int32_t index) { return CardBridge().GetRecordedTupleLong(item, index); }

CString TranscribedFile() { return g_strDataRoot + _T("\\Temp\\Temp.ssf"); }

// The current client's row, which must still be there; false after a
// message.
bool FindCurrentClient(HWND owner, CRecClients& client) {
  if (!CADORecordset::OpenTableChecked(&client, false)) return false;
  CString key;
  key.Format(_T("ClientID = %d"), g_nCurrentClientID);
  if (client.Find(key)) return true;
  ShowErrorMessageId(owner, kTextClientNotFound);
  return false;
}

// The session number follows the client's last session folder.
bool NumberNextSession(HWND owner) {
  CRecClients client(&Program().m_dbClients, false);
  if (!FindCurrentClient(owner, client)) return false;
  const int last = GetLastSessionNumber(g_nCurrentClientID);
  if (client.LastSessionID != last) {
    client.Edit();
    client.LastSessionID = last;
    client.Update();
  }
  g_nCurrentSessionID = last + 1;
  return true;
}

// The client's last session and, when later, its date.
bool RecordLastSession(HWND owner, DATE recorded) {
  CRecClients client(&Program().m_dbClients, false);
  if (!FindCurrentClient(owner, client)) return false;
  client.Edit();
  client.LastSessionID = g_nCurrentSessionID;
  const COleDateTime stored = client.LastSessionDate;
  if (stored.GetStatus() != COleDateTime::valid || double(stored) < recorded)
    client.LastSessionDate = COleDateTime(recorded);
  client.Update();
  return true;
}

// The launcher's values for a session of the card's encoder.
void PrepareCardSessionValues(const CSelectSessionToDownload& chosen, int family) {
  const int encoderType = CFocuslineDlg::MapCardProtocol(chosen.m_nRecordedEncoderModelType);
  g_nCurrentEncoderID = static_cast<BYTE>(encoderType);
  g_nEncoderModelChannelCount = GetEncoderChannelCount(static_cast<BYTE>(encoderType));
  g_nCurrentEncoderProtocol = static_cast<BYTE>(family);
  g_bEncoderProtocol7 = family == 7;
  acq::SetSessionEncoderCount(1);
  SessionDeviceState& state = TheSessionDeviceState();
  state.encodersFound = 1;
  state.deviceSerials[0] = chosen.m_strSerialNumber;
}

// The channel set the session is replayed through, among those that fit
// the recorded sensors; false when the user cancels.
bool ChooseCardChannelSet(CWnd& owner, const CSelectSessionToDownload& chosen) {
  Program().m_strCurrentChannelSetFile.Empty();
  CSelectChannelSet choice(1, &owner, 0);
  std::fill(std::begin(choice.m_nReferenceSensorTypes), std::end(choice.m_nReferenceSensorTypes), -1);
  choice.m_nReferenceEncoderCount = 1;
  choice.m_nReferenceStatusWords[0] = chosen.m_nSensorMask;
  for (int input = 0; input < CSelectSessionToDownload::kInputCount; ++input)
    choice.m_nReferenceSensorTypes[input] = chosen.m_nInputSensorCodes[input];
  if (choice.DoModal() == IDCANCEL) return false;
  Program().m_strCurrentChannelSetFile = choice.m_strSelectedFile;
  return true;
}

// The card's session transcribed into the data root's temporary session
// file by the bridge, on a worker while the wait box runs.
bool TranscribeCardSession(CWnd& owner) {
  ::DeleteFile(TranscribedFile());
  CWarningDlg wait(kTextTranscribing, &owner);
  bool transcribed = false;
  std::thread worker([&wait, &transcribed] {
    transcribed = CardBridge().TranscribeRecordedSession(TranscribedFile().GetString());
    wait.Finish();
  });
  wait.DoModal();
  worker.join();
  return transcribed;
}

// Events of the card's session within its duration, saved beside the
// recording.
void SaveCardEvents(const CString& folder, const std::vector<double>& times) {
  ClearSessionEventList();
  for (const double time : times) AddSessionEvent(time, 1, CString());
  SaveSessionEventsFile(folder + _T("\\Events.dat"));
  ClearSessionEventList();
}

}  // namespace

bool ConvertTranscribedSession(const CString& channelSet, const CString& transcribed, const CString& folder,
                               double& duration, bool& openSession, HWND owner) {
  CDBChannelSet channels;
  channels.SetProcessingMode(acq::kModeLive);
  if (!channels.LoadChannels(g_strDataRoot + _T("\\Channels\\") + channelSet, true)) {
    ShowAppMessage(owner, LoadLangString(kTextCardCannotOpen) + channelSet, MB_OK | MB_ICONERROR);
    return false;
  }
  if (!::CreateDirectory(folder, nullptr)) {
    ShowErrorMessageId(owner, kTextFolderProblem);
    return false;
  }
  uint8_t acceptIncomplete = openSession ? 1 : 0;
  if (channels.DownloadCardSession(1, transcribed, folder + _T("\\Session.dat"), duration, acceptIncomplete, owner)) {
    openSession = acceptIncomplete != 0;
    return true;
  }
  ShowErrorMessageId(owner, kTextCannotDownload);
  ::DeleteFile(folder + _T("\\Session.dat"));
  ::RemoveDirectory(folder);
  return false;
}

void CCompactFlash::OnDownloadSession() {
  CString master;
  if (!LocateExistingMasterFile(master)) return;
  CSelectClient client(CSelectClient::kSelectForSession, this);
  if (client.DoModal() != IDOK) return;
  try {
    while (DownloadOneSession(master)) {
    }
  } catch (const _com_error& error) {
    ShowAppMessage(m_hWnd, error.ErrorMessage(), MB_OK | MB_ICONSTOP);
  }
  ::DeleteFile(TranscribedFile());
  // However the import ended, a file opened afterwards is no longer part
  // of it and is upgraded without the notice.
  g_bSessionStartPending = false;
}

bool CCompactFlash::DownloadOneSession(const CString& master) {
  {
    const CBusyCursor busy;
    UnloadDeviceBridge();
    if (!LoadDeviceBridge(m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr, false)) return false;
    if (!CardBridge().SetRecordedSessionRoot(master.GetString())) return false;
  }
  if (!NumberNextSession(m_hWnd)) return false;
  const CString folder = CurrentSessionFolder();

  CSelectSessionToDownload chosen(this, CSelectSessionToDownload::kCardSource);
  if (chosen.DoModal() != IDOK) return false;
  const int family = CFocuslineDlg::MapFamilyToProtocol(chosen.m_nRecordedProtocolType);
  PrepareCardSessionValues(chosen, family);
  if (!ChooseCardChannelSet(*this, chosen)) return false;
  if (m_pOwner != nullptr) m_pOwner->UpdateWindow();
  UpdateWindow();
  // Busy from the channel set's choice until the session is converted.
  std::optional<CBusyCursor> busy(std::in_place);

  bool openSession = true;
  if (family == kScriptFamily && CardBridge().GetRecordedTupleLong(0, 0) > 0) {
    const int script = ReadRecordedScript(chosen.m_fCardSessionDuration);
    if (script == kAbandon) return false;
    openSession = script == kImportAsOpen;
  }
  SessionLength = openSession ? chosen.m_fCardSessionDuration : m_outline.TotalDuration;
  std::vector<double> events;
  if (family == kScriptFamily)
    events = ReadRecordedEventTimes(RecordedTupleLong,
                                    CardBridge().GetRecordedTupleFloat(kTickRateTuple, 0), SessionLength);

  // A transcription that failed would leave the previous session's file to
  // be filed as this one: it is checked, and the file never outlives the
  // import.
  if (!TranscribeCardSession(*this)) {
    ShowErrorMessageId(m_hWnd, kTextCannotDownload);
    return false;
  }
  // The files the import opens from the transcription on ask before they
  // are upgraded.
  const UpgradeNoticeScope notice;
  double duration = WholeSixteenths(SessionLength);
  const bool converted = ConvertTranscribedSession(Program().m_strCurrentChannelSetFile, TranscribedFile(), folder,
                                                   duration, openSession, m_hWnd);
  ::DeleteFile(TranscribedFile());
  if (converted && !events.empty()) SaveCardEvents(folder, events);
  busy.reset();
  if (!converted) return false;

  if (!CreateSessionSettingsTemp(m_hWnd, CString())) return false;
  ::MoveFile(DataRootFile(_T("SettingsTemp.dat")), folder + _T("\\Settings.dat"));
  if (!openSession && !::CopyFile(DataRootFile(_T("Protocol.dat")), folder + _T("\\Protocol.dat"), FALSE))
    ShowWarningMessageId(m_hWnd, kTextNoNewFile);

  CSaveSession saving(1, this);
  saving.DoModal();
  bool fullSaving = saving.m_bFirstChoice;
  if (!fullSaving) fullSaving = !CompressSessionFolder(*this, folder);

  if (!RecordLastSession(m_hWnd, chosen.m_dtCardSessionDate)) return false;
  // Named after the conversion: a recording that stopped before its script
  // ended and was kept as an open session is filed under its channel set,
  // which is what the browser looks for beside an open session.
  const CString fileName =
      openSession ? Program().m_strCurrentChannelSetFile : Program().m_strCurrentScriptFile;
  AddDownloadedSessionRow(chosen.m_dtCardSessionDate, fileName, static_cast<float>(duration), fullSaving, openSession);
  ShowInfoMessageId(m_hWnd, kTextDownloadDone);
  return true;
}

int CCompactFlash::ReadRecordedScript(float recordedDuration) {
  const std::optional<TDownloadOutline> outline =
      ReadRecordedOutline(RecordedTupleLong);
  if (!outline) {
    ShowErrorMessageId(m_hWnd, kTextCannotDownload);
    return kAbandon;
  }
  m_outline = *outline;
  if (m_outline.TotalDuration > recordedDuration)
    return ShowAppMessage(m_hWnd, LoadLangString(kTextScriptUnfinished), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
                   IDYES
               ? kImportAsOpen
               : kAbandon;
  return ChooseDownloadedScript(*this, CSelectScriptForDownloadSession::kCardImport, m_outline) ? kScriptSession
                                                                                                 : kAbandon;
}
