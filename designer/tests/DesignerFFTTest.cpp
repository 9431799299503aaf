// The spectrum instrument on the canvas: its settings dialog, its frequency
// grid, its loads and inputs, and its random preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DialogDriving.h"
#include "designer/settings/C2DFFTSettings.h"
#include "designer/settings/CFrequencySetting.h"
#include "instruments/CInstrument.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

using FftDialog = C2DFFTSettings;

class DesignerFFT : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    std::filesystem::create_directories(root.Root() / "Templates");
    WriteBytes(root.Root() / "Templates" / "Rise.tlt", "template");
    WriteBytes(root.Root() / "Templates" / "Fall.tlt", "template");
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
  v.bandTop = {30};
  return v;
}

void TypeSetting(HWND d, int id, const char16_t* text) { testsupport::SetItem(d, id, text); }

std::u16string FormattedText(int text, double value) {
  CString s;
  s.Format(PanelsmithText(text), value);
  return s.GetString();
}

TEST_F(DesignerFFT, TheSettingsCorrectCheckAndStoreOnlyWhenOKPasses) {
  struct Case {
    const char* what;
    std::function<void(FFTValues&)> start;
    std::function<void(HWND)> drive;
    std::vector<std::u16string> boxes;  // the start of each box's text
    bool accepted;
    std::function<void(const FFTValues&)> check;
  } cases[] = {
      {"7.3 at half a hertz",
       [](FFTValues& v) { v.resolution = 0.5; v.xMinVisible = 10; },
       [](HWND d) { TypeSetting(d, FftDialog::kMinimum, u"7.3"); },
       {PanelsmithText(1064).GetString()}, true,
       [](const FFTValues& v) { EXPECT_EQ(v.xMin, 7.0); }},
      {"2 Hz on a 64 s window",
       [](FFTValues& v) {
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
         EXPECT_EQ(v.peakColor, 0u);
       }},
      {"symmetrical templates", [](FFTValues& v) { v.twoInputs = true; v.negativeTemplate = u"Fall.tlt"; },
       [](HWND d) {
         CheckDlgButton(d, FftDialog::kTemplate, BST_CHECKED);
         ClickButton(d, FftDialog::kTemplate);
         SendDlgItemMessage(d, FftDialog::kPositive, CB_SELECTSTRING, WPARAM(-1), LPARAM(u"Rise.tlt"));
         CheckDlgButton(d, FftDialog::kSymmetrical, BST_CHECKED);
         ClickButton(d, FftDialog::kSymmetrical);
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
    const FFTValues before = values;
    FftDialog dialog(nullptr, values);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, FftDialog::IDD,
        [&](HWND d) {
          c.drive(d);
          ClickButton(d, IDOK);
        },
        boxes);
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
      testsupport::SetItem(b, CFrequencySetting::EditId(1), u"12.7");
      ClickButton(b, IDOK);
      return std::nullopt;
    });
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, FftDialog::IDD,
        [&](HWND d) {
          SendDlgItemMessage(d, FftDialog::kBandsSpin, UDM_SETPOS32, 0, 2);
          ClickButton(d, FftDialog::kCutoffs);
          CheckDlgButton(d, FftDialog::kTemplate, BST_CHECKED);
          ClickButton(d, FftDialog::kTemplate);
          SendDlgItemMessage(d, FftDialog::kPositive, CB_SELECTSTRING, WPARAM(-1), LPARAM(u"Rise.tlt"));
          // A later check refuses first.
          TypeSetting(d, FftDialog::kAmplitude, u"0");
          ClickButton(d, IDOK);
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

}  // namespace
