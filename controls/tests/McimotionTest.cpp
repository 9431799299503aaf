// The video animation control from its library in the program folder, on
// uncompressed movies the test writes with one colour per frame, so that
// a probed pixel tells the frame shown. Backward play runs on a stepped
// clock where the test counts its frames.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "AviFile.h"
#include "ControlHost.h"
#include "SteppedClock.h"
#include "com/VariantT.h"
#include "controls/Mcimotion/IQZMcimotion2.h"
#include "win32/Input.h"
#include "win32/Responder.h"

namespace mcimotion_test {

using controls_test::CControlHost;
using controls_test::kWhite;
using controls_test::Render;

constexpr const char16_t* kMcimotion = u"{C9AC2D29-3BC5-488B-B2DA-FA649B8DDD20}";

enum : DISPID {
  kFileName = 1, kRepeat = 2, kSpeed = 3, kPlay = 4, kPlayReverse = 5, kStop = 6, kPause = 7, kResume = 8,
  kSeek = 9, kSeekStart = 10, kSeekEnd = 11, kFrameRate = 12, kLength = 13, kSrcWidth = 14, kSrcHeight = 15,
  kStretch = 16, kKeepRatio = 17, kCenter = 19, kBgColor = 20, kCloseMovie = 21, kSoundEnabled = 22,
};

// Frame f is red 10 f on a fixed green and blue.
uint32_t FrameColour(int f) { return (static_cast<uint32_t>(f * 10) << 16) | 0x8040; }

class Mcimotion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(controls_test::RegisterControls(), 1);
    ASSERT_TRUE(testavi::WriteAvi((dir_.path() / "frames.avi").string(), {64, 48, 20, 10, 1}, FrameColour));
    host_ = std::make_unique<CControlHost>(kMcimotion, SIZE{200, 100});
    ASSERT_TRUE(host_->Created());
  }

  HRESULT Open(const char* name) { return host_->PutResult(kFileName, VT_BSTR, dir_.File(name).c_str()); }
  void Call(DISPID id) { host_->Control()->InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
  void SeekTo(LONG frame) {
    static const BYTE kLong[] = {VT_I4, 0};
    host_->Control()->InvokeHelper(kSeek, DISPATCH_METHOD, VT_EMPTY, nullptr, kLong, frame);
  }
  LONG Speed() { return host_->Get<LONG>(kSpeed, VT_I4); }
  // The frame the control shows, told by its colour.
  int Shown() {
    const COLORREF c = Render(host_->ControlWindow()).At(100, 50);
    return GetGValue(c) == 0x80 && GetBValue(c) == 0x40 ? (GetRValue(c) + 5) / 10 : -1;
  }
  // Runs the control's thread until `done` or time is up.
  static bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      win32::test::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  static void PumpFor(std::chrono::milliseconds time) { PumpUntil([] { return false; }, time); }
  // One frame period of a play at the movie's own speed on the stepped
  // clock (installed before the play starts); the frame it shows next.
  int StepBack() {
    const int before = Shown();
    clock_->Advance(std::chrono::milliseconds(100));
    PumpUntil([&] { return Shown() != before; });
    return Shown();
  }
  void UseSteppedClock() { clock_.emplace(win32::CurrentClock().Steady()); }

  TempDir dir_;
  // Outlives the control, whose device may be waiting on it.
  std::optional<testsupport::SteppedClock> clock_;
  std::unique_ptr<CControlHost> host_;
};

TEST_F(Mcimotion, OpeningReadsRateLengthAndSizeAndShowsTheFirstFrame) {
  EXPECT_EQ(host_->Get<LONG>(kFrameRate, VT_I4), -1);
  EXPECT_EQ(host_->Get<LONG>(kLength, VT_I4), 0);
  EXPECT_EQ(Render(host_->ControlWindow()).At(100, 50), kWhite);
  ASSERT_EQ(Open("frames.avi"), S_OK);
  EXPECT_EQ(host_->Get<LONG>(kFrameRate, VT_I4), 10000);  // frames per 1000 s
  EXPECT_EQ(host_->Get<LONG>(kLength, VT_I4), 20);
  EXPECT_EQ(host_->Get<LONG>(kSrcWidth, VT_I4), 64);
  EXPECT_EQ(host_->Get<LONG>(kSrcHeight, VT_I4), 48);
  EXPECT_EQ(Shown(), 0);
  Call(kCloseMovie);
  EXPECT_EQ(host_->Get<LONG>(kFrameRate, VT_I4), -1);
  EXPECT_EQ(Render(host_->ControlWindow()).At(100, 50), kWhite);
}

TEST_F(Mcimotion, SeeksShowTheFrameAskedFor) {
  ASSERT_EQ(Open("frames.avi"), S_OK);
  for (LONG frame : {7, 3, 12, 11, 0, 19}) {
    SeekTo(frame);
    EXPECT_EQ(Shown(), frame);
  }
  Call(kSeekStart);
  EXPECT_EQ(Shown(), 0);
  Call(kSeekEnd);
  EXPECT_EQ(Shown(), 19);
}

TEST_F(Mcimotion, PauseHoldsTheMovieAndResumePlaysOnFromThere) {
  ASSERT_EQ(Open("frames.avi"), S_OK);
  Call(kPlay);
  ASSERT_TRUE(PumpUntil([this] { return Shown() >= 3; }));
  Call(kPause);
  // A frame already on its way to the window when Pause came may still
  // land; what is held is the frame shown once it has.
  PumpFor(std::chrono::milliseconds(150));
  const int paused = Shown();
  EXPECT_GE(paused, 2);
  PumpFor(std::chrono::milliseconds(300));
  EXPECT_EQ(Shown(), paused);
  Call(kResume);
  ASSERT_TRUE(PumpUntil([&] { return Shown() > paused; })) << "the movie plays on after Resume";
  EXPECT_LE(Shown(), paused + 3) << "from the frame it paused at";
  Call(kStop);
}

TEST_F(Mcimotion, SpeedZeroPausesAndANewSpeedWaitsForPlay) {
  ASSERT_EQ(Open("frames.avi"), S_OK);
  Call(kPlay);
  ASSERT_TRUE(PumpUntil([this] { return Shown() >= 2; }));
  host_->Put(kSpeed, VT_I4, 0);
  const int paused = Shown();
  host_->Put(kSpeed, VT_I4, 500);
  EXPECT_EQ(Speed(), 500);
  PumpFor(std::chrono::milliseconds(300));
  EXPECT_EQ(Shown(), paused) << "Speed 500 alone does not play";
  Call(kPlay);
  ASSERT_TRUE(PumpUntil([&] { return Shown() > paused; }));
  const auto started = std::chrono::steady_clock::now();
  const int from = Shown();
  PumpFor(std::chrono::milliseconds(800));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Five frames a second at half speed; a whole speed would show eight.
  EXPECT_LE(Shown() - from, static_cast<int>(5 * seconds) + 1);
  Call(kStop);
}

TEST_F(Mcimotion, ReversePlayStepsBackOneFrameAtATime) {
  UseSteppedClock();
  ASSERT_EQ(Open("frames.avi"), S_OK);
  SeekTo(3);
  host_->Put(kSpeed, VT_I4, -1000);
  Call(kPlay);
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) shown.push_back(StepBack());
  // Repeat is on: after the first frame comes the last.
  EXPECT_EQ(shown, (std::vector<int>{2, 1, 0, 19, 18}));
  host_->Put(kRepeat, VT_I4, 0);
  while (Shown() > 0) ASSERT_LT(StepBack(), 18);
  // The end of the play: nothing follows the first frame. The movie's
  // thread comes to rest at the end, whose notice the window then takes
  // (with Repeat it would start the play again from the last frame), and
  // comes to rest once more.
  clock_->Advance(std::chrono::seconds(3));
  ASSERT_TRUE(clock_->Settle());
  win32::test::PumpMessages();
  ASSERT_TRUE(clock_->Settle());
  EXPECT_EQ(Shown(), 0) << "without Repeat the backward play ends at the first frame";
}

TEST_F(Mcimotion, TurningTheSpeedWhilePlayingPlaysOnTheOtherWay) {
  ASSERT_EQ(Open("frames.avi"), S_OK);
  SeekTo(8);
  Call(kPlay);
  ASSERT_TRUE(PumpUntil([this] { return Shown() >= 9; }));
  host_->Put(kSpeed, VT_I4, -1000);
  const int turned = Shown();
  ASSERT_TRUE(PumpUntil([&] { return Shown() < turned; })) << "backwards from frame " << turned;
  // The replaced play's notice has come and gone: the movie still counts
  // as playing, so turning again plays forward at once.
  PumpFor(std::chrono::milliseconds(50));
  host_->Put(kSpeed, VT_I4, 1000);
  const int back = Shown();
  EXPECT_TRUE(PumpUntil([&] { return Shown() > back; })) << "forward again from frame " << back;
  Call(kStop);
}

TEST_F(Mcimotion, PlayReverseTwicePlaysForwardAgain) {
  UseSteppedClock();
  ASSERT_EQ(Open("frames.avi"), S_OK);
  SeekTo(10);
  Call(kPlayReverse);
  EXPECT_EQ(Speed(), -1000);
  EXPECT_EQ(StepBack(), 9);
  Call(kPlayReverse);
  EXPECT_EQ(Speed(), 1000);
  EXPECT_EQ(StepBack(), 10) << "forward again from frame 9";
  EXPECT_EQ(StepBack(), 11);
  Call(kStop);
}

TEST_F(Mcimotion, AKeptRatioIsCentredInTheControl) {
  ASSERT_TRUE(testavi::WriteAvi((dir_.path() / "wide.avi").string(), {320, 240, 10, 10, 1},
                                [](int) { return 0x2080C0u; }));
  host_->Control()->MoveWindow(0, 0, 400, 400);
  host_->Put(kKeepRatio, VT_I4, 1);
  host_->Put(kCenter, VT_I4, 1);
  ASSERT_EQ(Open("wide.avi"), S_OK);
  // Left 0, top 50, 401 wide and 300 high; the background region keeps the
  // last row.
  const COLORREF movie = RGB(0x20, 0x80, 0xC0);
  {
    const Render render(host_->ControlWindow());
    render.Save("mcimotion-keep-ratio");
    for (POINT inside : {POINT{0, 50}, POINT{399, 50}, POINT{200, 348}})
      EXPECT_EQ(render.At(inside.x, inside.y), movie) << inside.x << "," << inside.y;
    for (POINT outside : {POINT{200, 49}, POINT{200, 349}, POINT{0, 0}})
      EXPECT_EQ(render.At(outside.x, outside.y), kWhite) << outside.x << "," << outside.y;
  }
  host_->Put(kCenter, VT_I4, 0);
  const Render render(host_->ControlWindow());
  EXPECT_EQ(render.At(200, 0), movie);
  EXPECT_EQ(render.At(200, 300), kWhite);
}

TEST_F(Mcimotion, AMissingMovieShowsTheErrorBox) {
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  EXPECT_EQ(Open("missing.avi"), E_INVALIDARG);
  const auto requests = responder.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].caption, u"MCI Error");
  EXPECT_FALSE(requests[0].text.empty());
  EXPECT_EQ(requests[0].window, host_->m_hWnd) << "owned by the control's window (the box takes its top level)";
  EXPECT_EQ(host_->Get<LONG>(kLength, VT_I4), 0);
}

TEST_F(Mcimotion, ClicksReachTheSinkMapAndThePropertyMapRoundTrips) {
  host_->Put(kSoundEnabled, VT_I4, 1);  // before a movie: no error
  ASSERT_EQ(Open("frames.avi"), S_OK);
  ::SendMessage(host_->ControlWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
  ::SendMessage(host_->ControlWindow(), WM_LBUTTONUP, 0, MAKELPARAM(12, 34));
  ::SendMessage(host_->ControlWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
  ::SendMessage(host_->ControlWindow(), WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
  EXPECT_EQ(host_->Events(1), (std::vector<std::vector<LONG>>{{12, 34}}));
  EXPECT_EQ(host_->Events(2), (std::vector<std::vector<LONG>>{{5, 6}}));

  host_->Put(kRepeat, VT_I4, 0);
  host_->Put(kStretch, VT_I4, 0);
  host_->Put(kCenter, VT_I4, 1);
  host_->Put(kBgColor, VT_I4, 0x123456);
  CComQIPtr<IPersistStreamInit> saved(host_->Control()->GetControlSite()->Dispatch());
  ASSERT_TRUE(saved);
  CComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ASSERT_EQ(saved->Save(stream, TRUE), S_OK);
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);

  CComPtr<IDispatch> copy;
  ASSERT_EQ(CoCreateInstance(CLSID_QZMcimotion2, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&copy)),
            S_OK);
  ASSERT_EQ(CComQIPtr<IPersistStreamInit>(copy)->Load(stream), S_OK);
  for (auto [id, expected] : {std::pair<DISPID, LONG>{kRepeat, 0}, {kStretch, 0}, {kCenter, 1}, {kBgColor, 0x123456},
                              {kSpeed, 1000}}) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    _variant_t value;
    ASSERT_EQ(copy->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr), S_OK);
    EXPECT_EQ(value.lVal, expected) << id;
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  _variant_t name;
  ASSERT_EQ(copy->Invoke(kFileName, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &name, nullptr, nullptr), S_OK);
  EXPECT_EQ(std::u16string(name.bstrVal), dir_.File("frames.avi"));
}

}  // namespace mcimotion_test
