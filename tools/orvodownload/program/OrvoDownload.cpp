// OrvoDownload, the wearable session download tool: started by a user with
// no arguments, it puts its window on the display and runs the application
// object. It keeps the folder it was started in: the wearable library reads
// its network emulator's settings from there.
#include <cstdio>
#include <string>

#include "COrvoDownloadApp.h"
#include "display/DisplayHost.h"
#include "mfc/CString.h"
#include "win32/Module.h"
#include "win32/ProgramStart.h"
#include "win32/VersionResource.h"

WIN32_VERSION_RESOURCE(AURELON_VERSION_MAJOR, AURELON_VERSION_MINOR, AURELON_VERSION_PATCH, AURELON_VERSION_BUILD, 0x0409,
                       1200, win32::kFileTypeApp);

int main(int argc, char** argv) {
  if (const std::string why = display::StartDisplayHost(); !why.empty()) {
    std::fprintf(stderr, "OrvoDownload: no display to show the program on (%s).\n", why.c_str());
    return 1;
  }
  COrvoDownloadApp application;
  CString commandLine(win32::CommandLineText(argc, argv).c_str());
  const int exitCode = AfxWinMain(GetModuleHandle(nullptr), nullptr, commandLine.GetBuffer(), SW_SHOWNORMAL);
  display::StopDisplayHost();
  return exitCode;
}
