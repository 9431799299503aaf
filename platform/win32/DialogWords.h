// What the common dialogs say of their own accord, in the language of the
// user interface, as a Windows of that language words it: the title a
// dialog takes when its program gives none, and the file dialogs'
// questions about the name chosen. A language without words of its own
// gets the English ones.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// The title of a common dialog of the kind (kOpenDialogName,
// kSaveDialogName, kColorDialogName, kFontDialogName, kPrintDialogName or
// kBrowseForFolderName); a kind of no dialog is its own title.
std::u16string CommonDialogTitle(std::u16string_view kind);

enum class FileQuestion {
  kPathMissing,  // the folder of the path does not exist
  kFileMissing,  // the file to open does not exist
  kCreate,       // the file to open does not exist: create it?
  kReplace,      // the file to save exists: replace it?
};

// The question or warning about the path (or file name), put in as the
// dialog names it.
std::u16string FileDialogQuestion(FileQuestion question, std::u16string_view path);

}  // namespace win32
