// Snapkeeper: its dialog answered Yes in-process, with the designer's
// stand-in in the tests' folder (their program folder), and the program of
// the program folder run headless.
#include <algorithm>
#include <sstream>
#include <thread>

#include "../CSnapkeeperDlg.h"
#include "DialogTextFit.h"
#include "FileLock.h"
#include "XvfbServer.h"
#include "display/ScreenCapture.h"
#include "tools/upgrade/frame/UpgradePicture.h"
#include "UpgradeTestSupport.h"
#include "datafiles/LanguageTexts.h"
#include "win32/Responder.h"
#include "win32/User.h"

namespace {

using namespace upgradetest;

class Snapkeeper : public DataRootTest {
 protected:
  // A designer that one test runs is seen by every other: the tests that
  // start or look for one run one at a time.
  testx::FileLock designerLock{testx::ScreenDesignerLockFile()};

  void SetUp() override {
    DataRootTest::SetUp();
    ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
    ASSERT_TRUE(fs::exists(fs::current_path() / "Panelsmith")) << "the designer's stand-in";
    CSnapkeeperDlg::RegisterTemplate();
  }
  fs::path Screens() const { return Root() / "Screens"; }
  std::vector<std::string> DesignerRuns() {
    std::vector<std::string> runs;
    std::istringstream lines(ReadFile(Root() / "designer-runs.txt"));
    for (std::string line; std::getline(lines, line);) runs.push_back(line);
    return runs;
  }
  // The dialog with Yes pressed; its answer.
  INT_PTR RunWithYes(CSnapkeeperDlg& dialog) {
    responder.OnDialog(CSnapkeeperDlg::IDD, [](HWND window) -> win32::ModalAnswer {
      ::SendMessage(window, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    });
    return dialog.DoModal();
  }
  // Runs the program of the program folder; its exit code and what it
  // wrote to standard error.
  std::pair<int, std::string> RunProgram() {
    const fs::path errors = dir_.path() / "stderr.txt";
    const int code = Run("/bin/sh", {"-c", "exec \"$0\" 2>\"$1\"", (ProgramDir() / "Snapkeeper").string(), errors.string()});
    return {code, ReadFile(errors)};
  }
  int Run(const std::string& program, std::vector<std::string> arguments) {
    testx::ChildProcess child(program, std::move(arguments));
    return child.WaitFor(std::chrono::seconds(60)).value_or(-1);
  }

  win32::ScriptedResponder responder;
};

TEST_F(Snapkeeper, YesRunsTheDesignerOnEveryScreenWithoutPicture) {
  for (const char* file : {"Relax/Calm.scr", "Relax/Calm.jpg", "Relax/Focus.scr", "Relax/Loud.SCR", "Loose.scr",
                           "Sleep/Deep Night.scr"})
    WriteFile(Screens() / file, "x");
  CSnapkeeperDlg dialog(false);
  EXPECT_EQ(RunWithYes(dialog), IDOK);
  std::vector<std::string> runs = DesignerRuns();
  std::sort(runs.begin(), runs.end());
  EXPECT_EQ(runs, (std::vector<std::string>{"Deep Night.scr Sleep.chs 8", "Focus.scr Relax.chs 8", "Loud.SCR Relax.chs 8"}));
  EXPECT_EQ(dialog.Total(), 4) << "every screen of the set folders counts, pictures or not";
  EXPECT_EQ(ReadFile(Screens() / "Relax/Focus.jpg"), "picture of Focus.scr") << "each run is waited for";
  EXPECT_TRUE(fs::exists(Screens() / "Relax/Loud.jpg")) << "the picture of Loud.SCR";
  EXPECT_TRUE(fs::exists(Screens() / "Sleep/Deep Night.jpg"));
  EXPECT_EQ(ReadFile(Screens() / "Relax/Calm.jpg"), "x");
  EXPECT_FALSE(fs::exists(Screens() / "Loose.jpg")) << "screens outside the set folders are not handled";
}

// Blanks in a screen's or a set's name stay inside its argument, and the
// designer runs in the program folder.
TEST_F(Snapkeeper, TheDesignerGetsEachNameWholeInTheProgramFolder) {
  WriteFile(Screens() / "Deep Sleep/Night Sky.scr", "x");
  CSnapkeeperDlg dialog(false);
  EXPECT_EQ(RunWithYes(dialog), IDOK);
  EXPECT_EQ(ReadFile(Root() / "designer-arguments.txt"),
            "Night Sky.scr|Deep Sleep.chs|8|" + fs::current_path().string() + "\n");
  EXPECT_TRUE(fs::exists(Screens() / "Deep Sleep/Night Sky.jpg"));
}

TEST_F(Snapkeeper, NoSetFoldersEndsAtOnce) {
  WriteFile(Screens() / "Loose.scr", "x");
  CSnapkeeperDlg dialog(false);
  EXPECT_EQ(RunWithYes(dialog), IDOK);
  EXPECT_EQ(dialog.Total(), 0);
  EXPECT_TRUE(DesignerRuns().empty());
}

TEST_F(Snapkeeper, EveryTextOfTheQuestionShowsWhole) {
  std::string clipped = "the dialog did not open";
  responder.OnDialog(CSnapkeeperDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    clipped = textfit::ClippedTexts(window, "Snapkeeper");
    return IDCANCEL;
  });
  CSnapkeeperDlg dialog(false);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
}

TEST_F(Snapkeeper, HeadlessProgramEndsAsNoAndARunningDesignerIsRefused) {
  WriteFile(Screens() / "Relax/Focus.scr", "x");
  const auto [quiet, quietErrors] = RunProgram();
  EXPECT_EQ(quiet, IDCANCEL) << quietErrors;
  EXPECT_EQ(quietErrors, "");
  EXPECT_FALSE(fs::exists(Screens() / "Relax/Focus.jpg"));

  // A designer: any program of that name.
  const fs::path designer = dir_.path() / "bin" / "Panelsmith";
  fs::create_directories(designer.parent_path());
  fs::copy_file("/bin/sleep", designer);
  testx::ChildProcess running(designer.string(), {"30"});
  EXPECT_TRUE(CSnapkeeperDlg::IsScreenDesignerRunning());
  const auto [refused, errors] = RunProgram();
  EXPECT_EQ(refused, IDOK);
  EXPECT_NE(errors.find(win32::ToUtf8(LoadLangString(10035).GetString())), std::string::npos) << errors;
  EXPECT_TRUE(DesignerRuns().empty());
}

// On a screen the dialog waits for the user; Yes (the default button,
// pressed with the Enter key) runs the tool, which ends by itself. The one
// screen has its picture already: no designer is started.
TEST_F(Snapkeeper, OnScreenTheUserAnswers) {
  WriteFile(Screens() / "Relax/Calm.scr", "x");
  WriteFile(Screens() / "Relax/Calm.jpg", "x");
  testx::XvfbServer server;
  testx::ChildProcess child((ProgramDir() / "Snapkeeper").string());
  std::optional<display::ScreenCapture> shown;
  for (int i = 0; i < 200 && !shown && !child.WaitFor(std::chrono::milliseconds(100)); ++i) {
    display::ScreenCapture shot = display::ScreenCapture::Take();
    int drum = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) drum += shot.At(x, y) == kUpgradePictureDrum;
    if (drum > 1000) shown = std::move(shot);
  }
  ASSERT_TRUE(shown.has_value()) << "no dialog with its picture on the screen";
  fs::create_directories(AURELON_RENDER_DIR);
  shown->SavePng(fs::path(AURELON_RENDER_DIR) / "SnapkeeperQuestion.png");
  EXPECT_EQ(std::system("xdotool search --name 'Screen Pictures' windowfocus --sync key --window %1 Return"), 0);
  EXPECT_EQ(child.WaitFor(std::chrono::seconds(30)), IDOK);
}

}  // namespace
