// The animation instruments' on-screen tests: one private X server and the
// display host for a suite (WebKit keeps the display it first met), the
// program folder's controls registered (the instrument's dialog hosts the
// movie control, whichever kind it plays), and a screen holding one
// animation instrument, shown there.
#pragma once

#include <functional>

#include "ProgramControls.h"
#include "ScreenFiles.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "instruments/CAVIInstrument.h"
#include "instruments/InstrumentRows.h"
#include "win32/Message.h"
#include "win32/Responder.h"

class DisplayAnimationScreen : public ScreenFileTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_GE(RegisterProgramControls(), 1);
    server_ = new testx::XvfbServer();
    ASSERT_EQ(display::StartDisplayHost(), "");
  }
  static void TearDownTestSuite() {
    display::StopDisplayHost();
    delete server_;
    server_ = nullptr;
  }

  // A 400 x 300 screen at (50, 50) with the instrument of `type` as
  // control 6 (300 x 200, on the EMG input), its row completed by `fill`:
  // the instrument as the screen loaded it, or null.
  CAVIInstrument* ShowAnimation(int type, const std::function<void(CRecAVIAnimation&)>& fill) {
    AddPhysical(1, u"EMG");
    AddControl(6, type, 0, 0, 300, 200);
    AddRow<CRecAVIAnimation>(screenPath, [&](CRecAVIAnimation& r) {
      FillEmgAnimationRow(r);
      fill(r);
    });
    CTestHost& screen = OpenScreen<CTestHost>();
    screen.SetWindowPos(nullptr, 50, 50, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
    if (!win32::PumpMessagesUntil([&] { return display::XWindowOf(screen.m_hWnd) != 0; }, 20000)) {
      ADD_FAILURE() << "the screen never reached the display";
      return nullptr;
    }
    // Any box the load shows is answered and told, so a load that fails
    // says why instead of leaving only a missing instrument.
    win32::ScriptedResponder boxes;
    boxes.OnMessageBox(u"", IDOK);
    screen.LoadScreenInstruments(false, true);
    auto* animation = dynamic_cast<CAVIInstrument*>(screen.FindInstrument(-1, 6, true));
    if (animation == nullptr) {
      std::string told;
      for (const auto& request : boxes.Requests()) told += " [" + win32::DescribeModalRequest(request) + "]";
      ADD_FAILURE() << "the animation did not load; the screen holds " << screen.Instruments().size()
                    << " instruments; boxes shown:" << (told.empty() ? " none" : told);
    }
    return animation;
  }

  static inline testx::XvfbServer* server_ = nullptr;
};
