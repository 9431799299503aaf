// The designer's dialogs show their texts whole: the about box and the
// computations choice, opened from the canvas as a user opens them.
#include <gtest/gtest.h>

#include <string>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogTextFit.h"
#include "designer/CAboutDlg.h"
#include "designer/CShowComputations.h"
#include "win32/Responder.h"

using namespace designertest;

namespace {

class DesignerTextFit : public ::testing::Test {
 protected:
  void SetUp() override { LoadDesignerTexts(); }
  DataRoot root;
};

TEST_F(DesignerTextFit, EveryTextOfItsDialogsShowsWhole) {
  root.AddScreen("Calm.scr");
  HeldRun run(u"Calm.scr Home Set.chs 16");
  ASSERT_NE(run.Canvas(), nullptr);
  std::string clipped;
  int opened = 0;
  const auto measure = [&](const char* name) {
    return [&, name](HWND dialog) -> win32::ModalAnswer {
      ++opened;
      clipped += textfit::ClippedTexts(dialog, name);
      return IDCANCEL;
    };
  };
  win32::ScriptedResponder responder;
  responder.OnDialog(CAboutDlg::IDD, measure("about"));
  responder.OnDialog(CShowComputations::IDD, measure("computations"));
  run.Canvas()->SendMessage(WM_COMMAND, CEditor::kAboutCommand, 0);
  run.Canvas()->ShowComputations(30, 7, 2, true, true, true, 0);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
  run.RunToEnd();
}

}  // namespace
