/*
 * Rebuilds a group's menu files from what lies on disk, so no list of favourites is kept between
 * runs. Update scans the group's folder, then either writes the directory entries and the merge
 * file afresh or hands over to Remove. Links must therefore be saved or deleted before Update is
 * called. File system errors are swallowed, and callers get no report of them.
 */
#include "QuickStartMenu.h"

#include <fstream>
#include <set>

#include "win32/Path.h"
#include "win32/ShellLink.h"

namespace fs = std::filesystem;

namespace {

constexpr char kQuickStarts[] = "Quick Starts";

// Escapes element content only; quotes stay as they are, so the result does not suit an attribute
// value.
std::string XmlText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// The entries of the folder, by file name.
std::set<std::string> FavouriteEntries(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  // A missing folder sets the error and gives no items, so it counts as empty. The set sorts the
  // names, which keeps the merge file's order independent of the directory's.
  for (const auto& item : fs::directory_iterator(folder, error))
    if (item.path().extension() == ".desktop" && IsFavouriteLink(item.path())) names.insert(item.path().filename());
  return names;
}

bool WriteDirectoryEntry(const fs::path& file, const std::string& name) {
  std::ofstream out(file, std::ios::trunc);
  out << "[Desktop Entry]\nType=Directory\nName=" << name << "\n";
  // Flushed before the test, since a failed write could otherwise stay hidden in the buffer.
  return static_cast<bool>(out.flush());
}

}  // namespace

// Both the menu's contents and the deletion of links rest on this test: loosening it would list
// foreign entries and let them be deleted.
bool IsFavouriteLink(const fs::path& file) {
  win32::ShellLink link;
  return win32::LoadShellLink(win32::WindowsPath(file.string()), link) && !link.target.empty();
}

QuickStartMenu::QuickStartMenu(fs::path programs, fs::path mergeFolder, std::string first, std::string second)
    : programs_(std::move(programs)), mergeFolder_(std::move(mergeFolder)), first_(std::move(first)),
      second_(std::move(second)) {}

fs::path QuickStartMenu::Folder() const { return programs_ / first_ / second_ / kQuickStarts; }

fs::path QuickStartMenu::MergeFile() const { return mergeFolder_ / ("aurelon-" + first_ + "-" + second_ + ".menu"); }

// Needs an applications folder without a trailing slash: "data/applications" gives
// "data/desktop-directories", but "data/applications/" would put the entries inside the
// applications folder.
fs::path QuickStartMenu::DirectoryEntry(const std::string& id) const {
  return programs_.parent_path() / "desktop-directories" / (id + ".directory");
}

void QuickStartMenu::Update() const {
  const std::set<std::string> entries = FavouriteEntries(Folder());
  if (entries.empty()) {
    Remove();
    return;
  }
  const std::string firstId = "aurelon-" + first_;
  const std::string secondId = firstId + "-" + second_;
  const std::string quickId = secondId + "-quick-starts";
  std::error_code error;
  fs::create_directories(DirectoryEntry(firstId).parent_path(), error);
  WriteDirectoryEntry(DirectoryEntry(firstId), first_);
  WriteDirectoryEntry(DirectoryEntry(secondId), second_);
  WriteDirectoryEntry(DirectoryEntry(quickId), kQuickStarts);
  fs::create_directories(mergeFolder_, error);
  // An entry in a folder under the applications folder is known by its
  // path there, the folders joined by dashes.
  const std::string idPrefix = first_ + "-" + second_ + "-" + kQuickStarts + "-";
  std::ofstream menu(MergeFile(), std::ios::trunc);
  menu << "<Menu>\n <Name>Applications</Name>\n"
       << " <Menu>\n  <Name>" << XmlText(first_) << "</Name>\n  <Directory>" << XmlText(firstId)
       << ".directory</Directory>\n"
       << "  <Menu>\n   <Name>" << XmlText(second_) << "</Name>\n   <Directory>" << XmlText(secondId)
       << ".directory</Directory>\n"
       << "   <Menu>\n    <Name>" << kQuickStarts << "</Name>\n    <Directory>" << XmlText(quickId)
       << ".directory</Directory>\n    <Include>\n";
  // With levels Somnexa and Aurelon, Calm.desktop is listed as "Somnexa-Aurelon-Quick
  // Starts-Calm.desktop".
  for (const std::string& entry : entries) menu << "     <Filename>" << XmlText(idPrefix + entry) << "</Filename>\n";
  menu << "    </Include>\n   </Menu>\n  </Menu>\n </Menu>\n</Menu>\n";
}

void QuickStartMenu::Remove() const {
  std::error_code error;
  fs::remove(MergeFile(), error);
  const std::string firstId = "aurelon-" + first_;
  const std::string secondId = firstId + "-" + second_;
  fs::remove(DirectoryEntry(secondId + "-quick-starts"), error);
  // The upper levels may hold other groups of the same maker.
  if (fs::remove(Folder(), error) && fs::remove(Folder().parent_path(), error)) {
    // Reached only if both lower folders were just removed; remove fails on a folder that still
    // holds anything, which ends the climb.
    fs::remove(DirectoryEntry(secondId), error);
    if (fs::remove(Folder().parent_path().parent_path(), error)) fs::remove(DirectoryEntry(firstId), error);
  }
}
