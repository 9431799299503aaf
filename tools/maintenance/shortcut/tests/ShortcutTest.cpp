// Shortcut as Focusline runs it, in a home of the test's own: its entries
// are checked by the desktop's validator, started by the desktop's
// launcher and found through a menu reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A shell word for a path or text.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What a command prints (standard output and error) and its exit code.
std::pair<int, std::string> Capture(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, ""};
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class Shortcut : public ::testing::Test {
 protected:
  void SetUp() override {
    environment.Set("XDG_DATA_HOME", (Home() / "data").string());
    environment.Set("XDG_CONFIG_HOME", (Home() / "config").string());
    environment.Set("XDG_CONFIG_DIRS", (Home() / "etc").string());
    environment.Set("XDG_DATA_DIRS", (Home() / "share").string());
    environment.Set("AURELON_COMMON_DESKTOP", (Home() / "Desktop").string());
    for (const char* moved : {"AURELON_COMMON_PROGRAMS", "AURELON_APPDATA", "XDG_MENU_PREFIX"}) environment.Set(moved, std::nullopt);
    // The program the links start: it notes the arguments it was given,
    // written whole before the note appears under its name.
    WriteFile(Program() / "Focusline",
              "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$0\" \"$@\" > \"$d/started.tmp\"\n"
              "mv \"$d/started.tmp\" \"$d/started.txt\"\n");
    fs::permissions(Program() / "Focusline", fs::perms::owner_all);
    // The desktop's base menu, which takes in every merge file.
    WriteFile(Home() / "etc" / "menus" / "applications.menu",
              "<Menu><Name>Applications</Name><DefaultAppDirs/><DefaultDirectoryDirs/><DefaultMergeDirs/></Menu>\n");
  }

  fs::path Home() const { return dir.path(); }
  fs::path Program() const { return Home() / "Program Files" / "Aurelon"; }
  fs::path QuickStarts() const { return Home() / "data" / "applications" / "Somnexa" / "Aurelon" / "Quick Starts"; }
  fs::path Desktop() const { return Home() / "Desktop"; }

  int Run(std::vector<std::string> arguments) {
    testx::ChildProcess child((fs::path(AURELON_PROGRAM_DIR) / "Shortcut").string(), std::move(arguments));
    return child.WaitFor(std::chrono::seconds(30)).value_or(-1);
  }
  int Make(const std::string& favourite, const std::string& group = "Somnexa\\Aurelon") {
    return Run({"1", group, win32::ToUtf8(win32::WindowsPath(Program().string())), "Focusline.exe", favourite});
  }

  // The menu as a desktop reads it: "<submenu>/.../<entry name>" lines.
  std::string MenuLines() {
    const std::string script =
        "import xdg.Menu\n"
        "def walk(menu, path):\n"
        "    for entry in menu.getEntries():\n"
        "        if isinstance(entry, xdg.Menu.Menu): walk(entry, path + [entry.getName()])\n"
        "        elif isinstance(entry, xdg.Menu.MenuEntry): print('/'.join(path + [entry.DesktopEntry.getName()]))\n"
        "walk(xdg.Menu.parse(), [])\n";
    const auto [code, output] = Capture("/usr/bin/python3 -c " + Quoted(script));
    EXPECT_EQ(code, 0) << output;
    return output;
  }

  TempDir dir;
  ScopedEnvironment environment;
};

TEST_F(Shortcut, EntriesAreValidStartTheProgramOnTheFavouriteAndFormASubmenu) {
  // Blanks, and the characters the entry format quotes or reserves.
  const std::string names[] = {"My Relax", "Mia \"deep\" $HOME 100% `x` 'y'"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Make(name), 0);
    const fs::path menuEntry = QuickStarts() / (name + ".desktop");
    const fs::path desktopEntry = Desktop() / (name + ".desktop");
    ASSERT_TRUE(fs::exists(menuEntry));
    ASSERT_TRUE(fs::exists(desktopEntry));
    EXPECT_NE(fs::status(desktopEntry).permissions() & fs::perms::owner_exec, fs::perms::none)
        << "the desktop copy may be run";
    std::vector<fs::path> entries{menuEntry, desktopEntry};
    for (const auto& item : fs::directory_iterator(Home() / "data" / "desktop-directories")) entries.push_back(item.path());
    EXPECT_EQ(entries.size(), 5u) << "three directory entries";
    for (const fs::path& entry : entries) {
      const auto [code, output] = Capture("desktop-file-validate " + Quoted(entry.string()));
      EXPECT_EQ(code, 0) << entry << "\n" << output;
      EXPECT_EQ(output, "") << entry;
    }
    // Started by the desktop's launcher: its Exec split by the format's
    // rules gives the program and the favourite's file as one argument.
    for (const fs::path& entry : {menuEntry, desktopEntry}) {
      fs::remove(Program() / "started.txt");
      const auto [code, output] = Capture("gio launch " + Quoted(entry.string()));
      EXPECT_EQ(code, 0) << output;
      for (int i = 0; i < 500 && !fs::exists(Program() / "started.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_EQ(ReadFile(Program() / "started.txt"), (Program() / "Focusline").string() + "\n" + name + ".fvr\n")
          << entry;
    }
  }
  EXPECT_EQ(MenuLines(), "Somnexa/Aurelon/Quick Starts/" + names[1] + "\nSomnexa/Aurelon/Quick Starts/My Relax\n");
}

TEST_F(Shortcut, NamesReachingOutsideTheFoldersAreRefused) {
  struct Case {
    const char* group;
    const char* favourite;
    // A group with no second level places no link and removes only the
    // desktop's: that is no failure.
    int result = 1;
  };
  const Case cases[] = {
      {"Somnexa\\Aurelon", "../Evil"}, {"Somnexa\\Aurelon", "a/b"},       {"Somnexa\\Aurelon", "a\\b"},
      {"Somnexa\\Aurelon", ""},        {"Somnexa\\Aurelon", ".."},        {"Somnexa", "Calm", 0},
      {"\\Aurelon", "Calm", 0},        {"Somnexa\\", "Calm"},             {"Somnexa\\Aurelon\\More", "Calm"},
      {"..\\Aurelon", "Calm"},         {"Somnexa/..\\Aurelon", "Calm"},   {"Somnexa\\..", "Calm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make(c.favourite, c.group), c.result) << c.group << " " << c.favourite;
    EXPECT_EQ(Run({"2", c.group, c.favourite}), c.result) << c.group << " " << c.favourite;
  }
  EXPECT_FALSE(fs::exists(Home() / "data")) << "nothing was made";
  // The desktop folder itself is there as on any system; nothing was put in it.
  EXPECT_TRUE(!fs::exists(Desktop()) || fs::is_empty(Desktop()));
  EXPECT_FALSE(fs::exists(Home() / "config"));
  EXPECT_EQ(Run({"1", "Somnexa\\Aurelon", "too few"}), 0) << "another number of arguments does nothing";
  EXPECT_FALSE(fs::exists(Home() / "data"));
}

TEST_F(Shortcut, RemovalDeletesOnlyWhatItMade) {
  ASSERT_EQ(Make("Calm"), 0);
  ASSERT_EQ(Make("Keep"), 0);
  ASSERT_EQ(Make("Calm"), 0) << "made again: replaced";
  const std::string foreign = "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n";
  WriteFile(QuickStarts() / "Other.desktop", foreign);
  WriteFile(Desktop() / "Other.desktop", foreign);
  EXPECT_EQ(MenuLines(), "Somnexa/Aurelon/Quick Starts/Calm\nSomnexa/Aurelon/Quick Starts/Keep\n");

  EXPECT_EQ(Run({"2", "Somnexa\\Aurelon", "Calm", "Other", "Missing"}), 0);
  EXPECT_FALSE(fs::exists(QuickStarts() / "Calm.desktop"));
  EXPECT_FALSE(fs::exists(Desktop() / "Calm.desktop"));
  EXPECT_EQ(ReadFile(QuickStarts() / "Other.desktop"), foreign);
  EXPECT_EQ(ReadFile(Desktop() / "Other.desktop"), foreign);
  EXPECT_EQ(MenuLines(), "Somnexa/Aurelon/Quick Starts/Keep\n");

  EXPECT_EQ(Run({"2", "Somnexa", "Keep"}), 0) << "a group of one level still finds the desktop's link";
  EXPECT_FALSE(fs::exists(Desktop() / "Keep.desktop"));
  EXPECT_TRUE(fs::exists(QuickStarts() / "Keep.desktop"));

  EXPECT_EQ(Run({"2", "Somnexa\\Aurelon", "Keep"}), 0);
  EXPECT_TRUE(fs::is_empty(Home() / "config" / "menus" / "applications-merged")) << "no menu left without entries";
  EXPECT_EQ(MenuLines(), "");
  EXPECT_TRUE(fs::exists(QuickStarts() / "Other.desktop"));
}

}  // namespace
