// An opened recorder made ready for reading its stored sessions, against
// the recorder simulator through the wearable library's network emulator.
#include "devices/wearable/tests/OrvoTestSupport.h"
#include "RecorderConnection.h"

namespace {

class OrvoDownloadRecorder : public orvotest::EmulatorTest {};

// Parsing runs with exceptions off: text that is not JSON yields a discarded value, which is no
// object and is skipped. An object without an "ID" adds an empty string.
std::vector<std::string> RequestIds(sim::WearableRecorderSim& recorder) {
  std::vector<std::string> ids;
  for (const std::string& text : recorder.Requests()) {
    const auto request = nlohmann::json::parse(text, nullptr, false);
    if (request.is_object()) ids.push_back(request.value("ID", ""));
  }
  return ids;
}

}  // namespace

TEST_F(OrvoDownloadRecorder, OnlyAnAutonomousRecorderIsGivenAConnection) {
  struct Case {
    const char* mode;
    bool opens;
  };
  for (const Case c : {Case{"Autonomous", true}, Case{"Computerized", false}}) {
    // Built anew for each case, so a request recorded in the first pass cannot be found in the
    // second.
    orvotest::EmulatedRecorders recorders(1);
    recorders[0].SetReply("GetConnectionConfig",
                          {.content = nlohmann::json{{"OperationMode", c.mode}, {"EMGType", "RAW"}, {"NotchFreq", 50},
                                                     {"Bandpass", true}, {"Harmonics", false}}});
    OpenOne();
    // Preparation succeeds in both modes, so only the recorded requests tell the cases apart.
    EXPECT_TRUE(PrepareOpenedRecorder(0)) << c.mode;
    const auto ids = RequestIds(recorders[0]);
    const bool sent = std::find(ids.begin(), ids.end(), "OpenConnection") != ids.end();
    EXPECT_EQ(sent, c.opens) << c.mode;
    if (c.opens) {
      // Bandpass and Harmonics keep the values the recorder reported, while RAW becomes RMS and
      // the notch 50 becomes 0. The text comparison relies on the keys being dumped in sorted
      // order.
      EXPECT_EQ(orvotest::LastContent(recorders[0], "OpenConnection").dump(),
                R"({"Bandpass":true,"EMGType":"RMS","Harmonics":false,"NotchFreq":0,"OperationMode":"Computerized"})");
    }
    // Both passes share the fixture's library, so it is shut down here, while this pass's
    // simulator still exists.
    orvo->ORVO_DeviceClose(0);
    orvo->ORVO_End();
  }
}

TEST_F(OrvoDownloadRecorder, ARefusedConnectionFails) {
  orvotest::EmulatedRecorders recorders(1);
  // The mode must be Autonomous: a Computerized recorder is sent no OpenConnection, so the silent
  // reply below would never come into play.
  recorders[0].SetReply("GetConnectionConfig",
                        {.content = nlohmann::json{{"OperationMode", "Autonomous"}, {"EMGType", "RAW"},
                                                   {"NotchFreq", 0}}});
  recorders[0].SetReply("OpenConnection", {.silent = true});
  OpenOne();
  EXPECT_FALSE(PrepareOpenedRecorder(0));
}
