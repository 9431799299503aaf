// The balance platform behind slot 4: the wrapper object of the platform
// library (loaded by name when the first platform is made), its
// calibration, and its (x, y) tilt stream turned into two channels of 128
// values per 125 raw pairs.
#pragma once

#include <array>
#include <cstdint>

#include "devices/bridge/CLibrary.h"
#include "devices/peripherals/QZRMBProWrapper.h"
#include "win32/WinTypes.h"

struct HWND__;

namespace bridge {

class CBalancePlatform {
 public:
  ~CBalancePlatform() { Destroy(); }

  bool Create();
  void Destroy();
  int32_t Connect();
  bool IsPresent();
  bool StartCalibration();
  double CalibrationPercent();
  // 0 no platform, 1 calibrating, 2 calibrated, 3 not calibrated.
  int32_t CalibrationState();
  bool Reconnect();
  void SetWindow(HWND__* window) { window_ = window; }
  // Drops the platform without deleting it.
  void Forget() { wrapper_ = nullptr; }
  bool Exists() const { return wrapper_ != nullptr; }
  bool ForwardMessage(HWND__* window, UINT message, WPARAM wParam, LPARAM lParam);

  // Codes 25 and 26: letter 41 is the X axis, 42 the Y axis.
  int32_t SamplesAvailable(int32_t letter);
  int32_t ReadSamples(int32_t letter, float* buffer, int32_t count);
  // Throws away what the platform buffered.
  void Drain();
  void ResetPhase();

  static constexpr int32_t kLetterX = 41;
  static constexpr int32_t kLetterY = 42;
  static constexpr int32_t kMaxValues = 1280;

 private:
  using Wrapper = CppQZRZevevodazovWrapper::QZRMBProWrapper;
  using Vector2f = CppQZRZevevodazovWrapper::Vector2f;

  static int32_t GroupSize(int32_t group) { return group == 3 || group == 8 || group == 13 ? 7 : 8; }
  int32_t CountGroups();
  bool ReadGroup(int32_t group, float* x, float* y);

  CLibrary library_;
  Wrapper* wrapper_ = nullptr;
  HWND__* window_ = nullptr;
  int32_t phase_ = 0;
  int32_t pendingGroups_ = 0;
  int32_t lastAvailable_ = 0;
  int32_t storedCount_ = 0;
  std::array<float, kMaxValues> yStore_{};
};

}  // namespace bridge
