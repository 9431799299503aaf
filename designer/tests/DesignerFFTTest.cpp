// The spectrum instrument on the canvas: its settings dialog, its frequency
// grid, its loads and inputs, and its random preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "TemplateComputations.h"
#include "db/ChannelSetRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CLinegraphColors.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/CFFTInstrument.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/PreviewRandom.h"
#include "designer/settings/C2DFFTSettings.h"
#include "designer/settings/CFrequencySetting.h"
#include "instruments/CInstrument.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

using FftDialog = C2DFFTSettings;

// The spectral channels of the set, in the order the channel dialog lists
// them: two of the one-second window at 256 samples per second, one of the
// 64-second window, one of the two-second window at 512.
struct SpectralChannel {
  int number, option, rate;
  const char16_t* name;
};
// Tests refer to these channels by position, as rows of the channel dialog. A new entry in the
// middle would shift the rows they pick.
constexpr SpectralChannel kSpectralChannels[] = {
    {121, 0, 256, u"Alpha spectrum"}, {122, 0, 256, u"Beta spectrum"},
    {123, 2, 256, u"Slow spectrum"},  {124, 1, 512, u"Fast spectrum"},
};

// A spectrum whose chart a test reads.
class CReadFFT : public design::CFFTInstrument {
 public:
  using design::CFFTInstrument::CFFTInstrument;
  using design::CFFTInstrument::Chart;
  // Every value the chart's spectrum series hold.
  std::vector<double> Values() const {
    // Series and points count from 1. The values are appended series by series, so two drawings
    // can be compared with a plain vector comparison.
    std::vector<double> all;
    const charts::ChartData& data = Chart()->Data(1);
    for (int series = 1; series <= data.SeriesCount(); ++series)
      for (int point = 1; point <= data.Points(series); ++point) all.push_back(data.Y(series, point));
    return all;
  }
};

class DesignerFFT : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    // The settings offer the files of this folder by name, and the template cases choose Rise.tlt
    // and Fall.tlt from them.
    std::filesystem::create_directories(root.Root() / "Templates");
    WriteBytes(root.Root() / "Templates" / "Rise.tlt", "template");
    WriteBytes(root.Root() / "Templates" / "Fall.tlt", "template");
    root.AddScreen("Spectra.scr");
    for (const SpectralChannel& c : kSpectralChannels) {
      // A channel's grid depends on two tables joined by VChannelNumber: the sampling rate stands
      // in this row and the window option in the next one. Without both, the limits the tests
      // expect could not be worked out.
      AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
        r.VChannelNumber = short(c.number);
        r.AlgorithmID = 1;
        r.OutputType = 2;
        r.Input1 = 1;
        r.InputSamplingRate = short(c.rate);
        r.Description = c.name;
      });
      AddRow<CRecAlgSettings>(SuitePath(root.ChannelSet()), [&](CRecAlgSettings& r) {
        r.VChannelNumber = short(c.number);
        r.Option = BYTE(c.option);
      });
    }
  }

  // Answers the channel dialogs in turn: a row picked, or kCancel.
  static constexpr int kCancel = -1;
  // The handler serves both input dialogs of a new spectrum, so {0, 1} picks the first channel for
  // input 1 and the second for input 2. Once the list is used up, further dialogs are cancelled.
  static void AnswerChannelDialogs(win32::ScriptedResponder& responder, std::vector<int> rows) {
    // The counter is shared because the handler is stored in the responder and runs after this
    // function has returned. A local captured by reference would be gone by then.
    auto next = std::make_shared<size_t>(0);
    responder.OnDialog(CChannelSelect::IDD, [rows, next](HWND d) -> win32::ModalAnswer {
      const int row = *next < rows.size() ? rows[*next] : kCancel;
      ++*next;
      if (row == kCancel) return IDCANCEL;
      const HWND list = GetDlgItem(d, CChannelSelect::kListId);
      LVITEM state{};
      state.stateMask = LVIS_SELECTED;
      state.state = LVIS_SELECTED;
      SendMessage(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(d, IDOK);
      // A refused channel keeps the dialog open: the user gives up.
      CWnd* dialog = CWnd::FromHandlePermanent(d);
      return dialog && dialog->ContinueModal() ? win32::ModalAnswer(IDCANCEL) : std::nullopt;
    });
  }

  DataRoot root;
};

// A channel of the one-second window at 256 samples per second, drawn on
// 1 to 30 Hz in one band.
FFTValues OneSecondChannel() {
  FFTValues v;
  v.controlId = 3;
  v.frequencyLimit = 64;
  v.resolution = 1;
  v.xMin = 1;
  v.xMax = 30;
  v.xMinVisible = 1;
  v.xMaxVisible = 30;
  // One value sets the first band's top. The others stay 0, which the test of the band dialog
  // relies on when it expects bandTop[1] to be untouched.
  v.bandTop = {30};
  return v;
}

void TypeSetting(HWND d, int id, const char16_t* text) { testsupport::SetItem(d, id, text); }

// Builds the box text the way the dialog does, from a text that holds a format for a
// floating-point value. The text with the given number must contain exactly that one placeholder.
std::u16string FormattedText(int text, double value) {
  CString s;
  s.Format(PanelsmithText(text), value);
  return s.GetString();
}

// Some entries are corrected and accepted, others refused. On the half-hertz grid 7.3 becomes 7.0,
// so it is snapped down although 7.5 is nearer. A minimum of 0 is raised to the 1 Hz step with a
// box, and an amplitude of -50 is stored as 50 without one.
TEST_F(DesignerFFT, TheSettingsCorrectCheckAndStoreOnlyWhenOKPasses) {
  struct Case {
    const char* what;
    // Changes the starting values before the dialog is made; null keeps those of OneSecondChannel.
    std::function<void(FFTValues&)> start;
    std::function<void(HWND)> drive;
    std::vector<std::u16string> boxes;  // the start of each box's text
    bool accepted;
    // Called for accepted cases alone, so a refused case may leave it null.
    std::function<void(const FFTValues&)> check;
  } cases[] = {
      {"7.3 at half a hertz",
       [](FFTValues& v) { v.resolution = 0.5; v.xMinVisible = 10; },
       [](HWND d) { TypeSetting(d, FftDialog::kMinimum, u"7.3"); },
       {PanelsmithText(1064).GetString()}, true,
       [](const FFTValues& v) { EXPECT_EQ(v.xMin, 7.0); }},
      {"2 Hz on a 64 s window",
       [](FFTValues& v) {
         // All the ranges are moved to the long window's grid together, its step being 1/64 Hz and
         // its limit 0.5 Hz, so the typed 2 is the one value out of range. It is cut to 0.5 and a
         // box names that limit.
         v.option = 2;
         v.frequencyLimit = 0.5;
         v.resolution = 1.0 / 64;
         v.xMin = v.xMinVisible = 1.0 / 64;
         v.xMax = v.xMaxVisible = v.bandTop[0] = 0.5;
       },
       [](HWND d) { TypeSetting(d, FftDialog::kMaximum, u"2"); },
       {FormattedText(469, 0.5)}, true,
       [](const FFTValues& v) { EXPECT_EQ(v.xMax, 0.5); }},
      {"0 at one hertz", nullptr, [](HWND d) { TypeSetting(d, FftDialog::kMinimum, u"0"); }, {FormattedText(492, 1.0)}, true,
       [](const FFTValues& v) { EXPECT_EQ(v.xMin, 1.0); }},
      {"a negative minimum", nullptr, [](HWND d) { TypeSetting(d, FftDialog::kMinimum, u"-1"); },
       {PanelsmithText(392).GetString()}, false, nullptr},
      {"more bands without new cut-offs", nullptr,
       [](HWND d) { SendDlgItemMessage(d, FftDialog::kBandsSpin, UDM_SETPOS32, 0, 2); },
       {PanelsmithText(260).GetString()}, false, nullptr},
      {"a visible range outside the full one", nullptr, [](HWND d) { TypeSetting(d, FftDialog::kMaximumVisible, u"40"); },
       {PanelsmithText(527).GetString()}, false, nullptr},
      {"an amplitude beyond 100000", nullptr, [](HWND d) { TypeSetting(d, FftDialog::kAmplitude, u"100001"); },
       {PanelsmithText(470).GetString()}, false, nullptr},
      {"one input", [](FFTValues& v) { v.mode = FFTValues::kDifference; },
       [](HWND d) {
         // The case starts in the difference mode with a single input. There is nothing to
         // subtract, so the choice is disabled and OK stores the individual mode.
         EXPECT_FALSE(testsupport::Enabled(d, FftDialog::kIndividual));
         EXPECT_FALSE(testsupport::Enabled(d, FftDialog::kDifference));
         EXPECT_FALSE(testsupport::Visible(d, FftDialog::kSymmetrical));
       },
       {}, true, [](const FFTValues& v) { EXPECT_EQ(v.mode, FFTValues::kIndividual); }},
      {"the difference mode",
       [](FFTValues& v) {
         v.twoInputs = true;
         v.peakMarker = v.medianMarker = true;
         v.peakColor = RGB(255, 0, 0);
       },
       [](HWND d) {
         EXPECT_EQ(IsDlgButtonChecked(d, FftDialog::kPeakChange), BST_CHECKED);
         // CheckRadioButton moves the mark but does not notify the dialog. The click after it
         // makes the dialog react by unchecking and disabling the marker controls.
         CheckRadioButton(d, FftDialog::kIndividual, FftDialog::kDifference, FftDialog::kDifference);
         ClickButton(d, FftDialog::kDifference);
         EXPECT_EQ(IsDlgButtonChecked(d, FftDialog::kPeakChange), BST_UNCHECKED);
         EXPECT_FALSE(testsupport::Enabled(d, FftDialog::kPeakChange));
         EXPECT_FALSE(testsupport::Enabled(d, FftDialog::kMedianButton));
       },
       {}, true,
       [](const FFTValues& v) {
         EXPECT_EQ(v.mode, FFTValues::kDifference);
         EXPECT_FALSE(v.peakMarker);
         EXPECT_FALSE(v.medianMarker);
         // Switching the mode drops the markers together with their colour: the red given at the
         // start has to be 0 afterwards.
         EXPECT_EQ(v.peakColor, 0u);
       }},
      {"symmetrical templates", [](FFTValues& v) { v.twoInputs = true; v.negativeTemplate = u"Fall.tlt"; },
       [](HWND d) {
         CheckDlgButton(d, FftDialog::kTemplate, BST_CHECKED);
         ClickButton(d, FftDialog::kTemplate);
         // Searches the combo from its top for the first entry that begins with this name.
         SendDlgItemMessage(d, FftDialog::kPositive, CB_SELECTSTRING, WPARAM(-1), LPARAM(u"Rise.tlt"));
         CheckDlgButton(d, FftDialog::kSymmetrical, BST_CHECKED);
         ClickButton(d, FftDialog::kSymmetrical);
         // Symmetrical templates need one file, so the second choice disappears, and the Fall.tlt
         // given at the start must come back empty.
         EXPECT_FALSE(testsupport::Visible(d, FftDialog::kNegative));
       },
       {}, true,
       [](const FFTValues& v) {
         EXPECT_TRUE(v.templateOn);
         EXPECT_TRUE(v.symmetrical);
         EXPECT_EQ(v.positiveTemplate, u"Rise.tlt");
         EXPECT_TRUE(v.negativeTemplate.IsEmpty());
       }},
      {"templates without a choice",
       nullptr,
       [](HWND d) {
         CheckDlgButton(d, FftDialog::kTemplate, BST_CHECKED);
         ClickButton(d, FftDialog::kTemplate);
       },
       {PanelsmithText(261).GetString()}, false, nullptr},
      {"-50", nullptr, [](HWND d) { TypeSetting(d, FftDialog::kAmplitude, u"-50"); }, {}, true,
       [](const FFTValues& v) { EXPECT_EQ(v.yMax, 50.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FFTValues values = OneSecondChannel();
    if (c.start) c.start(values);
    // Taken after the case's own changes, so that the final comparison sees what the dialog did
    // and nothing else.
    const FFTValues before = values;
    FftDialog dialog(nullptr, values);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, FftDialog::IDD,
        [&](HWND d) {
          c.drive(d);
          // For a refused case this click leaves the dialog open, and the driven run then ends in
          // IDCANCEL.
          ClickButton(d, IDOK);
        },
        boxes);
    // The loop below indexes the expected boxes by the shown ones, so differing counts have to
    // stop the test here.
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].substr(0, c.boxes[i].size()), c.boxes[i]);
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    if (c.accepted) {
      c.check(values);
      continue;
    }
    // A refused OK, then Cancel: nothing of the dialog reached the values.
    EXPECT_EQ(values.templateOn, before.templateOn);
    EXPECT_EQ(values.positiveTemplate, before.positiveTemplate);
    EXPECT_EQ(values.bands, before.bands);
    EXPECT_EQ(values.xMin, before.xMin);
  }
}

// The cut-offs and the template are entered before an amplitude of 0 makes OK fail. That shows
// that neither the band dialog's own OK nor checks already passed write into the values: they
// change when the whole settings are accepted, or not at all.
TEST_F(DesignerFFT, TheBandDialogsCutoffsAndTheTemplatesWaitForTheSettingsOK) {
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "then OK" : "then Cancel");
    FFTValues values = OneSecondChannel();
    FftDialog dialog(nullptr, values);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    responder.OnDialog(CFrequencySetting::IDD, [](HWND b) -> win32::ModalAnswer {
      EXPECT_EQ(testsupport::DialogItemText(b, CFrequencySetting::LowerId(1)), u"1");
      EXPECT_EQ(testsupport::DialogItemText(b, CFrequencySetting::EditId(2)), u"30") << "the last band ends at the maximum";
      // On the 1 Hz grid 12.7 becomes 12, so the bands run from 1 to 12 and from there to 30.
      testsupport::SetItem(b, CFrequencySetting::EditId(1), u"12.7");
      ClickButton(b, IDOK);
      return std::nullopt;
    });
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, FftDialog::IDD,
        [&](HWND d) {
          // The band count has to be raised before the cut-offs are opened, since the band
          // dialog's handler expects a second band ending at 30.
          SendDlgItemMessage(d, FftDialog::kBandsSpin, UDM_SETPOS32, 0, 2);
          ClickButton(d, FftDialog::kCutoffs);
          CheckDlgButton(d, FftDialog::kTemplate, BST_CHECKED);
          ClickButton(d, FftDialog::kTemplate);
          SendDlgItemMessage(d, FftDialog::kPositive, CB_SELECTSTRING, WPARAM(-1), LPARAM(u"Rise.tlt"));
          // A later check refuses first.
          TypeSetting(d, FftDialog::kAmplitude, u"0");
          ClickButton(d, IDOK);
          // Returning with the settings still open cancels them. The other pass corrects the
          // amplitude in the same dialog, which still holds the cut-offs and template entered
          // before.
          if (!confirm) return;
          TypeSetting(d, FftDialog::kAmplitude, u"80");
          ClickButton(d, IDOK);
        },
        boxes);
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], PanelsmithText(244).GetString());
    if (!confirm) {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_EQ(values.bands, 1);
      EXPECT_EQ(values.bandTop[0], 30.0);
      EXPECT_EQ(values.bandTop[1], 0.0);
      EXPECT_FALSE(values.templateOn);
      EXPECT_TRUE(values.positiveTemplate.IsEmpty());
      continue;
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(values.bands, 2);
    EXPECT_EQ(values.bandTop[0], 12.0) << "snapped down onto the 1 Hz grid";
    EXPECT_EQ(values.bandTop[1], 30.0);
    EXPECT_TRUE(values.templateOn);
    EXPECT_EQ(values.positiveTemplate, u"Rise.tlt");
    EXPECT_EQ(values.yMax, 80.0);
  }
}


// Placing the instrument opens the channel dialogs, and the first channel sets the grid. At 256
// samples per second a one-second window gives a limit of 64 Hz and a step of 1 Hz; a 64-second
// window gives 0.5 and 1/64.
TEST_F(DesignerFFT, ANewSpectrumTakesItsGridAndInputsFromTheChannelDialogs) {
  HeldRun run(u"Spectra.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Black is chosen so that the band colours can be checked against the background: they must come
  // out white.
  canvas->m_defaultInstrumentColor = RGB(0, 0, 0);
  struct Case {
    const char* what;
    std::vector<int> rows;  // input 1, then input 2
    bool made;
    double limit, step;
    bool twoInputs;
    std::vector<std::u16string> boxes;
  } cases[] = {
      {"one second at 256", {0, kCancel}, true, 64, 1, false, {}},
      {"the 64 s window", {2, kCancel}, true, 0.5, 1.0 / 64, false, {}},
      {"two at 256", {0, 1}, true, 64, 1, true, {}},
      {"a second of another window", {0, 2}, true, 64, 1, false, {PanelsmithText(548).GetString()}},
      {"no first input", {kCancel}, false, 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    AnswerChannelDialogs(responder, c.rows);
    // Counted before placing, so that a cancelled first dialog can be shown to leave nothing on
    // the canvas.
    const size_t count = canvas->Instruments().size();
    auto* fft = new CReadFFT(canvas);
    ASSERT_EQ(canvas->PlaceNewInstrument(fft, CPoint(10, 10)), c.made);
    std::vector<std::u16string> boxes;
    // The requests include the channel dialogs as well, so the message boxes are picked out before
    // comparing. The channel of another window gives box 548, and the spectrum is still made with
    // its first input.
    for (const win32::ModalRequest& r : responder.Requests())
      if (r.kind == win32::ModalKind::MessageBox) boxes.push_back(r.text);
    EXPECT_EQ(boxes, c.boxes);
    if (!c.made) {
      EXPECT_EQ(canvas->Instruments().size(), count);
      continue;
    }
    EXPECT_EQ(fft->m_maximumFrequency, c.limit);
    // Exact comparison works here because 64, 1, 0.5 and 1/64 are all powers of two, which a
    // double holds without rounding.
    EXPECT_EQ(fft->m_frequencyStep, c.step);
    EXPECT_EQ(fft->m_xMax, c.limit);
    EXPECT_EQ(fft->m_xMin, c.step);
    EXPECT_EQ(fft->m_xMinVisible, c.step);
    EXPECT_EQ(fft->m_xMaxVisible, c.limit);
    EXPECT_EQ(fft->m_bandTop[0], c.limit);
    EXPECT_EQ(fft->m_twoChannels, c.twoInputs);
    EXPECT_EQ(fft->m_channel[1] != 0, c.twoInputs);
    // With two inputs the axis is mirrored around zero to give each input one side; a single input
    // starts at 0.
    EXPECT_EQ(fft->m_yMin, c.twoInputs ? -fft->m_yMax : 0.0);
    EXPECT_EQ(fft->m_backgroundColor, RGB(0, 0, 0));
    for (COLORREF band : fft->m_bandColor) EXPECT_EQ(band, RGB(255, 255, 255)) << "bands stand out from black";
    for (double value : fft->Values()) EXPECT_TRUE(std::isfinite(value));
  }
  run.RunToEnd();
}

// The first row shows all four values pulled in: 100 and 90 drop to the limit 64, 0.5 and 0.2 rise
// to the step 1. In the second the range is valid, and just the visible minimum 3 is lifted to the
// minimum 5. In the third 2 and 1 drop to 0.5, while 0.25 stays because it is sixteen steps of
// 1/64.
TEST_F(DesignerFFT, ALoadHoldsTheStoredRangesToTheChannelsGrid) {
  const CString screen = SuitePath(root.ScreensFolder() / "Spectra.scr");
  struct Case {
    int id, channel;
    double xMax, xMaxVisible, xMin, xMinVisible;
    double loadedMax, loadedMaxVisible, loadedMin, loadedMinVisible;
  } cases[] = {
      {1, 121, 100, 90, 0.5, 0.2, 64, 64, 1, 1},   // above the limit, below the step
      {2, 121, 40, 30, 5, 3, 40, 30, 5, 5},        // the visible minimum below the minimum
      {3, 123, 2, 1, 0.25, 0.25, 0.5, 0.5, 0.25, 0.25},  // the 64 s window
  };
  for (const Case& c : cases) {
    // Each instrument needs this common row besides its spectrum row. The left edges 10, 220 and
    // 430 keep them apart.
    AddControlRow(screen, c.id, ::CFFTInstrument::kType, 10 + 210 * (c.id - 1));
    AddRow<CRecSpectrum>(screen, [&](CRecSpectrum& r) {
      r.ControlID = short(c.id);
      r.Channel1Number = short(c.channel);
      r.Channel1Description = u"Spectrum";
      r.NumberOfBands = 1;
      r.BandTop1 = c.xMax;
      r.YMax = 100;
      r.XMax = c.xMax;
      r.XMin = c.xMin;
      r.XMaxVisible = c.xMaxVisible;
      r.XMinVisible = c.xMinVisible;
      // The stored option has to match the window of the channel, which is the 64-second one for
      // channel 123 and the one-second one for the others.
      r.Option = BYTE(c.channel == 123 ? 2 : 0);
      r.Orientation = true;
    });
  }
  HeldRun run(u"Spectra.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* fft = dynamic_cast<design::CFFTInstrument*>(canvas->FindInstrument(-1, c.id, true));
    ASSERT_NE(fft, nullptr);
    EXPECT_EQ(fft->m_xMax, c.loadedMax);
    EXPECT_EQ(fft->m_xMaxVisible, c.loadedMaxVisible);
    EXPECT_EQ(fft->m_xMin, c.loadedMin);
    EXPECT_EQ(fft->m_xMinVisible, c.loadedMinVisible);
  }
  run.RunToEnd();
}

// A template's range was set on its time window's grid; template work loads
// it as stored, holding only the visible range within it, while a screen
// holds it to the grid.
TEST_F(DesignerFFT, TemplateWorkLoadsTheStoredRangeAsItIs) {
  // The same row is loaded twice. In template work the range of 0.5 to 600 stays, and the visible
  // 0.25 to 700 is held within it. On a screen the row names no channel, so both ranges are held
  // to 1 and 512.
  const CString screen = SuitePath(root.ScreensFolder() / "Spectra.scr");
  AddControlRow(screen, 1, ::CFFTInstrument::kType);
  AddRow<CRecSpectrum>(screen, [](CRecSpectrum& r) {
    r.ControlID = 1;
    r.NumberOfBands = 1;
    r.BandTop1 = 600;
    r.YMax = 100;
    r.XMax = 600;
    r.XMin = 0.5;
    r.XMaxVisible = 700;
    r.XMinVisible = 0.25;
    r.Option = 0;
    r.Orientation = true;
  });
  struct Case {
    int conversion;
    double xMax, xMin, xMaxVisible, xMinVisible;
  } cases[] = {
      {1, 600, 0.5, 600, 0.5},  // template work: the stored range
      {0, 512, 1, 512, 1},      // a screen: the grid of a one-second window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conversion);
    // Must be set before the run starts, because opening the screen is what loads the spectrum.
    ConversionMode = c.conversion;
    HeldRun run(u"Spectra.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    auto* fft = dynamic_cast<design::CFFTInstrument*>(canvas->FindInstrument(-1, 1, true));
    ASSERT_NE(fft, nullptr);
    EXPECT_EQ(fft->m_xMax, c.xMax);
    EXPECT_EQ(fft->m_xMin, c.xMin);
    EXPECT_EQ(fft->m_xMaxVisible, c.xMaxVisible);
    EXPECT_EQ(fft->m_xMinVisible, c.xMinVisible);
    EXPECT_EQ(fft->m_frequencyStep, 1.0) << "the grid stays the window's, never a stored minimum";
    // The mode is global, so it is set back before the run ends. If an ASSERT leaves earlier,
    // SetUp of the next test resets it.
    ConversionMode = 0;
    run.RunToEnd();
  }
}

// A template laid over a channel set that has none of its computations
// finds no channel to tell a grid: its spectrum keeps the widest limit, so
// a long window's stored range is not cut to half a hertz.
TEST_F(DesignerFFT, ATemplateWithoutItsComputationsKeepsTheWidestLimit) {
  const CString screen = SuitePath(root.ScreensFolder() / "Spectra.scr");
  // No common control row is added, so the spectrum does not appear when the screen opens. It is
  // loaded later, when PlaceInstrument names id 1.
  AddRow<CRecSpectrum>(screen, [](CRecSpectrum& r) {
    r.ControlID = 1;
    r.NumberOfBands = 1;
    r.BandTop1 = 20;
    r.YMax = 100;
    r.XMax = 20;
    r.XMin = 1.0 / 64;
    r.XMaxVisible = 20;
    r.XMinVisible = 1.0 / 64;
    r.Option = 2;
    r.Orientation = true;
  });
  HeldRun run(u"Spectra.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Template work begins once the canvas is open, so the screen itself is still opened in normal
  // mode. Mode and template state are both undone before the run ends.
  ConversionMode = 1;
  canvas->SetTemplateState(2);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  auto* fft = new design::CFFTInstrument(canvas);
  EXPECT_TRUE(canvas->PlaceInstrument(fft, 1, 10, 10, 200, 150, false));
  EXPECT_EQ(fft->m_channel[0], 0) << "no computation of the template in the set";
  // A 64-second window at 256 samples per second would limit this to 0.5, so an unchanged 20 shows
  // that no such limit was applied.
  EXPECT_EQ(fft->m_xMax, 20.0);
  EXPECT_EQ(fft->m_xMaxVisible, 20.0);
  EXPECT_EQ(fft->m_frequencyStep, 1.0 / 64) << "the window's step stays";
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// Set Computations of a template's spectrum shows both groups' dialogs and
// takes the second input from the rows group 2 then holds: a declined
// dialog keeps its group's rows, and the stored row says so.
TEST_F(DesignerFFT, TemplateComputationsTakeTheSecondInputFromItsGroupsRows) {
  const CString screen = SuitePath(root.ScreensFolder() / "Spectra.scr");
  AddControlRow(screen, 1, ::CFFTInstrument::kType);
  AddRow<CRecSpectrum>(screen, [](CRecSpectrum& r) {
    r.ControlID = 1;
    r.NumberOfBands = 1;
    r.BandTop1 = 30;
    r.YMax = 100;
    r.XMax = 30;
    r.XMin = 1;
    r.XMaxVisible = 30;
    r.XMinVisible = 1;
    r.Orientation = true;
  });
  // Set before the run, so that the spectrum is already loaded under template work.
  ConversionMode = 1;
  HeldRun run(u"Spectra.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* fft = dynamic_cast<design::CFFTInstrument*>(canvas->FindInstrument(-1, 1, true));
  ASSERT_NE(fft, nullptr);
  // The fields are the groups that have rows at the start, the answers to the two dialogs in
  // order, and whether two inputs must result. Declining the second dialog keeps group 2's rows
  // and so the second input; accepting it while group 2 has no rows leaves one input.
  const ComputationsCase cases[] = {
      {"the second group's dialog declined", {1, 2}, {IDOK, IDCANCEL}, true},
      {"the second group accepted without rows", {1}, {IDOK, IDOK}, false},
      {"both declined", {1, 2}, {IDCANCEL, IDCANCEL}, true},
  };
  for (const ComputationsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the groups' rows in place anew for each case, as the cases share one database and one
    // instrument.
    ConnectGroups(canvas->ScreenDatabase(), 1, 9, c.groupsWithRows);
    EXPECT_EQ(SetComputationsAnswering(*fft, c.answers), 2u) << "one computations dialog per group";
    ExpectStoredInputs<CRecSpectrum>(*fft, canvas->ScreenDatabase(), 1, c.twoChannels);
  }
  ConversionMode = 0;
  run.RunToEnd();
}

TEST_F(DesignerFFT, ThePreviewIsRandomFiniteAndInTheDifferenceModeOneInputBothWays) {
  HeldRun run(u"Spectra.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  // The first two channels share the one-second window at 256 samples per second, so the spectrum
  // has two inputs and a grid of 1 to 64 Hz.
  AnswerChannelDialogs(responder, {0, 1});
  auto* fft = new CReadFFT(canvas);
  ASSERT_TRUE(canvas->PlaceNewInstrument(fft, CPoint(10, 10)));
  // The same seed draws the same spectrum.
  design::PreviewRandom::Seed(7);
  // Drawing after seeding with the same number must repeat every value, and the vectors are
  // compared element by element.
  fft->DrawPreview();
  const std::vector<double> first = fft->Values();
  design::PreviewRandom::Seed(7);
  fft->DrawPreview();
  EXPECT_EQ(fft->Values(), first);

  // The band colour rows name their bands on the grid.
  responder.OnDialog(CLinegraphColors::IDD, [](HWND d) -> win32::ModalAnswer {
    // The single band runs from the minimum, 1, to the limit, 64.
    EXPECT_EQ(testsupport::DialogItemText(d, CLinegraphColors::LabelId(1)), u" 1: 1 - 64 Hz");
    return IDCANCEL;
  }, 1);
  EXPECT_FALSE(fft->EditBandColours());
  // A band in the background colour is taken as chosen, without a question.
  fft->m_bandColor[0] = fft->m_backgroundColor;
  responder.OnDialog(CLinegraphColors::IDD, [](HWND d) -> win32::ModalAnswer {
    // If the equal colour raised an objection, the dialog would stay open and be cancelled here,
    // and EditBandColours would then return false.
    ClickButton(d, IDOK);
    CWnd* dialog = CWnd::FromHandlePermanent(d);
    return dialog && dialog->ContinueModal() ? win32::ModalAnswer(IDCANCEL) : std::nullopt;
  });
  // Remembers how many requests came before, so the search below covers just those made by this
  // call.
  const size_t asked = responder.Requests().size();
  EXPECT_TRUE(fft->EditBandColours());
  // Kept in one vector so that both iterators of the search belong to the same container.
  const std::vector<win32::ModalRequest> requests = responder.Requests();
  EXPECT_TRUE(std::none_of(requests.begin() + static_cast<std::ptrdiff_t>(asked), requests.end(),
                           [](const win32::ModalRequest& r) { return r.kind == win32::ModalKind::MessageBox; }));
  fft->m_mode = 1;
  fft->m_xMax = 64;
  fft->DrawPreview();
  const std::vector<double> difference = fft->Values();
  // The second input is drawn below zero in the difference mode, so values of both signs must
  // occur.
  EXPECT_TRUE(std::any_of(difference.begin(), difference.end(), [](double v) { return v > 0; }));
  EXPECT_TRUE(std::any_of(difference.begin(), difference.end(), [](double v) { return v < 0; }));

  // Blocks of one to ten points: under ten there is no fall-off to draw.
  fft->m_mode = 0;
  for (int points = 1; points <= 10; ++points) {
    SCOPED_TRACE(points);
    fft->m_xMin = fft->m_xMinVisible = 0;
    // The grid step is 1 Hz, so a range from 0 to points - 1 gives exactly that many points. With
    // one point both ends are 0, the smallest range the preview has to bear.
    fft->m_xMax = fft->m_xMaxVisible = points - 1;
    ASSERT_EQ(fft->PreviewBins() + 1, points);
    fft->DrawPreview();
    for (double value : fft->Values()) {
      EXPECT_TRUE(std::isfinite(value));
      // Below ten points each value must be exactly 0; at ten the values just have to be finite.
      if (points < 10) EXPECT_EQ(value, 0.0) << "flat";
    }
  }
  run.RunToEnd();
}

}  // namespace
