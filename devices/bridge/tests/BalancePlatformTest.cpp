// The balance platform through the bridge on the real wrapper library, over
// the simulated platform's device manager; and the wrapper's own promises:
// its guards once de-initialised, copies bounded by what the caller's
// buffer was sized for, and its conversions.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/bridge/tests/FakeControls.h"
#include "devices/peripherals/QZRMBProWrapper.h"
#include "devices/simulators/balance/BalancePlatformSim.h"

namespace {

using CppQZRZevevodazovWrapper::QZRMBProWrapper;
using CppQZRZevevodazovWrapper::Vector2f;
using CppQZRZevevodazovWrapper::ZevevodazovRectangle;

BalancePlatformSim* FreshBalancePlatform() {
  auto* platform = bridge_test::FakeState<BalancePlatformSim>(u"MBPDLL.dll", "BalancePlatformSim_State");
  if (!platform) return nullptr;
  BalancePlatformSim fresh;
  fresh.managers = platform->managers;
  *platform = fresh;
  return platform;
}

// A wrapper whose de-initialisation a test can bring forward.
class BalanceWrapperUnderTest : public QZRMBProWrapper {
 public:
  BalanceWrapperUnderTest() : QZRMBProWrapper(true) {}
  using QZRMBProWrapper::DeInitializeWrapper;
};

class BalancePlatform : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(platform = FreshBalancePlatform(), nullptr) << "the manager's library loads"; }

  BalancePlatformSim* platform = nullptr;
};

class BalanceThroughTheBridge : public BalancePlatform {
 protected:
  void SetUp() override {
    BalancePlatform::SetUp();
    ASSERT_TRUE(bridge.Ready());
  }

  bridge_test::PrivateFolders folders;
  bridge_test::BoxRecorder boxes;
  bridge_test::FakeControls controls;
  bridge_test::LoadedBridge bridge;
};

TEST_F(BalanceThroughTheBridge, CalibratesForwardsMessagesAndReadsTiltsFromThePlatform) {
  bridge.table.SetDeviceKind(1, 0, kBridgeBalanceKind);
  EXPECT_FALSE(bridge.table.HasBalancePlatform());
  ASSERT_TRUE(bridge.table.CreateBalancePlatform());
  EXPECT_EQ(platform->managers, 1) << "the wrapper made its device manager";
  EXPECT_EQ(bridge.table.ConnectBalancePlatform(), 0);
  EXPECT_TRUE(platform->connected);
  EXPECT_TRUE(bridge.table.IsBalancePlatformPresent());
  EXPECT_TRUE(bridge.table.StartBalanceCalibration());
  EXPECT_FALSE(bridge.table.StartBalanceCalibration()) << "already calibrating";
  platform->percent = 40;
  EXPECT_EQ(bridge.table.GetBalanceCalibrationPercent(), 40.0);
  EXPECT_EQ(bridge.table.GetBalanceCalibrationState(), 1);
  platform->calibrating = false;
  platform->calibrated = true;
  EXPECT_EQ(bridge.table.GetBalanceCalibrationState(), 2);
  auto* window = reinterpret_cast<HWND__*>(platform->window);
  EXPECT_TRUE(bridge.table.ForwardBalanceMessage(window, kBalancePlatformDataMessage, 1, 2));
  EXPECT_FALSE(bridge.table.ForwardBalanceMessage(window, 0x0400, 1, 2)) << "not the platform's message";
  EXPECT_EQ(platform->messagesHandled, 1);

  // Sixteen raw pairs fill the first two groups of the cycle (8 and 8).
  for (int i = 0; i < 16; ++i) platform->raw.push_back({32767.0f, 0.0f});
  platform->raw.push_back({0.0f, 0.0f});
  BridgeWord x[kBridgeWordCount] = {41};
  EXPECT_EQ(bridge.Call(kBridgeBalanceSlot, kBridgeGetBalanceSamplesAvailable, x), 16);
  BridgeWord y[kBridgeWordCount] = {42};
  EXPECT_EQ(bridge.Call(kBridgeBalanceSlot, kBridgeGetBalanceSamplesAvailable, y), 16) << "the Y axis follows X";
  std::vector<float> xs(16), ys(16);
  BridgeWord readX[kBridgeWordCount] = {41, 0, BridgePointerWord(xs.data()), 16};
  EXPECT_EQ(bridge.Call(kBridgeBalanceSlot, kBridgeReadBalanceSamples, readX), 0);
  EXPECT_EQ(readX[3], 16);
  BridgeWord readY[kBridgeWordCount] = {42, 0, BridgePointerWord(ys.data()), 16};
  EXPECT_EQ(bridge.Call(kBridgeBalanceSlot, kBridgeReadBalanceSamples, readY), 0);
  EXPECT_EQ(readY[3], 16);
  EXPECT_EQ(xs, std::vector<float>(16, 0.0f)) << "centred: no tilt";
  EXPECT_EQ(ys, std::vector<float>(16, 90.0f)) << "raw 0 on Y is full forward tilt";
  EXPECT_TRUE(platform->raw.empty()) << "what was left is drained";

  bridge.table.CloseDevices();
  EXPECT_FALSE(bridge.table.HasBalancePlatform()) << "closing the devices removes the platform";
  EXPECT_EQ(platform->managers, 0) << "and its wrapper released the manager";
  EXPECT_FALSE(platform->connected);
  platform->connectResult = 5;
  EXPECT_FALSE(bridge.table.ReconnectBalancePlatform());
  EXPECT_FALSE(bridge.table.HasBalancePlatform()) << "a refused connect leaves no wrapper";
  EXPECT_EQ(platform->managers, 0);
}

// The platform sends 125 raw pairs for every 128 values of a channel: the
// fourth, ninth and fourteenth group of each cycle of sixteen hold seven
// pairs, and the eighth value of such a group lies between its last two.
TEST_F(BalanceThroughTheBridge, AShortGroupOfTheCycleStillGivesEightValuesPerAxis) {
  bridge.table.SetDeviceKind(1, 0, kBridgeBalanceKind);
  ASSERT_TRUE(bridge.table.CreateBalancePlatform());
  ASSERT_EQ(bridge.table.ConnectBalancePlatform(), 0);
  const auto available = [&](BridgeWord letter) {
    BridgeWord words[kBridgeWordCount] = {letter};
    return bridge.Call(kBridgeBalanceSlot, kBridgeGetBalanceSamplesAvailable, words);
  };
  const auto read = [&](BridgeWord letter, std::vector<float>& values) {
    BridgeWord words[kBridgeWordCount] = {letter, 0, BridgePointerWord(values.data()),
                                          static_cast<BridgeWord>(values.size())};
    EXPECT_EQ(bridge.Call(kBridgeBalanceSlot, kBridgeReadBalanceSamples, words), 0);
    return words[3];
  };

  // The first three groups of the cycle, eight pairs each.
  platform->raw.assign(24, {kBalancePlatformCentre, kBalancePlatformCentre});
  ASSERT_EQ(available(41), 24);
  std::vector<float> first(24);
  ASSERT_EQ(read(41, first), 24);
  EXPECT_EQ(available(41), 0);

  // The fourth group holds seven pairs, the fifth eight.
  platform->raw.assign(5, {kBalancePlatformCentre, kBalancePlatformCentre});
  platform->raw.push_back({0.0f, kBalancePlatformCentre});
  platform->raw.push_back({65534.0f, 0.0f});
  for (int i = 0; i < 8; ++i) platform->raw.push_back({kBalancePlatformCentre, kBalancePlatformCentre});
  EXPECT_EQ(available(41), 16);
  EXPECT_EQ(available(42), 16);

  // Twelve asked for: one whole group of eight per axis.
  std::vector<float> xs(12, -1.0f), ys(12, -1.0f);
  EXPECT_EQ(read(41, xs), 8);
  EXPECT_EQ(read(42, ys), 8);
  EXPECT_EQ(xs, (std::vector<float>{0, 0, 0, 0, 0, -90, 0, 90, -1, -1, -1, -1}));
  EXPECT_EQ(ys, (std::vector<float>{0, 0, 0, 0, 0, 0, 45, 90, -1, -1, -1, -1}));
  EXPECT_TRUE(platform->raw.empty()) << "the fifth group is drained with the read";
}

TEST_F(BalancePlatform, ADeInitialisedWrapperAnswersItsDefaultsAndLeavesOutputsAlone) {
  BalanceWrapperUnderTest wrapper;
  ASSERT_EQ(wrapper.Connect(nullptr, 1), 0);
  platform->present = platform->calibrated = platform->calibrating = true;
  platform->percent = 55;
  platform->raw = {{1, 2}, {3, 4}};
  platform->filtered = {{5, 6}};
  wrapper.SetUseMouseMode(true);
  wrapper.SetDoMirrorXAxis(true);
  EXPECT_TRUE(wrapper.IsDevicePresent());
  EXPECT_TRUE(wrapper.SwitchToMouseMode());

  wrapper.DeInitializeWrapper();
  EXPECT_EQ(platform->managers, 0);
  EXPECT_FALSE(platform->connected) << "de-initialising disconnects";
  EXPECT_EQ(wrapper.Connect(nullptr), -1) << "no manager to connect";
  EXPECT_FALSE(wrapper.Disconnect());
  EXPECT_FALSE(wrapper.IsDevicePresent());
  EXPECT_FALSE(wrapper.IsCalibrated());
  EXPECT_FALSE(wrapper.IsCalibrating());
  EXPECT_EQ(wrapper.CalibrationPercentage(), 0.0);
  EXPECT_EQ(wrapper.GetInterval(), 0.0);
  EXPECT_FALSE(wrapper.GetUseMouseMode());
  wrapper.SetUseMouseMode(true);
  EXPECT_FALSE(wrapper.SwitchToMouseMode());
  EXPECT_FALSE(wrapper.GetDoMirrorXAxis());
  EXPECT_FALSE(wrapper.GetDoMirrorYAxis());
  EXPECT_EQ(wrapper.GetNumberOfValuesInBuffer(), 0);
  EXPECT_EQ(wrapper.GetNumberOfFilteredValuesInBuffer(), 0);
  EXPECT_FALSE(wrapper.wndproc(nullptr, kBalancePlatformDataMessage, 0, 0));

  const Vector2f untouched{-7, -7};
  Vector2f points[2] = {untouched, untouched};
  wrapper.GetCurrentValueInBuffer(points);
  wrapper.GetCurrentFilteredValueInBuffer(points);
  wrapper.GetAllValuesInBuffer(points);
  wrapper.GetAllFilteredValuesInBuffer(points);
  EXPECT_EQ(wrapper.GetValuesInBuffer(2, points), 0);
  EXPECT_EQ(wrapper.GetFilteredValuesInBuffer(2, points), 0);
  wrapper.NormalizePoint({1, 1}, 1, {0, 0, 2, 2}, points);
  ZevevodazovRectangle bounds{-7, -7, -7, -7};
  wrapper.HardwareBounds(&bounds);
  for (const Vector2f& point : points) EXPECT_EQ(point.x, untouched.x);
  EXPECT_EQ(bounds.width, -7.0f);
  EXPECT_EQ(platform->raw.size(), 2u) << "the platform's values stay where they were";
}

TEST_F(BalancePlatform, CopiesStopAtTheCountAskedOrLastReported) {
  QZRMBProWrapper wrapper(true);
  platform->extraPoints = 5;  // the manager hands back more than it should
  const Vector2f sentinel{-1, -1};
  struct Case {
    const char* what;
    bool filtered;
  };
  for (const Case& c : {Case{"raw", false}, Case{"filtered", true}}) {
    SCOPED_TRACE(c.what);
    auto& buffer = c.filtered ? platform->filtered : platform->raw;
    buffer = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    std::vector<Vector2f> out(4, sentinel);
    const int taken = c.filtered ? wrapper.GetFilteredValuesInBuffer(3, out.data())
                                 : wrapper.GetValuesInBuffer(3, out.data());
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(out[2].x, 3.0f);
    EXPECT_EQ(out[3].x, sentinel.x) << "nothing past the count asked";

    EXPECT_EQ(c.filtered ? wrapper.GetNumberOfFilteredValuesInBuffer() : wrapper.GetNumberOfValuesInBuffer(), 3);
    buffer.push_back({7, 7});  // arrives between the count and the copy
    out.assign(4, sentinel);
    c.filtered ? wrapper.GetAllFilteredValuesInBuffer(out.data()) : wrapper.GetAllValuesInBuffer(out.data());
    EXPECT_EQ(out[0].x, 4.0f);
    EXPECT_EQ(out[2].x, 6.0f);
    EXPECT_EQ(out[3].x, sentinel.x) << "nothing past the count last reported";
    EXPECT_EQ(c.filtered ? wrapper.GetFilteredValuesInBuffer(-1, out.data()) : wrapper.GetValuesInBuffer(0, out.data()),
              0);
  }
}

TEST_F(BalancePlatform, ConvertsPointsBoundsAndSettingsBetweenItsTypesAndTheManagers) {
  QZRMBProWrapper wrapper(true);
  ZevevodazovRectangle bounds{};
  wrapper.HardwareBounds(&bounds);
  EXPECT_EQ(bounds.width, 65534.0f);
  EXPECT_EQ(bounds.x, 0.0f);

  struct Case {
    Vector2f point;
    float value;
    ZevevodazovRectangle bounds;
    Vector2f expected;
  };
  const Case cases[] = {
      {{50, 25}, 1, {0, 0, 100, 100}, {0.5f, 0.25f}},
      {{60, 60}, 2, {10.9f, -10.9f, 100.7f, 140.2f}, {1.0f, 1.0f}},  // bounds cut toward zero
      {{1, 1}, 1, {0, 0, 0, 0}, {0, 0}},                             // an empty rectangle
      {{1, 1}, 1, {FLT_MAX, 0, NAN, 1}, {0, 1}},                     // beyond an integer: held in range
  };
  for (const Case& c : cases) {
    Vector2f out{-9, -9};
    wrapper.NormalizePoint(c.point, c.value, c.bounds, &out);
    EXPECT_FLOAT_EQ(out.x, c.expected.x) << c.point.x << " in " << c.bounds.x << "+" << c.bounds.width;
    EXPECT_FLOAT_EQ(out.y, c.expected.y) << c.point.y << " in " << c.bounds.y << "+" << c.bounds.height;
  }

  platform->raw = {{100, 200}, {1000, 2000}};
  wrapper.SetDoMirrorYAxis(true);
  EXPECT_TRUE(wrapper.GetDoMirrorYAxis());
  Vector2f current{};
  wrapper.GetCurrentValueInBuffer(&current);
  EXPECT_EQ(current.x, 1000.0f) << "the newest value, left in the buffer";
  EXPECT_EQ(current.y, 65534.0f - 2000.0f) << "mirrored by the manager";
  EXPECT_EQ(platform->raw.size(), 2u);
  wrapper.SetInterval(0.04);
  EXPECT_EQ(wrapper.GetInterval(), 0.04);
  EXPECT_EQ(wrapper.Origin()->x, 0.0f);
}

}  // namespace
