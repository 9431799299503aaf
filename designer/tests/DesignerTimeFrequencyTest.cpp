// The time-frequency instruments on the canvas: the event average, the
// short-time Fourier transform, the z-score table and the 3D spectrum,
// with their settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "db/ChannelSetRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CLinegraphColors.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/C3DInstrument.h"
#include "designer/design_time/CZScoreInstrument.h"
#include "designer/settings/CFrequencySetting.h"
#include "designer/settings/CZScoreSettings.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ScreenSupport.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

class DesignerTimeFrequency : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    root.AddScreen("Frequencies.scr");
    // Spectral channels: the two-second window at 256 samples per second,
    // and a 64-second window whose rate the set does not tell.
    struct Channel {
      int number, option, rate;
      const char16_t* name;
    } channels[] = {{151, 1, 256, u"Half hertz"}, {152, 2, 0, u"Slow, no rate"}};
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
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

  DataRoot root;
};

// Ends a dialog the driver left open, as the user gives up.
win32::ModalAnswer GiveUpIfOpen(HWND d) {
  CWnd* dialog = CWnd::FromHandlePermanent(d);
  return dialog && dialog->ContinueModal() ? win32::ModalAnswer(IDCANCEL) : std::nullopt;
}

TEST_F(DesignerTimeFrequency, TheZScoreSettingsCheckThresholdsAndConfirmedBands) {
  using Z = CZScoreSettings;
  auto type = [](HWND d, int id, const char16_t* text) { testsupport::SetItem(d, id, text); };
  auto choose = [](HWND d, int option) {
    CheckRadioButton(d, Z::kColorBands, Z::kStandard, option);
    ClickButton(d, option);
  };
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
      {"the thresholds come back with the standard presentation", nullptr,
       [&](HWND d) {
         type(d, Z::kLow, u"-3");
         choose(d, Z::kColorBands);
         EXPECT_EQ(testsupport::DialogItemText(d, Z::kLow), u"");
         EXPECT_FALSE(testsupport::Enabled(d, Z::kHigh));
         choose(d, Z::kStandard);
         EXPECT_EQ(testsupport::DialogItemText(d, Z::kLow), u"-3");
       },
       nullptr, nullptr, [](const ZScoreValues& v) { EXPECT_EQ(v.lowThreshold, -3.0); }},
      {"six bands unconfirmed",
       [](ZScoreValues& v) { v.option = ZScoreValues::kColorBands; v.bands = 5; },
       [](HWND d) { SendDlgItemMessage(d, Z::kBandsSpin, UDM_SETPOS32, 0, 6); }, nullptr,
       u"Check your Color Band upper limit settings.", nullptr},
      {"six bands set",
       [](ZScoreValues& v) {
         v.option = ZScoreValues::kColorBands;
         v.bands = 5;
         v.bandValue = {1, 2, 3, 4, 4};
         v.bandColor.fill(RGB(0, 128, 0));
       },
       [](HWND d) {
         SendDlgItemMessage(d, Z::kBandsSpin, UDM_SETPOS32, 0, 6);
         ClickButton(d, Z::kBandLimits);
       },
       [](HWND b) -> win32::ModalAnswer {
         EXPECT_EQ(testsupport::DialogItemText(b, CFrequencySetting::LowerId(1)), PanelsmithText(678).GetString());
         testsupport::SetItem(b, CFrequencySetting::EditId(5), u"5");
         testsupport::SetItem(b, CFrequencySetting::EditId(6), u"5");
         ClickButton(b, IDOK);
         return std::nullopt;
       },
       nullptr,
       [](const ZScoreValues& v) {
         EXPECT_EQ(v.bands, 6);
         EXPECT_EQ(v.bandValue[4], 5.0);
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
    const ZScoreValues before = values;
    Z dialog(&owner, values);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    if (c.bandLimits) responder.OnDialog(CFrequencySetting::IDD, c.bandLimits);
    std::vector<std::u16string> boxes;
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
    EXPECT_EQ(boxes[0].substr(0, std::u16string(c.refusal).size()), c.refusal);
    // Refused, then cancelled: the instrument is as it was.
    EXPECT_EQ(values.bands, before.bands);
    EXPECT_EQ(values.lowThreshold, before.lowThreshold);
    EXPECT_EQ(values.highThreshold, before.highThreshold);
  }
}

TEST_F(DesignerTimeFrequency, TheZScoreColourBandsAreNamedByTheirLimits) {
  const std::array<double, 12> values{1.5, 2.5, 2.5};
  const std::u16string less = PanelsmithText(678).GetString(), greater = PanelsmithText(677).GetString();
  EXPECT_EQ(std::u16string(CZScoreSettings::BandLabel(1, 3, values).GetString()), u" 1: " + less + u" 1.50");
  EXPECT_EQ(std::u16string(CZScoreSettings::BandLabel(2, 3, values).GetString()), u" 2: from 1.50 to 2.50");
  EXPECT_EQ(std::u16string(CZScoreSettings::BandLabel(3, 3, values).GetString()), u" 3: " + greater + u" 2.50");
}

TEST_F(DesignerTimeFrequency, AZScoreLoadsItsBandsAndFontAndGoesWithItsRowAfterTheQuestion) {
  const CString screen = SuitePath(root.ScreensFolder() / "Frequencies.scr");
  AddRow<CRecControlInfo>(screen, [](CRecControlInfo& r) {
    r.ControlID = 6;
    r.Type = ::CZScoreInstrument::kType;
    r.Left = 10;
    r.Top = 10;
    r.Width = 400;
    r.Height = 300;
  });
  AddRow<CRecZScore>(screen, [](CRecZScore& r) {
    r.ControlID = 6;
    r.ChannelNumber = 141;
    r.ChannelDescription = u"Z scores";
    r.Name = u"Table";
    r.LogfonHeight = -12;
    r.LogfonFaceName = u"An Extraordinarily Long Font Face Name";
    r.Option = 1;
    r.NumberOfBands = 5;
    r.BandTop4 = 2.5;
    r.BandTop11 = 7.0;
  });
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  responder.OnMessageBox(u"", IDOK);
  HeldRun run(u"Frequencies.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* table = dynamic_cast<design::CZScoreInstrument*>(canvas->FindInstrument(-1, 6, true));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->NumberOfBands, 5);
  EXPECT_EQ(table->BandTop[3], 2.5);
  EXPECT_EQ(table->BandTop[11], 7.0) << "the last value repeats BandTop11";
  LOGFONT font{};
  table->CellFont.GetLogFont(&font);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"An Extraordinarily Long Font Fa") << "cut to 31 characters";

  const size_t asked = responder.Requests().size();
  EXPECT_TRUE(table->DeleteAtDesignTime());
  ASSERT_GT(responder.Requests().size(), asked);
  EXPECT_EQ(responder.Requests()[asked].text, PanelsmithText(540).GetString()) << "asked first";
  CADORecordset rows(&canvas->ScreenDatabase());
  ASSERT_TRUE(rows.Open(CADORecordset::openQuery, u"SELECT * FROM ZScore WHERE ControlID = 6", true));
  EXPECT_TRUE(rows.IsEOF()) << "a later instrument with this id finds no row";
  run.RunToEnd();
}

TEST_F(DesignerTimeFrequency, TheSpectrumsFrequencyLimitFollowsItsWindowAndRate) {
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
    EXPECT_EQ(surface->m_maximumFrequency, 64.0);
    EXPECT_EQ(surface->m_binWidth, fromTemplate ? 1.0 : 0.5);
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
  struct Case {
    int id, channel, option;
    double zMax, yMin, yMax;
    double loadedZMax, limit, loadedYMin, loadedYMax;
  } cases[] = {
      {1, 151, 1, 0, 0, 100, 100, 64, 0.5, 64},               // ZMax 0, YMin below the step
      {2, 152, 2, 300, 0.25, 2, 300, 0.5, 0.25, 0.5},          // a 64-second window without a rate
  };
  for (const Case& c : cases) {
    AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
      r.ControlID = short(c.id);
      r.Type = ::C3DInstrument::kType;
      r.Left = 10 + 210 * (c.id - 1);
      r.Top = 10;
      r.Width = 200;
      r.Height = 150;
    });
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
  run.RunToEnd();
}

}  // namespace
