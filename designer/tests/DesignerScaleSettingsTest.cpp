// The designer's scale dialog in the forms of the 3D spectrum, the
// periodic graph and the trend: what each form shows, OK's refusals in
// their order, and that only a passing OK gives the opener the values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DialogDriving.h"
#include "DialogTextFit.h"
#include "designer/settings/CScaleSettings.h"
#include "instruments/CInstrument.h"

using namespace designertest;
using testsupport::ClickButton;
using testsupport::Enabled;
using testsupport::SetItem;
using testsupport::Visible;
using ScaleDialog = design::CScaleSettings;

namespace {

// Fixture for tests that fill a dialog's public members as an opener would, run it through Run and
// then read the members back. ConversionMode is shared state outside the dialog, so it is reset
// around each test; the tests that need another value set it before they open the dialog.
class DesignerScaleSettings : public ::testing::Test {
 protected:
  // The texts are loaded first because the tests compare labels and message boxes with
  // PanelsmithText.
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
  }
  // TearDown also runs after a failed ASSERT has left a test early, so a ConversionMode of 1 does
  // not leak into the next test.
  void TearDown() override { ConversionMode = 0; }

  // Gives the dialog a trend that OK accepts as it stands, so that a case fails only for the value
  // it changes. HasY2 is left alone; tests with a second axis set it themselves. Mode is
  // overwritten here, so another form has to be chosen after this call.
  static void Trend(ScaleDialog& dialog) {
    dialog.Mode = ScaleDialog::kTrend;
    dialog.OwnerId = 9;
    dialog.FirstValue = 20;
    dialog.Minimum = 0;
    dialog.Maximum = 20;
    dialog.SecondMinimum = 0;
    dialog.SecondMaximum = 20;
    dialog.Y1Channels = 2;
  }

  // Runs the dialog; drive works it and presses OK (or not).
  INT_PTR Run(ScaleDialog& dialog, const std::function<void(HWND)>& drive, std::vector<std::u16string>& boxes) {
    win32::ScriptedResponder responder;
    // Refusals are answered with OK so that the drive can go on; their texts come back in boxes
    // for the caller to check.
    responder.OnMessageBox(u"", IDOK);
    return testsupport::RunDriven(responder, dialog, ScaleDialog::IDD, drive, boxes);
  }
};

// Each bad number has its own text: a fraction gives 446, zero 445, a negative number 404 and
// anything above the limit 449. The limit itself belongs to the accepted range, hence the pair
// 100001 and 100000.
TEST_F(DesignerScaleSettings, TheTrendsPointsMustBeAWholePositiveNumberUpToAHundredThousand) {
  struct Case {
    const char16_t* points;
    int refusal;  // 0: accepted
  } cases[] = {{u"12.5", 446}, {u"0", 445}, {u"-3", 404}, {u"100001", 449}, {u"100000", 0}, {u"30", 0}};
  for (const Case& c : cases) {
    // The char16_t text is narrowed unit by unit, which keeps its meaning only while the cases
    // hold plain ASCII.
    SCOPED_TRACE(std::string(c.points, c.points + std::char_traits<char16_t>::length(c.points)));
    ScaleDialog dialog(nullptr);
    Trend(dialog);
    std::vector<std::u16string> boxes;
    const INT_PTR result = Run(dialog, [&](HWND d) {
      SetItem(d, ScaleDialog::kFirstValueId, c.points);
      ClickButton(d, IDOK);
    }, boxes);
    if (c.refusal) {
      EXPECT_EQ(result, IDCANCEL);
      // This is an ASSERT because the next line reads boxes[0], which must not happen on an empty
      // vector.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], PanelsmithText(c.refusal).GetString());
      // 20 is the value Trend stored, so finding it again shows that the typed text never reached
      // the member.
      EXPECT_EQ(dialog.FirstValue, 20.0) << "a refused OK and Cancel give the opener nothing";
    } else {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(dialog.FirstValue, std::stod(std::string(c.points, c.points + std::char_traits<char16_t>::length(c.points))));
    }
  }
}

// The two axes are judged apart. In the third row Y1 is bipolar and Y2 is not, and -1 on Y2 is
// still refused, so one axis's box does not count for the other. The -100001 row has its bipolar
// box checked, which leaves the range as the only reason for text 470.
TEST_F(DesignerScaleSettings, ANegativeTrendMinimumNeedsTheBipolarScaleOfItsAxis) {
  struct Case {
    const char* what;
    bool y2;
    const char16_t *y1Minimum, *y2Minimum;
    bool bipolarY1, bipolarY2;
    int refusal;
  } cases[] = {
      {"Y1 -1 without bipolar", false, u"-1", u"0", false, false, 518},
      {"Y1 -1 bipolar", false, u"-1", u"0", true, false, 0},
      {"Y2 -1 without bipolar Y2", true, u"0", u"-1", true, false, 518},
      {"Y2 -1 bipolar Y2", true, u"0", u"-1", false, true, 0},
      {"Y2 beyond 100000", true, u"0", u"-100001", false, true, 470},
      {"Y2 ignored without channels", false, u"0", u"-1", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScaleDialog dialog(nullptr);
    Trend(dialog);
    dialog.HasY2 = c.y2;
    std::vector<std::u16string> boxes;
    const INT_PTR result = Run(dialog, [&](HWND d) {
      EXPECT_EQ(Visible(d, ScaleDialog::kBipolarY2Id), c.y2);
      EXPECT_EQ(Visible(d, ScaleDialog::kSecondMinimumId), c.y2);
      // Both minimums are filled in even when the Y2 fields are hidden; the last row depends on
      // this, as its hidden -1 must be ignored.
      SetItem(d, ScaleDialog::kMinimumId, c.y1Minimum);
      SetItem(d, ScaleDialog::kSecondMinimumId, c.y2Minimum);
      // CheckDlgButton sets the mark without sending a click, and the bools pass as BST_UNCHECKED
      // (0) and BST_CHECKED (1).
      CheckDlgButton(d, ScaleDialog::kBipolarY1Id, c.bipolarY1);
      CheckDlgButton(d, ScaleDialog::kBipolarY2Id, c.bipolarY2);
      ClickButton(d, IDOK);
    }, boxes);
    if (c.refusal) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], PanelsmithText(c.refusal).GetString());
      EXPECT_EQ(dialog.Minimum, 0.0);
      // In the third row the Y1 box was checked when OK was refused, so a false here shows that a
      // refusal holds back the valid fields too, not just the bad one.
      EXPECT_FALSE(dialog.BipolarY1);
      continue;
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.BipolarY1, c.bipolarY1);
    // In the last row -1 was typed into the hidden field, yet the member keeps the 0 from Trend.
    EXPECT_EQ(dialog.SecondMinimum, c.y2 ? -1.0 : 0.0) << "Y2's values reach the opener only with Y2 channels";
  }
}

// Three separate dialogs, each in its own block: two axes, stacked bars on one axis, and a single
// Y1 channel.
TEST_F(DesignerScaleSettings, TheTrendsFormFollowsItsAxesAndBarType) {
  {
    // Channels on Y2 leave no room for outlines or 3D bars.
    ScaleDialog dialog(nullptr);
    Trend(dialog);
    dialog.HasY2 = true;
    // Both options are stored as on, so the unchecked box and the two false members after OK can
    // only come from the dialog clearing them.
    dialog.ShowOutlines = dialog.ShowAs3D = true;
    std::vector<std::u16string> boxes;
    EXPECT_EQ(Run(dialog, [&](HWND d) {
      EXPECT_EQ(testsupport::DialogItemText(d, ScaleDialog::kMinimumLabelId), u"Y1 Min.");
      EXPECT_EQ(testsupport::DialogItemText(d, ScaleDialog::kSecondMaximumLabelId), u"Y2 Max.");
      EXPECT_EQ(testsupport::DialogItemText(d, ScaleDialog::kBipolarY1Id), u"Bipolar scale Y1");
      // The 9 is the OwnerId that Trend sets.
      EXPECT_EQ(testsupport::DialogItemText(d, ScaleDialog::kInstrumentLabelId), (PanelsmithText(1447) + u": 9").GetString());
      EXPECT_EQ(IsDlgButtonChecked(d, ScaleDialog::kOutlinesId), BST_UNCHECKED);
      EXPECT_FALSE(Enabled(d, ScaleDialog::kOutlinesId));
      EXPECT_FALSE(Enabled(d, ScaleDialog::k3DId));
      EXPECT_FALSE(Visible(d, ScaleDialog::kLineWidthSpinId)) << "the trend has no line width here";
      ClickButton(d, IDOK);
    }, boxes), IDOK);
    EXPECT_FALSE(dialog.ShowOutlines);
    EXPECT_FALSE(dialog.ShowAs3D);
  }
  {
    // Stacked bars grow from 0; the choice is offered with two Y1 channels.
    ScaleDialog dialog(nullptr);
    Trend(dialog);
    // A minimum other than Trend's 0 is needed here; otherwise the 0 expected after the click
    // would prove nothing.
    dialog.Minimum = 5;
    std::vector<std::u16string> boxes;
    EXPECT_EQ(Run(dialog, [&](HWND d) {
      EXPECT_EQ(testsupport::DialogItemText(d, ScaleDialog::kBipolarY1Id), u"Bipolar scale ");
      EXPECT_TRUE(Visible(d, ScaleDialog::kSecondTypeId));
      EXPECT_TRUE(Enabled(d, ScaleDialog::kOutlinesId));
      // These two calls only set the marks, leaving stacked bars as the chosen type. The click
      // that follows is what lets the dialog react by putting 0 in the minimum and disabling it.
      CheckRadioButton(d, ScaleDialog::kSecondTypeId, ScaleDialog::kBarsId, ScaleDialog::kSecondTypeId);
      CheckDlgButton(d, ScaleDialog::kBarsId, BST_UNCHECKED);
      ClickButton(d, ScaleDialog::kSecondTypeId);
      EXPECT_EQ(testsupport::DialogItemText(d, ScaleDialog::kMinimumId), u"0");
      EXPECT_FALSE(Enabled(d, ScaleDialog::kMinimumId));
      ClickButton(d, IDOK);
    }, boxes), IDOK);
    EXPECT_EQ(dialog.GraphType, ScaleDialog::kStackingBars);
    EXPECT_EQ(dialog.Minimum, 0.0);
  }
  {
    ScaleDialog dialog(nullptr);
    Trend(dialog);
    dialog.Y1Channels = 1;
    std::vector<std::u16string> boxes;
    Run(dialog, [&](HWND d) { EXPECT_FALSE(Visible(d, ScaleDialog::kSecondTypeId)) << "one Y1 channel cannot stack"; }, boxes);
  }
}

// The number of points is checked only for the types that use it: 0 passes for the tachogram but
// gives 445 for bars.
TEST_F(DesignerScaleSettings, ThePeriodicGraphsTachogramTakesNoNumberOfPoints) {
  struct Case {
    const char* what;
    int type;
    const char16_t* points;
    int refusal;
  } cases[] = {
      {"tachogram with 0 points", ScaleDialog::kTimeLine, u"0", 0},
      {"bars with 0 points", 0, u"0", 445},
      {"line with 2.5 points", 1, u"2.5", 446},
      {"bars with 100001 points", 0, u"100001", 449},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScaleDialog dialog(nullptr);
    dialog.Mode = ScaleDialog::kPeriodic;
    dialog.FirstValue = 50;
    dialog.Maximum = 100;
    dialog.LineWidth = 3;
    dialog.Grid = true;
    dialog.GridColor = RGB(0, 128, 0);
    std::vector<std::u16string> boxes;
    const INT_PTR result = Run(dialog, [&](HWND d) {
      EXPECT_EQ(testsupport::DialogItemText(d, ScaleDialog::kBarsId), PanelsmithText(643).GetString());
      // Type 0 maps to the bars button, 1 to the second type and any other value to the lines
      // button, which stands for kTimeLine here.
      const int id = c.type == 0 ? ScaleDialog::kBarsId : c.type == 1 ? ScaleDialog::kSecondTypeId : ScaleDialog::kLinesId;
      for (int other : {int(ScaleDialog::kBarsId), int(ScaleDialog::kSecondTypeId), int(ScaleDialog::kLinesId)})
        CheckDlgButton(d, other, other == id ? BST_CHECKED : BST_UNCHECKED);
      ClickButton(d, id);
      // The type decides which fields apply: points for all but the tachogram, line width for all
      // but bars, and outlines for bars alone.
      EXPECT_EQ(Visible(d, ScaleDialog::kFirstValueId), c.type != ScaleDialog::kTimeLine);
      EXPECT_EQ(Visible(d, ScaleDialog::kLineWidthSpinId), c.type > 0);
      EXPECT_EQ(Enabled(d, ScaleDialog::kOutlinesId), c.type == 0);
      SetItem(d, ScaleDialog::kFirstValueId, c.points);
      ClickButton(d, IDOK);
    }, boxes);
    if (c.refusal) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], PanelsmithText(c.refusal).GetString());
      // The 2.5 row had type 1 selected when OK was refused, so 0 shows that the selection was not
      // handed over.
      EXPECT_EQ(dialog.GraphType, 0);
      continue;
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.empty());
    // The tachogram is the only accepted row, so its type can be written out here.
    EXPECT_EQ(dialog.GraphType, ScaleDialog::kTimeLine);
    EXPECT_EQ(dialog.LineWidth, 3);
    EXPECT_EQ(dialog.GridColor, RGB(0, 128, 0));
  }
}

TEST_F(DesignerScaleSettings, AnUncheckedGridHasNoColour) {
  ScaleDialog dialog(nullptr);
  dialog.Mode = ScaleDialog::kPeriodic;
  dialog.FirstValue = 10;
  dialog.Maximum = 100;
  dialog.Grid = true;
  dialog.GridColor = RGB(0, 0, 255);
  std::vector<std::u16string> boxes;
  EXPECT_EQ(Run(dialog, [&](HWND d) {
    EXPECT_TRUE(Enabled(d, ScaleDialog::kGridColorId));
    CheckDlgButton(d, ScaleDialog::kGridId, BST_UNCHECKED);
    // The mark is cleared first and the click then makes the dialog update the colour button.
    ClickButton(d, ScaleDialog::kGridId);
    EXPECT_FALSE(Enabled(d, ScaleDialog::kGridColorId));
    ClickButton(d, IDOK);
  }, boxes), IDOK);
  EXPECT_FALSE(dialog.Grid);
  // 0 is also the value of black, so a reader of GridColor has to look at Grid to tell a black
  // grid from none.
  EXPECT_EQ(dialog.GridColor, 0u);
}

TEST_F(DesignerScaleSettings, The3DFormInTemplateModeTakesItsLimitsFromTheTimeWindow) {
  ConversionMode = 1;
  ScaleDialog dialog(nullptr);
  dialog.Mode = ScaleDialog::k3D;
  dialog.OwnerId = 3;
  dialog.FirstValue = 10;
  dialog.TimeWindow = 0;
  dialog.Minimum = 1;
  dialog.Maximum = 40;
  dialog.SecondMinimum = 1;
  dialog.SecondMaximum = 40;
  std::vector<std::u16string> boxes;
  const INT_PTR result = Run(dialog, [&](HWND d) {
    EXPECT_TRUE(Visible(d, ScaleDialog::kTimeWindowId));
    EXPECT_EQ(SendDlgItemMessage(d, ScaleDialog::kTimeWindowId, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(testsupport::DialogItemText(d, ScaleDialog::kFirstLabelId), PanelsmithText(365).GetString());
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the dialog has to read the selection itself to
    // arrive at the limits below.
    SendDlgItemMessage(d, ScaleDialog::kTimeWindowId, CB_SETCURSEL, 2, 0);
    // With the resolution of 1/64 Hz expected below, 0.25 is bin 16 and 0.5 is bin 32, so no value
    // falls between bins. The maximum of 1 exceeds the limit of 0.5 and is the one that brings up
    // a box.
    SetItem(d, ScaleDialog::kMinimumId, u"0.25");
    SetItem(d, ScaleDialog::kMaximumId, u"1");
    SetItem(d, ScaleDialog::kSecondMinimumId, u"0.25");
    SetItem(d, ScaleDialog::kSecondMaximumId, u"0.5");
    ClickButton(d, IDOK);
  }, boxes);
  EXPECT_EQ(result, IDOK) << "the lowered maximum goes on through the checks";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], u"Maximum frequency value for this channel and/or encoder type cannot be greater than 0.50 Hz.");
  EXPECT_EQ(dialog.Maximum, 0.5);
  EXPECT_EQ(dialog.TimeWindow, 2);
  // Exact comparison works because 1/64 and 0.5 are powers of two, which a double holds without
  // rounding.
  EXPECT_EQ(dialog.Resolution, 1.0 / 64.0);
  EXPECT_EQ(dialog.FrequencyLimit, 0.5);
}

// With a resolution of 1 the bins lie at whole hertz. 0 is under the first bin, and a visible
// minimum of 1 falls outside a range that starts at 2. A value between bins is corrected with a
// message instead of being refused, so that row has both a text and IDOK.
TEST_F(DesignerScaleSettings, The3DFormRefusesFrequenciesOutsideItsBins) {
  struct Case {
    const char* what;
    double amplitude;
    const char16_t *minimum, *maximum, *visibleMinimum, *visibleMaximum;
    std::vector<int> texts;
    INT_PTR result;
  } cases[] = {
      {"below the first bin", 10, u"0", u"40", u"1", u"40", {492}, IDCANCEL},
      {"visible beyond the range", 10, u"2", u"40", u"1", u"40", {527}, IDCANCEL},
      {"between bins", 10, u"1.5", u"40", u"2", u"40", {1064}, IDOK},
      {"negative amplitude", -1, u"1", u"40", u"1", u"40", {403}, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScaleDialog dialog(nullptr);
    dialog.Mode = ScaleDialog::k3D;
    dialog.FirstValue = c.amplitude;
    dialog.Resolution = 1.0;
    std::vector<std::u16string> boxes;
    const INT_PTR result = Run(dialog, [&](HWND d) {
      EXPECT_FALSE(Visible(d, ScaleDialog::kTimeWindowId)) << "outside template work the window is the encoder's";
      SetItem(d, ScaleDialog::kMinimumId, c.minimum);
      SetItem(d, ScaleDialog::kMaximumId, c.maximum);
      SetItem(d, ScaleDialog::kSecondMinimumId, c.visibleMinimum);
      SetItem(d, ScaleDialog::kSecondMaximumId, c.visibleMaximum);
      ClickButton(d, IDOK);
    }, boxes);
    EXPECT_EQ(result, c.result);
    ASSERT_EQ(boxes.size(), c.texts.size());
    // Text 492 carries a formatted number, so the finished sentence is compared and not the stored
    // text.
    if (c.texts[0] == 492) EXPECT_EQ(boxes[0], u"For this channel, Minimum frequency value cannot be less than 1.000 Hz.");
    else EXPECT_EQ(boxes[0], PanelsmithText(c.texts[0]).GetString());
    // 1.5 becomes 1, where rounding to the nearest bin would have given 2.
    if (c.result == IDOK) EXPECT_EQ(dialog.Minimum, 1.0) << "cut down to a whole bin";
  }
}

// The 3D form runs with ConversionMode 1 and the trend with HasY2, so that the time window and the
// second axis are on show when the texts are measured.
TEST_F(DesignerScaleSettings, EveryFormShowsItsTextsWhole) {
  struct Form {
    const char* name;
    uint8_t mode;
    int conversionMode;
    bool y2;
  } forms[] = {{"3D scales", ScaleDialog::k3D, 1, false},
               {"periodic graph", ScaleDialog::kPeriodic, 0, false},
               {"trend", ScaleDialog::kTrend, 0, true},
               {"line template scales", ScaleDialog::kLineTemplate, 0, false}};
  for (const Form& form : forms) {
    ConversionMode = form.conversionMode;
    ScaleDialog dialog(nullptr);
    Trend(dialog);
    // Mode must be set after Trend, which stores kTrend.
    dialog.Mode = form.mode;
    dialog.HasY2 = form.y2;
    std::string clipped;
    std::vector<std::u16string> boxes;
    // Nothing is pressed; the drive only measures. The clipped texts are gathered in a string so
    // that a failure prints them.
    Run(dialog, [&](HWND d) { clipped += textfit::ClippedTexts(d, form.name); }, boxes);
    EXPECT_EQ(clipped, "");
  }
}

}  // namespace
