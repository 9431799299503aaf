// A stored session recorded as a live one meets the encoders: the
// simulators' channels (AddSimulatorEncoders) connected live against the
// loopback encoder simulators, the acquisition thread recording them
// through the device bridge until the session time is reached.
// The browser's and the export's tests replay such recordings as they
// would a user's.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LiveEncoders.h"
#include "MessageWindow.h"
#include "TestSet.h"
#include "acquisition/AcquisitionThread.h"
#include "acquisition/CDBChannelSet.h"

namespace acqtest {

inline void DeliverNothing() {}

// How far the simulators' stream may run ahead of the recording.
constexpr double kLeadSeconds = 0.5;

// The length of one recorded session and its file (Windows path).
struct SimulatorSession {
  std::u16string file;
  double seconds;
};

// Records the sessions one after the other from one connection of the
// simulators' channels, each at least its seconds long: the simulators
// started, the bridge loaded and the devices opened once for them and let
// go afterwards. The Pro's inputs carry `proSamples` when given, else the
// simulators' ramps; the simulators stream `speed` times as fast as real
// time, so that long sessions take a fraction of their time to record.
inline void RecordSimulatorSessions(const std::vector<SimulatorSession>& sessions, sim::SampleSource proSamples = {},
                                    double speed = 1.0) {
  auto encoders = proSamples ? std::make_unique<LiveEncoders>(std::move(proSamples)) : std::make_unique<LiveEncoders>();
  struct Down {
    LiveEncoders& encoders;
    ~Down() { encoders.TearDown(); }
  } down{*encoders};
  ASSERT_NO_FATAL_FAILURE(encoders->SetUp());
  encoders->SetStreamSpeed(speed);
  ASSERT_NO_FATAL_FAILURE(encoders->OpenDevices());
  // The simulators keep at most half a second of their stream ahead of the
  // recording, well within the second of samples the channels hold, however
  // fast they run and however busy the machine: what they make while the
  // session is connected and started is read after its start.
  encoders->PaceFromHere(kLeadSeconds);
  MessageWindow window;
  CDBChannelSet set;
  ASSERT_NO_FATAL_FAILURE(AddSimulatorEncoders(set));
  ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
  for (const SimulatorSession& session : sessions) {
    int error = 15000;
    CString message;
    ASSERT_EQ(set.CreateSessionDataFile(error, message, session.file.c_str()), 0) << win32::ToUtf8(message.GetString());
    acq::RunRecord run{&set, &DeliverNothing, 0, 0, window.hwnd()};
    ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
    encoders->PaceFromHere(kLeadSeconds);  // the recording starts again at 0 s
    const bool recorded = PumpUntil([&] {
      encoders->Taken(set.GetSessionTime());
      return set.GetSessionTime() >= session.seconds;
    }, 60000);
    acq::StopAcquisitionThread(true);
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
    ASSERT_TRUE(recorded) << session.seconds << " s of data";
    // A backlog beyond the second the channels hold is read a block a step,
    // and the device's queue drops its oldest samples while it lasts.
    ASSERT_LE(set.largestBacklog, int32_t(set.blockRate)) << "the recording fell behind the stream";
  }
}

}  // namespace acqtest
