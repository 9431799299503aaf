#include "session/CMainFrame.h"

#include <algorithm>
#include <utility>

#include "acquisition/CDataConsumerBuffer.h"
#include "acquisition/SoundErrors.h"
#include "db/ProgramObjects.h"
#include "instruments/CInstrument.h"

namespace {

// The bar graph's first input is optional: a bar without a Y1 channel still
// offers its Y2 input at index 1.
constexpr int kBarGraphType = 5;
constexpr int kFirstVirtualChannel = 101;
constexpr int kFirstConstantChannel = 501;

CMainFrame* g_runningFrame = nullptr;

}  // namespace

CMainFrame::CMainFrame(CChannelSet* channelSet) : m_channelSet(channelSet) {}

CMainFrame::~CMainFrame() {
  if (g_runningFrame == this) g_runningFrame = nullptr;
  CloseSoundSystem();
}

bool CMainFrame::OpenSoundSystem() {
  ProgramFeedback& program = TheProgramFeedback();
  if (program.system) return true;
  FMOD::System* system = nullptr;
  FMOD_RESULT result = FMOD_System_Create(&system);
  if (result == FMOD_OK) result = system->init(kSoundChannels, FMOD_INIT_NORMAL, nullptr);
  if (result != FMOD_OK) {
    if (system) system->release();
    ShowSoundError(result);
    return false;
  }
  program.system = system;
  m_ownsSoundSystem = true;
  return true;
}

void CMainFrame::CloseSoundSystem() {
  ProgramFeedback& program = TheProgramFeedback();
  if (!program.system || !std::exchange(m_ownsSoundSystem, false)) return;
  // The instruments let go of their sounds first.
  for (CInstrument* instrument : Instruments()) instrument->ReleaseFeedbackSounds();
  program.system->close();
  program.system->release();
  program.system = nullptr;
}

void CMainFrame::ToggleProgramSound() {
  ProgramFeedback& program = TheProgramFeedback();
  program.soundOn = !program.soundOn;
  if (program.soundOn) return;
  for (CInstrument* instrument : Instruments()) instrument->StopFeedback();
}

CDataConsumerBuffer* CMainFrame::ConsumerOf(int channel) {
  if (CDataConsumerBuffer* shared = m_channelSet->FindConsumer(channel, 0, false)) return shared;
  CChannel* source = m_channelSet->FindChannel(channel);
  if (!source) return nullptr;
  auto* consumer = new CDataConsumerBuffer(source->rate, 0);
  const double seconds = m_channelSet->mode == acq::kModeStored ? Program().m_acquisition.reviewDuration
                                                                 : kLiveBufferSeconds;
  if (!m_channelSet->AddConsumer(consumer, channel, seconds, 0)) {
    delete consumer;
    return nullptr;
  }
  return consumer;
}

int CMainFrame::WireInputs() {
  UnwireInputs();
  for (CInstrument* instrument : Instruments()) {
    bool editableVirtual = false;
    InputDescriptor input;
    for (int index = 0;; ++index) {
      input = InputDescriptor{};
      if (!instrument->GetDataInput(index, input)) {
        if (index == 0 && instrument->GetInstrumentType() == kBarGraphType) continue;
        break;
      }
      if (!input.callback) continue;
      // Channel 0 is the delivery clock: counters, palettes and media
      // sources run from its ticks.
      CDataConsumerBuffer* consumer = nullptr;
      if (input.channel != 0) {
        consumer = ConsumerOf(input.channel);
        if (!consumer) continue;
      }
      WiredInput wired{instrument, {}};
      wired.link.Init(m_channelSet, consumer, input.callback, input.context);
      m_inputs.push_back(wired);
      if (input.channel >= kFirstVirtualChannel && input.channel < kFirstConstantChannel &&
          m_channelSet->FindVirtChannel(input.channel))
        editableVirtual = true;
    }
    instrument->m_editableVirtualChannel = editableVirtual;
  }
  return WiredInputCount();
}

void CMainFrame::UnwireInputs() { m_inputs.clear(); }

int CMainFrame::DeliverPendingData() {
  // A callback may delete its instrument (a closing window); later inputs
  // of that instrument are then skipped.
  const std::vector<WiredInput> inputs = m_inputs;
  for (const WiredInput& input : inputs) {
    const auto& live = Instruments();
    if (std::find(live.begin(), live.end(), input.owner) == live.end()) continue;
    ConsumerLink link = input.link;
    link.Deliver();
  }
  return static_cast<int>(inputs.size());
}

double CMainFrame::GetCurrentSessionTime() {
  if (TheReviewState().sessionMode == kSessionReview) return TheReviewState().reviewTime;
  return m_channelSet->deliveredTime;
}

int CMainFrame::GetElapsedMilliseconds() {
  if (!TheReviewState().running) return 0;
  return static_cast<int>(m_channelSet->deliveredTime * 1000.0);
}

double CMainFrame::GetChannelValue(int channel, double time) {
  CDataConsumerBuffer* consumer = m_channelSet->FindConsumer(channel, 0, false);
  return consumer ? consumer->GetValueAt(time) : acq::kNoData;
}

bool CMainFrame::ResolveChannelInput(int channel, bool& direct, int& resolved) {
  direct = true;
  resolved = channel;
  return m_channelSet->FindChannel(channel) != nullptr;
}

bool CMainFrame::GetChannelBuffer(int channel, const float*& samples, int& count, int& rate) {
  CDataConsumerBuffer* consumer = m_channelSet->FindConsumer(channel, 0, false);
  if (!consumer) return false;
  samples = consumer->ReadBuffer();
  count = static_cast<int>(consumer->ReadyCount());
  rate = static_cast<int>(consumer->Rate());
  return true;
}

const float* CMainFrame::GetChannelBlock(int channel, double start, double duration, int& count,
                                         BlockHeader& header, int item, float& /*value*/) {
  CDataConsumerBuffer* consumer = m_channelSet->FindConsumer(channel, 0, false);
  if (!consumer) return nullptr;
  std::int32_t found = 0;
  const float* block = consumer->GetBlock(start, duration, found, &header, item, false);
  count = found;
  return block;
}

bool CMainFrame::ReadRecordingForReview(double duration) {
  TheReviewState().sessionMode = kSessionReview;
  Program().m_acquisition.reviewDuration = static_cast<float>(duration);
  m_channelSet->SetProcessingMode(acq::kModeStored);
  WireInputs();
  if (!m_channelSet->ResizeConsumers(duration)) return false;
  m_channelSet->SeekTo(0.0, true);
  // The buffers keep what was read: review reads them by time, without
  // the swaps of a delivery.
  while (m_channelSet->AcquireBlock(true, false) == 0) {
  }
  return true;
}

acq::RunRecord& CMainFrame::PrepareRun() {
  g_runningFrame = this;
  m_run = acq::RunRecord{};
  m_run.set = m_channelSet;
  m_run.deliver = &CMainFrame::DeliverToRunningFrame;
  m_run.window = m_hWnd;
  return m_run;
}

void CMainFrame::DeliverToRunningFrame() {
  if (g_runningFrame) g_runningFrame->DeliverPendingData();
}
