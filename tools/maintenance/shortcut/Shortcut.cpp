// Shortcut: makes or removes the links that start Focusline on a favourite,
// one in a "Quick Starts" submenu of the applications menu and one on the
// desktop. Focusline runs it, hidden, and waits for it.
//
//   Shortcut 1 <group> <program folder> <program file> <favourite>
//   Shortcut 2 <group> <favourite> [<favourite> ...]
//
// The group is two menu levels separated by a backslash. A link is a
// desktop entry "<favourite>.desktop" whose Exec starts the program with
// "<favourite>.fvr" as one argument. Names that would reach outside the
// menu or desktop folders (empty, "..", a separator beyond the group's
// one) are refused with exit code 1 and nothing touched. Mode 2 deletes
// only links this program made. Nothing is printed.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuickStartMenu.h"
#include "win32/KnownFolders.h"
#include "win32/Path.h"
#include "win32/Process.h"
#include "win32/ShellLink.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;
using Text = std::u16string;

std::optional<fs::path> CommonFolder(int folder) {
  char16_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPath(nullptr, folder, nullptr, 0, buffer))) return std::nullopt;
  return fs::path(win32::NativePath(buffer));
}

bool IsPlainName(const Text& name) {
  return !name.empty() && name.find(u"..") == Text::npos && name.find_first_of(u"\\/") == Text::npos;
}

struct Group {
  std::string first;
  std::string second;
};

// A group without a backslash after its first character names no second
// level: no link can be placed, which is no failure.
bool HasSecondLevel(const Text& group) {
  const size_t last = group.rfind(u'\\');
  return last != Text::npos && last != 0;
}

// The group's two levels, split at its one backslash.
std::optional<Group> SplitGroup(const Text& group) {
  const size_t split = group.find(u'\\');
  if (split == Text::npos) return std::nullopt;
  const Text first = group.substr(0, split);
  const Text second = group.substr(split + 1);
  if (!IsPlainName(first) || !IsPlainName(second)) return std::nullopt;
  return Group{win32::ToUtf8(first), win32::ToUtf8(second)};
}

std::optional<QuickStartMenu> MenuOf(const Group& group) {
  const auto programs = CommonFolder(CSIDL_COMMON_PROGRAMS);
  const auto configuration = CommonFolder(CSIDL_APPDATA);
  if (!programs || !configuration) return std::nullopt;
  return QuickStartMenu(*programs, *configuration / "menus" / "applications-merged", group.first, group.second);
}

void SaveLink(const win32::ShellLink& link, const fs::path& file) {
  win32::SaveShellLink(link, win32::WindowsPath(file.string()));
}

void MakeLinks(const QuickStartMenu& menu, const Text& programFolder, const Text& programFile, const Text& favourite) {
  win32::ShellLink link;
  link.target = programFolder + u"\\" + programFile;
  link.workingFolder = programFolder;
  link.arguments = win32::QuoteCommandLineArgument(favourite + u".fvr");
  link.iconPath = programFolder + u"\\Resources\\Shortcut.png";
  const std::string entry = win32::ToUtf8(favourite + win32::kShellLinkExtension);
  std::error_code error;
  fs::create_directories(menu.Folder(), error);
  SaveLink(link, menu.Folder() / entry);
  menu.Update();
  const auto desktop = CommonFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
  if (!desktop) return;
  SaveLink(link, *desktop / entry);
  // A desktop starts only the entries that may be run.
  fs::permissions(*desktop / entry, fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add, error);
}

void DeleteLink(const fs::path& file) {
  std::error_code error;
  if (IsFavouriteLink(file)) fs::remove(file, error);
}

// Without a menu (a group of one level, under which no link was placed)
// only the desktop's links are removed.
int RemoveLinks(const QuickStartMenu* menu, const std::vector<Text>& favourites) {
  const auto desktop = CommonFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
  if (!desktop) return 1;
  for (const Text& name : favourites) {
    const std::string entry = win32::ToUtf8(name + win32::kShellLinkExtension);
    if (menu) DeleteLink(menu->Folder() / entry);
    DeleteLink(*desktop / entry);
  }
  if (menu) menu->Update();
  return 0;
}

int Run(const std::vector<Text>& arguments, int mode) {
  if (mode != 1 && mode != 2) return 0;
  if ((mode == 1 && arguments.size() != 5) || (mode == 2 && arguments.size() < 3)) return 0;
  const std::vector<Text> favourites = mode == 1 ? std::vector<Text>{arguments[4]}
                                                 : std::vector<Text>(arguments.begin() + 2, arguments.end());
  for (const Text& name : favourites)
    if (!IsPlainName(name)) return 1;
  const std::optional<Group> group = SplitGroup(arguments[1]);
  if (!group) {
    if (HasSecondLevel(arguments[1])) return 1;
    return mode == 1 ? 0 : RemoveLinks(nullptr, favourites);
  }
  const std::optional<QuickStartMenu> menu = MenuOf(*group);
  if (!menu) return mode == 2 ? 1 : 0;
  if (mode == 2) return RemoveLinks(&*menu, favourites);
  MakeLinks(*menu, arguments[2], arguments[3], arguments[4]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(win32::FromUtf8(argv[i]));
  // The mode is the number the first argument starts with.
  const int mode = arguments.empty() ? 0 : std::atoi(argv[1]);
  return Run(arguments, mode);
}
