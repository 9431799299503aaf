// The session window: the host of the session's screen. It answers the
// instruments' host operations from the session's channel set, wires every
// instrument input to a consumer buffer of its channel (or to the delivery
// clock) and hands each delivered block to the inputs.
#pragma once

#include <set>
#include <vector>

#include "acquisition/AcquisitionThread.h"
#include "acquisition/CChannelSet.h"
#include "acquisition/ConsumerLink.h"
#include "instruments/CScreen.h"

class CMainFrame : public CScreen {
 public:
  // Seconds of samples every consumer buffer keeps for lookups.
  static constexpr double kLiveBufferSeconds = 10.0;

  explicit CMainFrame(CChannelSet* channelSet);
  ~CMainFrame() override;

  static constexpr int kSoundChannels = 64;

  const CString& GetChannelSetName() override { return m_channelSetName; }
  const CString& GetScreenName() override { return m_screenName; }
  int DeliverPendingData() override;
  double GetCurrentSessionTime() override;
  int GetElapsedMilliseconds() override;
  void HideInstrument(int controlId) override { m_hidden.insert(controlId); }
  bool IsInstrumentHidden(int controlId) override { return m_hidden.count(controlId) != 0; }
  double GetSamplePeriod() override { return 1.0 / m_baseRate; }
  bool HasActiveProtocol() override { return false; }
  int GetClientID() override { return m_clientId; }
  double GetChannelValue(int channel, double time) override;
  bool ResolveChannelInput(int channel, bool& direct, int& resolved) override;
  bool GetChannelBuffer(int channel, const float*& samples, int& count, int& rate) override;
  const float* GetChannelBlock(int channel, double start, double duration, int& count, BlockHeader& header, int item,
                               float& value) override;

  // Asks every instrument for its inputs and ties each to a consumer buffer
  // of its channel, or to the delivery clock for channel 0; answers the
  // number of inputs wired. Inputs of channels the set lacks are skipped.
  int WireInputs();
  void UnwireInputs();
  int WiredInputCount() const { return static_cast<int>(m_inputs.size()); }

  // The run record the acquisition thread delivers through; its routine
  // delivers to the frame that filled it last.
  acq::RunRecord& PrepareRun();

  // The program's sound system, which every instrument's feedback plays
  // through; a failure is shown and the session runs without sound.
  bool OpenSoundSystem();
  void CloseSoundSystem();
  // The session window's sound command: feedback on or off for the whole
  // program.
  void ToggleProgramSound();

  // Review of a recording: the set, connected on its recording, reads the
  // whole of it into the consumer buffers of the instruments' inputs, so
  // that every review time can be shown. False when the buffers cannot
  // hold it.
  bool ReadRecordingForReview(double duration);

  CString m_channelSetName;
  CString m_screenName;
  int m_clientId = 0;
  std::uint32_t m_baseRate = 256;

 private:
  struct WiredInput {
    CInstrument* owner;
    ConsumerLink link;
  };
  static void DeliverToRunningFrame();
  CDataConsumerBuffer* ConsumerOf(int channel);

  CChannelSet* m_channelSet;
  std::vector<WiredInput> m_inputs;
  std::set<int> m_hidden;
  bool m_ownsSoundSystem = false;
  acq::RunRecord m_run;
};
