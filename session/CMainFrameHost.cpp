// The host operations the instruments call back on the session window, and
// the plain queries beside them: all answered from the session's channel
// set, the session event store and the window's own controls.
#include "acquisition/CDataConsumerBuffer.h"
#include "acquisition/CVirtChannel.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SettingChanges.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/CSetConfiguration.h"
#include "export/CExportData.h"
#include "instruments/CInstrument.h"
#include "media/CStorageEditor.h"
#include "instruments/CVideoStreamInstrument.h"
#include "reports/CSetPreDefinedLabels.h"
#include "scripts/CProtocol.h"
#include "datafiles/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "session/SessionDvdPlayer.h"
#include "datafiles/GlobalOptions.h"
#include "session/SessionNumbers.h"
#include "review/CSegmentTime.h"
#include "review/RecomputeAreaStatistics.h"
#include "review/SessionWindowIds.h"

namespace {

constexpr int kAVSyncEvent = 12;
constexpr int kDvdInstrumentType = 28;
constexpr int kOptionsMenu = 5;
constexpr int kStartOptionsItem = 3;

}  // namespace

bool CMainFrame::CreateSessionBars() {
  m_hGuiFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return TheReviewState().sessionMode == kSessionReview ? BuildReviewToolBar() : BuildLiveToolBar();
}

bool CMainFrame::IsInstrumentHidden(int controlId) {
  for (const HiddenInstrumentEntry& entry : TheHiddenInstruments())
    if (entry.screenName == m_strScreenName && entry.controlId == controlId) return true;
  return false;
}

void CMainFrame::HideInstrument(int controlId) {
  TheHiddenInstruments().push_back(HiddenInstrumentEntry{m_strScreenName, static_cast<short>(controlId)});
}

const CString& CMainFrame::GetChannelSetName() { return Program().m_strCurrentChannelSetFile; }

int CMainFrame::GetClientID() { return g_nCurrentClientID; }

int CMainFrame::GetElapsedMilliseconds() {
  return m_channelSet.IsMapped() ? static_cast<int>(m_channelSet.GetElapsedMilliseconds()) : 0;
}

void CMainFrame::OnInstrumentSelected(CInstrument* /*previous*/) {
  CInstrument* current = TheReviewState().currentInstrument;
  SessionWindowGlobals& globals = TheSessionWindowGlobals();
  if (current == globals.lastScaleInstrument) return;
  globals.lastScaleInstrument = current;
  m_ScaleInfo = ScaleInfo{};
  if (current) current->GetScaleInfo(m_ScaleInfo);
  UpdateScaleControls();
}

// Segments of one source that lie at most 0.125 s apart become one.
bool CMainFrame::StoreSessionEvents() { return MergeCloseSegments(); }

double CMainFrame::GetCurrentSessionTime() {
  if (TheReviewState().sessionMode == kSessionReview) return TheReviewState().reviewTime;
  return m_channelSet.deliveredTime;
}

double CMainFrame::GetSamplePeriod() {
  const std::uint32_t blockRate = m_channelSet.blockRate ? m_channelSet.blockRate : 16;
  return 1.0 / blockRate;
}

double CMainFrame::GetChannelValue(int channel, double time) {
  CChannel* found = m_channelSet.FindChannel(channel);
  CDataConsumerBuffer* buffer = found ? m_channelSet.FindConsumer(channel, found->rate, false) : nullptr;
  return buffer ? buffer->GetValueAt(time) : 0.0;
}

bool CMainFrame::ResolveChannelInput(int channel, bool& own, int& resolved) {
  if (!m_channelSet.FindChannel(channel)) return false;
  own = true;
  resolved = channel;
  CVirtChannel* virtualChannel = channel >= kFirstVirtualChannel && channel < kFirstConstantChannel
                                     ? m_channelSet.FindVirtChannel(channel)
                                     : nullptr;
  if (!virtualChannel) return true;
  const int second = virtualChannel->input2Number;
  if (second >= kFirstConstantChannel) {
    own = false;
    resolved = second;
  } else if (second > 0 && virtualChannel->input2) {
    own = false;
    resolved = second;
  }
  return true;
}

bool CMainFrame::GetChannelBuffer(int channel, const float*& samples, int& count, int& rate) {
  CChannel* found = m_channelSet.FindChannel(channel);
  CDataConsumerBuffer* buffer = found ? m_channelSet.FindConsumer(channel, found->rate, false) : nullptr;
  if (!buffer) return false;
  samples = buffer->ReadBuffer();
  count = static_cast<int>(buffer->ReadyCount());
  rate = static_cast<int>(buffer->Rate());
  return true;
}

namespace {

// The latest value of an array item present at or before the time: what
// the review shows for the item, where frames without it hold no data.
float LatestItemValue(CDataConsumerBuffer& buffer, double start, double duration, int item) {
  std::int32_t count = 0;
  BlockHeader header;
  const float* last = buffer.GetBlock(start, duration, count, &header, item, true);
  return last ? *last : acq::kNoData;
}

}  // namespace

const float* CMainFrame::GetChannelBlock(int channel, double start, double duration, int& count,
                                         BlockHeader& header, int item, float& value) {
  CChannel* found = m_channelSet.FindChannel(channel);
  CDataConsumerBuffer* buffer = found ? m_channelSet.FindConsumer(channel, found->rate, false) : nullptr;
  if (!buffer) return nullptr;
  std::int32_t blockCount = 0;
  const float* block = buffer->GetBlock(start, duration, blockCount, &header, item, false);
  count = blockCount;
  // Only an array channel's buffer finds a value by its item.
  if (block && item >= 0 && buffer->arrayKind) value = LatestItemValue(*buffer, start, duration, item);
  return block;
}

// Kinds: 0 and 2 the cut-off frequencies, -1 and 4 the channel's or the
// constant's value, 1 the time period and the value, others the two
// coefficients.
bool CMainFrame::GetVirtChannelParameter(int channel, int kind, float& a, float& b) {
  const int number = static_cast<short>(channel);
  TVirtChannelSettings settings = NewVirtChannelSettings();
  float value = 0.0f;
  if ((kind == -1 || kind == 1) && !m_channelSet.GetVirtChannelValue(number, value)) return false;
  if (kind == 4 && !m_channelSet.GetConstantValue(number, value)) return false;
  int algorithm = 0;
  if (kind != -1 && kind != 4 && !m_channelSet.GetVirtChannelSettings(number, settings, algorithm)) return false;
  switch (kind) {
    case 0:
    case 2:
      a = settings.LowCutoffFrequency;
      b = settings.HighCutoffFrequency;
      break;
    case -1:
    case 4:
      a = value;
      break;
    case 1:
      a = settings.TimePeriod;
      b = value;
      break;
    default:
      a = settings.Coefficient1;
      b = settings.Coefficient2;
  }
  return true;
}

bool CMainFrame::GetVirtChannelSettings(int channel, void* block, int& algorithm, bool withValue, float& value) {
  const int number = static_cast<short>(channel);
  if (withValue) {
    if (number >= kFirstConstantChannel) return m_channelSet.GetConstantValue(number, value);
    m_channelSet.GetVirtChannelValue(number, value);
  }
  return m_channelSet.GetVirtChannelSettings(number, *static_cast<TVirtChannelSettings*>(block), algorithm);
}

int CMainFrame::GetEPGeneratorSeed(int channel) { return m_channelSet.GetEPGeneratorSeed(static_cast<short>(channel)); }

void CMainFrame::EditVirtChannelSettings(int channel) {
  m_nVcEditChannel = channel == -1 ? 0 : channel;
  SendMessage(WM_COMMAND, sessionwnd::kEditVcSettings, 0);
}

void CMainFrame::EditVcSettingsFromDialog(void* context, int channel) {
  m_bVcEditFromDialog = true;
  m_nVcEditChannel = channel;
  m_pVcEditContext = context;
  SendMessage(WM_COMMAND, sessionwnd::kEditVcSettings, 0);
  m_pVcEditContext = nullptr;
  m_bVcEditFromDialog = false;
}

void CMainFrame::EditVirtChannelSettingsFromDialog(int channel, CWnd* owner) {
  EditVcSettingsFromDialog(owner, channel);
}

// Top-level items by position: Session is 1, Screens 2.
void CMainFrame::EnableMainControls(bool enable) {
  if (m_wndToolBar.m_hWnd) m_wndToolBar.EnableWindow(enable);
  CMenu* menu = GetMenu();
  if (!menu) return;
  const bool review = TheReviewState().sessionMode == kSessionReview;
  for (int position = 0; position < menu->GetMenuItemCount(); ++position) {
    bool on = enable;
    if (position == 1 && review) on = false;
    if (position == 2 && !m_bOpenDisplay && !review) on = false;
    menu->EnableMenuItem(static_cast<UINT>(position), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
  }
}

void CMainFrame::SyncSessionTime() {
  if (!m_bInitialised) return;
  const double time =
      TheReviewState().sessionMode == kSessionReview ? GetReplayTime() : m_channelSet.GetSessionTime();
  if (!g_bSuppressSettingsReplay) ReplaySettingsChangesUntil(m_channelSet, time);
}

int CMainFrame::SampleStatisticItems() {
  TakeStatisticValues(m_channelSet, m_statisticLists[0]);
  return 0;
}

bool CMainFrame::IsChannelSetRunning() { return m_channelSet.running != 0; }

// A script session advances only while its script runs a timed step: an
// instruction step waits for a key or a condition.
bool CMainFrame::IsSessionAdvancing() {
  if (!IsChannelSetRunning() || m_bPaused) return false;
  if (m_bOpenDisplay) return true;
  return m_pProtocol && m_pProtocol->IsRunning() && !m_pProtocol->IsInstructionStep();
}

void CMainFrame::CancelInstrumentMode() {
  CInstrument* current = TheReviewState().currentInstrument;
  if (current && current->m_hWnd && ::GetCapture() == current->m_hWnd) ::ReleaseCapture();
}

CString CMainFrame::GetEventLabelText(int labelId) {
  // The keypad's digits are the digits.
  if (labelId >= 96 && labelId <= 105) labelId -= 48;
  CRecPreDefinedLabels& labels = Program().m_recLabels;
  if (labels.IsOpen()) {
    CString criteria;
    criteria.Format(u"LabelID = %d", labelId);
    if (labels.Find(criteria)) return labels.LabelText;
  }
  if (labelId >= 58 && labelId <= 64) return CString();
  return CString(static_cast<TCHAR>(labelId));
}

void CMainFrame::OnEventMarkerLabels() {
  CSetPreDefinedLabels dialog(&Program().m_recLabels, true, this, false, 0, GlobalOptions.ShowPreDefinedLabelList);
  dialog.DoModal();
}

void CMainFrame::OnVideoStorage() {
  CStorageEditor editor(this);
  editor.DoModal();
  // Video stream instruments show their hint or place mat for the library
  // as it is now.
  for (CInstrument* instrument : std::vector<CInstrument*>(Instruments()))
    if (auto* video = dynamic_cast<CVideoStreamInstrument*>(instrument)) video->RefreshAfterStorageEdit();
}

// The session's channel set, as configured, for reading.
void CMainFrame::OnChannelParameters() {
  CSetConfiguration view(0, this);
  view.DoModal();
}

// A segment's label names it in the statistics, so it must be unique.
bool CMainFrame::EditMarkerLabel(CWnd* parent, CString& label, int eventType, std::int64_t eventTimeMs) {
  constexpr int kSegmentEvent = 9;
  CSetPreDefinedLabels dialog(&Program().m_recLabels, false, parent, eventType == kSegmentEvent, eventTimeMs,
                              GlobalOptions.ShowPreDefinedLabelList);
  dialog.m_strLabelText = label;
  if (dialog.DoModal() != IDOK) return false;
  label = dialog.m_strLabelText;
  return true;
}

// The range of the session shown, replayed through the session's own
// channel set; its event lists stay as the window has them. The user first
// confirms or adjusts the range within the window shown.
void CMainFrame::ExportDataRange(double start, double end) {
  const double duration = static_cast<double>(acq::Acquisition().m_values.reviewDuration);
  CSegmentTime times(this);
  times.segmentStart = start;
  times.segmentEnd = end;
  times.windowStart = GetCurrentSessionTime();
  times.windowEnd = times.windowStart + TheReviewState().timeWindow;
  times.sessionLength = duration;
  times.showEncoding = 1;
  if (times.DoModal() != IDOK) return;
  CExportData dialog(true, CExportData::kModeFromSessionWindow, true, &m_channelSet, this);
  dialog.m_dSessionDuration = duration;
  dialog.m_dStartTime = times.segmentStart;
  dialog.m_dEndTime = times.segmentEnd;
  dialog.m_bFixedRange = true;
  dialog.DoModal();
}

void CMainFrame::ReportSilentWirelessEncoders() {
  CString text = LoadLangString(2784) + u" " + LoadLangString(2785);
  if (m_bHasDeviceDetail) text += u"\n\n" + m_strDeviceDetail;
  ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONERROR);
  m_bWaitingForEncoder = false;
}

// Each listed event is counted; the walk ends at the first one after the
// review time, or at one exactly there when stepping back.
int CMainFrame::GetStepIndex(int direction) {
  const double replay = GetReplayTime();
  int count = 0;
  for (const auto& [time, type] : ListedEvents()) {
    ++count;
    if (time == replay) {
      if (direction == -1) return count;
      continue;
    }
    if (time < replay) continue;
    if (direction == 1) return count - 1;
    if (direction == -1) return type == kAVSyncEvent ? count - 1 : count;
    return count < 2 || count >= m_nEventTotal ? count - 1 : count;
  }
  return count + 1;
}

double CMainFrame::FindNeighbourEventTime(bool backward) {
  const double replay = GetReplayTime();
  double answer = replay;
  {
    SessionEventStoreLock lock;
    CPtrList& events = GetSessionEventList();
    for (POSITION pos = events.GetHeadPosition(); pos != nullptr;) {
      const double time = static_cast<const TSessionEvent*>(events.GetNext(pos))->time;
      if (backward && time < replay) answer = time;
      if (!backward && time > replay) {
        answer = time;
        break;
      }
    }
  }
  ScrollViewTo(answer);
  return answer;
}

// Brings a time into the shown window: a page at a time while the window
// fits the activity or the session, else straight to it.
void CMainFrame::ScrollViewTo(double time) {
  const double window = TheReviewState().timeWindow;
  const double start = m_reviewWindowStart;
  if (time >= start && time <= start + window) return;
  const bool fitMode =
      m_nTimeFrameCommand == sessionwnd::kFitToActivity || m_nTimeFrameCommand == sessionwnd::kFitToSession;
  double delta = 0.0;
  if (fitMode) {
    delta = time < start ? -window : window;
  } else {
    delta = time - start;
    if (delta < 0) delta -= window;
  }
  m_reviewWindowStart = start + delta;
  SetInstrumentsTimeRange(m_reviewWindowStart, m_reviewWindowStart + window);
}

bool CMainFrame::QueryStartSession() {
  // A drive that went away locked must not keep the new one's tray free.
  ForgetDvdDrive();
  if (ScanDvdDrives() > 0) {
    LockDvdTray(1);
    return true;
  }
  const CString question = LoadLangString(538) + LoadLangString(711);
  return MessageBox(question, g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void CMainFrame::BeginSessionUI() {
  m_bUsesDvd = true;
  if (InReviewSession()) return;
  CMenu* menu = GetMenu();
  OfferStartOptions(menu ? menu->GetSubMenu(kOptionsMenu) : nullptr);
  OpenDvdPlayerOnce();
  LockDvdTray(1);
}

void CMainFrame::EndSessionUI() {
  dvd::CloseDvdPlayer();
  LockDvdTray(0);
  // A drive that is gone keeps no lock: the next DVD screen locks the tray
  // of the drive it finds.
  ForgetDvdTrayLock();
  m_bUsesDvd = false;
  m_bStartOptionsSet = false;
  CMenu* menu = GetMenu();
  if (CMenu* options = menu ? menu->GetSubMenu(kOptionsMenu) : nullptr)
    options->EnableMenuItem(kStartOptionsItem, MF_BYPOSITION | MF_GRAYED);
}

void CMainFrame::OnSessionTick() {
  CInstrument* dvd = FindInstrument(kDvdInstrumentType, -1, true);
  TheSessionWindowGlobals().currentDvdInstrument = dvd;
  // Without a DVD instrument on the screen the player waits in the session
  // window.
  if (!dvd && dvd::HasDvdPlayer()) dvd::PauseDvd(true, this);
}
