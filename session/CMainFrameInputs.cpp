// Instrument inputs of the session window: every screen's inputs are tied
// to consumer buffers once when the session loads, the shown screen's
// callbacks are registered in the delivery list, and the block tick hands
// each new block to them after the processor-load check.
#include <algorithm>
#include <utility>

#include "acquisition/CDataConsumerBuffer.h"
#include "acquisition/CVirtChannel.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "db/ScreenRecords.h"
#include "instruments/CInstrument.h"
#include "session/CMainFrame.h"
#include "session/CpuLoadMeter.h"
#include "session/DeliveryList.h"
#include "session/ScreenBufferList.h"
#include "session/SessionNumbers.h"
#include "review/SessionWindowIds.h"
#include "win32/Time.h"

namespace {

constexpr int kBarGraphType = 5;

// The session's first seconds carry no load check, and the check samples at
// most this often (milliseconds of the system timer).
constexpr double kLoadCheckStart = 5.0;
constexpr DWORD kLoadCheckInterval = 5000;
constexpr int kLoadWarningPercent = 96;

bool IsVirtualChannel(int channel) { return channel >= kFirstVirtualChannel && channel < kFirstConstantChannel; }

// A virtual channel computed from one channel: its second operand is none
// or a general constant.
bool IsSingleInput(const CVirtChannel& channel) {
  return channel.input2Number <= 0 || channel.input2Number >= kFirstConstantChannel;
}

}  // namespace

CString CMainFrame::ScreenFolder() {
  const CString channelSetName = GetChannelSetName();
  return g_strDataRoot + u"\\Screens\\" + channelSetName.Left(channelSetName.GetLength() - 4) + u"\\";
}

bool CMainFrame::OpenScreenFile(const CString& name) {
  if (!contentcopy::IsPlainName(name) || !OpenDataFile(ScreenDatabase(), ScreenFolder() + name)) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, name);
    return false;
  }
  if (CADORecordset::OpenTableChecked(&ScreenInfoRecord(), true)) return true;
  ScreenDatabase().Close();
  return false;
}

void CMainFrame::CloseScreenFile() {
  ScreenInfoRecord().Close();
  ScreenDatabase().Close();
}

bool CMainFrame::ConnectSessionScreens(const CString* screenNames, int count) {
  try {
    for (int i = 0; i < count; ++i) {
      const CString& name = screenNames[i];
      if (!OpenScreenFile(name)) return false;
      // While they load, the instruments ask for the screen they are on.
      const CString shown = std::exchange(m_strScreenName, name);
      LoadScreenInstruments(true, true);
      CloseScreenFile();
      const bool connected = ConnectScreenInstruments(name);
      m_strScreenName = shown;
      if (!connected) return false;
      DeleteAllInstruments();
    }
  } catch (...) {
    return false;
  }
  return true;
}

// The buffer an input reads. A bar graph's first input shows a virtual
// channel's per-block value: a single-input channel gives one shared buffer
// at the block rate, any other the private buffer of its second input
// channel. Physical channels and constants there read their own buffer.
CDataConsumerBuffer* CMainFrame::ConsumerFor(CInstrument* instrument, int index, const InputDescriptor& input,
                                             bool& skip) {
  skip = false;
  CChannel* channel = m_channelSet.FindChannel(input.channel);
  if (!channel) {
    skip = true;
    return nullptr;
  }
  int number = input.channel;
  std::uint32_t rate = channel->rate;
  bool shared = false;
  CVirtChannel* virtualChannel = IsVirtualChannel(number) ? m_channelSet.FindVirtChannel(number) : nullptr;
  if (index == 0 && instrument->GetInstrumentType() == kBarGraphType && virtualChannel) {
    if (IsSingleInput(*virtualChannel)) {
      rate = m_channelSet.blockRate;
      shared = true;
    } else if (virtualChannel->input2) {
      number = static_cast<int>(virtualChannel->input2->number);
      rate = virtualChannel->input2->rate;
    }
  }
  if (CDataConsumerBuffer* existing = m_channelSet.FindConsumer(number, rate, shared)) return existing;
  const bool review = TheReviewState().sessionMode == kSessionReview;
  const double start = review ? acq::Acquisition().m_values.reviewDuration : -1.0;
  auto* buffer = new CDataConsumerBuffer(rate, shared ? 1 : 0, acq::kNoData);
  if (!m_channelSet.AddConsumer(buffer, number, start, shared ? 1 : 0)) {
    delete buffer;
    skip = true;
    return nullptr;
  }
  return buffer;
}

bool CMainFrame::ConnectScreenInstruments(const CString& screenName) {
  const bool review = TheReviewState().sessionMode == kSessionReview;
  for (CInstrument* instrument : std::vector<CInstrument*>(Instruments())) {
    try {
      if (review && instrument->GetInstrumentType() == kEvokedPotentialType) continue;
      for (int index = 0;; ++index) {
        InputDescriptor input;
        if (!instrument->GetDataInput(index, input)) {
          if (index == 0 && instrument->GetInstrumentType() == kBarGraphType) continue;
          break;
        }
        if (!input.callback || input.channel == 0) continue;
        bool skip = false;
        CDataConsumerBuffer* buffer = ConsumerFor(instrument, index, input, skip);
        if (skip) continue;
        TheScreenBufferList().Register(screenName, buffer);
      }
    } catch (...) {
      // An instrument that fails here goes without its remaining inputs.
    }
  }
  return true;
}

int CMainFrame::WireInputs() {
  UnwireInputs();
  // The shown screen's buffers were made when the session loaded; a screen
  // shown without that finds them made here.
  ConnectScreenInstruments(m_strScreenName);
  DeliveryList& list = TheDeliveryList();
  for (CInstrument* instrument : Instruments()) {
    bool editableVirtual = false;
    for (int index = 0;; ++index) {
      InputDescriptor input;
      if (!instrument->GetDataInput(index, input)) {
        if (index == 0 && instrument->GetInstrumentType() == kBarGraphType) continue;
        break;
      }
      if (!input.callback) continue;
      // Channel 0 is the delivery clock: counters, palettes and media
      // sources run from its ticks.
      CDataConsumerBuffer* buffer = nullptr;
      if (input.channel != 0) {
        bool skip = false;
        buffer = ConsumerFor(instrument, index, input, skip);
        if (skip) continue;
      }
      list.Add(&m_channelSet, buffer, input.callback, input.context, instrument);
      if (IsVirtualChannel(input.channel) && m_channelSet.FindVirtChannel(input.channel)) editableVirtual = true;
    }
    instrument->m_editableVirtualChannel = editableVirtual;
  }
  return WiredInputCount();
}

void CMainFrame::UnwireInputs() { TheDeliveryList().Clear(); }

int CMainFrame::WiredInputCount() const { return TheDeliveryList().Count(); }

bool CMainFrame::IsInstrumentLive(void* host, CInstrument* instrument) {
  const auto& live = static_cast<CMainFrame*>(host)->Instruments();
  return std::find(live.begin(), live.end(), instrument) != live.end();
}

// An item's instrument may be gone: closed by a callback of this round (a
// closing window) or deleted since the inputs were wired. Every owner is
// looked up among the screen's instruments; a screen holds few of them.
int CMainFrame::DeliverPendingData() { return TheDeliveryList().DeliverAll(&CMainFrame::IsInstrumentLive, this); }

int CMainFrame::CheckCpuLoad() {
  const double t = m_channelSet.GetSessionTime();
  const DWORD now = timeGetTime();
  SessionWindowGlobals& globals = TheSessionWindowGlobals();
  if (t < kLoadCheckStart) globals.lastLoadCheck = now;
  if (!globals.loadWarningGiven && TheReviewState().sessionMode == kSessionLive && t >= kLoadCheckStart &&
      now - globals.lastLoadCheck >= kLoadCheckInterval) {
    CpuLoadMeter& meter = TheCpuLoadMeter();
    meter.Sample();
    globals.lastLoadCheck = now;
    // In double, as the load is held: 0.96f lies just below 96 %.
    if (static_cast<int>(static_cast<double>(meter.load) * 100.0) >= kLoadWarningPercent && m_hWnd)
      PostMessage(sessionwnd::kProcessorLoadWarning, 0, 0);
  }
  return DeliverPendingData();
}

void CMainFrame::StartLiveValuesExport() {
  m_channelSet.CreateLiveValuesMemory(acq::kLiveValuesName);
  m_liveValuesFile.Open(g_strDataRoot + _T("\\ChannelData.tmp"), m_channelSet.LiveHeader());
}

int CMainFrame::CollectScreenBuffers(std::vector<CDataConsumerBuffer*>& out) {
  out = TheScreenBufferList().BuffersOf(m_strScreenName);
  return static_cast<int>(out.size());
}
