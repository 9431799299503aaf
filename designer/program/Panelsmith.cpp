// Panelsmith, the screen designer: started by the main program (and the
// screen picture tool) with a screen, a channel set and a number, it opens
// the screen on its canvas, writes the screen's picture, hands the screen's
// name back through "Trans.tmp" and ends. Its message boxes show on the X
// display when there is one; without one they take their default button
// and go to standard error.
#include <cstdio>

#include "designer/CPanelsmithApp.h"
#include "mfc/CString.h"
#include "tools/upgrade/frame/UpgradeProgram.h"
#include "win32/Module.h"
#include "win32/ProgramStart.h"
#include "win32/VersionResource.h"

WIN32_VERSION_RESOURCE(AURELON_VERSION_MAJOR, AURELON_VERSION_MINOR, AURELON_VERSION_PATCH, AURELON_VERSION_BUILD, 0x0409,
                       1200, win32::kFileTypeApp);

int main(int argc, char** argv) {
  if (!win32::MakeProgramFolderCurrent()) {
    std::fprintf(stderr, "Panelsmith: the program's folder cannot be made the working folder.\n");
    return 1;
  }
  const bool onScreen = StartProgramScreen("Panelsmith", true);
  CPanelsmithApp application;
  CString commandLine(win32::CommandLineText(argc, argv).c_str());
  const int exitCode = AfxWinMain(GetModuleHandle(nullptr), nullptr, commandLine.GetBuffer(), SW_HIDE);
  StopProgramScreen(onScreen);
  return exitCode;
}
