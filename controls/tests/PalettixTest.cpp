// The palette animation control from its library in the program folder, on
// pictures the test writes, stepped by its timer message (the test's
// clock) or by its worker.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BmpFile.h"
#include "ControlHost.h"
#include "SteppedClock.h"
#include "win32/Input.h"

namespace palettix_test {

using controls_test::CControlHost;
using controls_test::kWhite;
using controls_test::Render;

constexpr const char16_t* kPalettix = u"{7B141959-9E98-4B46-9788-7C53317ADD20}";
constexpr UINT_PTR kTimerId = 11111;

enum : DISPID {
  kFileName = 1, kRate = 2, kStart = 3, kStop = 4, kLoop = 5, kIndex = 6, kNumColors = 7, kStretch = 8,
  kCenter = 10, kSrcWidth = 12, kUseTimer = 14,
};

// Entry i of the table: red i, green 255 - i.
COLORREF Entry(int i) { return RGB(i, 255 - i, 0); }

// A table of `colors` such entries, as the picture file holds them.
std::vector<uint32_t> Ramp(int colors) {
  std::vector<uint32_t> table(colors);
  for (int i = 0; i < colors; ++i) table[i] = (static_cast<uint32_t>(i) << 16) | ((255u - i) << 8);
  return table;
}

class Palettix : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(controls_test::RegisterControls(), 1);
    ASSERT_TRUE(testbmp::WriteBmp((dir_.path() / "ramp.bmp").string(), 100, 50, Ramp(256),
                                  [](int x, int y) { return static_cast<uint32_t>((x + y) % 256); }));
    ASSERT_TRUE(testbmp::WriteBmp((dir_.path() / "true.bmp").string(), 100, 50, {},
                                  [](int x, int) { return x < 50 ? 0x336699u : 0x996633u; }));
    host_ = std::make_unique<CControlHost>(kPalettix, SIZE{201, 101});
    ASSERT_TRUE(host_->Created());
  }

  // The picture at its own size, centred.
  void LoadCentred(const char* name) {
    host_->Put(kStretch, VT_I4, 0);
    host_->Put(kCenter, VT_I4, 1);
    ASSERT_EQ(host_->PutResult(kFileName, VT_BSTR, dir_.File(name).c_str()), S_OK);
  }
  void Call(DISPID id) { host_->Control()->InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
  void Tick() { ::SendMessage(host_->ControlWindow(), WM_TIMER, kTimerId, 0); }
  SHORT Index() { return host_->Get<SHORT>(kIndex, VT_I2); }

  TempDir dir_;
  std::unique_ptr<CControlHost> host_;
};

TEST_F(Palettix, CentredPictureAndItsBackground) {
  LoadCentred("ramp.bmp");
  EXPECT_EQ(host_->Get<SHORT>(kNumColors, VT_I2), 256);
  EXPECT_EQ(host_->Get<LONG>(kSrcWidth, VT_I4), 100);
  const Render render(host_->ControlWindow());
  render.Save("palettix-centred");
  EXPECT_EQ(render.At(51, 26), Entry(0));
  EXPECT_EQ(render.At(150, 75), Entry((99 + 49) % 256));
  for (POINT outside : {POINT{50, 26}, POINT{51, 25}, POINT{151, 75}, POINT{150, 76}})
    EXPECT_EQ(render.At(outside.x, outside.y), kWhite) << outside.x << "," << outside.y;
}

TEST_F(Palettix, StretchedPictureKeepsItsProportionsWhenCentred) {
  ASSERT_TRUE(testbmp::WriteBmp((dir_.path() / "tall.bmp").string(), 50, 100, Ramp(256),
                                [](int x, int) { return static_cast<uint32_t>(x); }));
  host_->Put(kCenter, VT_I4, 1);
  host_->Put(9, VT_I4, 1);  // KeepRatio
  ASSERT_EQ(host_->PutResult(kFileName, VT_BSTR, dir_.File("tall.bmp").c_str()), S_OK);
  // Half as wide as high in a 201 x 101 control: 50 columns from x = 75,
  // the whole height, each column of the picture once.
  EXPECT_EQ(host_->Get<LONG>(kSrcWidth, VT_I4), 50);
  const Render render(host_->ControlWindow());
  render.Save("palettix-keep-ratio");
  for (int column : {0, 25, 49}) EXPECT_EQ(render.At(75 + column, 50), Entry(column)) << column;
  EXPECT_EQ(render.At(74, 50), kWhite);
  EXPECT_EQ(render.At(125, 50), kWhite);
}

TEST_F(Palettix, StepsTurnTheTableForwardAndBack) {
  LoadCentred("ramp.bmp");
  host_->Put(kRate, VT_I2, 10);
  std::vector<SHORT> forward;
  for (int i = 0; i < 257; ++i) {
    Tick();
    forward.push_back(Index());
  }
  EXPECT_EQ(forward[0], 1);
  EXPECT_EQ(forward[254], 255);
  EXPECT_EQ(forward[255], 0);
  EXPECT_EQ(forward[256], 1);
  {
    // Each step moves every colour one index down: the pixel of index 5
    // shows entry 6 after a step past index 1.
    const Render render(host_->ControlWindow());
    EXPECT_EQ(render.At(51 + 5, 26), Entry(6));
  }
  host_->Put(kIndex, VT_I2, 0);
  host_->Put(kRate, VT_I2, -10);
  std::vector<SHORT> backward;
  for (int i = 0; i < 3; ++i) {
    Tick();
    backward.push_back(Index());
  }
  EXPECT_EQ(backward, (std::vector<SHORT>{255, 254, 253}));
  const Render render(host_->ControlWindow());
  EXPECT_EQ(render.At(51 + 5, 26), Entry(2));
}

TEST_F(Palettix, WithoutLoopTheAnimationHaltsAtTheEnd) {
  LoadCentred("ramp.bmp");
  host_->Put(kLoop, VT_I4, 0);
  host_->Put(kRate, VT_I2, 10);
  for (int i = 0; i < 300; ++i) Tick();
  EXPECT_EQ(Index(), 255);
  host_->Put(kRate, VT_I2, -10);
  for (int i = 0; i < 300; ++i) Tick();
  EXPECT_EQ(Index(), 0);
}

TEST_F(Palettix, IndexIsLimitedToTheTable) {
  LoadCentred("ramp.bmp");
  for (auto [asked, expected] : {std::pair<SHORT, SHORT>{300, 255}, {-5, 0}, {17, 17}}) {
    host_->Put(kIndex, VT_I2, asked);
    EXPECT_EQ(Index(), expected) << asked;
  }
  const Render render(host_->ControlWindow());
  EXPECT_EQ(render.At(51, 26), Entry(17));
}

// Only an Index that turns the table is a change the container has to save.
TEST_F(Palettix, AnIndexThatTurnsNothingLeavesTheControlUnchanged) {
  CComQIPtr<IPersistStreamInit> persistence(host_->Control()->GetControlSite()->Dispatch());
  ASSERT_TRUE(persistence);
  const auto saved = [&persistence] {
    CComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ASSERT_EQ(persistence->Save(stream, TRUE), S_OK);
  };
  saved();
  host_->Put(kIndex, VT_I2, 5);
  EXPECT_EQ(persistence->IsDirty(), S_FALSE) << "no picture, no table to turn";
  LoadCentred("ramp.bmp");
  host_->Put(kIndex, VT_I2, 300);
  saved();
  for (SHORT same : {255, 300}) {
    host_->Put(kIndex, VT_I2, same);
    EXPECT_EQ(persistence->IsDirty(), S_FALSE) << same;
  }
  host_->Put(kIndex, VT_I2, 17);
  EXPECT_EQ(persistence->IsDirty(), S_OK);
}

// A picture loaded in place of another, or after the picture was cleared,
// starts at the rotation the host had set.
TEST_F(Palettix, ANewPictureKeepsTheRotation) {
  LoadCentred("ramp.bmp");
  host_->Put(kIndex, VT_I2, 17);
  ASSERT_TRUE(testbmp::WriteBmp((dir_.path() / "stripes.bmp").string(), 100, 50, Ramp(256),
                                [](int x, int) { return static_cast<uint32_t>(x); }));
  for (const char* name : {"stripes.bmp", "", "ramp.bmp"}) {
    const std::u16string path = *name != 0 ? dir_.File(name) : u"";
    ASSERT_EQ(host_->PutResult(kFileName, VT_BSTR, path.c_str()), S_OK) << name;
    if (*name == 0) continue;
    // Index 5 at the picture's sixth pixel of the first row in both.
    EXPECT_EQ(Render(host_->ControlWindow()).At(51 + 5, 26), Entry(5 + 17)) << name;
  }
}

TEST_F(Palettix, TrueColourPicturesHaveNoTableToTurn) {
  LoadCentred("true.bmp");
  EXPECT_EQ(host_->Get<SHORT>(kNumColors, VT_I2), 0);
  host_->Put(kRate, VT_I2, 10);
  const COLORREF before = Render(host_->ControlWindow()).At(60, 40);
  Tick();
  EXPECT_EQ(Render(host_->ControlWindow()).At(60, 40), before);
  EXPECT_EQ(before, RGB(0x33, 0x66, 0x99));
}

TEST_F(Palettix, AMissingPictureIsRefused) {
  EXPECT_EQ(host_->PutResult(kFileName, VT_BSTR, dir_.File("missing.bmp").c_str()), E_INVALIDARG);
  EXPECT_EQ(host_->Get<SHORT>(kNumColors, VT_I2), 0);
  EXPECT_EQ(Render(host_->ControlWindow()).At(100, 50), kWhite);
}

// On a stepped clock: the timer's steps come with the messages taken after
// each move of the clock, the worker's as it sees the clock move.
TEST_F(Palettix, TimerAndWorkerPaceTheSteps) {
  testsupport::SteppedClock clock;
  LoadCentred("ramp.bmp");
  host_->Put(kRate, VT_I2, 100);
  // Moves the clock a period at a time until the index reaches 3.
  const auto runUntilThree = [&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (Index() < 3 && std::chrono::steady_clock::now() < deadline) {
      clock.Advance(std::chrono::milliseconds(10));
      win32::test::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  for (LONG useTimer : {1, 0}) {
    host_->Put(kIndex, VT_I2, 0);
    host_->Put(kUseTimer, VT_I4, useTimer);
    Call(kStart);
    runUntilThree();
    Call(kStop);
    const SHORT stopped = Index();
    EXPECT_GE(stopped, 3) << useTimer;
    // A second on: a timer still set has fallen due and been taken with
    // the messages, and every thread on the clock has seen it and come to
    // rest, so any step after Stop has come.
    clock.Advance(std::chrono::seconds(1));
    win32::test::PumpMessages();
    ASSERT_TRUE(clock.SettleAll()) << useTimer;
    win32::test::PumpMessages();
    EXPECT_EQ(Index(), stopped) << useTimer << ": no step after Stop";
  }
}

// Above a thousand steps a second the worker steps without waiting: on a
// clock that never moves it goes on all the same.
TEST_F(Palettix, AWorkerFasterThanAMillisecondNeverWaits) {
  testsupport::SteppedClock clock;
  LoadCentred("ramp.bmp");
  host_->Put(kRate, VT_I2, 2000);
  host_->Put(kUseTimer, VT_I4, 0);
  Call(kStart);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Index() < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  Call(kStop);
  EXPECT_GE(Index(), 3);
}

}  // namespace palettix_test
