// Shortcut: makes or removes the links that start Focusline on a favourite,
// one in a "Quick Starts" folder of the programs menu and one on the
// desktop. Focusline runs it, hidden, and waits for it.
//
//   Shortcut 1 <group> <program folder> <program file> <favourite>
//   Shortcut 2 <group> <favourite> [<favourite> ...]
//
// The group is two menu levels separated by a backslash. Nothing is printed
// and nothing is reported: a link that cannot be made is passed over.
#include <cstdlib>
#include <string>
#include <vector>

#include "win32/FileApi.h"
#include "win32/KnownFolders.h"
#include "win32/ShellLink.h"
#include "win32/Utf.h"

namespace {

using Text = std::u16string;

bool CommonFolder(int folder, Text& path) {
  char16_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPath(nullptr, folder, nullptr, 0, buffer))) return false;
  path = buffer;
  return true;
}

void EnsureFolder(const Text& folder) {
  const DWORD attributes = GetFileAttributes(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    CreateDirectory(folder.c_str(), nullptr);
}

void MakeLinks(const Text& group, const Text& programFolder, const Text& programFile, const Text& favourite) {
  win32::ShellLink link;
  link.target = programFolder + u"\\" + programFile;
  link.workingFolder = programFolder;
  link.arguments = favourite + u".fvr";
  link.iconPath = programFolder + u"\\Resources\\Shortcut.ico";
  Text programs;
  if (!CommonFolder(CSIDL_COMMON_PROGRAMS, programs)) return;
  // Both levels are needed: without them no link is made at all.
  const size_t split = group.rfind(u'\\');
  if (split == Text::npos || split == 0) return;
  const Text first = programs + u"\\" + group.substr(0, split);
  const Text second = first + u"\\" + group.substr(split + 1);
  const Text quickStarts = second + u"\\Quick Starts";
  for (const Text* folder : {&first, &second, &quickStarts}) EnsureFolder(*folder);
  win32::SaveShellLink(link, quickStarts + u"\\" + favourite + u".lnk");
  Text desktop;
  if (CommonFolder(CSIDL_COMMON_DESKTOPDIRECTORY, desktop)) win32::SaveShellLink(link, desktop + u"\\" + favourite + u".lnk");
}

void DeleteIfPresent(const Text& path) {
  if (GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFile(path.c_str());
}

int RemoveLinks(const Text& group, const std::vector<Text>& favourites) {
  Text programs, desktop;
  if (!CommonFolder(CSIDL_COMMON_PROGRAMS, programs) || !CommonFolder(CSIDL_COMMON_DESKTOPDIRECTORY, desktop)) return 1;
  for (const Text& name : favourites) {
    DeleteIfPresent(programs + u"\\" + group + u"\\Quick Starts\\" + name + u".lnk");
    DeleteIfPresent(desktop + u"\\" + name + u".lnk");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(win32::FromUtf8(argv[i]));
  // The mode is the number the first argument starts with.
  const int mode = arguments.empty() ? 0 : std::atoi(argv[1]);
  if (mode == 1 && arguments.size() == 5) MakeLinks(arguments[1], arguments[2], arguments[3], arguments[4]);
  if (mode == 2 && arguments.size() >= 3)
    return RemoveLinks(arguments[1], std::vector<Text>(arguments.begin() + 2, arguments.end()));
  return 0;
}
