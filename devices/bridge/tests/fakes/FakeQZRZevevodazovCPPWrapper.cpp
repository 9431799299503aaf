// The fake balance platform wrapper library (built as
// "QZRZevevodazovCPPWrapper").
#include "devices/bridge/tests/fakes/FakeQZRZevevodazovCPPWrapper.h"

#include <algorithm>

namespace {

using CppQZRZevevodazovWrapper::Vector2f;

FakeBalanceState& State() {
  static FakeBalanceState state;
  return state;
}

void Log(const char* name) { State().calls.emplace_back(name); }

class FakeWrapper final : public CppQZRZevevodazovWrapper::QZRMBProWrapper {
 public:
  FakeWrapper() { ++State().live; }
  ~FakeWrapper() override { --State().live; }

  int Connect(void*) override {
    Log("Connect");
    return State().connectResult;
  }
  bool Disconnect() override {
    Log("Disconnect");
    return true;
  }
  bool IsDevicePresent() override { return State().present; }
  void StartCalibrate() override {
    Log("StartCalibrate");
    State().calibrating = true;
  }
  bool IsCalibrating() override { return State().calibrating; }
  bool IsCalibrated() override { return State().calibrated; }
  double CalibrationPercentage() override { return State().percent; }
  int GetNumberOfValuesInBuffer() override { return static_cast<int>(State().pairs.size()); }
  int GetValuesInBuffer(int n, Vector2f* out) override {
    auto& pairs = State().pairs;
    const int taken = std::min(n, static_cast<int>(pairs.size()));
    std::copy_n(pairs.begin(), taken, out);
    pairs.erase(pairs.begin(), pairs.begin() + taken);
    return taken;
  }
  void GetAllValuesInBuffer(Vector2f* out) override {
    std::copy(State().pairs.begin(), State().pairs.end(), out);
    State().pairs.clear();
  }
  bool wndproc(void*, uint32_t message, uintptr_t, intptr_t) override {
    Log("wndproc");
    return message != 0;
  }
};

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT FakeBalanceState* FakeBalance_State() { return &State(); }
EXPORT CppQZRZevevodazovWrapper::QZRMBProWrapper* CreateQZRMBProWrapper(bool) { return new FakeWrapper; }
