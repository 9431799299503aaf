// The visible-scale box refuses ranges that do not fit the instrument's
// total range, and puts a spectrogram's range onto its frequency step.
#include <gtest/gtest.h>

#include "dialogs/CVisibleScaleSettings.h"

namespace {

TEST(VisibleScaleSettings, RangesAreCheckedByKind) {
  struct Case {
    const char* what;
    int mode;
    double minimum, maximum;
    int refusal;
    double shownMinimum, shownMaximum;
  } cases[] = {
      {"points within the total", CVisibleScaleSettings::kPoints, 12, 0, 0, 12, 0},
      {"points past the total", CVisibleScaleSettings::kPoints, 31, 0, 2072, 31, 0},
      {"negative points", CVisibleScaleSettings::kPoints, -1, 0, 2072, -1, 0},
      {"frequencies", CVisibleScaleSettings::kFrequencyRange, 2, 20, 0, 2, 20},
      {"frequencies reversed", CVisibleScaleSettings::kFrequencyRange, 20, 20, 925, 20, 20},
      {"frequencies outside", CVisibleScaleSettings::kFrequencyRange, 0.5, 20, 441, 0.5, 20},
      {"spectrogram on its step", CVisibleScaleSettings::kTimeFrequency, 4, 12, 0, 4, 12},
      {"spectrogram beyond its range", CVisibleScaleSettings::kTimeFrequency, 4, 31, 441, 4, 31},
      {"spectrogram of two bins", CVisibleScaleSettings::kTimeFrequency, 4, 4.5, 1157, 4, 4.5},
      {"spectrogram off its step", CVisibleScaleSettings::kTimeFrequency, 4.25, 12.75, 1064, 4, 12.5},
  };
  for (const Case& c : cases) {
    CVisibleScaleSettings dialog(nullptr, nullptr, c.mode);
    dialog.m_totalMinimum = 1;
    dialog.m_totalMaximum = 30;
    dialog.m_step = 0.5;
    dialog.m_binsPerHz = 2;
    dialog.m_binCount = 64;
    double minimum = c.minimum, maximum = c.maximum;
    EXPECT_EQ(dialog.Check(minimum, maximum), c.refusal) << c.what;
    EXPECT_DOUBLE_EQ(minimum, c.shownMinimum) << c.what;
    EXPECT_DOUBLE_EQ(maximum, c.shownMaximum) << c.what;
  }
}

}  // namespace
