// The virtual-channel settings editor and the settings instrument's filter
// editor on a real X display: the settings editor walked by X input (a
// value typed and applied), the filter editor opened at the pointer and
// stepped by a click on its spin, with screenshots kept in the renders
// folder.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DialogsOnScreen.h"
#include "FocuslineOnScreen.h"
#include "acquisition/ChannelSetInstance.h"
#include "dialogs/CFilterFrequency.h"
#include "dialogs/tests/VCSettingsFixture.h"
#include "display/DisplayHost.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace vcsettingsonscreen {

using namespace vcsettingstest;
using namespace dialogsonscreen;

struct Instrument : ISettingsEditorOwner {
  void ClearEditorDialog() override { closed = true; }
  int GetChannelNumber() override { return 102; }
  void SetValues(float low, float high) override { shown = {low, high}; }
  std::atomic<bool> closed{false};
  std::pair<float, float> shown{};
};

TEST_F(VCSettings, VCSettingsOnScreenAValueIsAppliedByXInputAndTheFilterEditorOpensAtThePointer) {
  Add({101, 15, 4});
  Add({102, 20, 7});
  StampFiles();
  stamped = true;
  set.mode = acq::kModePacedReplay;
  BindSessionChannelSet(&set);
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");
  // The host lets go of the display before the server goes, however the
  // test ends.
  struct HostStop {
    ~HostStop() { display::StopDisplayHost(); }
  } hostStop;

  // The settings editor on the channel asked for: its first value typed
  // and saved with the mouse and the keyboard.
  {
    CVCSettings editor(nullptr, CVCSettings::kFromSession, 101, &set, false);
    std::atomic<HWND> window{nullptr};
    responder.OnDialog(CVCSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      window = hwnd;
      return std::nullopt;
    });
    std::thread user([&] {
      if (!AwaitShown(window)) return;
      const HWND hwnd = window.load();
      ClickOn(hwnd, CVCSettings::kEdit1, 20, 6);
      testx::Xdo("key End BackSpace BackSpace BackSpace BackSpace type 16");
      display::AwaitInputTaken(hwnd);
      ClickOn(hwnd, CVCSettings::kApply, 20, 10);
      AwaitDrawn(hwnd);
      Shot("dialogs_VCSettingsOnScreen");
      ClickOn(hwnd, IDOK, 20, 8);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
    user.join();
    EXPECT_TRUE(editor.m_bSettingsChanged);
  }
  EXPECT_EQ(BlockOf(101).AveragingFactor, 16);

  // The filter editor opens with its corner at the pointer; a click on the
  // low spin's upper arrow and one on Apply change the running channel.
  ASSERT_TRUE(testx::Xdo("mousemove 300 200"));
  ASSERT_TRUE(Pump([] {
    POINT pointer{};
    return ::GetCursorPos(&pointer) && pointer.x == 300 && pointer.y == 200;
  })) << "the pointer did not come to its place";
  Instrument instrument;
  auto* filter = new CFilterFrequency(&instrument, 2);
  filter->MaxFrequency = 100;
  filter->Value1 = 8.0f;
  filter->Value2 = 12.0f;
  ASSERT_TRUE(filter->Open(nullptr));
  const HWND hwnd = filter->m_hWnd;
  ASSERT_TRUE(Pump([&] { return display::XWindowOf(hwnd) != 0; }));
  RECT frame{};
  ::GetWindowRect(hwnd, &frame);
  EXPECT_EQ(frame.left, 300);
  EXPECT_EQ(frame.top, 200);
  std::atomic<bool> walked{false};
  std::thread user([&] {
    if (!focuslinex::AwaitSettled(std::to_string(display::XWindowOf(hwnd)))) return;
    ClickOn(hwnd, CFilterFrequency::kLowSpinId, 5, 3);
    display::AwaitInputTaken(hwnd);
    ClickOn(hwnd, CSettingsEditor::kApplyId, 20, 8);
    AwaitDrawn(hwnd);
    Shot("dialogs_FilterFrequencyOnScreen");
    ClickOn(hwnd, CSettingsEditor::kCloseId, 20, 8);
    walked = true;
  });
  EXPECT_TRUE(Pump([&] { return !::IsWindow(hwnd); })) << "the editor stayed";
  user.join();
  EXPECT_TRUE(walked);
  EXPECT_TRUE(instrument.closed);
  EXPECT_FLOAT_EQ(instrument.shown.first, 8.1f) << "one coarse step up";
  EXPECT_FLOAT_EQ(BlockOf(102).LowCutoffFrequency, 8.1f);
  EXPECT_FLOAT_EQ(BlockOf(102).HighCutoffFrequency, 12.0f);
  BindSessionChannelSet(nullptr);
}

}  // namespace vcsettingsonscreen
