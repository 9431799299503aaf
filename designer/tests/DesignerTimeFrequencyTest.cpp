// The time-frequency instruments on the canvas: the event average, the
// short-time Fourier transform, the z-score table and the 3D spectrum,
// with their settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "acquisition/tests/FakeComputation.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "MenuLines.h"
#include "SessionScreen.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "db/ChannelSetRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CLinegraphColors.h"
#include "designer/CShowComputations.h"
#include "db/CADORecordset.h"
#include "designer/design_time/C3DInstrument.h"
#include "designer/design_time/CFFTInstrument.h"
#include "designer/design_time/CMultiBandInstrument.h"
#include "designer/design_time/CSEAInstrument.h"
#include "designer/design_time/CSTFTInstrument.h"
#include "designer/design_time/CZScoreInstrument.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/settings/CFrequencySetting.h"
#include "designer/settings/CScaleSettings.h"
#include "designer/settings/CSEASettings.h"
#include "designer/settings/CSTFTSettings.h"
#include "designer/settings/CZScoreSettings.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ScreenSupport.h"
#include "win32/Utf.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

// A spectrogram computation of one-second windows over `input`, sampled at `rate`.
void AddSpectrogramChannel(DataRoot& root, int number, int rate, int input, const char16_t* description) {
  // This row and the settings row below are joined by VChannelNumber, so both take the same
  // number. The template tests name AlgorithmID 67 in their InputConnections rows to find this
  // channel again, so changing it here would leave those connections without a channel.
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
    r.VChannelNumber = short(number);
    r.AlgorithmID = 67;
    r.OutputType = 6;
    r.Input1 = short(input);
    r.InputSamplingRate = short(rate);
    r.Description = description;
  });
  // TimePeriod holds the window length in seconds. The rate stays in the channel row above, and a
  // caller may pass 0 there for a channel whose rate is not told.
  AddRow<CRecAlgSettings>(SuitePath(root.ChannelSet()), [&](CRecAlgSettings& r) {
    r.VChannelNumber = short(number);
    r.TimePeriod = 1.0f;
  });
}

// A 300 by 200 spectrogram from (left, 10); `fill` gives its settings beyond its id.
void AddSpectrogram(const CString& screen, int id, int left, const std::function<void(CRecSTFT&)>& fill) {
  // A stored instrument takes two rows with one id: the control row gives its kind and place, the
  // CRecSTFT row its settings. With differing ids the settings would belong to no control.
  AddControlRow(screen, id, ::CSTFTInstrument::kType, left, 300, 200);
  // The id is written before `fill` runs, so `fill` should leave ControlID alone. Fields it does
  // not set keep the record's defaults, which is how a test stores a spectrogram without a
  // channel.
  AddRow<CRecSTFT>(screen, [&](CRecSTFT& r) {
    r.ControlID = short(id);
    fill(r);
  });
}

// GoogleTest builds a new fixture object for each test, so the rows a test adds to `root` stay out
// of the others. The program's globals are not renewed that way, which is why SetUp and TearDown
// put some of them back by hand.
class DesignerTimeFrequency : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    // ConversionMode is a program-wide switch that many tests here set to 1. A failed ASSERT
    // leaves a test at once, before its own reset to 0, so the next test must not rely on the
    // value it finds.
    ConversionMode = 0;
    root.AddScreen("Frequencies.scr");
    // Spectral channels: the two-second window at 256 samples per second,
    // and a 64-second window whose rate the set does not tell.
    struct Channel {
      // The option picks the window, and with it the frequency step: option 1 is two seconds and
      // half a hertz, option 2 is 64 seconds and 1/64 Hz. Channel 152 has rate 0 on purpose, to
      // show that its limit of 0.5 Hz needs no rate.
      int number, option, rate;
      const char16_t* name;
    } channels[] = {{151, 1, 256, u"Half hertz"}, {152, 2, 0, u"Slow, no rate"}};
    // Event averages, listed in this order: 103 and 104 with one window
    // and one computation, 107 with another window.
    struct Average {
      // The algorithm is what a template connection names: 19 fits both 103 and 104, 20 only 107.
      // `before` and `after` are the seconds around the event and become the time axis, so 103
      // gives XMin -1 and XMax 2.
      int number, algorithm;
      float before, after;
      const char16_t* name;
    } averages[] = {{103, 19, 1.0f, 2.0f, u"Average A"}, {104, 19, 1.0f, 2.0f, u"Average B"},
                    {107, 20, 0.5f, 2.0f, u"Average C"}};
    // A spectrogram channel of 500 samples per second.
    AddSpectrogramChannel(root, 161, 500, 1, u"Spectrogram");
    // The event average tests choose these channels by their row in the channel dialog, 0 for 103,
    // 1 for 104 and 2 for 107. Another average with a number in between moves the later rows, as
    // 105 does in one test below.
    for (const Average& a : averages) {
      AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
        r.VChannelNumber = short(a.number);
        r.AlgorithmID = BYTE(a.algorithm);
        // The average channels carry output type 4, where the spectral ones below carry 2 and the
        // spectrogram 6. The row numbers the tests pick count the channels of one kind, so a
        // changed type would shift them.
        r.OutputType = 4;
        r.Input1 = 1;
        r.InputSamplingRate = 256;
        r.Description = a.name;
      });
      AddRow<CRecAlgSettings>(SuitePath(root.ChannelSet()), [&](CRecAlgSettings& r) {
        r.VChannelNumber = short(a.number);
        // Coefficient1 is stored as a positive length although it lies before the event; the sign
        // is turned when the instrument loads, so 0.5 here means a start at -0.5 seconds.
        r.Coefficient1 = a.before;
        r.Coefficient2 = a.after;
      });
    }
    // Channel 151 comes first among the spectral channels. The 3D tests select row 0 of the
    // channel dialog and expect 151, so a spectral channel with a lower number would break them.
    for (const Channel& c : channels) {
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
  void TearDown() override {
    // The review state outlives the test, while the instruments it may point to go with their
    // canvas. Clearing the pointer keeps the next test from meeting an instrument that is gone.
    TheReviewState().currentInstrument = nullptr;
    // One test below switches the session to review to look at the chart cursors; it leaves the
    // mode for this line to put back, so that a failed check there cannot carry it into the next
    // test.
    TheReviewState().sessionMode = kSessionLive;
  }

  DataRoot root;
};

// Ends a dialog the driver left open, as the user gives up.
win32::ModalAnswer GiveUpIfOpen(HWND d) {
  // ContinueModal is true while the dialog's modal loop is to go on. An accepted OK has ended it,
  // so nothing is returned and the dialog's own result stands. A refused OK leaves it running, and
  // the IDCANCEL then lets the test fail on its checks instead of waiting for a user.
  CWnd* dialog = CWnd::FromHandlePermanent(d);
  return dialog && dialog->ContinueModal() ? win32::ModalAnswer(IDCANCEL) : std::nullopt;
}

// Each case starts from fresh values, drives the dialog and presses OK. Accepted input must return
// IDOK without a box and pass the case's check; refused input must show one box, and the values
// must be the ones from before once the dialog is cancelled.
TEST_F(DesignerTimeFrequency, TheZScoreSettingsCheckThresholdsAndConfirmedBands) {
  using Z = CZScoreSettings;
  auto type = [](HWND d, int id, const char16_t* text) { testsupport::SetItem(d, id, text); };
  // CheckRadioButton only moves the mark within the group. The click that follows tells the dialog
  // of it, and that is what clears, fills and disables the fields the cases look at.
  auto choose = [](HWND d, int option) {
    CheckRadioButton(d, Z::kColorBands, Z::kStandard, option);
    ClickButton(d, option);
  };
  // `start`, `bandLimits` and `refusal` may be null, and the loop tests for that. A case without a
  // refusal must have a `check`, since the loop calls it untested and an empty std::function
  // throws when called.
  struct Case {
    const char* what;
    std::function<void(ZScoreValues&)> start;
    std::function<void(HWND)> drive;
    std::function<win32::ModalAnswer(HWND)> bandLimits;  // the band dialog, when opened
    const char16_t* refusal;
    std::function<void(const ZScoreValues&)> check;
  } cases[] = {
      {"a low threshold of 0", nullptr, [&](HWND d) { type(d, Z::kLow, u"0"); }, nullptr, u"For Low Threshold", nullptr},
      {"-20 and 20", nullptr, [&](HWND d) { type(d, Z::kLow, u"-20"); type(d, Z::kHigh, u"20"); }, nullptr, nullptr,
       [](const ZScoreValues& v) { EXPECT_EQ(v.lowThreshold, -20.0); EXPECT_EQ(v.highThreshold, 20.0); }},
      {"a high threshold of 20.01", nullptr, [&](HWND d) { type(d, Z::kHigh, u"20.01"); }, nullptr,
       u"For Low Threshold", nullptr},
      {"the instrument's thresholds come back with the standard presentation", nullptr,
       [&](HWND d) {
         // The typed -3 is lost when the presentation changes: colour bands empty the threshold
         // field, and going back to standard fills it from the instrument's own value, -1, which
         // is also what OK then stores.
         type(d, Z::kLow, u"-3");
         choose(d, Z::kColorBands);
         EXPECT_EQ(testsupport::DialogItemText(d, Z::kLow), u"");
         EXPECT_FALSE(testsupport::Enabled(d, Z::kHigh));
         choose(d, Z::kStandard);
         EXPECT_EQ(testsupport::DialogItemText(d, Z::kLow), u"-1");
       },
       nullptr, nullptr, [](const ZScoreValues& v) { EXPECT_EQ(v.lowThreshold, -1.0); }},
      {"six bands unconfirmed",
       [](ZScoreValues& v) { v.option = ZScoreValues::kColorBands; v.bands = 5; },
       [](HWND d) { SendDlgItemMessage(d, Z::kBandsSpin, UDM_SETPOS32, 0, 6); }, nullptr,
       u"Check your Color Band upper limit settings.", nullptr},
      {"a count taken to the band limits comes back after a switch of presentation",
       [](ZScoreValues& v) { v.option = ZScoreValues::kColorBands; v.bands = 5; },
       [&](HWND d) {
         // The count goes from 5 to 6 and is handed to the band dialog, which this case cancels.
         // The 6 still comes back after the switch to standard and back, but the limits remain
         // unconfirmed, so OK is refused as in the case before.
         SendDlgItemMessage(d, Z::kBandsSpin, UDM_SETPOS32, 0, 6);
         ClickButton(d, Z::kBandLimits);
         choose(d, Z::kStandard);
         EXPECT_EQ(testsupport::DialogItemText(d, Z::kBands), u"");
         choose(d, Z::kColorBands);
         EXPECT_EQ(testsupport::DialogItemText(d, Z::kBands), u"6");
       },
       [](HWND) -> win32::ModalAnswer { return IDCANCEL; }, u"Check your Color Band upper limit settings.", nullptr},
      {"six bands set",
       [](ZScoreValues& v) {
         // The last band is open at the top, so its entry repeats the limit below it: five bands
         // with limits 1, 2, 3 and 4 are stored as 1, 2, 3, 4, 4.
         v.option = ZScoreValues::kColorBands;
         v.bands = 5;
         v.bandValue = {1, 2, 3, 4, 4};
         // All colours start green, so the zeros expected from index 6 upward after OK can only
         // have been written on the way through the dialogs. With zeros at the start that check
         // would prove nothing.
         v.bandColor.fill(RGB(0, 128, 0));
       },
       [](HWND d) {
         SendDlgItemMessage(d, Z::kBandsSpin, UDM_SETPOS32, 0, 6);
         ClickButton(d, Z::kBandLimits);
       },
       [](HWND b) -> win32::ModalAnswer {
         // The lowest band has no lower limit, so the field shows the text 678 in place of a
         // number, the same word that begins the label of band 1.
         EXPECT_EQ(testsupport::DialogItemText(b, CFrequencySetting::LowerId(1)), PanelsmithText(678).GetString());
         // The ids count bands from 1 and the array from 0, so the field of band 5 ends up in
         // bandValue[4]. Band 6 is the open one now and repeats the 5, following the same rule as
         // the 4, 4 it started with.
         testsupport::SetItem(b, CFrequencySetting::EditId(5), u"5");
         testsupport::SetItem(b, CFrequencySetting::EditId(6), u"5");
         ClickButton(b, IDOK);
         // The click has already ended the band dialog, so no answer is forced on it and its own
         // IDOK counts as the confirmation the settings wait for.
         return std::nullopt;
       },
       nullptr,
       [](const ZScoreValues& v) {
         EXPECT_EQ(v.bands, 6);
         EXPECT_EQ(v.bandValue[4], 5.0);
         // With six bands in use, indices 6 to 11 are spare. They take the last band's limit, 5,
         // and the colour 0, so raising the count later starts from a limit that is not below its
         // neighbour.
         for (int k = 6; k < 12; ++k) {
           EXPECT_EQ(v.bandValue[size_t(k)], 5.0) << "bands above take the last band's value";
           EXPECT_EQ(v.bandColor[size_t(k)], 0u);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestHost host;
    CTestInstrument owner(&host, 9, 40);
    ZScoreValues values;
    values.name = u"Table";
    if (c.start) c.start(values);
    // The dialog writes into `values` itself, so the state to compare a refusal with has to be
    // copied before the dialog gets hold of it.
    const ZScoreValues before = values;
    Z dialog(&owner, values);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    // The band dialog gets an answer only in the cases that open it.
    if (c.bandLimits) responder.OnDialog(CFrequencySetting::IDD, c.bandLimits);
    std::vector<std::u16string> boxes;
    // RunDriven returns the dialog's result and collects the message box texts in `boxes`. When OK
    // is refused the result expected is IDCANCEL, so an accepted case and a refused one cannot be
    // confused by their result alone.
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, Z::IDD,
        [&](HWND d) {
          c.drive(d);
          ClickButton(d, IDOK);
        },
        boxes);
    if (!c.refusal) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      c.check(values);
      continue;
    }
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    // Only the beginning of the box is compared, so a case may give the first words of a longer
    // message. The refusal given must therefore be a prefix of the text, not a piece from its
    // middle.
    EXPECT_EQ(boxes[0].substr(0, std::u16string(c.refusal).size()), c.refusal);
    // Refused, then cancelled: the instrument is as it was.
    EXPECT_EQ(values.bands, before.bands);
    EXPECT_EQ(values.lowThreshold, before.lowThreshold);
    EXPECT_EQ(values.highThreshold, before.highThreshold);
  }
}

TEST_F(DesignerTimeFrequency, TheZScoreColourBandsAreNamedByTheirLimits) {
  // Three bands need two limits, 1.5 and 2.5, and the third entry repeats the second for the open
  // band at the top. Band 2 runs from entry 0 to entry 1, and limits are written with two
  // decimals, so 1.5 reads 1.50.
  const std::array<double, 12> values{1.5, 2.5, 2.5};
  const std::u16string less = PanelsmithText(678).GetString(), greater = PanelsmithText(677).GetString();
  EXPECT_EQ(std::u16string(CZScoreSettings::BandLabel(1, 3, values).GetString()), u" 1: " + less + u" 1.50");
  EXPECT_EQ(std::u16string(CZScoreSettings::BandLabel(2, 3, values).GetString()), u" 2: from 1.50 to 2.50");
  EXPECT_EQ(std::u16string(CZScoreSettings::BandLabel(3, 3, values).GetString()), u" 3: " + greater + u" 2.50");
}

TEST_F(DesignerTimeFrequency, AZScoreLoadsItsBandsAndFontAndGoesWithItsRowAfterTheQuestion) {
  const CString screen = SuitePath(root.ScreensFolder() / "Frequencies.scr");
  AddControlRow(screen, 6, ::CZScoreInstrument::kType, 10, 400, 300);
  AddRow<CRecZScore>(screen, [](CRecZScore& r) {
    r.ControlID = 6;
    r.ChannelNumber = 141;
    r.ChannelDescription = u"Z scores";
    r.Name = u"Table";
    r.LogfonHeight = -12;
    // A LOGFONT face name has room for 32 characters with the closing zero. This name has 38, so
    // the load has to cut it to 31 instead of writing past the field.
    r.LogfonFaceName = u"An Extraordinarily Long Font Face Name";
    r.Option = 1;
    r.NumberOfBands = 5;
    // The columns count from 1 and the array from 0, so BandTop4 loads into BandTop[3]. There are
    // eleven columns for twelve array entries; the twelfth, BandTop[11], takes the value of
    // BandTop11.
    r.BandTop4 = 2.5;
    r.BandTop11 = 7.0;
  });
  win32::ScriptedResponder responder;
  // The deletion question is answered with Yes. With No the table and its row would stay and the
  // checks at the end would fail.
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  responder.OnMessageBox(u"", IDOK);
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The cast to the design class also proves that the canvas made its own design-time kind and not
  // the one the main program shows.
  auto* table = dynamic_cast<design::CZScoreInstrument*>(canvas->FindInstrument(-1, 6, true));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->NumberOfBands, 5);
  EXPECT_EQ(table->BandTop[3], 2.5);
  EXPECT_EQ(table->BandTop[11], 7.0) << "the last value repeats BandTop11";
  LOGFONT font{};
  table->CellFont.GetLogFont(&font);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"An Extraordinarily Long Font Fa") << "cut to 31 characters";

  // Loading may already have caused requests. Their count is taken just before the deletion, so
  // Requests()[asked] is the first thing the deletion itself asked.
  const size_t asked = responder.Requests().size();
  EXPECT_TRUE(table->DeleteAtDesignTime());
  ASSERT_GT(responder.Requests().size(), asked);
  EXPECT_EQ(responder.Requests()[asked].text, PanelsmithText(540).GetString()) << "asked first";
  // The query goes through the canvas's own connection, so it sees the rows as the canvas has left
  // them, without a save of the screen in between.
  CADORecordset rows(&canvas->ScreenDatabase());
  ASSERT_TRUE(rows.Open(CADORecordset::openQuery, u"SELECT * FROM ZScore WHERE ControlID = 6", true));
  EXPECT_TRUE(rows.IsEOF()) << "a later instrument with this id finds no row";
  run.RunToEnd();
}

// A table placed afresh writes the program's instrument font, which its
// cells show until a font is chosen.
TEST_F(DesignerTimeFrequency, ANewZScoreIsSavedWithTheInstrumentFont) {
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  // In template work a new instrument is given computations, not a channel, so this is the dialog
  // that placing it opens. Its OK is taken here without a change to the choice.
  responder.OnDialog(CShowComputations::IDD, IDOK);
  responder.OnMessageBox(u"", IDOK);
  // The mode is on for the placing alone and is switched off before the screen is saved.
  ConversionMode = 1;
  ASSERT_TRUE(canvas->PlaceNewInstrument(new design::CZScoreInstrument(canvas), CPoint(10, 10)));
  ConversionMode = 0;
  ASSERT_TRUE(canvas->SaveScreen(true, u"Frequencies.scr"));
  // The font is read from the stored row, not from the instrument, because the point is what a
  // later load will find there.
  CRecZScore row(&canvas->ScreenDatabase());
  ASSERT_TRUE(row.Open(CADORecordset::openQuery, u"SELECT * FROM ZScore", true));
  ASSERT_FALSE(row.IsEOF());
  EXPECT_EQ(std::u16string(CString(row.LogfonFaceName).GetString()), u"MS Sans Serif");
  EXPECT_EQ(row.LogfonHeight, -11);
  EXPECT_EQ(row.LogfonWeight, FW_NORMAL);
  // The recordset is closed while the canvas's database is still open; the run ends and takes the
  // canvas down only after that.
  row.Close();
  run.RunToEnd();
}

TEST_F(DesignerTimeFrequency, AnAppliedTemplatesZScoreNamesTheSitesOfTheChannelItIsGiven) {
  const CString screen = SuitePath(root.ScreensFolder() / "Frequencies.scr");
  const CString set = SuitePath(root.ChannelSet());
  // The two inputs of the z-score channel below refer to these sites by number. The second label
  // must show the description of site 2, so a table that read input 1 twice would be caught.
  for (int site : {1, 2})
    AddRow<CRecPhysChan>(set, [&](CRecPhysChan& r) {
      r.PChannelNumber = short(site);
      r.Description = site == 1 ? u"Left ear" : u"Right ear";
    });
  AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = 171;
    r.AlgorithmID = 57;
    r.Input1 = 1;
    r.Input2 = 2;
    r.Description = u"Z pair";
  });
  // The row names no channel. The table has to get 171 through the connection row below, where
  // group 1 asks for computation 57, the AlgorithmID of that channel.
  AddRow<CRecZScore>(screen, [](CRecZScore& r) {
    r.ControlID = 6;
    r.Name = u"Table";
    r.NumberOfBands = 2;
  });
  AddRow<CRecInputConnections>(screen, [](CRecInputConnections& r) {
    r.ControlID = 6;
    r.GroupNumber = 1;
    r.AlgorithmID = 57;
    r.ConnectionOption = 1;
  });
  // The two-site mode is a program-wide setting, so the value found is kept and put back at the
  // end of the test.
  const bool twoSites = ZScoreTwoSiteMode;
  ZScoreTwoSiteMode = true;
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ConversionMode = 1;
  // The template state tells a load what to do with channels: 2 applies a template, turning
  // connections into channels, and 1 makes a template, turning channels into connections. The
  // tests set it together with ConversionMode and put both back to 0 afterwards.
  canvas->SetTemplateState(2);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  auto* table = new design::CZScoreInstrument(canvas);
  // PlaceInstrument takes the id of a stored instrument and loads its row, here the one with
  // ControlID 6. PlaceNewInstrument, used elsewhere, asks the user for channels or computations
  // instead.
  EXPECT_TRUE(canvas->PlaceInstrument(table, 6, 10, 10, 400, 300, false));
  // No request is expected at all, and each one that came is reported with its text, which tells
  // more than a wrong count would.
  for (const win32::ModalRequest& request : responder.Requests())
    ADD_FAILURE() << "no warning: " << win32::ToUtf8(request.text);
  EXPECT_EQ(table->Channel, 171);
  CString label;
  table->Channels[1].Label.GetWindowText(label);
  EXPECT_NE(std::u16string(label.GetString()).find(u"(Right ear)"), std::u16string::npos) << win32::ToUtf8(label);
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  ZScoreTwoSiteMode = twoSites;
  run.RunToEnd();
}

TEST_F(DesignerTimeFrequency, TheSpectrumsFrequencyLimitFollowsItsWindowAndRate) {
  // For options 0 and 1 the limit is a quarter of the rate in whole hertz: 256 gives 64, and 250
  // gives 62.5, cut to 62. Option 2 stays at 0.5 Hz whatever the rate, even with 0. The steps are
  // powers of two, so comparing doubles exactly is sound.
  struct Case {
    int option, rate;
    double limit, step;
  } cases[] = {{0, 256, 64, 1}, {1, 256, 64, 0.5}, {0, 250, 62, 1}, {2, 256, 0.5, 1.0 / 64}, {2, 0, 0.5, 1.0 / 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.option << " at " << c.rate);
    EXPECT_EQ(::C3DInstrument::FrequencyLimitFor(c.option, c.rate), c.limit);
    EXPECT_EQ(::C3DInstrument::FrequencyStepFor(c.option), c.step);
  }
}

TEST_F(DesignerTimeFrequency, ANew3DSpectrumTakesItsRangeFromItsChannelOrTheTemplatesGrid) {
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  for (const bool fromTemplate : {false, true}) {
    SCOPED_TRACE(fromTemplate ? "template work" : "a channel of option 1 at 256");
    ConversionMode = fromTemplate ? 1 : 0;
    win32::ScriptedResponder responder;
    // Both dialogs get an answer although a pass opens one of them: template work asks for
    // computations, a normal canvas for a channel.
    responder.OnDialog(CShowComputations::IDD, IDOK);
    responder.OnDialog(CChannelSelect::IDD, [](HWND d) -> win32::ModalAnswer {
      // stateMask names the bits to change and state gives their new values, so only the selection
      // of row 0 is touched. That row is channel 151, with half a hertz per bin at 256 samples a
      // second.
      LVITEM state{};
      state.stateMask = LVIS_SELECTED;
      state.state = LVIS_SELECTED;
      SendMessage(GetDlgItem(d, CChannelSelect::kListId), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(d, IDOK);
      return GiveUpIfOpen(d);
    });
    auto* surface = new design::C3DInstrument(canvas);
    ASSERT_TRUE(canvas->PlaceNewInstrument(surface, CPoint(10, 10)));
    EXPECT_EQ(surface->m_maximumFrequency, 64.0);
    // Template work has no channel to ask and starts from the one-second window, hence a step of 1
    // Hz. Channel 151 brings its own step of 0.5. The top is 64 Hz both times, so the step is what
    // tells the two apart.
    EXPECT_EQ(surface->m_binWidth, fromTemplate ? 1.0 : 0.5);
    // The range begins at the first bin and not at 0, so the bottom must follow the step in both
    // passes.
    EXPECT_EQ(surface->m_yMin, surface->m_binWidth);
    EXPECT_EQ(surface->m_yMax, 64.0);
    EXPECT_EQ(surface->m_yMaxVisible, 64.0);
    EXPECT_EQ(surface->m_zMax, 500.0);
    EXPECT_EQ(surface->m_channel, fromTemplate ? 0 : 151);
  }
  ConversionMode = 0;
  run.RunToEnd();
}

TEST_F(DesignerTimeFrequency, A3DSpectrumLoadHoldsItsRangesAndTakesHalfAHertzWithoutARate) {
  const CString screen = SuitePath(root.ScreensFolder() / "Frequencies.scr");
  // The first line of numbers is what the row stores, the second what the load makes of it. Case
  // 1: an amplitude of 0 becomes 100, a bottom of 0 rises to the step 0.5 and a top of 100 falls
  // to 64. Case 2: a bottom of 0.25 lies above the step 1/64 and stays, while a top of 2 falls to
  // 0.5.
  struct Case {
    int id, channel, option;
    double zMax, yMin, yMax;
    double loadedZMax, limit, loadedYMin, loadedYMax;
  } cases[] = {
      {1, 151, 1, 0, 0, 100, 100, 64, 0.5, 64},               // ZMax 0, YMin below the step
      {2, 152, 2, 300, 0.25, 2, 300, 0.5, 0.25, 0.5},          // a 64-second window without a rate
  };
  for (const Case& c : cases) {
    // Id 1 is placed at 10 and id 2 at 220, so the two surfaces start at different places on the
    // screen.
    AddControlRow(screen, c.id, ::C3DInstrument::kType, 10 + 210 * (c.id - 1));
    AddRow<CRec3DSpectrum>(screen, [&](CRec3DSpectrum& r) {
      r.ControlID = short(c.id);
      r.ChannelNumber = short(c.channel);
      r.ChannelDescription = u"Spectrum";
      r.Option = BYTE(c.option);
      r.ZMax = c.zMax;
      r.YMin = c.yMin;
      r.YMax = c.yMax;
      r.YMinVisible = c.yMin;
      r.YMaxVisible = c.yMax;
    });
  }
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* surface = dynamic_cast<design::C3DInstrument*>(canvas->FindInstrument(-1, c.id, true));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->m_zMax, c.loadedZMax);
    EXPECT_EQ(surface->m_maximumFrequency, c.limit);
    EXPECT_EQ(surface->m_yMin, c.loadedYMin);
    EXPECT_EQ(surface->m_yMax, c.loadedYMax);
    EXPECT_LT(surface->m_yMinVisible, surface->m_yMaxVisible) << "a range left to show";
  }
  // The designer's run is ended before the main program opens the same screen file.
  run.RunToEnd();
  // The main program's load takes the same limit without a rate.
  OpenInMainProgram(
      root.ScreensFolder() / "Frequencies.scr",
      [](CScreen& session) {
        // The main program makes the plain instrument, not the design-time one, so the global
        // class is named here. Only the slow surface is looked at, because it is the one whose
        // channel tells no rate.
        auto* slow = dynamic_cast<::C3DInstrument*>(session.FindInstrument(-1, 2, true));
        ASSERT_NE(slow, nullptr);
        EXPECT_EQ(slow->m_maximumFrequency, 0.5);
        EXPECT_EQ(slow->m_yMax, 0.5);
      },
      u"Frequencies.scr");
}

// A stored range the channel's grid narrows is held without a change to
// save, and so is a visible top the raised bottom overtook; a visible range
// the row itself contradicts, or no amplitude, is a change the screen shows.
TEST_F(DesignerTimeFrequency, A3DSpectrumLoadMarksTheScreenOnlyForARowAtOddsWithItself) {
  // In the second case the bottom 0 rises to the step 0.5 and the visible bottom 0.1 with it. That
  // passes the visible top of 0.25, which then goes to the stored top, 40. The row was sound in
  // itself, so the screen stays unmodified. A visible 30 to 20 is wrong in the row already, so
  // that load marks it.
  struct Case {
    const char* what;
    double zMax, yMin, yMax, yMinVisible, yMaxVisible;
    double loadedYMin, loadedYMax, loadedYMinVisible, loadedYMaxVisible;
    bool modified;
  } cases[] = {
      {"below the step and above the limit", 100, 0, 100, 0, 100, 0.5, 64, 0.5, 64, false},
      {"a visible top the step overtakes", 100, 0, 40, 0.1, 0.25, 0.5, 40, 0.5, 40, false},
      {"a visible top above the stored top", 100, 1, 40, 1, 50, 1, 40, 1, 40, true},
      {"a visible bottom above the visible top", 100, 1, 40, 30, 20, 1, 40, 1, 20, true},
      {"no amplitude", 0, 1, 40, 1, 40, 1, 40, 1, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CString screen = SuitePath(root.AddScreen("Surface.scr"));
    AddControlRow(screen, 1, ::C3DInstrument::kType);
    AddRow<CRec3DSpectrum>(screen, [&](CRec3DSpectrum& r) {
      r.ControlID = 1;
      r.ChannelNumber = 151;  // half a hertz, up to 64 Hz
      r.ChannelDescription = u"Half hertz";
      r.Option = 1;
      r.ZMax = c.zMax;
      r.YMin = c.yMin;
      r.YMax = c.yMax;
      r.YMinVisible = c.yMinVisible;
      r.YMaxVisible = c.yMaxVisible;
    });
    HeldRun run(u"Surface.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    auto* surface = dynamic_cast<design::C3DInstrument*>(canvas->FindInstrument(-1, 1, true));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->m_yMin, c.loadedYMin);
    EXPECT_EQ(surface->m_yMax, c.loadedYMax);
    ASSERT_NE(surface->m_chart.GetChart(), nullptr);
    // The frequency runs along the bottom axis of the chart. Reading the axis and not the members
    // shows that the corrected visible range has also reached what is drawn.
    const charts::TAxis& shown = surface->m_chart.GetChart()->Axis(charts::TAxisId::Bottom);
    EXPECT_EQ(shown.minimum, c.loadedYMinVisible);
    EXPECT_EQ(shown.maximum, c.loadedYMaxVisible);
    CString title;
    canvas->GetWindowText(title);
    // The canvas marks unsaved changes with " *" at the end of its title, which is where a user
    // would see them.
    EXPECT_EQ(title.Right(2) == u" *", c.modified) << win32::ToUtf8(title.GetString());
    run.RunToEnd();
  }
}

// The 3D settings hand the dialog the whole range, the visible part and the
// grid, and take back what OK gives: the grid only in template work, where
// the time window chosen sets it.
TEST_F(DesignerTimeFrequency, The3DSettingsCarryTheRangeTheVisiblePartAndInTemplateWorkTheGrid) {
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  using S = design::CScaleSettings;
  // The text is narrowed character by character, which is right for plain numbers. std::stod
  // throws on an empty field, so this is for fields that must hold a value.
  auto number = [](HWND d, int id) {
    const std::u16string text = testsupport::DialogItemText(d, id);
    return std::stod(std::string(text.begin(), text.end()));
  };
  // The texts are what the user types, the numbers after them what the instrument must hold at the
  // end. In the cancelled case those are the values from before: amplitude 500 and 0.5 to 64 Hz
  // for both ranges.
  struct Case {
    const char* what;
    int conversion;
    INT_PTR answer;
    int window;  // -1: not offered
    const char16_t *amplitude, *minimum, *maximum, *visibleMinimum, *visibleMaximum;
    double zMax, yMin, yMax, yMinVisible, yMaxVisible, limit, step;
    int option;
  } cases[] = {
      {"a channel's ranges", 0, IDOK, -1, u"300", u"1", u"40", u"5", u"20", 300, 1, 40, 5, 20, 64, 0.5, 1},
      {"cancelled", 0, IDCANCEL, -1, u"300", u"1", u"40", u"5", u"20", 500, 0.5, 64, 0.5, 64, 64, 0.5, 1},
      {"template work, the 64-second window", 1, IDOK, 2, u"200", u"0.25", u"0.5", u"0.25", u"0.375", 200, 0.25,
       0.5, 0.25, 0.375, 0.5, 1.0 / 64.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The mode is set before the instrument is made and stays for the settings too, since it
    // decides both where the grid comes from and whether the dialog offers the time window.
    ConversionMode = c.conversion;
    win32::ScriptedResponder responder;
    responder.OnDialog(CShowComputations::IDD, IDOK);
    responder.OnDialog(CChannelSelect::IDD, [](HWND d) -> win32::ModalAnswer {
      LVITEM state{};
      state.stateMask = LVIS_SELECTED;
      state.state = LVIS_SELECTED;
      SendMessage(GetDlgItem(d, CChannelSelect::kListId), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(d, IDOK);
      return GiveUpIfOpen(d);
    });
    auto* surface = new design::C3DInstrument(canvas);
    ASSERT_TRUE(canvas->PlaceNewInstrument(surface, CPoint(10, 10)));
    // The step is read before the dialog can change the grid: 0.5 for channel 151 and 1 in
    // template work. Both minimum fields must open with it.
    const double step = surface->m_binWidth;
    bool shown = false;
    responder.OnDialog(S::IDD, [&](HWND d) -> win32::ModalAnswer {
      shown = true;
      EXPECT_EQ(testsupport::Visible(d, S::kTimeWindowId), c.window >= 0);
      EXPECT_TRUE(testsupport::Visible(d, S::kSecondMaximumId)) << "the visible range is offered";
      EXPECT_EQ(number(d, S::kFirstValueId), 500.0);
      EXPECT_EQ(number(d, S::kMinimumId), step);
      EXPECT_EQ(number(d, S::kSecondMinimumId), step);
      EXPECT_EQ(number(d, S::kSecondMaximumId), 64.0);
      // CB_SETCURSEL sends the dialog no notice of the change, so the window must be picked up
      // from the selection itself. Without the new grid of 1/64 Hz up to 0.5 Hz, the typed 0.25
      // would lie below the old step of 1.
      if (c.window >= 0) SendDlgItemMessage(d, S::kTimeWindowId, CB_SETCURSEL, c.window, 0);
      testsupport::SetItem(d, S::kFirstValueId, c.amplitude);
      testsupport::SetItem(d, S::kMinimumId, c.minimum);
      testsupport::SetItem(d, S::kMaximumId, c.maximum);
      testsupport::SetItem(d, S::kSecondMinimumId, c.visibleMinimum);
      testsupport::SetItem(d, S::kSecondMaximumId, c.visibleMaximum);
      testsupport::ClickButton(d, static_cast<int>(c.answer));
      return GiveUpIfOpen(d);
    });
    // The return value tells whether the settings were taken, so it is false after a cancel
    // although the dialog was shown and filled in.
    EXPECT_EQ(surface->EditDesignSettings(), c.answer == IDOK);
    // The checks on the dialog sit inside its handler. If the dialog had not opened they would not
    // have run and could not have failed, so this line makes sure that it did.
    EXPECT_TRUE(shown);
    EXPECT_EQ(surface->m_zMax, c.zMax);
    EXPECT_EQ(surface->m_yMin, c.yMin);
    EXPECT_EQ(surface->m_yMax, c.yMax);
    EXPECT_EQ(surface->m_yMinVisible, c.yMinVisible);
    EXPECT_EQ(surface->m_yMaxVisible, c.yMaxVisible);
    EXPECT_EQ(surface->m_maximumFrequency, c.limit);
    EXPECT_EQ(surface->m_binWidth, c.step);
    EXPECT_EQ(surface->m_option, c.option);
  }
  ConversionMode = 0;
  run.RunToEnd();
}

// Each spectral kind's context menu: what it cannot use is greyed or gone,
// and the z-score table's own menu has no duplicate. In template editing the
// channel item shows the computations and no connections are offered.
TEST_F(DesignerTimeFrequency, EachSpectralKindsMenuOffersOnlyWhatItUses) {
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const std::vector<std::string> head = {"6001 Background Color", "6000 Default Signal Color(s)",
                                         "6002 Instrument Settings"};
  const std::vector<std::string> tail = {"6003 Set Channel(s)", "6004 Show Connected Channel(s)", "-",
                                         "6007 Delete Instrument", "6020 Duplicate Instrument"};
  // A graph's menu is the common head, the lines of its kind and the common tail. `middle` brings
  // its own closing separator, and for the spectrogram it is nothing but that separator.
  auto graphMenu = [&](std::vector<std::string> middle) {
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), middle.begin(), middle.end());
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
  };
  auto greyColour = [](std::vector<std::string> lines) {
    lines[1] += " (greyed)";
    return lines;
  };
  // `make` is a function so that the instrument is constructed in the loop, after the mode is set,
  // and not while the table is filled. The lines are those of a normal canvas; the loop derives
  // the ones for template editing.
  struct Case {
    const char* what;
    std::function<CInstrument*()> make;
    std::vector<std::string> lines;
  } cases[] = {
      {"spectrum", [&] { return new design::CFFTInstrument(canvas); },
       graphMenu({"6006 Sound (greyed)", "6019 Auto-Scale", "8590 Large Font", "-"})},
      {"multi-band", [&] { return new design::CMultiBandInstrument(canvas); },
       greyColour(graphMenu({"6006 Sound (greyed)", "6019 Auto-Scale", "8590 Large Font", "-"}))},
      {"event average", [&] { return new design::CSEAInstrument(canvas); },
       graphMenu({"6006 Sound (greyed)", "6019 Auto-Scale", "8590 Large Font", "-"})},
      {"spectrogram", [&] { return new design::CSTFTInstrument(canvas); }, graphMenu({"-"})},
      {"3D spectrum", [&] { return new design::C3DInstrument(canvas); },
       greyColour(graphMenu({"6006 Sound (greyed)", "8590 Large Font", "-", "6005 Restore 3D Settings", "-"}))},
      {"z-score", [&] { return new design::CZScoreInstrument(canvas); },
       {"6001 Background Color", "6008 Font", "6002 Instrument Settings", "-", "6003 Set Channel(s)",
        "8055 Show connected channel(s)", "-", "6007 Delete Instrument"}},
  };
  win32::ScriptedResponder responder;
  responder.OnDialog(CShowComputations::IDD, IDOK);
  // The z-score table reads its inputs' names when its window is made and
  // tells that a template's channel 0 has none.
  responder.OnMessageBox(u"", IDOK);
  int left = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The instruments are placed in template work, so one computations dialog answered with OK
    // serves all six kinds and no channel needs to be chosen for them.
    ConversionMode = 1;
    CInstrument* instrument = c.make();
    ASSERT_TRUE(canvas->PlaceNewInstrument(instrument, CPoint(left, 10)));
    left += 40;
    for (const int mode : {0, 1}) {
      ConversionMode = mode;
      std::vector<std::string> expected = c.lines;
      if (mode == 1) {
        // In template editing an instrument has connections to computations and no channels, so
        // the two ways of showing connected channels go: 6004 of the graphs and 8055 of the
        // z-score table.
        std::erase_if(expected, [](const std::string& line) { return line.starts_with("6004 ") || line.starts_with("8055 "); });
        std::replace(expected.begin(), expected.end(), std::string("6003 Set Channel(s)"),
                     std::string("6003 Select / Show Computatations"));
      }
      // The recorder has to exist before the menu is asked for, since it is what catches the
      // lines. A new one per mode keeps the count at one.
      MenuRecorder menus(instrument);
      // A position of -1, -1 is what Windows sends when the menu is called from the keyboard, so
      // no mouse position matters. SendMessage returns after the message is handled, so the
      // recorder can be read right away.
      instrument->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(instrument->m_hWnd), MAKELPARAM(-1, -1));
      ASSERT_EQ(menus.shown.size(), 1u) << "conversion mode " << mode;
      EXPECT_EQ(menus.shown[0].lines, expected) << "conversion mode " << mode;
    }
  }
  ConversionMode = 0;
  run.RunToEnd();
}

// Answers the event average's channel dialogs in turn with the rows given
// for each axis; an empty list cancels.
void AnswerAxes(win32::ScriptedResponder& responder, std::vector<std::vector<int>> axes) {
  // The handler is called after this function has returned and may be copied, so the turn it
  // counts lives in shared memory and not in a local variable.
  auto next = std::make_shared<size_t>(0);
  responder.OnDialog(CChannelSelect::IDD, [axes, next](HWND d) -> win32::ModalAnswer {
    // A dialog beyond the end of the list gets no rows and is cancelled like one with an empty
    // entry. With {{0}, {}, {0}, {1}} the first choice takes row 0 for Y1 and no Y2, the second
    // row 0 for Y1 and row 1 for Y2.
    const std::vector<int> rows = *next < axes.size() ? axes[*next] : std::vector<int>{};
    ++*next;
    if (rows.empty()) return IDCANCEL;
    const HWND list = GetDlgItem(d, CChannelSelect::kListId);
    LVITEM state{};
    state.stateMask = LVIS_SELECTED;
    // An item index of -1 addresses all rows, and with state still 0 this clears whatever the
    // dialog had preselected. Without it a new choice would add to the old one.
    SendMessage(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED;
    for (int row : rows) SendMessage(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    testsupport::Click(d, IDOK);
    return GiveUpIfOpen(d);
  });
}

// An event average whose chart a test reads.
class CReadSEA : public design::CSEAInstrument {
 public:
  using design::CSEAInstrument::CSEAInstrument;
  // Group 1 is the first axis and group 2 the second, and series count from 1 too. The number of
  // points tells the drawing style: four for the line of a single channel, two for stepped lines.
  int Points(int group, int series) const { return Chart()->Data(group).Points(series); }
};

TEST_F(DesignerTimeFrequency, AnEventAverageNeedsOneEventWindowAndPreviewsItsAxes) {
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  {
    // Two channels of different windows on Y1.
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    // Rows 0 and 2 are channels 103 and 107. They start 1 and 0.5 seconds before the event, so one
    // time axis cannot serve both, and the second axis is left out by a cancel.
    AnswerAxes(responder, {{0, 2}, {}});
    // The count before the attempt shows that a refused instrument does not stay behind on the
    // canvas.
    const size_t count = canvas->Instruments().size();
    EXPECT_FALSE(canvas->PlaceNewInstrument(new CReadSEA(canvas), CPoint(10, 10)));
    EXPECT_EQ(canvas->Instruments().size(), count);
    std::vector<std::u16string> boxes;
    for (const win32::ModalRequest& r : responder.Requests())
      if (r.kind == win32::ModalKind::MessageBox) boxes.push_back(r.text);
    CString expected;
    // The message names channels by their place among the computed ones, so 103 reads V 3 and 107
    // reads V 7.
    expected.Format(PanelsmithText(1234), u"V 3, V 7");
    EXPECT_EQ(boxes, std::vector<std::u16string>{expected.GetString()});
  }
  win32::ScriptedResponder responder;
  AnswerAxes(responder, {{0}, {}, {0}, {1}});
  auto* average = new CReadSEA(canvas);
  ASSERT_TRUE(canvas->PlaceNewInstrument(average, CPoint(10, 10)));
  // The window comes from the settings row of channel 103: Coefficient1 of 1 gives the start at
  // -1, Coefficient2 of 2 the end.
  EXPECT_EQ(average->XMin, -1.0);
  EXPECT_EQ(average->XMax, 2.0);
  EXPECT_TRUE(average->SingleChannel());
  EXPECT_EQ(average->Points(1, 1), 4) << "the single channel's four-point line";
  // The shadow is switched on by hand, so that the 0 checked below shows that the second axis has
  // removed it.
  average->ShadowMode = 1;
  // This uses the third and fourth answers of the list: channel 103 again for Y1, and now 104 for
  // Y2, which has the same window and so is accepted.
  ASSERT_TRUE(average->ReselectChannels());
  EXPECT_EQ(average->Y2ChannelCount, 1);
  EXPECT_EQ(average->Points(1, 1), 2) << "stepped lines";
  EXPECT_EQ(average->Points(2, 1), 2);
  EXPECT_EQ(average->ShadowMode, 0) << "no shadow with a second axis";
  run.RunToEnd();
}

// A channel whose settings the set has no row for gives no event window:
// the others' window is taken, and without any the average is not made,
// quietly; a stored one whose channel left the set loads the same way.
TEST_F(DesignerTimeFrequency, AnEventAverageTakesTheWindowOfTheChannelsWithSettings) {
  // Channel 105 has the same computation as 103 but gets no CRecAlgSettings row, so there are no
  // coefficients to read a window from.
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 105;
    r.AlgorithmID = 19;
    r.OutputType = 4;
    r.Input1 = 1;
    r.InputSamplingRate = 256;
    r.Description = u"Average without settings";
  });
  // The first channel of the stored average is gone from the set and the second is 103. The window
  // must therefore come from the second one; a load that looked at the first alone would have
  // none.
  AddRow<CRecSEAInstrument>(SuitePath(root.ScreensFolder() / "Frequencies.scr"), [](CRecSEAInstrument& r) {
    r.ControlID = 5;
    r.ChannelNumber = 150;  // no longer in the set
    r.ChannelDescription = u"Gone";
    r.ChannelNumber2 = 103;
    r.ChannelDescription2 = u"Average A";
    r.YMax = 10;
  });
  AddRow<CRecControlInfo>(SuitePath(root.ScreensFolder() / "Frequencies.scr"), [](CRecControlInfo& r) {
    r.ControlID = 5;
    r.Type = ::CSEAInstrument::kType;
    r.Left = 10;
    r.Top = 10;
    r.Width = 300;
    r.Height = 200;
  });
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* stored = dynamic_cast<design::CSEAInstrument*>(canvas->FindInstrument(-1, 5, true));
  ASSERT_NE(stored, nullptr) << "loaded with its other channel's window";
  EXPECT_EQ(stored->XMin, -1.0);
  EXPECT_EQ(stored->XMax, 2.0);
  CString differ;
  // Channel 105 appears in the message between the two that really differ, because the message
  // lists the channels chosen and not just those whose windows are known.
  differ.Format(PanelsmithText(1234), u"V 3, V 5, V 7");
  // The rows of the list: 103, 104, 105 and 107.
  struct Case {
    const char* what;
    std::vector<int> rows;
    bool made;
    std::vector<std::u16string> boxes;
  } cases[] = {
      {"one with settings, one without", {0, 2}, true, {}},
      {"only one without", {2}, false, {}},
      {"the one without is listed among those that differ", {0, 2, 3}, false, {differ.GetString()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    AnswerAxes(responder, {c.rows, {}});
    const size_t count = canvas->Instruments().size();
    auto* average = new CReadSEA(canvas);
    EXPECT_EQ(canvas->PlaceNewInstrument(average, CPoint(320, 10)), c.made);
    EXPECT_EQ(canvas->Instruments().size(), count + (c.made ? 1 : 0));
    std::vector<std::u16string> boxes;
    for (const win32::ModalRequest& r : responder.Requests())
      if (r.kind == win32::ModalKind::MessageBox) boxes.push_back(r.text);
    EXPECT_EQ(boxes, c.boxes);
    // After a refusal `average` is not used again; the canvas's count and the boxes are all that
    // is compared. The window is read only from an instrument that was really placed.
    if (!c.made) continue;
    EXPECT_EQ(average->XMin, -1.0);
    EXPECT_EQ(average->XMax, 2.0);
  }
  run.RunToEnd();
}

// Choosing an applied template's event average channels again offers each
// axis only the computations its connections name, and draws the further
// lines of an axis like its first.
TEST_F(DesignerTimeFrequency, AnAppliedTemplatesEventAverageOffersItsConnectionsAndStylesItsLines) {
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The instrument is declared outside the block because it is used to the end of the test, while
  // the responder that answers its first choice must be gone before the second responder takes
  // over.
  auto* average = new CReadSEA(canvas);
  {
    win32::ScriptedResponder responder;
    AnswerAxes(responder, {{0}, {}});
    ASSERT_TRUE(canvas->PlaceNewInstrument(average, CPoint(10, 10)));
  }
  // A width of 3 is set on the first line by hand, so that finding 3 on the second line shows it
  // was copied.
  average->LineWidths[0] = 3;
  CString sql;
  // The canvas gave the id when the instrument was placed, so the row has to be written
  // afterwards. It names computation 19 for group 1 alone: 103 and 104 may be offered there, 107
  // with computation 20 may not, and group 2 gets nothing.
  sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
             u"VALUES (%d, 1, 19, 1)", average->m_controlId);
  canvas->ScreenDatabase().Execute(sql);
  ConversionMode = 1;
  canvas->SetTemplateState(2);
  std::vector<std::vector<std::u16string>> offered;
  win32::ScriptedResponder responder;
  responder.OnDialog(CChannelSelect::IDD, [&offered](HWND d) -> win32::ModalAnswer {
    const HWND list = GetDlgItem(d, CChannelSelect::kListId);
    std::vector<std::u16string> names;
    const int rows = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      char16_t text[64] = {};
      LVITEM item{};
      // Subitem 1 is the column with the description. The buffer holds 64 characters with the
      // closing zero, enough for the short names of this set.
      item.iSubItem = 1;
      item.pszText = text;
      item.cchTextMax = 64;
      SendMessage(list, LVM_GETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
      names.push_back(text);
    }
    offered.push_back(names);
    // The first dialog is the Y1 axis, where both rows are taken. The second is Y2, which is only
    // looked at and then cancelled.
    if (offered.size() > 1) return IDCANCEL;
    LVITEM state{};
    state.stateMask = state.state = LVIS_SELECTED;
    for (int row : {0, 1}) SendMessage(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    testsupport::Click(d, IDOK);
    return GiveUpIfOpen(d);
  });
  // The command is sent as the menu item would send it, and SendMessage returns once the dialogs
  // have been answered. The modes can therefore be put back on the next lines, ahead of the checks
  // that might leave the test.
  average->SendMessage(WM_COMMAND, design::DesignTimeMenu::kSetChannels, 0);
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0], (std::vector<std::u16string>{u"Average A", u"Average B"})) << "the named computation only";
  EXPECT_TRUE(offered[1].empty()) << "the second axis has no connections";
  EXPECT_EQ(average->Channels[1], 104);
  EXPECT_EQ(average->LineWidths[1], 3);
  // The colour is not copied from the first line: the added one takes the colour that contrasts
  // with the background.
  EXPECT_EQ(average->LineColors[1], ContrastColor(average->m_backgroundColor));
  run.RunToEnd();
}

TEST_F(DesignerTimeFrequency, AScreenBecomingATemplateKeepsOneConnectionPerComputationAndAxis) {
  const CString screen = SuitePath(root.ScreensFolder() / "Frequencies.scr");
  // Channels 103 and 104 share computation 19 and sit on one axis. As connections they would be
  // the same row twice, which is why a single row is expected.
  AddRow<CRecSEAInstrument>(screen, [](CRecSEAInstrument& r) {
    r.ControlID = 5;
    r.ChannelNumber = 103;
    r.ChannelDescription = u"Average A";
    r.ChannelNumber2 = 104;
    r.ChannelDescription2 = u"Average B";
    r.YMax = 10;
  });
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  auto* average = new design::CSEAInstrument(canvas);
  // The instrument is loaded directly and not placed on the canvas, so the id that placing would
  // have given is set by hand. It must agree with the ControlID of the stored row.
  average->m_controlId = 5;
  EXPECT_EQ(average->LoadFromDatabase(5), CInstrument::kLoaded);
  ConversionMode = 0;
  canvas->SetTemplateState(0);
  // A template belongs to no channel set, so the channel numbers must be gone from the instrument
  // once they are turned into connections.
  for (int channel : average->Channels) EXPECT_EQ(channel, 0);
  CADORecordset rows(&canvas->ScreenDatabase());
  ASSERT_TRUE(rows.Open(CADORecordset::openQuery, u"SELECT * FROM InputConnections WHERE ControlID = 5", true));
  int count = 0, group = 0, algorithm = 0;
  for (; !rows.IsEOF(); rows.MoveNext(), ++count) {
    rows.GetFieldInt(u"GroupNumber", group);
    rows.GetFieldInt(u"AlgorithmID", algorithm);
  }
  EXPECT_EQ(count, 1) << "one row for two Y1 channels of one computation";
  EXPECT_EQ(group, 1);
  EXPECT_EQ(algorithm, 19);
  run.RunToEnd();
}

TEST_F(DesignerTimeFrequency, TheEventAverageSettingsCheckEachAxisAndStoreOnlyOnOK) {
  using E = CSEASettings;
  auto type = [](HWND d, int id, const char16_t* text) { testsupport::SetItem(d, id, text); };
  // `refusal` is the number of the expected text, with 0 for accepted input, which then needs a
  // `check`. `prepare` has a default, so a case that needs no special start may leave it out.
  struct Case {
    const char* what;
    bool y2;
    std::function<void(HWND)> drive;
    int refusal;  // 0: accepted
    std::function<void(const SEAValues&)> check;
    std::function<void(SEAValues&)> prepare = nullptr;
  } cases[] = {
      {"-5 to 5 without bipolar", false, [&](HWND d) { type(d, E::kYMin, u"-5"); type(d, E::kYMax, u"5"); }, 518, nullptr},
      {"-5 to 5 bipolar", false,
       [&](HWND d) {
         type(d, E::kYMin, u"-5");
         type(d, E::kYMax, u"5");
         CheckDlgButton(d, E::kBipolar, BST_CHECKED);
       },
       0, [](const SEAValues& v) { EXPECT_EQ(v.yMin, -5.0); }},
      {"equal limits", false, [&](HWND d) { type(d, E::kYMin, u"3"); type(d, E::kYMax, u"3"); }, 244, nullptr},
      {"the widest scale", false,
       [&](HWND d) {
         // The widest scale is 100000 either way, and both ends still count as valid. A negative
         // bottom is accepted only with the bipolar mark set; the case after this one goes half a
         // unit over the top and gets text 470.
         type(d, E::kYMin, u"-100000");
         type(d, E::kYMax, u"100000");
         CheckDlgButton(d, E::kBipolar, BST_CHECKED);
       },
       0, [](const SEAValues& v) { EXPECT_EQ(v.yMax, 100000.0); }},
      {"beyond it", false, [&](HWND d) { type(d, E::kYMax, u"100000.5"); }, 470, nullptr},
      {"a refused Y2", true, [&](HWND d) { type(d, E::kY2Min, u"-1"); }, 518, nullptr},
      {"two axes, no shadow", true,
       [](HWND d) {
         // With a second axis the dialog shows its limits and hides the shadow, matching the
         // instrument, which gives up its shadow when a second axis appears.
         EXPECT_TRUE(testsupport::Visible(d, E::kY2Max));
         EXPECT_FALSE(testsupport::Visible(d, E::kShadowGroup));
       },
       0,
       [](const SEAValues& v) {
         EXPECT_EQ(v.shadowMode, 0);
         EXPECT_EQ(v.shadowColor, COLORREF(GetSysColor(COLOR_BTNFACE)));
       }},
      {"the shadow switched off", false,
       [](HWND d) {
         CheckRadioButton(d, E::kNoShadow, E::kAllLines, E::kNoShadow);
         ClickButton(d, E::kNoShadow);
       },
       0,
       [](const SEAValues& v) {
         EXPECT_EQ(v.shadowMode, 0);
         EXPECT_EQ(v.shadowColor, COLORREF(GetSysColor(COLOR_BTNFACE))) << "no shadow keeps the face colour";
       },
       [](SEAValues& v) {
         // The shadow begins switched on and red, so mode 0 and the button face colour at the end
         // must both come from the dialog.
         v.shadowMode = SEAValues::kLastLine;
         v.shadowColor = RGB(200, 0, 0);
       }},
      {"the grid off", false,
       [](HWND d) {
         CheckDlgButton(d, E::kGrid, BST_UNCHECKED);
         ClickButton(d, E::kGrid);
       },
       0, [](const SEAValues& v) { EXPECT_FALSE(v.grid); EXPECT_EQ(v.gridColor, 0u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SEAValues values;
    values.y2Shown = c.y2;
    // The second axis and the shadow exclude each other, so the table needs one flag for both.
    values.shadowShown = !c.y2;
    // The grid starts blue, so the colour 0 expected after the grid is switched off cannot be a
    // value that was there from the start.
    values.gridColor = RGB(0, 0, 255);
    if (c.prepare) c.prepare(values);
    const SEAValues before = values;
    E dialog(nullptr, values);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, E::IDD,
        [&](HWND d) {
          c.drive(d);
          ClickButton(d, IDOK);
        },
        boxes);
    if (c.refusal == 0) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      c.check(values);
      continue;
    }
    EXPECT_EQ(result, IDCANCEL);
    // The whole text is compared here and the list must have one entry, so a second box after the
    // first refusal would fail the case as well.
    EXPECT_EQ(boxes, std::vector<std::u16string>{PanelsmithText(c.refusal).GetString()});
    EXPECT_EQ(values.yMin, before.yMin);
    EXPECT_EQ(values.yMax, before.yMax);
  }
}

TEST_F(DesignerTimeFrequency, TheSpectrogramSettingsHoldTheFrequenciesToTheGrid) {
  using T = CSTFTSettings;
  auto type = [](HWND d, int id, const char16_t* text) { testsupport::SetItem(d, id, text); };
  auto formatted = [](int text, double value) {
    CString s;
    s.Format(PanelsmithText(text), value);
    return std::u16string(s.GetString());
  };
  CString beyond;
  // The limit is passed as the whole number 2000, while `formatted` passes a double. Format takes
  // its arguments unchecked, so the type given has to match the placeholder in the text.
  beyond.Format(PanelsmithText(690), 2000);
  // `check` runs at two different times. For a refused case it is called while the dialog is open
  // and may read its fields; for an accepted one it comes after the dialog has closed, so those
  // checks leave the handle alone and look at the values.
  struct Case {
    const char* what;
    std::function<void(HWND)> drive;
    std::u16string refusal;  // empty: accepted
    std::function<void(HWND, const STFTValues&)> check;
  } cases[] = {
      {"70 Hz at a Nyquist frequency of 128", [&](HWND d) { type(d, T::kFrequencyMax, u"70"); },
       formatted(469, 64.0), [](HWND d, const STFTValues&) {
         // The highest frequency allowed is half the Nyquist frequency, here 64 of 128. The
         // refusal also puts that limit in the field in place of the typed 70.
         EXPECT_EQ(testsupport::DialogItemText(d, T::kFrequencyMax), u"64");
       }},
      {"64 Hz", [&](HWND d) { type(d, T::kFrequencyMax, u"64"); }, u"", nullptr},
      {"10 to 11 Hz visible", [&](HWND d) { type(d, T::kVisibleMin, u"10"); type(d, T::kVisibleMax, u"11"); },
       PanelsmithText(1157).GetString(), nullptr},
      {"10 to 20 Hz visible", [&](HWND d) { type(d, T::kVisibleMin, u"10"); type(d, T::kVisibleMax, u"20"); }, u"",
       [](HWND, const STFTValues& v) { EXPECT_EQ(v.visibleMin, 10.0); EXPECT_EQ(v.visibleMax, 20.0); }},
      {"an amplitude of -2000", [&](HWND d) { type(d, T::kAmplitudeMin, u"-2000"); }, u"",
       [](HWND, const STFTValues& v) { EXPECT_EQ(v.amplitudeMin, -2000.0); }},
      {"an amplitude of -2000.5", [&](HWND d) { type(d, T::kAmplitudeMin, u"-2000.5"); }, beyond.GetString(), nullptr},
      {"a negative signal, not bipolar",
       [&](HWND d) { CheckDlgButton(d, T::kBipolar, BST_UNCHECKED); }, PanelsmithText(518).GetString(), nullptr},
      {"the grid on", [&](HWND d) { testsupport::CheckAndClick(d, T::kGrid, true); }, u"",
       [](HWND, const STFTValues& v) { EXPECT_TRUE(v.grid); EXPECT_EQ(v.gridColor, RGB(0, 0, 0)); }},
      {"the grid on and off again",
       [&](HWND d) {
         testsupport::CheckAndClick(d, T::kGrid, true);
         testsupport::CheckAndClick(d, T::kGrid, false);
       },
       u"", [](HWND, const STFTValues& v) {
         EXPECT_FALSE(v.grid);
         EXPECT_EQ(v.gridColor, static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE))) << "the colour the dialog showed";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixed geometry: 0.5 bins per hertz, 64 bins, Nyquist 128.
    STFTValues values;
    // At 0.5 bins per hertz one bin covers 2 Hz. A visible part of 10 to 11 Hz is half a bin and
    // is refused; 10 to 20 Hz is five bins and is taken.
    values.visibleMin = 1;
    values.visibleMax = 40;
    const STFTValues before = values;
    T dialog(nullptr, values);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    std::vector<std::u16string> boxes;
    HWND shown = nullptr;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, T::IDD,
        [&](HWND d) {
          shown = d;
          c.drive(d);
          ClickButton(d, IDOK);
          // The corrected field can be read only while the refused dialog is still there, so this
          // check has to happen inside the driver and not after RunDriven.
          if (c.check && !c.refusal.empty()) c.check(d, values);
        },
        boxes);
    if (c.refusal.empty()) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      if (c.check) c.check(shown, values);
      continue;
    }
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxes, std::vector<std::u16string>{c.refusal});
    // Refused, then cancelled: the instrument is as it was.
    EXPECT_EQ(values.frequencyMax, before.frequencyMax);
    EXPECT_EQ(values.amplitudeMin, before.amplitudeMin);
    EXPECT_EQ(values.visibleMax, before.visibleMax);
  }
}

// The spectrogram settings open 300 by 250 dialog units, their connection
// line reading "Connected to:" before the channel.
TEST_F(DesignerTimeFrequency, TheSpectrogramSettingsShowTheirConnectionLineInTheirOwnSize) {
  STFTValues values;
  values.connectedTo = u"Alpha";
  CSTFTSettings dialog(nullptr, values);
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
  testsupport::RunDriven(
      responder, dialog, CSTFTSettings::IDD,
      [&](HWND d) {
        EXPECT_EQ(testsupport::DialogItemText(d, CSTFTSettings::kConnectedLabel), u"Connected to:");
        EXPECT_EQ(testsupport::DialogItemText(d, CSTFTSettings::kConnectedTo), u"Alpha");
        // MapDialogRect turns the dialog units into pixels for the font this dialog really uses.
        // The expected size thus follows the machine's font and resolution, where fixed pixel
        // numbers would not.
        RECT units{0, 0, 300, 250};
        ::MapDialogRect(d, &units);
        RECT client{};
        ::GetClientRect(d, &client);
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        EXPECT_EQ(client.right, units.right);
        EXPECT_EQ(client.bottom, units.bottom);
        ClickButton(d, IDCANCEL);
      },
      boxes);
}

// The library's spectrogram sizes for the 500-hertz channel: 250 bins a
// frame, one a hertz; or a refusal.
class SpectrogramLibrary : public acqtest::FakeComputation {
 public:
  // The arguments are ignored, so the channel of 128 samples a second gets the same sizes as the
  // one of 500. The Nyquist frequency of 64 expected for it below must therefore come from its
  // rate. `out` needs room for four numbers and is left untouched on a refusal.
  int GetSpectrogramBlockSizes(uint32_t, TVirtChannelSettings*, uint32_t, int32_t* out, int32_t) override {
    if (refuse) return -1;
    const int32_t sizes[4] = {125, 500, 17, 500};
    std::copy(sizes, sizes + 4, out);
    return 0;
  }
  // While set, the library answers -1, and a spectrogram with a channel cannot work out its grid.
  bool refuse = false;
};

TEST_F(DesignerTimeFrequency, ASpectrogramLoadsItsChannelsGridOrTheFixedOneWithoutAChannel) {
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "the library refuses the sizes" : "the library gives the sizes");
    DataRoot local;
    local.AddScreen("Spectrogram.scr");
    AddSpectrogramChannel(local, 161, 500, 0, u"Spectrogram");
    const CString screen = SuitePath(local.ScreensFolder() / "Spectrogram.scr");
    // Instrument 1 has channel 161 and instrument 2 has none; all else is equal, so a difference
    // between them comes from the channel alone. They lie side by side, at 10 and 320.
    for (int id : {1, 2}) {
      AddSpectrogram(screen, id, 10 + 310 * (id - 1), [&](CRecSTFT& r) {
        r.ChannelNumber = short(id == 1 ? 161 : 0);
        r.ChannelDescription = u"Spectrogram";
        r.AmplitudeMax = 100;
        r.FrequencyMin = 2;
        r.FrequencyMax = 200;
        // The two visible limits are equal on purpose, a range with nothing to show. The load has
        // to open it up again on either grid.
        r.VisibleFrequencyMin = 50;
        r.VisibleFrequencyMax = 50;
        r.SignalMin = -10;
        r.SignalMax = 10;
      });
    }
    SpectrogramLibrary library;
    library.refuse = refuse;
    // The program keeps a pointer to this local object, so the library is taken out again at the
    // end of each pass, before the object goes. The block around the run makes sure that the
    // canvas has finished with it by then.
    acq::SetComputationLibrary(&library);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    {
      HeldRun run(u"Spectrogram.scr Home Set.chs 16");
      CEditor* canvas = run.Canvas();
      ASSERT_NE(canvas, nullptr);
      auto* fromChannel = dynamic_cast<design::CSTFTInstrument*>(canvas->FindInstrument(-1, 1, true));
      auto* withoutChannel = dynamic_cast<design::CSTFTInstrument*>(canvas->FindInstrument(-1, 2, true));
      ASSERT_NE(withoutChannel, nullptr) << "no channel: the fixed geometry, even outside template work";
      EXPECT_EQ(withoutChannel->BinsPerHz, 0.5);
      EXPECT_EQ(withoutChannel->FrequencyMax, 64.0);
      // On the fixed grid the stored top of 200 falls to 64. The visible 50 to 50 is empty, so its
      // bottom goes down to the stored minimum, 2.
      EXPECT_EQ(withoutChannel->VisibleFrequencyMin, 2.0) << "equal visible limits start at the minimum";
      if (refuse) {
        EXPECT_EQ(fromChannel, nullptr) << "no geometry, no instrument";
      } else {
        ASSERT_NE(fromChannel, nullptr);
        // Half of 500 samples a second is 250 Hz, and the scale may use half of that again, 125
        // Hz. The stored top of 200 lies between the two, so it shows which of them applies.
        EXPECT_EQ(fromChannel->NyquistFrequency, 250.0);
        EXPECT_EQ(fromChannel->FrequencyMax, 125.0) << "half the Nyquist frequency at most";
        EXPECT_LT(fromChannel->VisibleFrequencyMin, fromChannel->VisibleFrequencyMax) << "the grid keeps them apart";
      }
      run.RunToEnd();
    }
    acq::SetComputationLibrary(nullptr);
  }
}

// A screen of one spectrogram on a channel of 500 samples a second, in a
// set that also holds one of 128 samples a second ("Slow").
void AddFastAndSlowSpectrogramScreen(DataRoot& local) {
  // The number and rate come from this list, while both channels share computation and window, so
  // a move from 161 to 162 changes nothing but the rate.
  for (const auto& [number, rate, description] :
       {std::tuple{161, 500, u"Fast"}, std::tuple{162, 128, u"Slow"}}) {
    AddSpectrogramChannel(local, number, rate, 0, description);
  }
  const CString screen = SuitePath(local.AddScreen("Spectrogram.scr"));
  AddSpectrogram(screen, 1, 10, [](CRecSTFT& r) {
    r.ChannelNumber = 161;
    r.ChannelDescription = u"Fast";
    r.AmplitudeMax = 100;
    // The top of 200 and the visible top of 190 are both above what 500 samples a second allow, so
    // the load already brings them down to 125. The tests start from that value.
    r.FrequencyMax = 200;
    r.VisibleFrequencyMin = 10;
    r.VisibleFrequencyMax = 190;
    r.SignalMax = 10;
  });
}

// Picks the row of that description in the channel dialog and presses OK.
void ChooseChannelNamed(win32::ScriptedResponder& responder, std::u16string wanted) {
  // The name is captured by value, because the handler is kept by the responder and runs after
  // this function has returned.
  responder.OnDialog(CChannelSelect::IDD, [wanted](HWND d) -> win32::ModalAnswer {
    const HWND list = GetDlgItem(d, CChannelSelect::kListId);
    const int rows = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      char16_t text[64] = {};
      LVITEM item{};
      item.iSubItem = 1;
      item.pszText = text;
      item.cchTextMax = 64;
      SendMessage(list, LVM_GETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
      LVITEM state{};
      state.stateMask = LVIS_SELECTED;
      // Each row is set or cleared according to its name, so a channel the dialog had preselected
      // is dropped in the same pass. If no row has the name, nothing is selected and OK is pressed
      // on an empty choice.
      state.state = std::u16string(text) == wanted ? LVIS_SELECTED : 0;
      SendMessage(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    }
    testsupport::Click(d, IDOK);
    return GiveUpIfOpen(d);
  });
}

std::vector<std::u16string> MessageBoxesOf(const win32::ScriptedResponder& responder) {
  std::vector<std::u16string> boxes;
  // The requests also hold the dialogs that were answered. Leaving those out lets a test say "no
  // box" even when it has opened the channel dialog.
  for (const win32::ModalRequest& r : responder.Requests())
    if (r.kind == win32::ModalKind::MessageBox) boxes.push_back(r.text);
  return boxes;
}

// The load closes the channel set when done; the canvas still tells a
// channel's rate afterwards, and leaves the set closed again.
TEST_F(DesignerTimeFrequency, TheCanvasTellsAChannelsRateAfterTheScreenHasLoaded) {
  DataRoot local;
  AddFastAndSlowSpectrogramScreen(local);
  SpectrogramLibrary library;
  acq::SetComputationLibrary(&library);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  {
    HeldRun run(u"Spectrogram.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    // This is the condition the test is about. If the set were still open here, the rates below
    // would prove nothing about opening it again.
    ASSERT_FALSE(canvas->ChannelSetDatabase().IsOpen());
    // Channel 199 is not in the set and must give 0 quietly. The two rates differ, so an answer
    // kept from the call before would be noticed.
    for (const auto& [channel, rate] : {std::pair{161, 500}, std::pair{162, 128}, std::pair{199, 0}}) {
      EXPECT_EQ(canvas->GetVirtChannelInputRate(channel), rate) << channel;
      EXPECT_FALSE(canvas->ChannelSetDatabase().IsOpen()) << channel;
    }
    EXPECT_EQ(MessageBoxesOf(responder), std::vector<std::u16string>{});
    run.RunToEnd();
  }
  acq::SetComputationLibrary(nullptr);
}

// Set Channel(s) onto a slower channel, or a new spectrogram made on it,
// brings the scale under the channel's half Nyquist frequency, as a load
// does: 32 Hz for a channel of 128 samples a second, where the loaded one
// read 125 Hz and a new one starts at 64 Hz. Nothing calls the set
// outdated.
TEST_F(DesignerTimeFrequency, ASlowerChannelChosenBringsTheScaleUnderItsNyquistFrequency) {
  DataRoot local;
  AddFastAndSlowSpectrogramScreen(local);
  SpectrogramLibrary library;
  acq::SetComputationLibrary(&library);
  // The boxes of the load go to this responder. The one inside the loop is made after the load and
  // records only what the choice of the channel causes.
  win32::ScriptedResponder loading;
  loading.OnMessageBox(u"", IDOK);
  for (const bool made : {false, true}) {
    SCOPED_TRACE(made ? "a new spectrogram" : "Set Channel(s)");
    HeldRun run(u"Spectrogram.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    auto* spectrogram = dynamic_cast<design::CSTFTInstrument*>(canvas->FindInstrument(-1, 1, true));
    ASSERT_NE(spectrogram, nullptr);
    // The scale must really start above 32 Hz, or the check for the slower channel would pass
    // without anything having been brought down.
    ASSERT_EQ(spectrogram->FrequencyMax, 125.0);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    ChooseChannelNamed(responder, u"Slow");
    if (made) {
      // The variable moves on to the new instrument, so the checks below serve both passes. The
      // stored one stays on the canvas, and the new one is placed to its right.
      spectrogram = new design::CSTFTInstrument(canvas);
      ASSERT_TRUE(canvas->PlaceNewInstrument(spectrogram, CPoint(320, 10)));
    } else {
      spectrogram->SendMessage(WM_COMMAND, design::DesignTimeMenu::kSetChannels, 0);
    }
    EXPECT_EQ(MessageBoxesOf(responder), std::vector<std::u16string>{}) << "no outdated channel set";
    EXPECT_EQ(spectrogram->ChannelNumber, 162);
    EXPECT_EQ(spectrogram->NyquistFrequency, 64.0);
    // Half of 128 samples a second is 64 Hz, the Nyquist frequency, and half of that is 32. The
    // checks ask for at most 32 and not for exactly 32.
    EXPECT_LE(spectrogram->FrequencyMax, 32.0);
    EXPECT_LE(spectrogram->VisibleFrequencyMax, spectrogram->FrequencyMax) << "the visible range within the scale";
    ASSERT_NE(spectrogram->m_spectrum.GetChart(), nullptr);
    // The spectrum beside the spectrogram has its frequencies on the left axis. It is a chart of
    // its own and has to be rescaled too, not just the members.
    EXPECT_LE(spectrogram->m_spectrum.GetChart()->Axis(charts::TAxisId::Left).maximum, 32.0)
        << "the spectrum's frequency scale ends under the Nyquist limit";
    run.RunToEnd();
  }
  acq::SetComputationLibrary(nullptr);
}

// A template applied gives a spectrogram saved without a channel the
// channel its computation finds in the set: the top frequency it was saved
// with is then held to that channel's half Nyquist frequency (125 Hz at
// 500 samples a second), not to the fixed grid's 64 Hz.
TEST_F(DesignerTimeFrequency, ASpectrogramOfAnAppliedTemplateKeepsItsTopWithinItsNewChannel) {
  const CString screen = SuitePath(root.ScreensFolder() / "Frequencies.scr");
  // No channel number is stored, so the first load, in the run below, uses the fixed grid. The
  // channel comes from the connection row, where computation 67 leads to channel 161 of the
  // fixture.
  AddSpectrogram(screen, 1, 10, [](CRecSTFT& r) {
    r.AmplitudeMax = 100;
    r.FrequencyMin = 2;
    r.FrequencyMax = 200;
    r.VisibleFrequencyMin = 10;
    r.VisibleFrequencyMax = 190;
    r.SignalMax = 10;
  });
  AddRow<CRecInputConnections>(screen, [](CRecInputConnections& r) {
    r.ControlID = 1;
    r.GroupNumber = 1;
    r.AlgorithmID = 67;
    r.ConnectionOption = 1;
  });
  SpectrogramLibrary library;
  acq::SetComputationLibrary(&library);
  {
    HeldRun run(u"Frequencies.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    // The screen loaded again, as a template applied to the set.
    ConversionMode = 1;
    canvas->SetTemplateState(2);
    // The instruments are removed and the screen is read from its rows again. Whatever the first
    // load changed in memory is gone, and the stored top of 200 is there for the new channel's
    // limit.
    canvas->DeleteAllInstruments();
    canvas->LoadScreenInstruments(false, true);
    canvas->SetTemplateState(0);
    ConversionMode = 0;
    auto* spectrogram = dynamic_cast<design::CSTFTInstrument*>(canvas->FindInstrument(-1, 1, true));
    ASSERT_NE(spectrogram, nullptr);
    EXPECT_EQ(spectrogram->ChannelNumber, 161);
    EXPECT_EQ(spectrogram->NyquistFrequency, 250.0);
    // 200 is cut to 125, and the visible top of 190 follows it. Had the limit been taken before
    // the channel was known, both would read 64.
    EXPECT_EQ(spectrogram->FrequencyMax, 125.0);
    EXPECT_EQ(spectrogram->VisibleFrequencyMax, 125.0);
    // The instrument now has a channel that its row does not, so the screen must offer to be
    // saved.
    EXPECT_TRUE(canvas->IsModified());
    run.RunToEnd();
  }
  acq::SetComputationLibrary(nullptr);
}

// A channel whose input rate the set does not tell is reported, and the
// spectrogram keeps the top frequency it was saved with rather than the
// fixed grid's 64 Hz; its settings then take that top.
TEST_F(DesignerTimeFrequency, ASpectrogramWithoutItsChannelsRateKeepsItsStoredTop) {
  // A rate of 0 is how the set leaves the rate untold, so no Nyquist frequency can be worked out
  // for this channel.
  AddSpectrogramChannel(root, 162, 0, 1, u"Spectrogram, no rate");
  const CString screen = SuitePath(root.ScreensFolder() / "Frequencies.scr");
  AddSpectrogram(screen, 1, 10, [](CRecSTFT& r) {
    r.ChannelNumber = 162;
    r.ChannelDescription = u"Spectrogram, no rate";
    r.AmplitudeMax = 100;
    r.FrequencyMin = 2;
    r.FrequencyMax = 100;
    r.VisibleFrequencyMin = 10;
    r.VisibleFrequencyMax = 90;
    r.SignalMax = 10;
  });
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* spectrogram = dynamic_cast<design::CSTFTInstrument*>(canvas->FindInstrument(-1, 1, true));
  ASSERT_NE(spectrogram, nullptr);
  // Exactly one request is wanted: the report about the set comes once, not again for each value
  // that needs the rate. Its text must name the set's file.
  ASSERT_EQ(responder.Requests().size(), 1u) << "the set is reported as outdated";
  EXPECT_NE(responder.Requests()[0].text.find(u"Home Set.chs"), std::u16string::npos);
  EXPECT_EQ(spectrogram->FrequencyMax, 100.0);
  EXPECT_EQ(spectrogram->VisibleFrequencyMax, 90.0);
  EXPECT_EQ(spectrogram->VisibleFrequencyMin, 10.0);
  responder.OnDialog(CSTFTSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    // The same 100 is typed in again. It lies above the fixed grid's 64 Hz, so a dialog that used
    // that limit would refuse it and EditDesignSettings would return false.
    testsupport::SetItem(d, CSTFTSettings::kFrequencyMax, u"100");
    ClickButton(d, IDOK);
    return GiveUpIfOpen(d);
  });
  EXPECT_TRUE(spectrogram->EditDesignSettings()) << "the stored top is within its settings' limit";
  EXPECT_EQ(spectrogram->FrequencyMax, 100.0);
  run.RunToEnd();
}

TEST_F(DesignerTimeFrequency, ASpectrogramMadeForATemplateTakesTheFixedGeometry) {
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // A review session would switch the charts' cursors on; the canvas keeps
  // them off.
  TheReviewState().sessionMode = kSessionReview;
  // The lambda may use ASSERT because it returns nothing. A failure there ends the lambda alone,
  // and the test goes on after the call.
  auto cursorsOff = [](design::CSTFTInstrument& s) {
    for (const CTChart* chart : {&s.m_spectrogram, &s.m_spectrum, &s.m_signal}) {
      ASSERT_NE(chart->GetChart(), nullptr);
      // The tool is read by index 0, so the chart must be known to have one first.
      ASSERT_GT(chart->GetChart()->ToolCount(), 0);
      EXPECT_FALSE(chart->GetChart()->EditTool(0).active);
    }
  };
  ConversionMode = 1;
  win32::ScriptedResponder responder;
  responder.OnDialog(CShowComputations::IDD, IDOK);
  auto* spectrogram = new design::CSTFTInstrument(canvas);
  // The result is kept and checked two lines later, so that ConversionMode is back at 0 before a
  // failed ASSERT can leave the test.
  const bool placed = canvas->PlaceNewInstrument(spectrogram, CPoint(10, 10));
  ConversionMode = 0;
  ASSERT_TRUE(placed);
  // The numbers belong together: 64 bins at 0.5 bins per hertz reach up to the Nyquist frequency
  // of 128 Hz.
  EXPECT_EQ(spectrogram->BinsPerHz, 0.5);
  EXPECT_EQ(spectrogram->BinCount, 64u);
  EXPECT_EQ(spectrogram->NyquistFrequency, 128.0);
  EXPECT_EQ(spectrogram->FramesPerSecond, 17.0);
  cursorsOff(*spectrogram);
  // Its settings take 64 Hz.
  responder.OnDialog(CSTFTSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    testsupport::SetItem(d, CSTFTSettings::kFrequencyMax, u"64");
    ClickButton(d, IDOK);
    return GiveUpIfOpen(d);
  });
  EXPECT_TRUE(spectrogram->EditDesignSettings());
  EXPECT_EQ(spectrogram->FrequencyMax, 64.0);
  // The cursors are looked at again because taking the settings works on the charts once more and
  // could bring the cursors of a review session back.
  cursorsOff(*spectrogram);
  run.RunToEnd();
}

// A screen becoming a template keeps its spectrograms and z-score tables
// whatever their channels: each loses its channel, which becomes a
// connection where the set knows its computation. Asked for their
// computations again, they take no empty choice.
TEST_F(DesignerTimeFrequency, SpectralInstrumentsBecomingATemplateStayAndTheirReselectionNeedsAChoice) {
  // The fixture has no channel of computation 57, so the z-score case gets its own here.
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 171;
    r.AlgorithmID = 57;
    r.OutputType = 8;
    r.Input1 = 1;
    r.InputSamplingRate = 256;
    r.Description = u"Z-scores";
  });
  const CString screen = SuitePath(root.ScreensFolder() / "Frequencies.scr");
  // Each of the three kinds comes with a known channel, without one, and with 199, which the set
  // lacks. A connection row holds the group, the computation and the option, so {1, 67, 1} is
  // computation 67 in group 1. Without a known channel there is no computation to name and the
  // list stays empty.
  struct Case {
    const char* what;
    int id, type, channel;
    std::vector<ConnectionRow> connections;
  } cases[] = {
      {"a spectrogram of a known computation", 1, ::CSTFTInstrument::kType, 161, {{1, 67, 1}}},
      {"a spectrogram without a channel", 2, ::CSTFTInstrument::kType, 0, {}},
      {"a spectrogram of a channel the set lacks", 3, ::CSTFTInstrument::kType, 199, {}},
      {"a z-score table of a known computation", 4, ::CZScoreInstrument::kType, 171, {{1, 57, 1}}},
      {"a z-score table without a channel", 5, ::CZScoreInstrument::kType, 0, {}},
      {"a z-score table of a channel the set lacks", 6, ::CZScoreInstrument::kType, 199, {}},
      {"a 3D spectrum of a known computation", 7, ::C3DInstrument::kType, 151, {{1, 1, 1}}},
      {"a 3D spectrum without a channel", 8, ::C3DInstrument::kType, 0, {}},
      {"a 3D spectrum of a channel the set lacks", 9, ::C3DInstrument::kType, 199, {}},
  };
  // Only the settings rows are written, without control rows. The test places each instrument
  // itself further down, under the id its row is stored with.
  for (const Case& c : cases) {
    if (c.type == ::C3DInstrument::kType)
      AddRow<CRec3DSpectrum>(screen, [&](CRec3DSpectrum& r) {
        r.ControlID = short(c.id);
        r.ChannelNumber = short(c.channel);
        r.ChannelDescription = u"Spectrum";
        r.Option = 1;
        r.ZMax = 100;
        r.YMin = 0.5;
        r.YMax = 40;
        r.YMinVisible = 0.5;
        r.YMaxVisible = 40;
      });
    else if (c.type == ::CSTFTInstrument::kType)
      AddRow<CRecSTFT>(screen, [&](CRecSTFT& r) {
        r.ControlID = short(c.id);
        r.ChannelNumber = short(c.channel);
        r.ChannelDescription = u"Spectrogram";
        r.AmplitudeMax = 100;
        r.FrequencyMax = 50;
        r.VisibleFrequencyMax = 40;
        r.SignalMax = 10;
      });
    else
      AddRow<CRecZScore>(screen, [&](CRecZScore& r) {
        r.ControlID = short(c.id);
        r.ChannelNumber = short(c.channel);
        r.ChannelDescription = u"Z-scores";
        r.NumberOfBands = 3;
      });
  }
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The casts give the branches one common type; pointers to three different classes could not
    // stand together in a conditional expression.
    CInstrument* instrument = c.type == ::CSTFTInstrument::kType
                                  ? static_cast<CInstrument*>(new design::CSTFTInstrument(canvas))
                              : c.type == ::C3DInstrument::kType
                                  ? static_cast<CInstrument*>(new design::C3DInstrument(canvas))
                                  : static_cast<CInstrument*>(new design::CZScoreInstrument(canvas));
    {
      // A table whose stored channel the set lacks tells so as its window
      // is made.
      win32::ScriptedResponder loading;
      loading.OnMessageBox(u"", IDOK);
      ASSERT_TRUE(canvas->PlaceInstrument(instrument, c.id, 10 + 60 * c.id, 10, 300, 200, false));
    }
    // Finding the very same pointer under its id shows that the instrument was kept although its
    // channel was missing or has been taken away.
    EXPECT_EQ(canvas->FindInstrument(-1, c.id, true), instrument) << "on the canvas";
    EXPECT_NE(instrument->m_hWnd, nullptr);
    EXPECT_EQ(instrument->GetChannelNumber(), 0);
    EXPECT_EQ(InputConnectionsOf(canvas->ScreenDatabase(), c.id), c.connections);
    if (auto* spectrogram = dynamic_cast<design::CSTFTInstrument*>(instrument))
      EXPECT_EQ(spectrogram->BinsPerHz, 0.5) << "without a channel, the fixed geometry";
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Select at least one Computation or Sensor Type", IDOK);
    responder.OnDialog(CShowComputations::IDD, [](HWND dialog) -> win32::ModalAnswer {
      // The stored computation shows selected; the user clears the choice.
      for (int list : {CShowComputations::kSensorList, CShowComputations::kComputationList})
        SendDlgItemMessage(dialog, list, LB_SETSEL, FALSE, -1);
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);  // nothing chosen: refused
      return IDCANCEL;
    });
    instrument->SendMessage(WM_COMMAND, design::DesignTimeMenu::kSetChannels, 0);
    // The order counts: the dialog is the first request, and the box it opens on an empty OK is
    // the second. A dialog that took the empty choice would leave a single request.
    ASSERT_EQ(responder.Requests().size(), 2u) << "the computations and their refusal of no choice";
    EXPECT_EQ(responder.Requests()[1].kind, win32::ModalKind::MessageBox);
    // The connections are read from the database again, since a reselection that cleared the old
    // rows before asking would lose them on a cancel.
    EXPECT_EQ(InputConnectionsOf(canvas->ScreenDatabase(), c.id), c.connections) << "the cancel changed nothing";
  }
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// A template applied to a set gives the surface the channel the template's
// computation finds there, and that channel's grid: its window (option 1,
// half a hertz) and its rate (256: up to 64 Hz), not the template's.
TEST_F(DesignerTimeFrequency, A3DSpectrumOfAnAppliedTemplateTakesItsNewChannelsGrid) {
  const CString screen = SuitePath(root.ScreensFolder() / "Frequencies.scr");
  // The template's own grid is option 2, the 64-second window, which ends at 0.5 Hz, and no
  // channel is stored. The result must differ from it in the option, step and limit, so a value
  // left over from the template would show.
  AddRow<CRec3DSpectrum>(screen, [](CRec3DSpectrum& r) {
    r.ControlID = 3;
    r.Option = 2;
    r.ZMax = 100;
    r.YMin = 0.5;
    r.YMax = 300;
    r.YMinVisible = 0.5;
    r.YMaxVisible = 300;
  });
  AddRow<CRecInputConnections>(screen, [](CRecInputConnections& r) {
    r.ControlID = 3;
    r.GroupNumber = 1;
    // Channels 151 and 152 both have computation 1, and the connection is expected to lead to 151.
    // Its step of 0.5 and limit of 64 would not fit 152, which ends at 0.5 Hz.
    r.AlgorithmID = 1;
    r.ConnectionOption = 1;
  });
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ConversionMode = 1;
  canvas->SetTemplateState(2);
  auto* surface = new design::C3DInstrument(canvas);
  ASSERT_TRUE(canvas->PlaceInstrument(surface, 3, 10, 10, 300, 200, false));
  EXPECT_EQ(surface->m_channel, 151);
  EXPECT_EQ(surface->m_option, 1);
  EXPECT_EQ(surface->m_maximumFrequency, 64.0);
  EXPECT_EQ(surface->m_binWidth, 0.5);
  // The stored top of 300 is above 64 and is cut, while the bottom of 0.5 is exactly one step of
  // the new grid and stays as it is.
  EXPECT_EQ(surface->m_yMax, 64.0) << "held to the new channel's limit";
  EXPECT_EQ(surface->m_yMin, 0.5);
  EXPECT_TRUE(canvas->IsModified());
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// A band spectrum of an applied template takes the window and rate of the
// channel the template's computation finds (half a hertz at 256 samples a
// second: up to 64 Hz), not the window the template was drawn with.
TEST_F(DesignerTimeFrequency, ABandSpectrumOfAnAppliedTemplateTakesItsNewChannelsGrid) {
  const CString screen = SuitePath(root.ScreensFolder() / "Frequencies.scr");
  // This instrument has a control row because the test loads the whole screen again, and that load
  // needs its kind and place. The surface test above places its instrument by hand and does
  // without one.
  AddControlRow(screen, 4, ::CFFTInstrument::kType, 10, 300, 200);
  AddRow<CRecSpectrum>(screen, [](CRecSpectrum& r) {
    r.ControlID = 4;
    // The stored window is option 2, whose grid ends at 0.5 Hz, and the stored top is 300. Neither
    // can pass for the expected option 1 with a top of 64.
    r.Option = 2;
    r.YMax = 100;
    r.XMin = 1;
    r.XMax = 300;
    r.XMinVisible = 1;
    r.XMaxVisible = 300;
    r.NumberOfBands = 1;
  });
  AddRow<CRecInputConnections>(screen, [](CRecInputConnections& r) {
    r.ControlID = 4;
    r.GroupNumber = 1;
    r.AlgorithmID = 1;
    r.ConnectionOption = 1;
  });
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The screen loaded again, as a template applied to the set.
  ConversionMode = 1;
  canvas->SetTemplateState(2);
  // The spectrum made by the first load knows nothing of the template, so it is removed and made
  // anew from its row while the template state is 2.
  canvas->DeleteAllInstruments();
  canvas->LoadScreenInstruments(false, true);
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  // The instrument is looked up after the second load; a pointer taken earlier would belong to the
  // one that was removed.
  auto* spectrum = dynamic_cast<design::CFFTInstrument*>(canvas->FindInstrument(-1, 4, true));
  ASSERT_NE(spectrum, nullptr);
  // A band spectrum keeps a list of channels, and the connection of group 1 fills its first entry.
  EXPECT_EQ(spectrum->m_channel[0], 151);
  EXPECT_EQ(spectrum->m_option, 1);
  EXPECT_EQ(spectrum->m_maximumFrequency, 64.0);
  EXPECT_EQ(spectrum->m_frequencyStep, 0.5);
  EXPECT_EQ(spectrum->m_xMax, 64.0) << "held to the new channel's limit";
  // The new channel and the narrower range are not in the stored row yet, so the canvas must count
  // as changed.
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

}  // namespace
