// Sessions recorded away from the computer turned into session recordings:
// a recorder card's session played through the device bridge and acquired
// block by block like a live session, and a wearable recorder's session
// written by the bridge's own export.
#include "acquisition/CDBChannelSet.h"

#include <algorithm>
#include <cmath>

#include "datafiles/CProgressDialog.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/UnitDatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "db/UnitRecords.h"
#include "win32/Thread.h"
#include "win32/Time.h"

namespace {

constexpr int kTextCannotDownload = 718;
constexpr int kTextDownloading = 952;
constexpr int kTextKeepAsOpenSession = 871;
constexpr int kTextExportedSamples = 2766;
constexpr uint32_t kDownloadBlockRate = 16;
// The state word a read sets when the played file has ended or failed.
constexpr int kEndOfPlayedData = 1;
// A played file that stops delivering short of its end is given up after
// this long without a block, so the download never spins for ever.
constexpr DWORD kNoBlockTimeoutMs = 5000;
constexpr DWORD kRetryPauseMs = 5;
// The recording header of one encoder: encoder count, channel count, a
// record per channel, values per second and block rate.
constexpr uint64_t kOneEncoderHeaderBytes = 16;
constexpr int kWearableSensorA = 1000;
constexpr int kWearableSensorB = 1001;

int InputRate(const CRecEncoderProtocol& protocol, int input) {
  const short rates[] = {protocol.RateChannel1, protocol.RateChannel2, protocol.RateChannel3, protocol.RateChannel4,
                         protocol.RateChannel5, protocol.RateChannel6, protocol.RateChannel7, protocol.RateChannel8,
                         protocol.RateChannel9, protocol.RateChannel10};
  return rates[input];
}

// The input a physical channel number uses: A for 1, 11, 21...
int InputOf(int channelNumber) { return ((channelNumber - 1) % 10 + 10) % 10; }

void ShowCannotDownload(HWND owner) {
  ShowAppMessage(owner, LoadLangString(kTextCannotDownload), MB_OK | MB_ICONERROR);
}

// The sensor code the wearable export takes for a channel: its own when it
// is one of the recorder's sensors, else none.
int WearableSensorCode(const CEncoderDevice& encoder, uint32_t number) {
  const CPhysChannel* channel = encoder.FindChannel(number);
  if (!channel) return 0;
  const int code = int(channel->sensorType);
  return code == kWearableSensorA || code == kWearableSensorB ? code : 0;
}

// Forgets a played file's name when the download ends: the name belongs
// to the caller.
class PlayedNameScope {
 public:
  explicit PlayedNameScope(CEncoderDevice& encoder) : encoder_(encoder) {}
  ~PlayedNameScope() { encoder_.deviceName = nullptr; }
  PlayedNameScope(const PlayedNameScope&) = delete;
  PlayedNameScope& operator=(const PlayedNameScope&) = delete;

 private:
  CEncoderDevice& encoder_;
};

}  // namespace

bool CDBChannelSet::ComputeRecordingRates(uint32_t& bytesPerSecond, int& channelCount, int& maxRate, HWND owner) {
  const CString& setName = Program().m_strCurrentChannelSetFile;
  CADODatabase channelSet;
  if (!::OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, setName);
    return false;
  }
  CRecPhysChan row(&channelSet);
  if (!OpenRecordQuery(row, _T("SELECT * FROM PhysicalChannels"), true)) {
    ReportOutdatedDataFile(owner, setName);
    return false;
  }
  channelCount = int(row.GetRecordCount());
  CADODatabase unit;
  if (!OpenUnitDatabase(owner, unit)) return false;
  CString sql;
  sql.Format(_T("SELECT * FROM EncoderProtocol WHERE ProtocolID = %d"), g_nCurrentEncoderProtocol);
  CRecEncoderProtocol protocol(&unit);
  // Without the protocol's row there are no rates to size the file by.
  if (!OpenRecordQuery(protocol, sql, true) || protocol.GetRecordCount() == 0) {
    ShowSessionWarningFormatted(owner, kTextOutdatedUnitFile, _T("QZRUnit.dat"));
    return false;
  }
  uint32_t sum = 0;
  maxRate = 0;
  ForEachRow(row, [&] {
    const int rate = std::max(InputRate(protocol, InputOf(row.PChannelNumber)), 0);
    sum += uint32_t(rate);
    maxRate = std::max(maxRate, rate);
    return true;
  });
  bytesPerSecond = 4 * sum;
  return true;
}

bool CDBChannelSet::StartDownload(CEncoderDevice& encoder, const CString& sourceFile) {
  // Bound afresh, as a live session's connection does: the bridge forgets
  // the channels of an earlier download, whose handles are gone.
  if (!encoder.BindApi() || !encoder.Open(sourceFile)) return false;
  connected = 1;
  ActivateAllChannels();
  blockRate = g_nProgramBlockRate = kDownloadBlockRate;
  return SetDeliveryRate(kDownloadBlockRate) && Start(false);
}

CDBChannelSet::DownloadEnd CDBChannelSet::CopyPlayedBlocks(CEncoderDevice& encoder, uint64_t expectedEnd,
                                                           HWND progressBox) {
  auto& state = acq::Acquisition().m_values.lastAcquisitionError;
  state = 0;
  DWORD lastBlock = GetTickCount();
  while (state != kEndOfPlayedData && position < expectedEnd) {
    if (!encoder.ReadBlock(true)) {
      if (state == kEndOfPlayedData) break;
      if (GetTickCount() - lastBlock > kNoBlockTimeoutMs) return DownloadEnd::kFailed;
      Sleep(kRetryPauseMs);
      continue;
    }
    lastBlock = GetTickCount();
    const bool written = WriteBlock(0);
    encoder.ClearBlockFlags();
    if (!written) return DownloadEnd::kFailed;
    ReportDownloadProgress(encoder.GetPlaybackPosition(), progressBox);
  }
  return position >= expectedEnd ? DownloadEnd::kReached : DownloadEnd::kEnded;
}

bool CDBChannelSet::DownloadCardSession(int encoderNumber, const CString& sourceFile, const CString& recordingPath,
                                        double& duration, uint8_t& acceptIncomplete, HWND owner) {
  CEncoderDevice* encoder = GetEncoder(encoderNumber - 1);
  if (!encoder) return false;
  encoder->ReleaseApi();
  uint32_t bytesPerSecond = 0;
  int channelCount = 0;
  int maxRate = 0;
  if (!ComputeRecordingRates(bytesPerSecond, channelCount, maxRate, owner)) return false;
  const uint64_t headerBytes = kOneEncoderHeaderBytes + uint64_t(channelCount) * sizeof(acq::RecordedChannel);
  const uint64_t seconds = uint64_t(std::ceil(std::max(duration, 0.0)));
  if (!CreateDataFile(recordingPath, headerBytes + seconds * bytesPerSecond)) return false;

  PlayedNameScope playedName(*encoder);
  if (!StartDownload(*encoder, sourceFile)) {
    Stop(true);
    CloseDataFile(false, false);
    return false;
  }
  if (encoder->GetSyncState() == 0) {
    ShowCannotDownload(owner);
    Stop(false);
    CloseDataFile(true, true);
    return false;
  }
  const uint64_t expectedEnd = segmentStart + uint64_t(duration * 4.0 * valuesPerSecond);
  CProgressDialog progress(int(maxRate * duration), LoadLangString(kTextDownloading), CWnd::FromHandle(owner));
  progress.Create();
  const DownloadEnd end = CopyPlayedBlocks(*encoder, expectedEnd, progress.GetSafeHwnd());
  progress.DestroyWindow();
  if (end == DownloadEnd::kFailed) ShowCannotDownload(owner);
  Stop(false);
  // Cut to what was written: a recording that ends early must not replay
  // the zeros of its unwritten seconds as samples.
  const uint64_t written = position;
  CloseDataFile(true, true);
  if (end == DownloadEnd::kFailed) return false;
  if (end == DownloadEnd::kReached) return true;

  duration = bytesPerSecond ? double(written - std::min(written, headerBytes)) / bytesPerSecond : 0.0;
  if (acceptIncomplete == 1) return true;
  const int answer = ShowAppMessage(owner, LoadLangString(kTextKeepAsOpenSession),
                                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (answer != IDYES) return false;
  acceptIncomplete = 1;
  return true;
}

void CDBChannelSet::ReportDownloadProgress(int32_t position, void* progressBox) {
  if (progressBox) SendDlgItemMessage(static_cast<HWND>(progressBox), CProgressDialog::kBarId, PBM_SETPOS, WPARAM(position), 0);
}

bool CDBChannelSet::DownloadWearableSession(int encoderNumber, const CString& sourceFile,
                                            const CString& recordingPath, HWND owner) {
  CEncoderDevice* encoder = GetEncoder(encoderNumber - 1);
  if (!encoder) return false;
  CProgressDialog progress(100, LoadLangString(kTextDownloading), CWnd::FromHandle(owner));
  progress.Create();
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  int32_t exported = 0;
  const bool ok = table.ExportWearableSession2 &&
                  table.ExportWearableSession2(sourceFile, recordingPath, 0, &ReportDownloadProgress,
                                               progress.GetSafeHwnd(), WearableSensorCode(*encoder, 1),
                                               WearableSensorCode(*encoder, 2), &exported);
  progress.DestroyWindow();
  if (!ok) {
    CString count;
    count.Format(LoadLangString(kTextExportedSamples).GetString(), exported);
    ShowAppMessage(owner, LoadLangString(kTextCannotDownload) + _T("\n") + count, MB_OK | MB_ICONERROR);
  }
  return ok;
}
