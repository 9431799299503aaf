// The round trip of the filled graph, templated line, trend, correlation,
// periodic and picture instruments: made on the canvas with their inputs
// chosen through the canvas's dialogs, set up, saved, and opened by the
// main program's screen with the rows the designer wrote.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "SessionScreen.h"
#include "db/ChannelSetRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/design_time/CCorrelationInstrument.h"
#include "designer/design_time/CFilledGraphInstrument.h"
#include "designer/design_time/CHistogramInstrument.h"
#include "designer/design_time/CPeriodicInstrument.h"
#include "designer/design_time/CPictureInstrument.h"
#include "designer/design_time/CTemplatedLineInstrument.h"
#include "dialogs/CSelectPicture.h"
#include "instruments/CCorrelationInstrument.h"
#include "instruments/CFilledGraphInstrument.h"
#include "instruments/CHistogramInstrument.h"
#include "instruments/CPeriodicInstrument.h"
#include "instruments/CPictureInstrument.h"
#include "instruments/CTemplatedLineInstrument.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// Each test gets a fresh fixture: building the DataRoot member copies the channel set and points
// the designer at it, and SetUp then fills that set and adds one empty screen. A test places
// instruments through HeldRun, saves, and opens the same file with OpenInMainProgram; Places and
// Find work on either side because both take a CScreen.
class DesignerGraphRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    screen = root.AddScreen("Trip.scr", {0, 0, 1000, 700});
    const CString set = SuitePath(root.ChannelSet());
    AddRow<CRecPhysChan>(set, [](CRecPhysChan& r) {
      r.PChannelNumber = 1;
      r.Description = u"EMG";
    });
    // Every virtual channel takes physical channel 1 as its input. The test expects the trend's
    // control channel to be 110, the correlation's channel 120 and the periodic's 130, so a number
    // changed here must change there as well.
    struct Virtual {
      int number, algorithm, outputType;
      const char16_t* name;
    } virtuals[] = {{110, 20, 1, u"Trigger"}, {120, 45, 3, u"Coherence"}, {130, 37, 0, u"Heart period"}};
    for (const Virtual& v : virtuals)
      AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
        // The casts narrow to the record's field types, so an algorithm or output type above 255
        // would be cut without a warning.
        r.VChannelNumber = short(v.number);
        r.AlgorithmID = BYTE(v.algorithm);
        r.OutputType = BYTE(v.outputType);
        r.Input1 = 1;
        r.InputSamplingRate = 256;
        r.Description = v.name;
      });
  }

  // Every channel dialog answered with its first row; the picture choice
  // with OK.
  static void AnswerDialogs(win32::ScriptedResponder& responder) {
    // The row is selected before OK is clicked, so the dialog closes with a choice made. The
    // handler itself returns no answer; the click supplies it.
    responder.OnDialog(CChannelSelect::IDD, [](HWND dialog) -> win32::ModalAnswer {
      LVITEM state{};
      // LVM_SETITEMSTATE changes only the bits named in stateMask, so the mask and the state both
      // need LVIS_SELECTED. The 0 passed with the message is the index of the first row.
      state.stateMask = state.state = LVIS_SELECTED;
      ::SendDlgItemMessage(dialog, CChannelSelect::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(dialog, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(CSelectPicture::IDD, IDOK);
  }

  // Where each instrument stands on the screen, by control id.
  static std::map<int, CRect> Places(CScreen& screen) {
    std::map<int, CRect> places;
    for (CInstrument* instrument : screen.Instruments()) {
      CRect rect;
      instrument->GetWindowRect(&rect);
      // GetWindowRect gives desktop coordinates. Made relative to the client window, the
      // rectangles from the canvas and from the main program can be compared wherever the two
      // windows stand.
      screen.ClientWindow()->ScreenToClient(&rect);
      // Keyed by control id, the result does not depend on the order of the instruments. Two
      // instruments with the same id would leave a single entry.
      places[instrument->m_controlId] = rect;
    }
    return places;
  }

  // Returns the first instrument that is a Shared or derives from it, or null if there is none.
  // The test places one instrument of each kind, so the first match is the one it means.
  template <class Shared>
  static Shared* Find(CScreen& screen) {
    for (CInstrument* instrument : screen.Instruments())
      if (auto* found = dynamic_cast<Shared*>(instrument)) return found;
    return nullptr;
  }

  DataRoot root;
  fs::path screen;
};

TEST_F(DesignerGraphRoundTrip, TheGraphsMadeOnTheCanvasOpenInTheMainProgramWithTheirSettings) {
  // Declared outside the block because the canvas is gone by the time the main program's
  // rectangles are compared with these.
  std::map<int, CRect> places;
  {
    HeldRun run(u"Trip.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    win32::ScriptedResponder responder;
    // The answers must be in place before the first menu command, since SendMessage returns only
    // after the command has been handled, input dialogs included.
    AnswerDialogs(responder);
    // Each from the canvas's context menu, which places at once.
    struct Kind {
      int type;
      UINT menuCommand;
    } kinds[] = {{25, 32930}, {34, 32968}, {16, 32868}, {18, 32869}, {38, 33059}, {26, 32933}};
    std::vector<CInstrument*> placed;
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(kind.type);
      const size_t before = canvas->Instruments().size();
      canvas->SendMessage(WM_COMMAND, kind.menuCommand, 0);
      // Without this stop, a command that placed nothing would make back() return the previous
      // instrument, or fail on an empty list.
      ASSERT_EQ(canvas->Instruments().size(), before + 1);
      placed.push_back(canvas->Instruments().back());
      EXPECT_EQ(placed.back()->GetInstrumentType(), kind.type);
      // The size is already 1 to 6 here, so the first instrument goes to (170, 10), the second to
      // (330, 10), the third to (10, 210) and the sixth to (10, 410). Steps of 160 by 200 keep the
      // 150 by 180 windows apart and inside the 1000 by 700 screen.
      placed.back()->MoveWindow(10 + 160 * int(placed.size() % 3), 10 + 200 * int(placed.size() / 3), 150, 180, TRUE);
    }
    // The indexes follow the order of the kinds table, so reordering that table means reordering
    // these casts.
    auto* filled = dynamic_cast<design::CFilledGraphInstrument*>(placed[0]);
    auto* line = dynamic_cast<design::CTemplatedLineInstrument*>(placed[1]);
    auto* trend = dynamic_cast<design::CHistogramInstrument*>(placed[2]);
    auto* correlation = dynamic_cast<design::CCorrelationInstrument*>(placed[3]);
    auto* periodic = dynamic_cast<design::CPeriodicInstrument*>(placed[4]);
    auto* picture = dynamic_cast<design::CPictureInstrument*>(placed[5]);
    ASSERT_TRUE(filled && line && trend && correlation && periodic && picture) << "the canvas makes the design-time halves";
    // What the settings dialogs would have set.
    filled->m_thresholdOn = true;
    filled->m_threshold1 = 35;
    filled->m_constantRange = true;
    filled->m_range = 40;
    // Only the bottom and the range are set; the top is expected back as 10 + 40 = 50.
    filled->m_scaleMin = 10;
    line->m_guides[0].on = true;
    line->m_guides[0].value = 12;
    line->m_y1Max = 80;
    trend->m_yMax2 = 55;
    trend->m_twoPolarityY2 = true;
    correlation->m_color = RGB(0, 128, 0);
    periodic->m_graphType = ::CPeriodicInstrument::kCycleLine;
    periodic->m_xMax = 30;
    picture->m_fileName = u"Calm.png";
    picture->m_stretch = false;
    // Taken after the last move and while the canvas still exists, so these are the positions
    // being saved.
    places = Places(*canvas);
    ASSERT_TRUE(canvas->SaveScreen(false, u"Trip.scr"));
    // Message boxes are answered without stopping the run, so each one is reported here with its
    // text as a failure.
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) ADD_FAILURE() << win32::ToUtf8(request.text);
  }
  // An ASSERT inside the callback leaves only the callback, so the second designer run below still
  // takes place.
  OpenInMainProgram(screen, [&](CScreen& session) {
    EXPECT_EQ(session.Instruments().size(), 6u);
    EXPECT_EQ(Places(session), places) << "each where the designer left it";
    auto* filled = Find<::CFilledGraphInstrument>(session);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->m_channel, 1);
    EXPECT_TRUE(filled->m_thresholdOn);
    EXPECT_EQ(filled->m_threshold1, 35.0);
    EXPECT_EQ(filled->m_scaleMin, 10.0);
    EXPECT_EQ(filled->m_scaleMax, 50.0) << "a constant range keeps its top at the bottom plus the range";
    auto* line = Find<::CTemplatedLineInstrument>(session);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_inputs[0].channel, 1);
    EXPECT_TRUE(line->m_guides[0].on);
    EXPECT_EQ(line->m_guides[0].value, 12.0);
    EXPECT_EQ(line->m_y1Max, 80.0);
    auto* trend = Find<::CHistogramInstrument>(session);
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->m_channel[0], 1);
    EXPECT_EQ(trend->m_channel[4], 1) << "the Y2 round took its first row too";
    EXPECT_EQ(trend->m_controlChannel, 110);
    EXPECT_EQ(trend->m_yMax2, 55.0);
    auto* correlation = Find<::CCorrelationInstrument>(session);
    ASSERT_NE(correlation, nullptr);
    EXPECT_EQ(correlation->m_channel, 120);
    EXPECT_EQ(correlation->m_color, RGB(0, 128, 0));
    auto* periodic = Find<::CPeriodicInstrument>(session);
    ASSERT_NE(periodic, nullptr);
    EXPECT_EQ(periodic->m_channel, 130);
    EXPECT_EQ(periodic->m_graphType, ::CPeriodicInstrument::kCycleLine);
    EXPECT_EQ(periodic->m_xMax, 30.0);
    auto* picture = Find<::CPictureInstrument>(session);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_fileName, u"Calm.png");
    EXPECT_FALSE(picture->m_stretch);
  });
  // The designer takes them back as they were.
  HeldRun again(u"Trip.scr Home Set.chs 16");
  ASSERT_NE(again.Canvas(), nullptr);
  EXPECT_EQ(again.Canvas()->Instruments().size(), 6u);
  auto* trend = Find<design::CHistogramInstrument>(*again.Canvas());
  ASSERT_NE(trend, nullptr);
  // The switch was set to true before saving, yet reads false after loading, while m_yMax2 does
  // come back in the main program.
  EXPECT_FALSE(trend->m_twoPolarityY2) << "the Y2 switch waits for the scale dialog in the designer too";
  // Loading alone must not mark the screen as changed, even with that switch read back
  // differently.
  EXPECT_FALSE(again.Canvas()->IsModified());
  again.RunToEnd();
}

}  // namespace
