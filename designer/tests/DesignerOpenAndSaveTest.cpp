// The open-and-save run of the real program, as the main program and the
// screen picture tool start it: with no display and on the test's own X
// server it ends by itself, leaving the picture and the exchange file and
// taking its working files with it; the screen file keeps its bytes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "DesignerFixture.h"
#include "DesignerProcess.h"
#include "ScopedEnvironment.h"
#include "XvfbServer.h"
#include "datafiles/FileInfoReaders.h"
#include "db/ChannelSetRecords.h"

using namespace designertest;

namespace {

class DesignerOpenAndSave : public ::testing::Test {
 protected:
  DataRoot root;
};

TEST_F(DesignerOpenAndSave, TheRunEndsByItselfWithAndWithoutADisplay) {
  for (const bool onDisplay : {false, true}) {
    const char* mode = onDisplay ? "on the X server" : "without a display";
    std::unique_ptr<testx::XvfbServer> server;
    if (onDisplay)
      server = std::make_unique<testx::XvfbServer>();
    else
      ::unsetenv("DISPLAY");
    const fs::path screen = root.AddScreen("Calm one.scr", {0, 0, 800, 600}, u"Calm");
    fs::create_directories(root.Root() / "temp" / "old");
    WriteBytes(root.Root() / "temp" / "old" / "left.txt", "x");
    WriteBytes(root.WorkingCopy(), "left over");
    const std::string before = ReadBytes(screen);
    DesignerProcess designer({"Calm one.scr", "Home Set.chs", "16"}, root.Root() / "errors.txt");
    EXPECT_EQ(designer.Wait(), 0) << mode;
    EXPECT_EQ(root.ExchangedName(), u"Calm one.scr") << mode;
    EXPECT_EQ(fs::file_size(root.ExchangeFile()), 520u) << mode;
    EXPECT_TRUE(fs::exists(root.ScreensFolder() / "Calm one.jpg")) << mode;
    EXPECT_FALSE(fs::exists(root.WorkingCopy())) << mode;
    EXPECT_FALSE(fs::exists(root.Root() / "temp" / "old")) << mode;
    EXPECT_TRUE(fs::is_directory(root.Root() / "temp" / "reports")) << mode;
    EXPECT_EQ(ReadBytes(root.Root() / "colors.ini"), std::string(64, '\0')) << mode;
    EXPECT_EQ(ReadBytes(screen), before) << mode << ": the run never writes the screen";
    EXPECT_EQ(ReadBytes(root.Root() / "errors.txt").find("Panelsmith: "), std::string::npos)
        << mode << ": " << ReadBytes(root.Root() / "errors.txt");
    fs::remove(root.ExchangeFile());
    fs::remove(root.ScreensFolder() / "Calm one.jpg");
  }
}

TEST_F(DesignerOpenAndSave, RunsThatEndEarlyLeaveTheScreenAlone) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;  // on standard error, empty: none
  } cases[] = {
      {{}, ""},
      {{"Missing.scr", "Home Set.chs", "16"}, ""},
      {{"Calm.scr", "Other.chs", "16"}, ""},
      {{"Broken.scr", "Home Set.chs", "16"}, "Cannot open file: Broken.scr"},
  };
  root.AddScreen("Calm.scr");
  WriteBytes(root.ScreensFolder() / "Broken.scr", std::string(4096, 'x'));
  fs::create_directories(root.Root() / "temp");
  ::unsetenv("DISPLAY");
  for (const Case& c : cases) {
    const std::string line = c.arguments.empty() ? "(none)" : c.arguments[0] + " " + c.arguments[1];
    DesignerProcess designer(c.arguments, root.Root() / "errors.txt");
    EXPECT_EQ(designer.Wait(), 0) << line;
    EXPECT_FALSE(fs::exists(root.ExchangeFile())) << line;
    EXPECT_FALSE(fs::exists(root.WorkingCopy())) << line;
    EXPECT_TRUE(fs::exists(root.Root() / "Panelsmith.ini")) << line << ": the start-up steps still ran";
    EXPECT_TRUE(fs::is_directory(root.Root() / "temp" / "reports")) << line;
    const std::string errors = ReadBytes(root.Root() / "errors.txt");
    if (*c.message)
      EXPECT_NE(errors.find(c.message), std::string::npos) << line << ": " << errors;
    else
      EXPECT_EQ(errors, "") << line;
  }
}

// The first run, on the test's X server, holds its canvas while the user
// has not answered its message (a channel set whose z-score form it cannot
// tell); a second run started meanwhile, without a display, finds the
// first one's window, says so and ends without touching the first run's
// files; the first one, answered, closes its canvas as usual.
TEST_F(DesignerOpenAndSave, ASecondStartWhileTheFirstHoldsItsCanvasIsRefused) {
  root.AddScreen("Calm.scr");
  AddZScoreOfNoKnownForm(root);
  fs::create_directories(root.Root() / "temp");
  testx::XvfbServer server;
  DesignerProcess first({"Calm.scr", "Home Set.chs", "16"}, root.Root() / "first-errors.txt");
  // The message on the display: the first run holds its canvas until it is
  // answered.
  // (Its main window lies hidden at 0 x 0; the message is the one window
  // with the designer's title on the display.)
  ASSERT_FALSE(testx::XdoOutput("search --sync --onlyvisible --name '^Panelsmith$'").empty());
  ASSERT_TRUE(fs::exists(root.WorkingCopy()));
  const std::string workingCopy = ReadBytes(root.WorkingCopy());
  ASSERT_TRUE(fs::is_directory(root.Root() / "temp" / "reports")) << "the first run's start-up made it";
  WriteBytes(root.Root() / "temp" / "reports" / "first.txt", "first run");

  {
    ScopedEnvironment noDisplay;
    noDisplay.Set("DISPLAY", std::nullopt);
    DesignerProcess second({"Calm.scr", "Home Set.chs", "16"}, root.Root() / "second-errors.txt");
    EXPECT_EQ(second.Wait(), 0);
  }
  const std::string refused = ReadBytes(root.Root() / "second-errors.txt");
  EXPECT_NE(refused.find("The Panelsmith is already running."), std::string::npos) << refused;
  EXPECT_EQ(ReadBytes(root.WorkingCopy()), workingCopy) << "the first run's working copy is left alone";
  EXPECT_EQ(ReadBytes(root.Root() / "temp" / "reports" / "first.txt"), "first run") << "and its temp folder";
  EXPECT_FALSE(fs::exists(root.ExchangeFile()));

  // Enter on the message, once it has the focus.
  EXPECT_TRUE(testx::Xdo("search --onlyvisible --name '^Panelsmith$' windowfocus %1"));
  EXPECT_TRUE(testx::Xdo("key Return"));
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(root.ExchangedName(), u"Calm.scr") << "the first run hands its screen back";
}

// Each program reads the block the other wrote and adds none; a screen
// with neither gets the designer's block when the designer reads it.
TEST_F(DesignerOpenAndSave, EitherProgramsBlockIsReadAndNoSecondOneAdded) {
  struct Case {
    const char* what;
    int writtenBy;  // 0 none, 1 the main program, 2 the designer
    bool designerReads;
    size_t grows;
  } cases[] = {
      {"designer's block read by the main program", 2, false, 0},
      {"main program's block read by the designer", 1, true, 0},
      {"no block, read by the designer", 0, true, 1572},
  };
  for (const Case& c : cases) {
    const fs::path file = root.ScreensFolder() / "Stamped.scr";
    DataRoot::CopyTemplate("Screens.emp", file);
    AddRow<CRecScreenInfo>(SuitePath(file), [](CRecScreenInfo& row) { row.Description = u"Stamped"; });
    TScreenFileInfo info;
    info.Description = u"Stamped";
    if (c.writtenBy == 1) ASSERT_TRUE(WriteScreenTrailer(info, SuitePath(file), true));
    if (c.writtenBy == 2) ASSERT_TRUE(WriteDesignerScreenTrailer(info, SuitePath(file), true));
    const uintmax_t size = fs::file_size(file);
    TScreenFileInfo read;
    const bool ok = c.designerReads ? ReadDesignerScreenFileInfo(read, SuitePath(file), false)
                                    : ReadScreenFileInfo(read, SuitePath(file), false);
    EXPECT_TRUE(ok) << c.what;
    EXPECT_EQ(read.Description, CString(u"Stamped")) << c.what;
    EXPECT_EQ(fs::file_size(file), size + c.grows) << c.what;
    EXPECT_EQ(CheckScreenTrailer(SuitePath(file)), trailerCurrent) << c.what;
  }
}

}  // namespace
