// What the stimulus control's tests share: the control from its library in
// the program folder, hosted in a 200 x 100 window on a 400 x 200 screen
// (so its back buffer shows at half size), its sounds mixed into memory,
// pictures of one colour each written by the test, and a driver that runs a
// protocol on a stepped clock, moving the clock to each wait's end and
// noting what shows and sounds at the start of every wait.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "BmpFile.h"
#include "ControlHost.h"
#include "ScopedEnvironment.h"
#include "SteppedClock.h"
#include "com/Bstr.h"
#include "com/BstrT.h"
#include "com/ComPtr.h"
#include "controls/Stimulux/IQZStimulux2.h"
#include "win32/Input.h"
#include "win32/Time.h"
#include "win32/UserMonitors.h"
#include "win32/Utf.h"

namespace stimulux_test {

using controls_test::CControlHost;
using controls_test::Render;

constexpr const char16_t* kStimulux = u"{8137771F-DA46-4DF9-BF0B-E7F71192DD20}";

// The colour of picture i (0 the focus picture, 1 A1_1 ... 8 B2_2).
constexpr COLORREF kColours[9] = {RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 160, 0),
                                  RGB(0, 0, 255),     RGB(255, 255, 0), RGB(0, 255, 255),
                                  RGB(255, 0, 255),   RGB(255, 128, 0), RGB(128, 0, 128)};
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// What a protocol showed and played when one of its waits began.
struct Frame {
  int t;            // ms since the first frame noted
  COLORREF picture;  // right of the marker
  COLORREF marker;
  bool sound;
};

class StimuluxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_.Set("SDL_AUDIODRIVER", "dummy");
    win32::SetMonitorLayout({{{0, 0, 400, 200}, {0, 0, 400, 200}}});
    ASSERT_GE(controls_test::RegisterControls(), 1);
    MakeControl();
  }
  void TearDown() override {
    host_.reset();
    win32::SetMonitorLayout({});
  }

  void MakeControl() {
    host_.reset();
    host_ = std::make_unique<CControlHost>(kStimulux, SIZE{200, 100});
    ASSERT_TRUE(host_->Created());
    IDispatch* dispatch = host_->Control()->GetControlSite()->Dispatch();
    stim_ = CComQIPtr<IQZStimulux2>(dispatch);
    probe_ = CComQIPtr<IStimuluxProbe>(dispatch);
    ASSERT_TRUE(stim_ && probe_);
    ASSERT_EQ(probe_->UseMemoryOutput(), S_OK);
    // Windowed, where renders of the control's window show the frames;
    // the shown pictures' names are published only by the tests of that
    // (the shared block is every process's).
    stim_->SetStartInFullScreen(0);
    stim_->SetSessionMode(1);
  }

  // Picture i as a small BMP of its colour.
  std::u16string WritePicture(int i) { return WritePicture("picture" + std::to_string(i) + ".bmp", kColours[i]); }
  std::u16string WritePicture(const std::string& name, COLORREF c) {
    const uint32_t rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    EXPECT_TRUE(testbmp::WriteBmp((dir_.path() / name).string(), 8, 4, {}, [rgb](int, int) { return rgb; }));
    return dir_.File(name);
  }
  VARIANT_BOOL SetPicture(SHORT index, const std::u16string& name) {
    VARIANT_BOOL loaded = -5;
    _bstr_t text(name.c_str());
    stim_->SetFileName(index, text, &loaded);
    return loaded;
  }
  void SetAllPictures() {
    for (int i = 0; i < 9; ++i) ASSERT_EQ(SetPicture(static_cast<SHORT>(i), WritePicture(i)), 1) << i;
  }
  std::u16string OpenLog() {
    const std::u16string log = dir_.File("timing.log");
    EXPECT_EQ(SetPicture(99, log), 1);
    return log;
  }
  std::string LogText() const {
    std::ifstream in(dir_.path() / "timing.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The picture and the marker as the control's window shows them now.
  std::pair<COLORREF, COLORREF> Shown() {
    const Render render(host_->ControlWindow());
    return {render.At(150, 50), render.At(10, 50)};
  }
  bool Sounding() {
    std::vector<float> out(2 * 480);
    probe_->Mix(out.data(), 480);
    double sum = 0;
    for (float s : out) sum += double(s) * s;
    return std::sqrt(sum / out.size()) > 0.005;
  }

  VARIANT_BOOL Status() {
    VARIANT_BOOL status = -5;
    stim_->get_Status(&status);
    return status;
  }
  VARIANT_BOOL EPInit() {
    VARIANT_BOOL status = -5;
    stim_->get_EPInitStatus(&status);
    return status;
  }

  struct Cycle {
    bool last;
    bool target;
    float iri;
    float isi;
  };
  // Runs the protocol on the stepped clock: each cycle's data handed over
  // when Status asks for it, the clock moved to each wait's end, until the
  // protocol has ended (EPInitStatus back to 0 and no wait). `during` is
  // told each frame noted while its wait still holds the protocol.
  std::vector<Frame> Drive(std::vector<Cycle> cycles, const std::function<void(const Frame&)>& during = {}) {
    std::vector<Frame> frames;
    size_t next = 0;
    DWORD first = 0;
    bool started = false;
    for (int guard = 0; guard < 100000; ++guard) {
      win32::test::PumpMessages();
      if (next < cycles.size() && Status() == 1 && EPInit() == 1) {
        const Cycle c = cycles[next++];
        stim_->SetCycleData(c.last ? -1 : 0, c.target ? -1 : 0, c.iri, c.isi);
      }
      BOOL waiting = FALSE;
      LONG until = 0;
      probe_->ProtocolWait(&waiting, &until);
      if (!waiting || until == -1) {
        if (started && !waiting && EPInit() == 0) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      if (EPInit() == 1) {
        if (!started) first = timeGetTime();
        started = true;
        const auto [picture, marker] = Shown();
        frames.push_back({static_cast<int>(timeGetTime() - first), picture, marker, Sounding()});
        if (during) during(frames.back());
      }
      AdvanceTo(until);
      WaitUntilMoved(until);
    }
    for (int i = 0; i < 20; ++i) win32::test::PumpMessages();
    return frames;
  }
  // The thread left the wait that ends at `until`.
  void WaitUntilMoved(LONG until) {
    for (int i = 0; i < 5000; ++i) {
      BOOL waiting = FALSE;
      LONG now = 0;
      probe_->ProtocolWait(&waiting, &now);
      if (!waiting || now != until) return;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // The end of the next timed wait the protocol thread is held in (a wait
  // other than the one ending at `after`).
  LONG NextPark(LONG after = 0) {
    for (int i = 0; i < 20000; ++i) {
      BOOL waiting = FALSE;
      LONG until = 0;
      probe_->ProtocolWait(&waiting, &until);
      if (waiting && until != -1 && until != after) return until;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ADD_FAILURE() << "the protocol thread never waited";
    return 0;
  }
  void AdvanceTo(LONG until) {
    const auto step = static_cast<int32_t>(static_cast<DWORD>(until) - timeGetTime());
    if (step > 0) clock_.Advance(std::chrono::milliseconds(step));
  }
  void Feed(const Cycle& c) {
    for (int i = 0; i < 20000 && Status() != 1; ++i) std::this_thread::sleep_for(std::chrono::microseconds(200));
    stim_->SetCycleData(c.last ? -1 : 0, c.target ? -1 : 0, c.iri, c.isi);
  }
  // A slot showing its pictures (type 1) or also playing a long tone (2).
  void SetSlot(SHORT slot, SHORT type, float seconds, SHORT option = 0) {
    stim_->put_StimType(slot, type);
    stim_->put_StimDuration(slot, seconds);
    stim_->put_VisualStimOption(slot, option);
    if (type == 2) stim_->put_GeneratedSound(slot, 2, 1000.0f, 5000.0f, 0.0f);
  }

  ScopedEnvironment environment_;
  TempDir dir_;
  testsupport::SteppedClock clock_;
  std::unique_ptr<CControlHost> host_;
  CComQIPtr<IQZStimulux2> stim_;
  CComQIPtr<IStimuluxProbe> probe_;
};

}  // namespace stimulux_test
