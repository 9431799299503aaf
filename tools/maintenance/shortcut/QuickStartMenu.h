// The "Quick Starts" submenu of the applications menu: the folder chain
// "<first>/<second>/Quick Starts" under the applications folder holds the
// favourites' desktop entries; a menu merge file in the user's menu folder
// ("menus/applications-merged" of the configuration folder) places them as
// that chain of submenus, each named by a directory entry in
// "desktop-directories" beside the applications folder.
#pragma once

#include <filesystem>
#include <string>

class QuickStartMenu {
 public:
  // The applications folder, the menu folder of merge files, and the
  // group's two levels.
  QuickStartMenu(std::filesystem::path programs, std::filesystem::path mergeFolder, std::string first,
                 std::string second);

  // The folder of the entries.
  std::filesystem::path Folder() const;
  // Writes the merge file and the directory entries for the entries the
  // folder holds now; removes them, and the folders left empty, when it
  // holds none.
  void Update() const;

 private:
  std::filesystem::path MergeFile() const;
  std::filesystem::path DirectoryEntry(const std::string& id) const;
  void Remove() const;

  std::filesystem::path programs_;
  std::filesystem::path mergeFolder_;
  std::string first_;
  std::string second_;
};

// Whether the file is a link this program made (mode 2 deletes no other).
bool IsFavouriteLink(const std::filesystem::path& file);
