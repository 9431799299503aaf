// Snapkeeper: its dialog answered Yes in-process, in the program folder,
// where it starts the real designer on each screen without a picture, and
// the program of the program folder run headless.
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "../CSnapkeeperDlg.h"
#include "DialogTextFit.h"
#include "XvfbServer.h"
#include "display/ScreenCapture.h"
#include "tools/upgrade/frame/UpgradePicture.h"
#include "UpgradeIcon.h"
#include "UpgradeTestSupport.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"
#include "win32/User.h"

namespace {

using namespace upgradetest;

class Snapkeeper : public DataRootTest {
 protected:

  void SetUp() override {
    DataRootTest::SetUp();
    // The dialog runs where the program does: beside the designer, its
    // language library and its templates.
    ASSERT_EQ(::chdir(AURELON_PROGRAM_DIR), 0);
    ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
    ASSERT_TRUE(fs::exists(ProgramDir() / "Panelsmith")) << "the designer";
    fs::create_directories(Root() / "temp");
    CSnapkeeperDlg::RegisterTemplate();
  }
  fs::path Screens() const { return Root() / "Screens"; }
  // A screen the designer opens: its channel set (made once) and the screen
  // of the set's folder, from the program's templates, stamped as the suite
  // stamps them.
  void AddScreen(const std::string& set, const std::string& screen) {
    const fs::path channelSet = Root() / "Channels" / (set + ".chs");
    if (!fs::exists(channelSet)) {
      FromTemplate("ChannelSets.emp", channelSet);
      ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, Windows(channelSet), true));
    }
    const fs::path file = FromTemplate("Screens.emp", Screens() / set / screen);
    fixture::AddRow<CRecScreenInfo>(Windows(file), [](CRecScreenInfo& row) {
      row.Right = 800;
      row.Bottom = 600;
      row.BackgroundType = 1;
      row.BackgroundColor = RGB(0, 128, 0);
    }, true);
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, Windows(file), true));
  }
  // A picture the designer wrote: a JPEG file.
  static bool IsJpeg(const fs::path& file) { return ReadFile(file).starts_with("\xFF\xD8\xFF"); }
  // The screen name the last designer run handed back; empty: no run.
  std::u16string HandedBack() const {
    const std::string bytes = ReadFile(Root() / "Trans.tmp");
    std::u16string name;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
      if (unit == 0) break;
      name.push_back(unit);
    }
    return name;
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
  AddScreen("Relax", "Focus.scr");
  AddScreen("Relax", "Loud.SCR");
  AddScreen("Sleep", "Deep Night.scr");
  for (const char* file : {"Relax/Calm.scr", "Relax/Calm.jpg", "Loose.scr"}) WriteFile(Screens() / file, "x");
  CSnapkeeperDlg dialog(false);
  EXPECT_EQ(RunWithYes(dialog), IDOK);
  EXPECT_EQ(dialog.Total(), 4) << "every screen of the set folders counts, pictures or not";
  // Each run is waited for: the pictures are there when the dialog ends.
  EXPECT_TRUE(IsJpeg(Screens() / "Relax/Focus.jpg"));
  EXPECT_TRUE(IsJpeg(Screens() / "Relax/Loud.jpg")) << "the picture of Loud.SCR";
  EXPECT_TRUE(IsJpeg(Screens() / "Sleep/Deep Night.jpg"));
  EXPECT_EQ(ReadFile(Screens() / "Relax/Calm.jpg"), "x") << "a screen with its picture is not opened";
  EXPECT_FALSE(fs::exists(Screens() / "Loose.jpg")) << "screens outside the set folders are not handled";
}

// Blanks in a screen's or a set's name stay inside its argument: the
// designer opens that screen of that set and hands its name back.
TEST_F(Snapkeeper, TheDesignerGetsEachNameWhole) {
  AddScreen("Deep Sleep", "Night Sky.scr");
  CSnapkeeperDlg dialog(false);
  EXPECT_EQ(RunWithYes(dialog), IDOK);
  EXPECT_EQ(HandedBack(), u"Night Sky.scr");
  EXPECT_TRUE(IsJpeg(Screens() / "Deep Sleep/Night Sky.jpg"));
}

// A run of blanks in a name reaches the designer as it stands: split into
// arguments unquoted, the designer would join them with one blank and look
// for another file.
TEST_F(Snapkeeper, TheDesignerGetsARunOfBlanksInANameAsItStands) {
  AddScreen("Sleep", "Two  Blanks.scr");
  CSnapkeeperDlg dialog(false);
  EXPECT_EQ(RunWithYes(dialog), IDOK);
  EXPECT_EQ(HandedBack(), u"Two  Blanks.scr");
  EXPECT_TRUE(IsJpeg(Screens() / "Sleep/Two  Blanks.jpg"));
}

TEST_F(Snapkeeper, NoSetFoldersEndsAtOnce) {
  WriteFile(Screens() / "Loose.scr", "x");
  CSnapkeeperDlg dialog(false);
  EXPECT_EQ(RunWithYes(dialog), IDOK);
  EXPECT_EQ(dialog.Total(), 0);
  EXPECT_EQ(HandedBack(), u"") << "no designer ran";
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

TEST_F(Snapkeeper, TheQuestionShowsTheProgramsIcon) {
  bool shown = false;
  responder.OnDialog(CSnapkeeperDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    shown = upgradetest::ShowsUpgradeIcon(window);
    return IDCANCEL;
  });
  CSnapkeeperDlg dialog(false);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(shown);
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
  EXPECT_EQ(HandedBack(), u"") << "no designer ran";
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
  // The program's window, once shown: a window of that name that has gone
  // by the time the key is sent (the display host's first frame of it)
  // fails the send, and the search is made again. So does a send whose
  // window closed under it: the key was taken, and the program's exit code
  // tells, since only Yes ends it with IDOK.
  bool sent = false;
  for (int i = 0; i < 50 && !sent && !child.WaitFor(std::chrono::milliseconds(100)); ++i)
    sent = std::system("xdotool search --onlyvisible --name 'Screen Pictures' windowfocus --sync key "
                       "--window %1 Return") == 0;
  EXPECT_EQ(child.WaitFor(std::chrono::seconds(30)), IDOK) << "the question was not answered with Yes";
}

}  // namespace
