// The stand-in for the platform's device manager: it reads the simulated
// platform's buffers, mirrors axes as asked, and answers its calibration
// and connection as the simulation says.
#include <algorithm>
#include <utility>
#include <vector>

#include "devices/simulators/balance/BalancePlatformSim.h"

namespace {

using ZeveVodazovPro::PointF;

// Built on the first call and kept until the process ends, this one object is shared by the
// managers and the exported state function. What a test sets therefore outlives a deleted manager
// and has to be reset between tests.
BalancePlatformSim& Platform() {
  static BalancePlatformSim platform;
  return platform;
}

constexpr ZeveVodazovPro::Rectangle kBounds{0, 0, 65534, 65534};

// The interval, mouse mode and mirroring belong to one manager, while connection, calibration and
// buffers are in Platform(). Two managers would thus drain the same buffers.
class BalanceDeviceManager final : public ZeveVodazovPro::DeviceManager {
 public:
  BalanceDeviceManager() { ++Platform().managers; }
  ~BalanceDeviceManager() override { --Platform().managers; }

  int32_t Connect(intptr_t window, int32_t) override { return Connect(window); }
  int32_t Connect(intptr_t window) override {
    // A nonzero result is handed back before anything is written, so a refused connection leaves
    // an earlier one and its window as they were.
    if (Platform().connectResult != 0) return Platform().connectResult;
    Platform().connected = true;
    Platform().window = window;
    return 0;
  }
  bool Disconnect() override { return std::exchange(Platform().connected, false); }
  bool IsDevicePresent() override { return Platform().present; }
  bool IsCalibrated() override { return Platform().calibrated; }
  void startCalibrate() override {
    // Just the start is simulated: whoever holds the state must move percent on and clear
    // calibrating, since no method here does.
    Platform().calibrating = true;
    Platform().percent = 0;
  }
  bool IsCalibrating() override { return Platform().calibrating; }
  double CalibrationPercentage() override { return Platform().percent; }
  double GetInterval() override { return interval_; }
  void SetInterval(double seconds) override { interval_ = seconds; }
  bool GetUseMouseMode() override { return mouseMode_; }
  void SetUseMouseMode(bool use) override { mouseMode_ = use; }
  bool SwitchToMouseMode() override { return mouseMode_ && Platform().connected; }
  bool GetDoMirrorXAxis() override { return mirrorX_; }
  void SetDoMirrorXAxis(bool mirror) override { mirrorX_ = mirror; }
  bool GetDoMirrorYAxis() override { return mirrorY_; }
  void SetDoMirrorYAxis(bool mirror) override { mirrorY_ = mirror; }

  PointF GetCurrentValueInBuffer() override { return Newest(Platform().raw); }
  PointF GetCurrentFilteredValueInBuffer() override { return Newest(Platform().filtered); }
  int32_t GetNumberOfValuesInBuffer() override { return static_cast<int32_t>(Platform().raw.size()); }
  int32_t GetNumberOfFilteredValuesInBuffer() override { return static_cast<int32_t>(Platform().filtered.size()); }
  std::vector<PointF> GetAllValuesInBuffer() override { return Take(Platform().raw, Platform().raw.size()); }
  std::vector<PointF> GetAllFilteredValuesInBuffer() override {
    return Take(Platform().filtered, Platform().filtered.size());
  }
  std::vector<PointF> GetValuesInBuffer(int32_t count) override { return Take(Platform().raw, Asked(count)); }
  std::vector<PointF> GetFilteredValuesInBuffer(int32_t count) override {
    return Take(Platform().filtered, Asked(count));
  }
  ZeveVodazovPro::Rectangle HardwareBounds() override { return kBounds; }
  PointF normalizePoint(PointF point, float value, ZeveVodazovPro::Rectangle bounds) override {
    // Measures from the rectangle's start as a fraction of its size: 32767 in 0 to 65534 with
    // value 1 gives 0.5. A zero size gives 0 instead of a division by zero, and points outside are
    // not clamped.
    const auto scale = [value](float at, int32_t start, int32_t size) {
      return size == 0 ? 0.0f : (at - static_cast<float>(start)) / static_cast<float>(size) * value;
    };
    return {scale(point.X, bounds.X, bounds.Width), scale(point.Y, bounds.Y, bounds.Height)};
  }
  bool wndproc(const ZeveVodazovPro::Message& message) override {
    const bool forUs = Platform().connected && message.HWnd == Platform().window;
    if (!forUs || message.Msg != kBalancePlatformDataMessage) return false;
    ++Platform().messagesHandled;
    return true;
  }

 private:
  // A negative count has to become 0 here: cast straight to size_t it would be huge, and Take
  // would empty the buffer.
  static size_t Asked(int32_t count) { return count > 0 ? static_cast<size_t>(count) : 0; }

  PointF Mirrored(PointF point) const {
    // Applied as points leave, so the buffers keep the unmirrored values: 10000 becomes 65534 -
    // 10000 = 55534.
    if (mirrorX_) point.X = 2 * kBalancePlatformCentre - point.X;
    if (mirrorY_) point.Y = 2 * kBalancePlatformCentre - point.Y;
    return point;
  }
  PointF Newest(const std::deque<PointF>& buffer) const {
    return buffer.empty() ? PointF{kBalancePlatformCentre, kBalancePlatformCentre} : Mirrored(buffer.back());
  }
  // The oldest points, plus the extra a faulty manager adds (repeats of
  // the last one taken).
  std::vector<PointF> Take(std::deque<PointF>& buffer, size_t count) const {
    std::vector<PointF> taken;
    // With 5 points buffered, count 3 and extraPoints 2, the result is p0 p1 p2 p2 p2 and two
    // points stay buffered. The limit n keeps the loop and the erase inside the buffer.
    const size_t n = std::min(count, buffer.size());
    for (size_t i = 0; i < n; ++i) taken.push_back(Mirrored(buffer[i]));
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    if (!taken.empty()) taken.insert(taken.end(), static_cast<size_t>(std::max(Platform().extraPoints, 0)), taken.back());
    return taken;
  }

  double interval_ = 0.01;
  bool mouseMode_ = false;
  bool mirrorX_ = false;
  bool mirrorY_ = false;
};

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT BalancePlatformSim* BalancePlatformSim_State() { return &Platform(); }
// The caller owns the manager and must delete it, which lowers the managers count again.
EXPORT ZeveVodazovPro::DeviceManager* ZeveVodazovPro_CreateDeviceManager(bool) { return new BalanceDeviceManager; }
