// Glancer, the quick scan program: started by a user with no arguments, it
// makes its own folder the working folder (it finds its sounds and keeps its
// default record name there), puts its windows on the display and runs the
// application object.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "CGlancerApp.h"
#include "display/DisplayHost.h"
#include "mfc/CString.h"
#include "win32/Module.h"
#include "win32/Utf.h"

namespace {

// The upgrade programs' shared start, kept here until it has a home of its
// own: the program's folder becomes the working folder.
bool MakeProgramFolderCurrent() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return false;
  std::filesystem::current_path(program.parent_path(), error);
  return !error;
}

CString ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return CString(win32::FromUtf8(text).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (!MakeProgramFolderCurrent()) {
    std::fprintf(stderr, "Glancer: the program's folder cannot be made the working folder.\n");
    return 1;
  }
  if (const std::string why = display::StartDisplayHost(); !why.empty()) {
    std::fprintf(stderr, "Glancer: no display to show the program on (%s).\n", why.c_str());
    return 1;
  }
  CGlancerApp application;
  CString commandLine = ArgumentText(argc, argv);
  AfxWinMain(GetModuleHandle(nullptr), nullptr, commandLine.GetBuffer(), SW_SHOWNORMAL);
  display::StopDisplayHost();
  return 0;
}
