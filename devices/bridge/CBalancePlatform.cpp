#include "devices/bridge/CBalancePlatform.h"

#include <algorithm>
#include <vector>

namespace bridge {

namespace {

constexpr int32_t kGroupsPerCycle = 16;
constexpr int32_t kValuesPerGroup = 8;
constexpr float kCentre = 32767.0f;

// Raw tilt values centre on 32767; the platform's full range is 90 degrees
// either way.
float TiltX(float x) { return (x - kCentre) * 90.0f / kCentre; }
float TiltY(float y) { return (kCentre - y) * 90.0f / kCentre; }

}  // namespace

// The wrapper is loaded by name when a platform is asked for, not linked:
// an installation without the balance platform's library then loses only
// the platform's entries, where a linked bridge would not load at all and
// take every encoder with it.
bool CBalancePlatform::Create() {
  wrapper_ = nullptr;
  if (!library_.IsLoaded()) library_ = CLibrary(kQZRMBProWrapperLibrary);
  CreateQZRMBProWrapperFunction create = nullptr;
  if (!library_.Bind(create, kCreateQZRMBProWrapperExport)) return false;
  wrapper_ = create(true);
  return wrapper_ != nullptr;
}

void CBalancePlatform::Destroy() {
  if (wrapper_ == nullptr) return;
  wrapper_->Disconnect();
  delete wrapper_;
  wrapper_ = nullptr;
}

int32_t CBalancePlatform::Connect() {
  // Without a platform there is nothing to connect: a refusal.
  if (wrapper_ == nullptr) return -1;
  const int32_t result = wrapper_->Connect(window_);
  if (result != 0) {
    delete wrapper_;
    wrapper_ = nullptr;
  }
  return result;
}

bool CBalancePlatform::IsPresent() { return wrapper_ != nullptr && wrapper_->IsDevicePresent(); }

bool CBalancePlatform::StartCalibration() {
  if (wrapper_ == nullptr || wrapper_->IsCalibrating()) return false;
  wrapper_->StartCalibrate();
  return true;
}

double CBalancePlatform::CalibrationPercent() {
  return wrapper_ != nullptr && wrapper_->IsCalibrating() ? wrapper_->CalibrationPercentage() : 0.0;
}

int32_t CBalancePlatform::CalibrationState() {
  if (wrapper_ == nullptr) return 0;
  if (wrapper_->IsCalibrating()) return 1;
  return wrapper_->IsCalibrated() ? 2 : 3;
}

bool CBalancePlatform::Reconnect() {
  Destroy();
  return Create() && Connect() == 0 && IsPresent();
}

bool CBalancePlatform::ForwardMessage(HWND__* window, UINT message, WPARAM wParam, LPARAM lParam) {
  return wrapper_ != nullptr && wrapper_->wndproc(window, message, wParam, lParam);
}

int32_t CBalancePlatform::CountGroups() {
  if (wrapper_ == nullptr) return 0;
  int32_t n = wrapper_->GetNumberOfValuesInBuffer();
  int32_t groups = 0;
  for (int32_t group = phase_; n >= GroupSize(group); group = (group + 1) % kGroupsPerCycle) {
    n -= GroupSize(group);
    ++groups;
  }
  return kValuesPerGroup * groups;
}

int32_t CBalancePlatform::SamplesAvailable(int32_t letter) {
  if (letter == kLetterX) {
    phase_ = (phase_ + pendingGroups_) % kGroupsPerCycle;
    pendingGroups_ = 0;
    lastAvailable_ = CountGroups();
  }
  return lastAvailable_;
}

// Eight output values of each axis from one group of 7 or 8 raw pairs; a
// group of 7 gets an eighth value between its last two.
bool CBalancePlatform::ReadGroup(int32_t group, float* x, float* y) {
  const int32_t size = GroupSize(group);
  Vector2f pairs[kValuesPerGroup] = {};
  if (wrapper_ == nullptr || wrapper_->GetValuesInBuffer(size, pairs) < size) return false;
  for (int32_t i = 0; i < size; ++i) {
    x[i] = pairs[i].x;
    y[i] = pairs[i].y;
  }
  if (size == 7) {
    x[7] = x[6];
    y[7] = y[6];
    x[6] = (x[5] + x[6]) / 2;
    y[6] = (y[5] + y[6]) / 2;
  }
  return true;
}

int32_t CBalancePlatform::ReadSamples(int32_t letter, float* buffer, int32_t count) {
  if (count <= 0) return 0;
  if (letter == kLetterY) {
    std::copy_n(yStore_.begin(), storedCount_, buffer);
    return storedCount_;
  }
  const int32_t groups = std::min(count, kMaxValues) / kValuesPerGroup;
  pendingGroups_ = groups;
  yStore_.fill(0);
  storedCount_ = 0;
  for (int32_t g = 0; g < groups; ++g) {
    float* x = buffer + g * kValuesPerGroup;
    float* y = yStore_.data() + g * kValuesPerGroup;
    if (!ReadGroup((phase_ + g) % kGroupsPerCycle, x, y)) return 0;
  }
  storedCount_ = kValuesPerGroup * groups;
  for (int32_t i = 0; i < storedCount_; ++i) {
    buffer[i] = TiltX(buffer[i]);
    yStore_[static_cast<size_t>(i)] = TiltY(yStore_[static_cast<size_t>(i)]);
  }
  if (storedCount_ > 0) Drain();
  return storedCount_;
}

void CBalancePlatform::Drain() {
  if (wrapper_ == nullptr) return;
  const int32_t n = wrapper_->GetNumberOfValuesInBuffer();
  if (n <= 0) return;
  std::vector<Vector2f> discarded(static_cast<size_t>(n));
  wrapper_->GetAllValuesInBuffer(discarded.data());
}

void CBalancePlatform::ResetPhase() {
  phase_ = 0;
  pendingGroups_ = 0;
  lastAvailable_ = 0;
  storedCount_ = 0;
}

}  // namespace bridge
