// The designer's dialogs show their texts whole: each row opens one dialog,
// or one form of it, on a held canvas with the values its opener gives,
// and measures its labels, buttons and column headers as they draw.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogTextFit.h"
#include "db/ChannelSetRecords.h"
#include "designer/CAboutDlg.h"
#include "designer/CAnimationLink.h"
#include "designer/CChannelSelect.h"
#include "designer/CInputAbscissa.h"
#include "designer/CLinegraphColors.h"
#include "designer/CSaveScreen.h"
#include "designer/CSaveTemplate.h"
#include "designer/CScreenAttributes.h"
#include "designer/CScreenBackground.h"
#include "designer/CSelectComputationType.h"
#include "designer/CSelectParent.h"
#include "designer/CSelectTemplate.h"
#include "designer/CShowComputations.h"
#include "designer/CTemplateEditor.h"
#include "designer/design_time/CEPInstrument.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/C2DFFTSettings.h"
#include "designer/settings/CBarChildSettings.h"
#include "designer/settings/CConnectionTarget.h"
#include "designer/settings/CCounterSettings.h"
#include "designer/settings/CFrequencySetting.h"
#include "designer/settings/CGuideLineSettings.h"
#include "designer/settings/CLinegraphSettings.h"
#include "designer/settings/CMultiBandInstrSettings.h"
#include "designer/settings/CPercentageSettings.h"
#include "designer/settings/CSEASettings.h"
#include "designer/settings/CSTFTSettings.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "designer/settings/CSubsetSettings.h"
#include "designer/settings/CZScoreSettings.h"
#include "instruments/CBarChildInstrument.h"
#include "instruments/CEPSettings.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CPaletteInstrument.h"
#include "instruments/CSwitchInstrument.h"
#include "instruments/CTemplateTestOptions.h"
#include "instruments/CTextInstrument.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ScreenSupport.h"
#include "win32/Responder.h"

using namespace designertest;

namespace {

// The row type below takes this class in the signature of `open`, while the class takes the row as
// its test parameter. Declaring the name first breaks that circle, and a reference to an
// incomplete type is enough for the signature.
class DesignerTextFit;

// One dialog or form: `open` runs it modally as its opener does, and the
// test measures it once it is up, after `shown` has taken it to the form
// the row is for.
struct DesignerDialogRow {
  // Also turned into the test's name at the instantiation and handed to the measuring as the
  // dialog's label. Two rows must not end up with the same name, since GoogleTest refuses
  // duplicate names within a suite.
  const char* name;
  // The responder waits for a dialog made from this template. When `open` brings up a different
  // one, the measuring handler is not run and the count of openings stays 0, which fails the test.
  UINT templateId;
  // Gets the fixture so that it can reach the canvas, the settings canvas and `Owner`. It must
  // return after its dialog has closed, because the test reads the measurements straight after the
  // call.
  std::function<void(DesignerTextFit&)> open;
  // Empty unless a row needs a further step after opening, as the line template table does. The
  // test checks it first, since calling an empty std::function throws.
  std::function<void(HWND)> shown = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the row's namespace.
// Without it a failure would print the row as raw bytes.
void PrintTo(const DesignerDialogRow& row, std::ostream* out) { *out << row.name; }

class DesignerTextFit : public ::testing::TestWithParam<DesignerDialogRow> {
 public:
  // Dereferences without a check: `SetUp` asserts that the canvas is there, and GoogleTest skips
  // the test body after a fatal failure in `SetUp`.
  CEditor& Canvas() { return *run->Canvas(); }
  design::ScreenSettingsCanvas& Settings() { return *settings; }

  // An instrument of the type on the canvas, the owner of its dialogs.
  CInstrument* Owner(int type) {
    // The fixture keeps the instrument because the caller gets a bare pointer which has to outlive
    // the dialog. The pointer stays good when the vector grows, as just the unique_ptrs move. Id 9
    // is also the control id the rows put into their values.
    owners.push_back(std::make_unique<CTestInstrument>(run->Canvas(), 9, type));
    owners.back()->m_name = u"Calm bar";
    return owners.back().get();
  }

 protected:
  // The order matters: the channels and the screen are written to disk before the run is made,
  // since the run is told to open the screen by name. The settings canvas comes last because it is
  // built over the run's canvas, which has to be there.
  void SetUp() override {
    LoadDesignerTexts();
    AddChannels();
    root.AddScreen("Calm.scr");
    run = std::make_unique<HeldRun>(CString(u"Calm.scr Home Set.chs 16"));
    ASSERT_NE(run->Canvas(), nullptr);
    settings = std::make_unique<design::ScreenSettingsCanvas>(*run->Canvas());
  }
  // The owners are normally gone by now; clearing again covers a test that stopped early. The
  // review state outlives the fixture, so a pointer left in it would reach the next test after its
  // instrument was destroyed.
  void TearDown() override {
    owners.clear();
    TheReviewState().currentInstrument = nullptr;
  }

  // A physical channel and a virtual one over it, for the channel lists.
  void AddChannels() {
    const CString set = SuitePath(root.ChannelSet());
    AddRow<CRecPhysChan>(set, [](CRecPhysChan& r) {
      r.PChannelNumber = 1;
      r.Description = u"EMG";
    });
    // Channel 105 takes physical channel 1 as its input, and the settings row below belongs to it
    // by the same number. The row with a signal as threshold refers to this number and
    // description.
    AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
      r.VChannelNumber = 105;
      r.AlgorithmID = 30;
      r.Input1 = 1;
      r.InputSamplingRate = 256;
      r.Description = u"Alpha amplitude";
    });
    AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) {
      r.VChannelNumber = 105;
      r.Option = 1;
    });
  }

  // Members are destroyed in reverse order, so the owners and the settings canvas go before the
  // run whose canvas they use, and the data root goes after all of them.
  DataRoot root;
  std::unique_ptr<HeldRun> run;
  std::unique_ptr<design::ScreenSettingsCanvas> settings;
  std::vector<std::unique_ptr<CTestInstrument>> owners;
};

// A dialog made with the canvas as its parent and run as it comes.
template <class Dialog>
DesignerDialogRow OnCanvas(const char* name) {
  // The dialog is a temporary, which lives to the end of the full expression and so through the
  // whole of `DoModal`.
  return {name, Dialog::IDD, [](DesignerTextFit& f) { Dialog(&f.Canvas()).DoModal(); }};
}

// A dialog over the values its opener fills; `fill` presets them.
template <class Dialog, class Values>
DesignerDialogRow OverValues(const char* name, std::function<void(Values&)> fill = {}) {
  // `fill` is captured by value because the row outlives this call. The values are made afresh
  // inside the lambda and declared before the dialog, so they outlast it however the dialog holds
  // them.
  return {name, Dialog::IDD, [fill](DesignerTextFit& f) {
            Values values;
            if (fill) fill(values);
            Dialog(&f.Canvas(), values).DoModal();
          }};
}

DesignerDialogRow SingleGraph(const char* name, int ownerType, std::function<void(SingleGraphValues&)> fill = {}) {
  return {name, CSingleGraphSettings::IDD, [ownerType, fill](DesignerTextFit& f) {
            SingleGraphValues values;
            values.ownerType = ownerType;
            values.controlId = 9;
            values.name = u"Calm bar";
            // Runs after the common values are set, so a row can add to them or replace them.
            if (fill) fill(values);
            CSingleGraphSettings dialog(&f.Canvas(), values, &f.Settings());
            // The connection text is a member of the dialog, not of the values, and must be set
            // before `DoModal` for the controls to have it when they are measured.
            dialog.m_connectedTo = u"* Alpha amplitude";
            dialog.DoModal();
          }};
}

// The counter's dialog in its mode, for a text instrument of that kind.
DesignerDialogRow Counter(const char* name, int mode, int kind) {
  return {name, CCounterSettings::IDD, [mode, kind](DesignerTextFit& f) {
            // The dialog's mode and the owner's type are separate numbers, so each row has to pass
            // a matching pair, such as `kTarget` with `kTargetCounter`.
            CCounterSettings dialog(mode, f.Owner(kind), &f.Settings());
            dialog.m_counterName = u"Minutes";
            dialog.m_targetValue = 10;
            dialog.DoModal();
          }};
}

// The colours dialog of an instrument type, its rows labelled as the
// instrument labels them.
DesignerDialogRow LineColors(const char* name, int type, int rows) {
  return {name, CLinegraphColors::IDD, [type, rows](DesignerTextFit& f) {
            CLinegraphColors dialog(f.Owner(type));
            dialog.RowCount = static_cast<uint8_t>(rows);
            // Labels are written just for the rows in use: with 4 rows they run from "1: Alpha
            // amplitude" to "4: Alpha amplitude". `rows` must not exceed the size of `Labels`; the
            // largest count used below is 6.
            for (int i = 0; i < rows; ++i) dialog.Labels[size_t(i)].Format(u"%d: Alpha amplitude", i + 1);
            dialog.DoModal();
          }};
}

DesignerDialogRow AnimationLink(const char* name, int type) {
  return {name, CAnimationLink::IDD, [type](DesignerTextFit& f) {
            CAnimationLink dialog(f.Owner(type), &f.Settings());
            dialog.DoModal();
          }};
}

DesignerDialogRow BandLimits(const char* name, int mode, int count) {
  return {name, CFrequencySetting::IDD, [mode, count](DesignerTextFit& f) {
            CFrequencySetting dialog(&f.Canvas(), mode);
            dialog.m_nBandCount = count;
            // A count of bands needs one more bound than bands, hence `<=`. With 4 bands the
            // bounds are 0, 4, 8, 12 and 16.
            for (int k = 0; k <= count; ++k) dialog.m_Bounds[size_t(k)] = 4.0 * k;
            dialog.DoModal();
          }};
}

// The channel choice of a line graph: one channel, or those of an axis.
DesignerDialogRow ChannelChoice(const char* name, bool multiple) {
  return {name, CChannelSelect::IDD, [multiple](DesignerTextFit& f) {
            constexpr int kAnalogChannels = 30;
            CChannelSelect dialog(f.Owner(CLinegraphColors::kMultiLineGraph), kAnalogChannels, multiple);
            // The text for several channels is a format that takes a number, here 1, while the
            // text for one channel is used as it stands.
            if (multiple)
              dialog.m_prompt.Format(PanelsmithText(1425), 1);
            else
              dialog.m_prompt = PanelsmithText(164);
            dialog.DoModal();
          }};
}

DesignerDialogRow Abscissa(const char* name, int mode) {
  return {name, CInputAbscissa::IDD, [mode](DesignerTextFit& f) {
            CInputAbscissa dialog(mode, &f.Canvas());
            dialog.PointCount = 5;
            dialog.DoModal();
          }};
}

// The table is built before the tests run, when no designer texts are loaded yet. Calls such as
// `PanelsmithText(374)` therefore stay inside the lambdas, which run after `SetUp`.
const DesignerDialogRow kDesignerDialogs[] = {
    {"about", CAboutDlg::IDD, [](DesignerTextFit& f) { f.Canvas().SendMessage(WM_COMMAND, CEditor::kAboutCommand, 0); }},
    {"computations", CShowComputations::IDD,
     [](DesignerTextFit& f) { f.Canvas().ShowComputations(30, 7, 2, true, true, true, 0); }},
    {"save screen", CSaveScreen::IDD,
     [](DesignerTextFit& f) { CSaveScreen(u"Home Set.chs", true, &f.Canvas()).DoModal(); }},
    {"save named screen", CSaveScreen::IDD,
     [](DesignerTextFit& f) { CSaveScreen(u"Home Set.chs", false, &f.Canvas()).DoModal(); }},
    OnCanvas<CScreenAttributes>("screen size"),
    OnCanvas<CScreenBackground>("screen background"),
    SingleGraph("bar graph settings", SingleGraphValues::kBargraph),
    SingleGraph("bar graph with two thresholds", SingleGraphValues::kBargraph,
                [](SingleGraphValues& v) {
                  // The owner type is that of the row before, so a difference between the two
                  // forms comes from these four values alone.
                  v.thresholdType = SingleGraphValues::kManual;
                  v.thresholdOn = true;
                  v.dualThreshold = true;
                  v.colorChange = SingleGraphValues::kColorThreshold;
                }),
    SingleGraph("bar graph with a signal as threshold", SingleGraphValues::kBargraph,
                [](SingleGraphValues& v) {
                  v.thresholdType = SingleGraphValues::kReference;
                  v.thresholdOn = true;
                  v.referenceChannel = 105;
                  v.referenceDescription = u"Alpha amplitude";
                }),
    SingleGraph("single line graph settings", SingleGraphValues::kLineGraph),
    SingleGraph("growing shape settings", SingleGraphValues::kGrowingShape),
    SingleGraph("scale settings", SingleGraphValues::kScale),
    SingleGraph("templated line settings", SingleGraphValues::kTemplatedLine),
    {"child bar settings", CBarChildSettings::IDD,
     [](DesignerTextFit& f) { CBarChildSettings(f.Owner(CBarChildInstrument::kType), &f.Settings()).DoModal(); }},
    {"percentage settings", CPercentageSettings::IDD,
     [](DesignerTextFit& f) {
       // Written out instead of going through `OverValues`, because this dialog also takes the
       // settings canvas and has its connection text set.
       PercentageValues values;
       values.controlId = 9;
       values.name = u"Calm bar";
       CPercentageSettings dialog(&f.Canvas(), values, &f.Settings());
       dialog.m_connectedTo = u"* Alpha amplitude";
       dialog.DoModal();
     }},
    {"percentage threshold settings", CPercentageSettings::IDD,
     [](DesignerTextFit& f) {
       PercentageValues values;
       values.controlId = 9;
       values.calculationType = PercentageValues::kThreshold;
       values.movement = PercentageValues::kAutomaticJump;
       values.levels = 3;
       values.name = u"Calm bar";
       CPercentageSettings dialog(&f.Canvas(), values, &f.Settings());
       dialog.m_connectedTo = u"* Alpha amplitude";
       dialog.DoModal();
     }},
    Counter("counter settings", CCounterSettings::kCounter, CTextInstrument::kCounter),
    Counter("target counter settings", CCounterSettings::kTarget, CTextInstrument::kTargetCounter),
    Counter("time above settings", CCounterSettings::kTimeAbove, CTextInstrument::kTimeAbove),
    {"parent choice", CSelectParent::IDD,
     [](DesignerTextFit& f) { CSelectParent(f.Owner(CSelectParent::kNumericChildType), &f.Settings()).DoModal(); }},
    {"computation type", CSelectComputationType::IDD,
     [](DesignerTextFit& f) { CSelectComputationType(&f.Canvas()).DoModal(); }},
    ChannelChoice("channel choice", false),
    ChannelChoice("channels choice", true),
    AnimationLink("animation link", CPaletteInstrument::kType),
    AnimationLink("movie link", CMovieInstrument::kType),
    AnimationLink("switch link", CSwitchInstrument::kType),
    AnimationLink("plot link", CLissajousInstrument::kType),
    {"line graph settings", CLinegraphSettings::IDD,
     [](DesignerTextFit& f) {
       LinegraphValues values;
       values.controlId = 9;
       CLinegraphSettings(&f.Canvas(), values, &f.Settings()).DoModal();
     }},
    {"guide line settings", CGuideLineSettings::IDD,
     [](DesignerTextFit& f) {
       CGuideLineSettings dialog(&f.Canvas(), &f.Settings());
       dialog.m_controlId = 9;
       dialog.DoModal();
     }},
    {"guide line from a parent", CGuideLineSettings::IDD,
     [](DesignerTextFit& f) {
       CGuideLineSettings dialog(&f.Canvas(), &f.Settings());
       dialog.m_controlId = 9;
       // Guide line values sit on the dialog itself, in `m_guide`; the type picks the form that
       // depends on a parent, and the name is the text it shows for it.
       dialog.m_guide.type = GuideLineValues::kFromParent;
       dialog.m_guide.parentName = u"Calm bar";
       dialog.DoModal();
     }},
    LineColors("line graph colours", CLinegraphColors::kMultiLineGraph, 4),
    LineColors("spectrum band colours", CLinegraphColors::kFFT, 6),
    LineColors("histogram colours", CLinegraphColors::kHistogram, 4),
    LineColors("averaged response colours", CLinegraphColors::kSEA, 4),
    LineColors("time-frequency colours", CLinegraphColors::kSTFT, 2),
    LineColors("z-score band colours", CLinegraphColors::kZScore, 5),
    OnCanvas<CTemplateEditor>("line template editor"),
    {"line template table", CTemplateEditor::IDD,
     [](DesignerTextFit& f) { CTemplateEditor(&f.Canvas()).DoModal(); },
     [](HWND editor) { ::SendMessage(editor, WM_COMMAND, CTemplateEditor::kTableView, 0); }},
    {"save template", CSaveTemplate::IDD,
     [](DesignerTextFit& f) {
       CSaveTemplate dialog(&f.Canvas());
       dialog.m_caption = PanelsmithText(374);
       dialog.DoModal();
     }},
    {"open template", CSelectTemplate::IDD,
     [](DesignerTextFit& f) { CSelectTemplate(CSelectTemplate::kOpenForm, &f.Canvas()).DoModal(); }},
    Abscissa("repeat points", CInputAbscissa::kRepeat),
    Abscissa("shift points", CInputAbscissa::kShift),
    {"template test options", CTemplateTestOptions::IDD,
     [](DesignerTextFit& f) {
       CTemplateTestOptions(&f.Canvas(), CTemplateTestOptions::kTemplateEditor, nullptr, &PanelsmithText).DoModal();
     }},
    OverValues<C2DFFTSettings, FFTValues>("spectrum settings", [](FFTValues& v) { v.controlId = 9; }),
    BandLimits("frequency bands", CFrequencySetting::kFrequencyMode, 4),
    BandLimits("value bands", CFrequencySetting::kValueMode, 4),
    OverValues<CMultiBandInstrSettings, MultiBandValues>("multi-band settings",
                                                         [](MultiBandValues& v) { v.controlId = 9; }),
    {"subsets", CSubsetSettings::IDD,
     [](DesignerTextFit& f) {
       CSubsetSettings dialog(&f.Canvas());
       // The tops are running band numbers, not sizes: two subsets over 8 bands end at 4 and at 8,
       // so the last top equals the total.
       dialog.m_nTotalBands = 8;
       dialog.m_nSubsetCount = 2;
       dialog.m_SubsetTop[0] = 4;
       dialog.m_SubsetTop[1] = 8;
       dialog.DoModal();
     }},
    OverValues<CSEASettings, SEAValues>("averaged response settings", [](SEAValues& v) { v.controlId = 9; }),
    OverValues<CSTFTSettings, STFTValues>("time-frequency settings", [](STFTValues& v) { v.controlId = 9; }),
    {"z-score settings", CZScoreSettings::IDD,
     [](DesignerTextFit& f) {
       ZScoreValues values;
       values.name = u"Z bar";
       CZScoreSettings(f.Owner(CLinegraphColors::kZScore), values).DoModal();
     }},
    {"evoked potential settings", CEPSettings::IDD,
     [](DesignerTextFit& f) {
       // A local of the lambda: it outlives the modal dialog that points to it and is gone before
       // the run ends.
       design::CEPInstrument ep(&f.Canvas());
       ep.m_controlId = 9;
       // Every slot in use, each with a tone and two alternating pictures.
       for (EPSlotSettings& slot : ep.m_settings.slots) {
         slot.stimType = 2;
         slot.audioType = 3;
         slot.toneFrequency = 1000.0f;
         slot.audioDuration = 0.05f;
         slot.repetitionFrequency = 10.0f;
         slot.visualOption = 1;
         slot.pictures = {u"Calm.bmp", u"Tense.bmp"};
         slot.frequency = 2.0f;
         slot.cycles = 3;
         slot.pictureDuration = 1.0f;
       }
       CEPSettings(kEPDualGoNoGo, &ep).DoModal();
     }},
    {"connection target", CConnectionTarget::IDD,
     [](DesignerTextFit& f) { CConnectionTarget(&f.Canvas()).DoModal(); }},
};

// `row.open` blocks in the dialog's modal loop. The handler registered here runs inside that loop,
// measures the texts and cancels, which lets `open` return to the checks.
TEST_P(DesignerTextFit, EveryTextShowsWhole) {
  const DesignerDialogRow& row = GetParam();
  std::string clipped;
  int opened = 0;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  responder.OnDialog(row.templateId, [&](HWND dialog) -> win32::ModalAnswer {
    // Counted, not flagged, so that a dialog which opens twice fails the test as well.
    ++opened;
    // Must come before the measuring, or the form the row is meant for would not be the one on
    // show.
    if (row.shown) row.shown(dialog);
    clipped += textfit::ClippedTexts(dialog, row.name);
    return IDCANCEL;
  });
  row.open(*this);
  // Without this check a dialog that did not open would pass, as nothing would have been recorded
  // as clipped. It does not stop the test, so the cleanup below still runs.
  EXPECT_EQ(opened, 1) << "the dialog did not open";
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
  // The owners go first: an instrument leaves its screen as it goes, and
  // the run's end destroys the screen.
  owners.clear();
  run->RunToEnd();
}

// Makes one test per row, each with its own fixture and run, so a clipped text in one dialog does
// not hide those in another.
INSTANTIATE_TEST_SUITE_P(EveryDialogOfTheDesigner, DesignerTextFit, ::testing::ValuesIn(kDesignerDialogs),
                         [](const auto& info) { return textfit::TestName(info.param.name); });

}  // namespace
