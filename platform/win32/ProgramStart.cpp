/*
 * Moves the process into its own program's folder and turns its arguments into one UTF-16 text,
 * reporting a failed folder change instead of throwing.
 */
#include "win32/ProgramStart.h"

#include <filesystem>

#include "win32/Module.h"
#include "win32/Utf.h"

namespace win32 {

bool MakeProgramFolderCurrent() {
  std::error_code error;
  // The kernel's link names the running program itself, so neither argv[0] nor the starting folder
  // matters.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return false;
  std::filesystem::current_path(program.parent_path(), error);
  return !error;
}

std::u16string ProgramFolderName() {
  char16_t path[4096] = {};
  const std::u16string program(path, GetModuleFileName(nullptr, path, 4096));
  const size_t slash = program.find_last_of(u"\\/");
  return slash == std::u16string::npos ? program : program.substr(0, slash);
}

std::u16string CommandLineText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return FromUtf8(text);
}

}  // namespace win32
