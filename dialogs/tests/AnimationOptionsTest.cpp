// The threshold-dependent animation options with an on/off input: no
// threshold is shown, checked or returned, and the hidden output side
// passes through unchanged.
#include <gtest/gtest.h>

#include "CurrentChannelSetTest.h"
#include "DialogTestSupport.h"
#include "dialogs/CThreshDependantAnimation.h"

namespace animationoptions {

using namespace dialogtest;
using Dlg = CThreshDependantAnimation;

class AnimationOptions : public CurrentChannelSetTest {};

TEST_F(AnimationOptions, AnOnOffInputIgnoresTheThresholdAndKeepsTheOutputSide) {
  Dlg dialog(nullptr);
  dialog.InstrumentType = 8;
  dialog.BooleanInput = 1;
  dialog.Threshold = 12.5;
  dialog.OutputBelow = 1;
  responder.OnDialog(Dlg::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    char16_t caption[128] = {};
    ::GetWindowText(hwnd, caption, 128);
    EXPECT_EQ(std::u16string(caption), Text(1401));
    for (int id : {Dlg::kThresholdGroupId, Dlg::kThresholdId, Dlg::kThreshold2Id, Dlg::kOutputGroupId, Dlg::kBelowId})
      EXPECT_FALSE(Visible(hwnd, id)) << id;
    SetItem(hwnd, Dlg::kThresholdId, u"999999");
    SetItem(hwnd, Dlg::kRateId, u"12");
    ClickButton(hwnd, IDOK);
    return std::nullopt;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(dialog.Threshold, 12.5);
  EXPECT_EQ(dialog.Rate, 12);
  EXPECT_EQ(dialog.OutputBelow, 1);
}

}  // namespace animationoptions
