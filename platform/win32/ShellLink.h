// Shell links: a file that starts a program with its arguments in a working
// folder, shown with an icon. On this desktop a link is a desktop entry
// (the freedesktop.org launcher format), written under the name the caller
// gives; its Exec line holds the program's path and the arguments as given.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// A link file's extension here (a Windows link is "<name>.lnk"); desktops
// read only entries of this name.
inline constexpr char16_t kShellLinkExtension[] = u".desktop";

struct ShellLink {
  std::u16string target;         // the program, a path as the suite writes it
  std::u16string arguments;      // passed as they stand
  std::u16string workingFolder;  // a suite path
  std::u16string description;
  std::u16string iconPath;       // a suite path
  int iconIndex = 0;
};

// Writes the link to the path (a suite path), replacing a file of that
// name; false when it cannot be written.
bool SaveShellLink(const ShellLink& link, std::u16string_view path);
// Reads back a link that SaveShellLink wrote; false when the file is not
// one.
bool LoadShellLink(std::u16string_view path, ShellLink& link);

}  // namespace win32
