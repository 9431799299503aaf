// Glancer's texts fit their controls: the main dialog with its plot and
// impedance pages, before and after a connection fills in the channels,
// and a channel's plot window.
#include <gtest/gtest.h>

#include "CPlotChanDlg.h"
#include "DialogTextFit.h"
#include "GlancerTestSupport.h"

namespace {

class GlancerTextFit : public glancertest::GlancerFixture {};

TEST_F(GlancerTextFit, EveryTextShowsWholeBeforeAndAfterConnecting) {
  glancertest::AddEncoder(*live, 4);
  Open();
  EXPECT_EQ(textfit::ClippedTexts(Hwnd(), "Glancer"), "") << "texts that do not fit their controls";
  ASSERT_TRUE(Connect());
  EXPECT_EQ(textfit::ClippedTexts(Hwnd(), "Glancer connected"), "") << "texts that do not fit their controls";
}

// The channel's plot window: every text whole, none covered by another.
TEST_F(GlancerTextFit, ThePlotWindowsTextsShowWholeAndApart) {
  CPlotChanDlg plot;
  ASSERT_TRUE(plot.Create(nullptr));
  const std::string clipped = textfit::ClippedTexts(plot.m_hWnd, "Channel");
  const std::string overlapping = textfit::OverlappingTexts(plot.m_hWnd, "Channel");
  plot.DestroyWindow();
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
  EXPECT_EQ(overlapping, "") << "texts whose controls overlap";
}

}  // namespace
