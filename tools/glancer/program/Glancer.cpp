// Glancer, the quick scan program: started by a user with no arguments, it
// makes its own folder the working folder (it finds its sounds and keeps its
// default record name there), puts its windows on the display and runs the
// application object.
#include <cstdio>
#include <string>

#include "CGlancerApp.h"
#include "display/DisplayHost.h"
#include "mfc/CString.h"
#include "win32/Module.h"
#include "win32/ProgramStart.h"

int main(int argc, char** argv) {
  if (!win32::MakeProgramFolderCurrent()) {
    std::fprintf(stderr, "Glancer: the program's folder cannot be made the working folder.\n");
    return 1;
  }
  if (const std::string why = display::StartDisplayHost(); !why.empty()) {
    std::fprintf(stderr, "Glancer: no display to show the program on (%s).\n", why.c_str());
    return 1;
  }
  CGlancerApp application;
  CString commandLine(win32::CommandLineText(argc, argv).c_str());
  AfxWinMain(GetModuleHandle(nullptr), nullptr, commandLine.GetBuffer(), SW_SHOWNORMAL);
  display::StopDisplayHost();
  return 0;
}
