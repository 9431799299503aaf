// The band dialog of the spectrum and z-score settings, and the multi-band
// instrument with its subsets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DialogDriving.h"
#include "designer/settings/CFrequencySetting.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

using Bands = CFrequencySetting;

class DesignerBandsAndSubsets : public ::testing::Test {
 protected:
  void SetUp() override { LoadDesignerTexts(); }
};

// Leaves the edit of the row as the user does, by moving the focus on.
void LeaveBandRow(HWND d, int row) {
  SetFocus(GetDlgItem(d, Bands::EditId(row)));
  SetFocus(GetDlgItem(d, IDOK));
}

void TypeCutoff(HWND d, int row, const char16_t* text) { testsupport::SetItem(d, Bands::EditId(row), text); }

std::u16string BandLower(HWND d, int row) { return testsupport::DialogItemText(d, Bands::LowerId(row)); }
std::u16string BandCutoff(HWND d, int row) { return testsupport::DialogItemText(d, Bands::EditId(row)); }

TEST_F(DesignerBandsAndSubsets, TheBandDialogShowsSnapsAndChecksItsRows) {
  struct Case {
    const char* what;
    int mode;
    int bands;
    std::vector<double> bounds;  // element 0, then the upper limits
    double resolution;
    std::function<void(HWND)> drive;
    const char16_t* refusal;  // the start of the box's text; null: accepted
    std::vector<double> taken;  // elements 1.. after OK
  } cases[] = {
      {"one band", Bands::kFrequencyMode, 1, {1, 64}, 1.0,
       [](HWND d) {
         EXPECT_EQ(BandLower(d, 1), u"1");
         EXPECT_EQ(BandCutoff(d, 1), u"64");
         EXPECT_FALSE(testsupport::Enabled(d, Bands::EditId(1))) << "the last band ends at the maximum";
         EXPECT_FALSE(testsupport::Visible(d, Bands::EditId(2)));
         EXPECT_TRUE(testsupport::Visible(d, Bands::LowerId(2))) << "lower labels stay, empty";
         EXPECT_EQ(BandLower(d, 2), u"");
       },
       nullptr, {64}},
      {"twelve frequency bands", Bands::kFrequencyMode, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 64}, 1.0,
       [](HWND d) {
         for (int row = 1; row <= 12; ++row) EXPECT_TRUE(testsupport::Visible(d, Bands::EditId(row))) << row;
         EXPECT_FALSE(testsupport::Enabled(d, Bands::EditId(12)));
         EXPECT_EQ(BandLower(d, 2), u"3") << "one step above the cut-off below";
       },
       nullptr, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 64}},
      {"a cut-off at the minimum", Bands::kFrequencyMode, 2, {1, 1, 64}, 1.0, nullptr, nullptr, {1, 64}},
      {"a cut-off at the maximum", Bands::kFrequencyMode, 2, {1, 64, 64}, 1.0, nullptr,
       u"Check your settings.\nFor the upper Cutoff", {}},
      {"cut-offs out of order", Bands::kFrequencyMode, 3, {1, 20, 10, 64}, 1.0, nullptr,
       u"Check your settings.\nEach upper Cutoff", {}},
      {"snapped at a quarter hertz", Bands::kFrequencyMode, 2, {0.25, 4, 32}, 0.25,
       [](HWND d) {
         TypeCutoff(d, 1, u"7.3");
         EXPECT_EQ(BandLower(d, 2), u"7.500000");
         LeaveBandRow(d, 1);
         EXPECT_EQ(BandCutoff(d, 1), u"7.250000");
         EXPECT_EQ(BandLower(d, 2), u"7.500000");
       },
       nullptr, {7.25, 32}},
      {"snapped at two hertz", Bands::kFrequencyMode, 2, {2, 4, 64}, 2.0,
       [](HWND d) {
         TypeCutoff(d, 1, u"7");
         LeaveBandRow(d, 1);
         EXPECT_EQ(BandCutoff(d, 1), u"6");
         EXPECT_EQ(BandLower(d, 2), u"8");
       },
       nullptr, {6, 64}},
      {"below one step", Bands::kFrequencyMode, 2, {0.5, 4, 30}, 0.5,
       [](HWND d) {
         TypeCutoff(d, 1, u"0.2");
         LeaveBandRow(d, 1);
         EXPECT_EQ(BandCutoff(d, 1), u"0.5");
       },
       nullptr, {0.5, 30}},
      {"value bands", Bands::kValueMode, 3, {0, 1.5, 2.5, 2.5}, 0.0,
       [](HWND d) {
         EXPECT_EQ(BandLower(d, 1), PanelsmithText(678).GetString());
         EXPECT_EQ(BandLower(d, 2), u"1.50");
         EXPECT_EQ(BandLower(d, 3), std::u16string(PanelsmithText(677).GetString()) + u" 2.50");
         EXPECT_TRUE(testsupport::Visible(d, Bands::EditId(2)));
         EXPECT_FALSE(testsupport::Visible(d, Bands::EditId(3))) << "the last band is open-ended";
       },
       nullptr, {1.5, 2.5, 2.5}},
      {"a value copied on", Bands::kValueMode, 3, {0, 1.5, 2.5, 2.5}, 0.0,
       [](HWND d) {
         TypeCutoff(d, 1, u"3");
         LeaveBandRow(d, 1);
         EXPECT_EQ(BandCutoff(d, 2), u"3");
       },
       u"Check your settings.\nEach upper band value", {}},
      {"two value bands", Bands::kValueMode, 2, {0, 1.5, 1.5}, 0.0,
       [](HWND d) {
         TypeCutoff(d, 1, u"4");
         LeaveBandRow(d, 1);
         EXPECT_EQ(BandLower(d, 2), std::u16string(PanelsmithText(677).GetString()) + u" 4.00");
       },
       nullptr, {4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bands dialog(nullptr, c.mode);
    dialog.m_nBandCount = c.bands;
    dialog.m_Resolution = c.resolution;
    for (size_t k = 0; k < c.bounds.size(); ++k) dialog.m_Bounds[k] = c.bounds[k];
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, Bands::IDD,
        [&](HWND d) {
          if (c.drive) c.drive(d);
          ClickButton(d, IDOK);
        },
        boxes);
    if (c.refusal) {
      EXPECT_EQ(result, IDCANCEL);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].substr(0, std::u16string(c.refusal).size()), c.refusal);
      continue;
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.empty());
    for (size_t k = 0; k < c.taken.size(); ++k) EXPECT_DOUBLE_EQ(dialog.m_Bounds[k + 1], c.taken[k]) << k + 1;
  }
}

}  // namespace
