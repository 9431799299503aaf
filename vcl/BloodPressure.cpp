// The blood pressure channel (95): live, it starts a measurement when the
// trigger channel or the user asks, collects the reading of the measurement
// it started, appends it to the host's list and outputs it (time, systolic,
// diastolic, heart rate); on recorded data it replays the list's readings at
// their times.
#include "vcl/Algorithms.h"
#include "vcl/BloodPressureDriver.h"
#include "vcl/HostLists.h"
#include "vcl/StateAcquisition.h"

#include "devices/peripherals/Sphygmor.h"
#include "mfc/CList.h"

#include <algorithm>
#include <mutex>

namespace vcl {
namespace {

class Sphygmor : public BloodPressureDriver {
 public:
  int GetState() override { return qzbpGetState(); }
  int Start() override { return qzbpStart(); }
  bool GetData(int* systolic, int* diastolic, int* heartRate) override {
    return qzbpGetData(systolic, diastolic, heartRate);
  }
};

BloodPressureDriver*& Installed() {
  static BloodPressureDriver* driver = nullptr;
  return driver;
}

constexpr int kValues = 4;

void Fill(float* output, float value) { std::fill(output, output + kValues, value); }

void Output(TPrivateData& s, const TBloodPressure& reading, float* output) {
  output[0] = reading.time;
  output[1] = reading.systolic;
  output[2] = reading.diastolic;
  output[3] = reading.heartRate;
  s.primed = true;  // a reading was shown
}

// The first reading of the list inside this call's span: after the
// previous time up to the current time in mode 3, from the previous time to
// before the current time in modes 1 and 2.
bool Replay(TPrivateData& s, CPtrList& list, float* output) {
  const LibraryState& library = Library();
  const double from = library.previousTime, to = library.currentTime;
  const bool mode3 = library.processingMode == 3;
  const std::lock_guard<std::mutex> guard(HostListsLock());
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const auto* reading = static_cast<const TBloodPressure*>(list.GetNext(pos));
    const double t = reading->time;
    if (t < from) continue;
    if (mode3 ? t > to : t >= to) break;
    if (mode3 && t == from) continue;
    Output(s, *reading, output);
    return true;
  }
  return false;
}

bool TriggerPresent(const VclCall& call) {
  for (uint32_t i = 0; i < call.length1; ++i)
    if (IsValid(call.input1[i]) && call.input1[i] > 50.0f) return true;
  return false;
}

// Live: asks for a measurement when wanted and the monitor is ready;
// answers whether a reading of this channel's measurement was output.
bool Live(TPrivateData& s, const VclCall& call, CPtrList& list) {
  LibraryState& library = Library();
  BloodPressureDriver& driver = BloodPressure();
  const uint8_t option = call.settings->Option;
  bool& running = s.running;   // a measurement this channel started is under way
  bool& pending = s.latched;   // a start is wanted but the monitor was not ready
  switch (driver.GetState()) {
    case kSphygmorReady: {
      if (option != 1 && TriggerPresent(call)) pending = true;
      if (option != 0 && library.bloodPressureStartRequest) pending = true;
      if (pending && driver.Start() == 0) {
        pending = false;
        running = true;
      }
      library.bloodPressureStartRequest = 0;
      return false;
    }
    case kSphygmorReading: {
      if (!running) return false;
      pending = false;
      library.bloodPressureStartRequest = 0;
      int systolic = 0, diastolic = 0, heartRate = 0;
      if (!driver.GetData(&systolic, &diastolic, &heartRate)) return false;
      const TBloodPressure reading{float(library.currentTime), float(systolic), float(diastolic), float(heartRate)};
      // Output from our own copy: once appended, the record belongs to the
      // host's list, which another thread may empty at any time.
      AppendToHostList(list, new TBloodPressure(reading));
      Output(s, reading, call.output);
      running = false;
      return true;
    }
    default:
      library.bloodPressureStartRequest = 0;
      return false;
  }
}

}  // namespace

BloodPressureDriver& BloodPressure() {
  static Sphygmor sphygmor;
  BloodPressureDriver* installed = Installed();
  return installed ? *installed : sphygmor;
}

void SetBloodPressureDriver(BloodPressureDriver* driver) { Installed() = driver; }

int BloodPressureChannel(const VclCall& call) {
  TPrivateData* state;
  if (AcquireResettable(call.state, state) == Acquired::Failed) return kNoStateObject;
  TPrivateData& s = *state;
  CPtrList* list = Library().bloodPressureList;
  if (!list) {
    Fill(call.output, kNoData);
    return kNoNewResult;
  }
  const bool output = Library().processingMode != 0 ? Replay(s, *list, call.output) : Live(s, call, *list);
  if (!output) Fill(call.output, s.primed ? kHoldValue : kNoData);
  return kOutputValid;
}

}  // namespace vcl
