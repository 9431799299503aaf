// The colour swatches of the designer's dialogs show the colours they
// stand for: each row opens one dialog with one colour preset as its
// opener gives it, and the swatch's middle pixel in the dialog's picture is
// that colour. (The single-graph settings, the child bar's and the
// percentage's have tests of their own beside their other checks.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogTextFit.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "designer/CLinegraphColors.h"
#include "designer/CScreenBackground.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/C2DFFTSettings.h"
#include "designer/settings/CFilledGraphSettings.h"
#include "designer/settings/CGuideLineSettings.h"
#include "designer/settings/CLinegraphSettings.h"
#include "designer/settings/CLissajousSettings.h"
#include "designer/settings/CSEASettings.h"
#include "designer/settings/CSTFTSettings.h"
#include "designer/settings/CScaleSettings.h"
#include "designer/settings/CSubsetSettings.h"
#include "designer/settings/CZScoreSettings.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ScreenSupport.h"
#include "win32/Responder.h"

using namespace designertest;

namespace {

// Red, green and blue all differ, so a swatch that swapped two of them would not match. As a
// COLORREF, with red in the lowest byte, the value is 0x5A28C8 and its top byte is zero.
constexpr COLORREF kShown = RGB(200, 40, 90);

// Declared ahead because the row's `open` takes the fixture by reference, while the fixture
// derives from TestWithParam<SwatchRow> and needs the row type first.
class DesignerSwatches;

// One swatch: `open` runs its dialog modally with the swatch's colour set
// to `color`.
struct SwatchRow {
  // Serves as both the test's name and part of the picture's name, so no two rows may share one.
  const char* name;
  UINT templateId;
  // Control id of the swatch inside the dialog `templateId` names; the test looks it up with
  // GetDlgItem and samples the picture there.
  int swatch;
  // Returns only after the dialog has ended. It reports nothing itself: the test learns what was
  // shown from the responder's handler, which runs while DoModal is still inside this call.
  std::function<void(DesignerSwatches&, COLORREF color)> open;
};

// GoogleTest finds this overload by the argument's type and prints the row's name with a failure
// instead of the raw bytes of the struct.
void PrintTo(const SwatchRow& row, std::ostream* out) { *out << row.name; }

class DesignerSwatches : public ::testing::TestWithParam<SwatchRow> {
 public:
  // Valid once SetUp has passed its check for a canvas; before that there is nothing to
  // dereference.
  CEditor& Canvas() { return *run->Canvas(); }
  design::ScreenSettingsCanvas& Settings() { return *settings; }
  // Makes an instrument for the dialogs that take an owner in place of the canvas. Its 9 is the
  // same number the rows put into `controlId`. The fixture keeps the object, so the returned
  // pointer holds until TearDown clears the list.
  CInstrument* Owner(int type) {
    owners.push_back(std::make_unique<CTestInstrument>(run->Canvas(), 9, type));
    return owners.back().get();
  }

 protected:
  // The screen must exist before the run starts, since the run's command line names it, and the
  // settings canvas wraps the canvas the run has opened. When the canvas check fails, GoogleTest
  // skips the test body but still calls TearDown.
  void SetUp() override {
    LoadDesignerTexts();
    root.AddScreen("Calm.scr");
    run = std::make_unique<HeldRun>(CString(u"Calm.scr Home Set.chs 16"));
    ASSERT_NE(run->Canvas(), nullptr);
    settings = std::make_unique<design::ScreenSettingsCanvas>(*run->Canvas());
  }
  // The owners stand on the run's canvas, so they go first, while it still exists. The review
  // state is shared by the whole process, and its current instrument would otherwise still point
  // at a destroyed object when the next test starts.
  void TearDown() override {
    owners.clear();
    TheReviewState().currentInstrument = nullptr;
    run->RunToEnd();
  }

  // Members are destroyed in reverse order: owners, then the settings canvas that refers to the
  // run's canvas, then the run, and last the data folder the run reads. Keep this order when
  // adding members.
  DataRoot root;
  std::unique_ptr<HeldRun> run;
  std::unique_ptr<design::ScreenSettingsCanvas> settings;
  std::vector<std::unique_ptr<CTestInstrument>> owners;
};

// A dialog over the values its opener fills, the colour among them.
template <class Dialog, class Values>
SwatchRow OverValues(const char* name, int swatch, std::function<void(Values&, COLORREF)> fill) {
  // `fill` is captured by copy because the row outlives this call. Values are built anew at each
  // opening, so a row differs from the defaults only in what its `fill` sets. They are a local
  // that outlives the temporary dialog.
  return {name, Dialog::IDD, swatch, [fill](DesignerSwatches& f, COLORREF color) {
            Values values;
            fill(values, color);
            Dialog(&f.Canvas(), values).DoModal();
          }};
}

// Apart from OverValues because this dialog takes an owner instrument and the settings canvas as
// well as its values. The control id is set before `fill`, so a row could still override it.
SwatchRow FilledGraph(const char* name, int swatch, std::function<void(FilledGraphValues&, COLORREF)> fill) {
  return {name, CFilledGraphSettings::IDD, swatch, [fill](DesignerSwatches& f, COLORREF color) {
            FilledGraphValues values;
            values.controlId = 9;
            fill(values, color);
            CFilledGraphSettings(f.Owner(25), values, &f.Settings()).DoModal();
          }};
}

SwatchRow LineGraph(const char* name, int swatch, std::function<void(LinegraphValues&, COLORREF)> fill) {
  return {name, CLinegraphSettings::IDD, swatch, [fill](DesignerSwatches& f, COLORREF color) {
            LinegraphValues values;
            values.controlId = 9;
            // Set for all the line graph rows, although just one of them colours the Y2 axis.
            values.hasY2 = true;
            fill(values, color);
            CLinegraphSettings(&f.Canvas(), values, &f.Settings()).DoModal();
          }};
}

// The pointer to member picks which colour field receives the test colour, so the two z-score rows
// share one opener and differ only in field and swatch id. The other colour keeps its default, so
// a swatch that showed the wrong field would fail unless that default were the same colour.
SwatchRow ZScore(const char* name, int swatch, COLORREF ZScoreValues::*field) {
  return {name, CZScoreSettings::IDD, swatch, [field](DesignerSwatches& f, COLORREF color) {
            ZScoreValues values;
            values.name = u"Z bar";
            values.*field = color;
            CZScoreSettings(f.Owner(CLinegraphColors::kZScore), values).DoModal();
          }};
}

// Like OverValues, but the dialog hangs on an owner of the instrument's own type instead of on the
// canvas.
SwatchRow Lissajous(const char* name, int swatch, std::function<void(LissajousValues&, COLORREF)> fill) {
  return {name, CLissajousSettings::IDD, swatch, [fill](DesignerSwatches& f, COLORREF color) {
            LissajousValues values;
            fill(values, color);
            CLissajousSettings(f.Owner(CLissajousInstrument::kType), values).DoModal();
          }};
}


// Most rows turn on the option a colour belongs to along with the colour itself, because the test
// also requires the swatch to be visible. A new swatch needs a row here and nothing else, provided
// its name is new.
const SwatchRow kSwatches[] = {
    {"periodic graph scale grid", design::CScaleSettings::IDD, design::CScaleSettings::kGridSwatchId,
     [](DesignerSwatches& f, COLORREF color) {
       design::CScaleSettings dialog(&f.Canvas());
       dialog.Mode = design::CScaleSettings::kPeriodic;
       dialog.Grid = true;
       dialog.GridColor = color;
       dialog.DoModal();
     }},
    {"guide line colour", CGuideLineSettings::IDD, CGuideLineSettings::kColorSwatch,
     [](DesignerSwatches& f, COLORREF color) {
       CGuideLineSettings dialog(&f.Canvas(), &f.Settings());
       dialog.m_controlId = 9;
       // The guide has a flag for a colour of its own, and the row sets it together with the
       // colour.
       dialog.m_guide.customColor = true;
       dialog.m_guide.color = color;
       dialog.DoModal();
     }},
    FilledGraph("filled graph feedback", CFilledGraphSettings::kFeedbackSwatch,
                [](FilledGraphValues& v, COLORREF c) {
                  v.thresholdOn = true;
                  v.feedbackColor = c;
                }),
    FilledGraph("filled graph grid", CFilledGraphSettings::kGridSwatch,
                [](FilledGraphValues& v, COLORREF c) {
                  v.gridOn = true;
                  v.gridColor = c;
                }),
    FilledGraph("filled graph template", CFilledGraphSettings::kTemplateSwatch,
                [](FilledGraphValues& v, COLORREF c) {
                  v.templateOn = true;
                  v.templateColor = c;
                }),
    LineGraph("line graph grid", CLinegraphSettings::kGridSwatch,
              [](LinegraphValues& v, COLORREF c) {
                v.grid = true;
                v.gridColor = c;
              }),
    LineGraph("line graph X axis", CLinegraphSettings::kXSwatch,
              [](LinegraphValues& v, COLORREF c) {
                // Flag and colour are separate arrays under the same axis index. The three axis
                // rows must use the same constant in both, or the flag would be set for one axis
                // and the colour for another.
                v.customAxisColor[LinegraphValues::kX] = true;
                v.axisColor[LinegraphValues::kX] = c;
              }),
    LineGraph("line graph Y1 axis", CLinegraphSettings::kY1Swatch,
              [](LinegraphValues& v, COLORREF c) {
                v.customAxisColor[LinegraphValues::kY1] = true;
                v.axisColor[LinegraphValues::kY1] = c;
              }),
    LineGraph("line graph Y2 axis", CLinegraphSettings::kY2Swatch,
              [](LinegraphValues& v, COLORREF c) {
                v.customAxisColor[LinegraphValues::kY2] = true;
                v.axisColor[LinegraphValues::kY2] = c;
              }),
    OverValues<C2DFFTSettings, FFTValues>("spectrum peak marker", C2DFFTSettings::kPeakSwatch,
                               [](FFTValues& v, COLORREF c) {
                                 v.controlId = 9;
                                 v.peakMarker = true;
                                 v.peakColor = c;
                               }),
    OverValues<C2DFFTSettings, FFTValues>("spectrum median marker", C2DFFTSettings::kMedianSwatch,
                               [](FFTValues& v, COLORREF c) {
                                 v.controlId = 9;
                                 v.medianMarker = true;
                                 v.medianColor = c;
                               }),
    OverValues<C2DFFTSettings, FFTValues>("spectrum template", C2DFFTSettings::kTemplateSwatch,
                               [](FFTValues& v, COLORREF c) {
                                 v.controlId = 9;
                                 v.templateOn = true;
                                 v.templateColor = c;
                               }),
    {"multi-band subset", CSubsetSettings::IDD, CSubsetSettings::kSwatch,
     [](DesignerSwatches& f, COLORREF color) {
       CSubsetSettings dialog(&f.Canvas());
       dialog.m_nTotalBands = 8;
       dialog.m_nSubsetCount = 2;
       // The tops rise and the last one equals the band total: 4, then 8 of 8. The colour goes to
       // index 0, so the dialog has to open on the first subset for its single swatch to match.
       dialog.m_SubsetTop[0] = 4;
       dialog.m_SubsetTop[1] = 8;
       dialog.m_SubsetColor[0] = color;
       dialog.DoModal();
     }},
    OverValues<CSEASettings, SEAValues>("averaged response grid", CSEASettings::kGridSwatch,
                                        [](SEAValues& v, COLORREF c) {
                                          v.controlId = 9;
                                          v.grid = true;
                                          v.gridColor = c;
                                        }),
    OverValues<CSEASettings, SEAValues>("averaged response shadow", CSEASettings::kShadowSwatch,
                                        [](SEAValues& v, COLORREF c) {
                                          v.controlId = 9;
                                          v.shadowShown = true;
                                          // The shadow has a mode besides its on flag, and the row
                                          // fixes both.
                                          v.shadowMode = SEAValues::kLastLine;
                                          v.shadowColor = c;
                                        }),
    OverValues<CSTFTSettings, STFTValues>("time-frequency grid", CSTFTSettings::kGridSwatch,
                                          [](STFTValues& v, COLORREF c) {
                                            v.controlId = 9;
                                            v.grid = true;
                                            v.gridColor = c;
                                          }),
    Lissajous("plot shadow", CLissajousSettings::kShadowSwatch,
              [](LissajousValues& v, COLORREF c) {
                // No on flag here: a count above zero stands in its place.
                v.shadowCount = 3;
                v.shadowColor = c;
              }),
    Lissajous("plot grid", CLissajousSettings::kGridSwatch,
              [](LissajousValues& v, COLORREF c) {
                v.grid = true;
                v.gridColor = c;
              }),
    ZScore("z-score feedback", CZScoreSettings::kFeedbackSwatch, &ZScoreValues::feedbackColor),
    ZScore("z-score colour", CZScoreSettings::kColorSwatch, &ZScoreValues::color),
    {"line colours row", CLinegraphColors::IDD, CLinegraphColors::SwatchId(2),
     [](DesignerSwatches& f, COLORREF color) {
       CLinegraphColors dialog(f.Owner(CLinegraphColors::kMultiLineGraph));
       dialog.RowCount = 3;
       for (int i = 0; i < 3; ++i) dialog.Labels[size_t(i)].Format(u"%d: Alpha amplitude", i + 1);
       // Swatch ids count rows from 1 and the array counts from 0, so SwatchId(2) belongs to
       // Colors[1]. Taking the middle of three rows would expose a shift by one in either
       // direction.
       dialog.Colors[1] = color;
       dialog.DoModal();
     }},
    {"screen background colour", CScreenBackground::IDD, CScreenBackground::kSwatchId,
     [](DesignerSwatches& f, COLORREF color) {
       CScreenBackground dialog(&f.Canvas());
       dialog.m_kind = CScreenBackground::kColor;
       dialog.m_screenColor = color;
       dialog.DoModal();
     }},
};

// The handler for the row's template must be registered before `open` is called, because DoModal
// does not return until the handler has answered. Everything is measured inside the handler, while
// the window exists, and checked afterwards.
TEST_P(DesignerSwatches, ShowTheirColour) {
  const SwatchRow& row = GetParam();
  int opened = 0;
  COLORREF shown = 0;
  bool visible = false;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  responder.OnDialog(row.templateId, [&](HWND dialog) -> win32::ModalAnswer {
    // Counting tells a dialog that never opened (0) from one that opened again (2); the test
    // accepts exactly 1.
    ++opened;
    const HWND swatch = ::GetDlgItem(dialog, row.swatch);
    // GetDlgItem gives null for an id the dialog lacks. `visible` then stays false, and the
    // rectangle keeps its zeros.
    visible = swatch && ::IsWindowVisible(swatch);
    RECT rect{};
    ::GetClientRect(swatch, &rect);
    dialogtest::Picture picture(dialog, std::string("designer_swatch_") + textfit::TestName(row.name));
    // A client rectangle starts at 0,0, so half its right and bottom is the middle: 30 by 14 gives
    // 15,7. The mask drops the top byte, which is zero in kShown too.
    shown = picture.InItem(row.swatch, rect.right / 2, rect.bottom / 2) & 0xFFFFFF;
    // Ends the dialog without accepting its values; the picture has been taken by now.
    return IDCANCEL;
  });
  row.open(*this, kShown);
  // Fatal, because without an opening `visible` and `shown` still hold their starting values and
  // the checks below would only add misleading failures.
  ASSERT_EQ(opened, 1) << "the dialog did not open";
  EXPECT_TRUE(visible) << "the swatch is not shown";
  // The message repeats the pixel in hex, where the expected colour reads 5a28c8: blue, green,
  // red.
  EXPECT_EQ(shown, kShown) << std::hex << shown;
}

// One test per row. GoogleTest accepts only letters, digits and underscores in these names and
// requires them to differ, so the row's name goes through TestName.
INSTANTIATE_TEST_SUITE_P(EverySwatchOfTheDesigner, DesignerSwatches, ::testing::ValuesIn(kSwatches),
                         [](const auto& info) { return textfit::TestName(info.param.name); });

}  // namespace
