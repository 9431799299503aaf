// The Lissajous instrument's settings and plot choice: the checks of its
// settings in their order, the "no colour" of an unused shadow and of a
// grid turned off, and a Lissajous plot turned into a Poincare plot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "db/ChannelSetRecords.h"
#include "designer/CAnimationLink.h"
#include "designer/CChannelSelect.h"
#include "designer/design_time/CLissajousInstrument.h"
#include "designer/settings/CLissajousSettings.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ScreenSupport.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

using LS = CLissajousSettings;
using LV = LissajousValues;

class DesignerSettingsAndLissajous : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
  }
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

  DataRoot root;
};

TEST_F(DesignerSettingsAndLissajous, TheLissajousSettingsCheckTheirFieldsInOrder) {
  auto type = [](HWND d, int id, const char16_t* text) { testsupport::SetItem(d, id, text); };
  const std::u16string periodRange = u"For time periods enter positive values between 0 and 10 sec.";
  const std::u16string scaleLimit = PanelsmithText(610).GetString();
  struct Case {
    const char* what;
    std::function<void(LV&)> start;
    std::function<void(HWND)> drive;
    std::u16string refusal;  // empty: accepted
    std::function<void(const LV&)> check;
  } cases[] = {
      {"scale 100000", nullptr, [&](HWND d) { type(d, LS::kScaleMax, u"100000"); }, u"",
       [](const LV& v) { EXPECT_EQ(v.scaleMax, 100000.0); }},
      {"scale 100001", nullptr, [&](HWND d) { type(d, LS::kScaleMax, u"100001"); }, scaleLimit, nullptr},
      {"Poincare limits equal", [](LV& v) { v.plotKind = LV::kPoincare; },
       [&](HWND d) {
         EXPECT_TRUE(testsupport::Visible(d, LS::kScaleMin));
         EXPECT_FALSE(testsupport::Visible(d, LS::kPeriod));
         type(d, LS::kScaleMax, u"50");
         type(d, LS::kScaleMin, u"50");
       },
       PanelsmithText(244).GetString(), nullptr},
      {"Poincare without a marked newest point", [](LV& v) { v.plotKind = LV::kPoincare; v.dampingOn = true; },
       [&](HWND d) { type(d, LS::kScaleMin, u"-5"); }, u"",
       [](const LV& v) {
         EXPECT_EQ(v.scaleMin, -5.0);
         EXPECT_EQ(v.period, 0.0);
         EXPECT_EQ(v.shadowCount, 1);
         EXPECT_EQ(v.shadowColor, 0u);
         EXPECT_FALSE(v.dampingOn) << "a Poincare plot is not damped";
       }},
      {"period 10", nullptr, [&](HWND d) { type(d, LS::kPeriod, u"10"); }, u"",
       [](const LV& v) { EXPECT_EQ(v.period, 10.0); }},
      {"period 10.5", nullptr, [&](HWND d) { type(d, LS::kPeriod, u"10.5"); }, periodRange, nullptr},
      {"period 0", nullptr, [&](HWND d) { type(d, LS::kPeriod, u"0"); }, periodRange, nullptr},
      {"no period", nullptr, [&](HWND d) { type(d, LS::kPeriod, u""); }, PanelsmithText(611).GetString(), nullptr},
      {"11 shadows", nullptr, [&](HWND d) { type(d, LS::kShadows, u"11"); },
       u"For Number of Shadows enter a positive integer not greater than 10.", nullptr},
      {"no shadows", [](LV& v) { v.shadowCount = 3; v.shadowColor = RGB(1, 2, 3); },
       [&](HWND d) { type(d, LS::kShadows, u"0"); }, u"",
       [](const LV& v) {
         EXPECT_EQ(v.shadowCount, 0);
         EXPECT_EQ(v.shadowColor, LS::NoColor());
       }},
      {"damping 0.05", nullptr, [&](HWND d) { type(d, LS::kDamping, u"0.05"); },
       u"For Time Period enter a positive number, not less than 0.1 and not greater than 300.0. Enter 0 to disable "
       u"the filter.",
       nullptr},
      {"damping 0", [](LV& v) { v.dampingOn = true; v.dampingPeriod = 4; },
       [&](HWND d) {
         EXPECT_EQ(testsupport::DialogItemText(d, LS::kDamping), u"4");
         type(d, LS::kDamping, u"0");
       },
       u"", [](const LV& v) { EXPECT_FALSE(v.dampingOn); }},
      {"damping 2.5", nullptr, [&](HWND d) { type(d, LS::kDamping, u"2.5"); }, u"",
       [](const LV& v) {
         EXPECT_TRUE(v.dampingOn);
         EXPECT_EQ(v.dampingPeriod, 2.5);
       }},
      {"grid off", [](LV& v) { v.grid = true; v.gridColor = RGB(1, 2, 3); },
       [](HWND d) {
         EXPECT_TRUE(testsupport::Enabled(d, LS::kGridColor));
         testsupport::Click(d, LS::kGrid);
         EXPECT_FALSE(testsupport::Enabled(d, LS::kGridColor));
       },
       u"",
       [](const LV& v) {
         EXPECT_FALSE(v.grid);
         EXPECT_EQ(v.gridColor, 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestHost host;
    CTestInstrument owner(&host, 7, CLissajousInstrument::kType);
    LV values;
    if (c.start) c.start(values);
    LS dialog(&owner, values);
    win32::ScriptedResponder responder;
    if (!c.refusal.empty()) responder.OnMessageBox(c.refusal, IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, LS::IDD,
        [&](HWND d) {
          c.drive(d);
          ClickButton(d, IDOK);
        },
        boxes);
    if (c.refusal.empty()) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      if (c.check) c.check(values);
      continue;
    }
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{c.refusal}));
  }
}

TEST_F(DesignerSettingsAndLissajous, APoincarePlotStoresItsOneChannelTwiceOnANewScale) {
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 105;
    r.AlgorithmID = 37;
    r.Description = u"Intervals";
  });
  root.AddScreen("Plot.scr");
  HeldRun run(u"Plot.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* plot = new design::CLissajousInstrument(canvas);
  plot->m_controlId = 4;
  plot->m_connection = CLissajousInstrument::kTwoChannels;
  plot->m_channel[0] = 1;
  plot->m_channel[1] = 2;
  plot->m_scaleMax = 500;
  plot->m_scaleMin = 20;
  win32::ScriptedResponder responder;
  responder.OnDialog(CAnimationLink::IDD, [](HWND d) -> win32::ModalAnswer {
    EXPECT_EQ(testsupport::DialogItemText(d, CAnimationLink::kKind1), PanelsmithText(207).GetString());
    testsupport::Click(d, CAnimationLink::kKind1);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  int channelDialogs = 0;
  responder.OnDialog(CChannelSelect::IDD, [&](HWND d) -> win32::ModalAnswer {
    ++channelDialogs;
    LVITEM state{};
    state.stateMask = state.state = LVIS_SELECTED;
    SendDlgItemMessage(d, CChannelSelect::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    testsupport::Click(d, IDOK);
    return std::nullopt;
  });
  ASSERT_TRUE(plot->ChooseInputs());
  EXPECT_EQ(channelDialogs, 1) << "a Poincare plot has one channel";
  EXPECT_EQ(plot->m_connection, CLissajousInstrument::kOneChannel);
  EXPECT_EQ(plot->m_channel[0], 105);
  EXPECT_EQ(plot->m_channel[1], 105);
  EXPECT_EQ(plot->m_description[1], plot->m_description[0]);
  EXPECT_EQ(plot->m_scaleMax, 100.0);
  EXPECT_EQ(plot->m_scaleMin, 0.0);
  delete plot;
  run.RunToEnd();
}

}  // namespace
