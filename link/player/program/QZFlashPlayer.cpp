// QZFlashPlayer, the animation player: started with a movie's path (by the
// main program's connection instrument, or by hand), it shows its window on
// the display and runs the application object.
#include <cstdio>
#include <string>

#include "CFlashPluginApp.h"
#include "display/DisplayHost.h"
#include "mfc/CString.h"
#include "win32/Module.h"
#include "win32/ProgramStart.h"

int main(int argc, char** argv) {
  CFlashPluginApp::HoldTermination();
  if (const std::string why = display::StartDisplayHost(); !why.empty()) {
    std::fprintf(stderr, "QZFlashPlayer: no display to show the program on (%s).\n", why.c_str());
    return 1;
  }
  CFlashPluginApp application;
  CString commandLine(win32::CommandLineText(argc, argv).c_str());
  AfxWinMain(GetModuleHandle(nullptr), nullptr, commandLine.GetBuffer(), SW_SHOWNORMAL);
  display::StopDisplayHost();
  return 0;
}
