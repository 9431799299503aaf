// Glancer's texts fit their controls: the main dialog with its plot and
// impedance pages, before and after a connection fills in the channels.
#include <gtest/gtest.h>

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

}  // namespace
