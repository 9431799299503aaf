// Focusline, the main program: it starts the file log, makes its own
// folder the working directory (the program reads its application folder
// from there, and a user may start it from anywhere), puts its windows on
// the display, hands the launcher the pieces that sit above it (the client
// browser, the review statistics) and runs the application object.
#include <cstdio>
#include <string>

#include "clients/ClientBrowser.h"
#include "datafiles/FileLog.h"
#include "db/ProgramObjects.h"
#include "display/DisplayHost.h"
#include "mfc/CString.h"
#include "review/ReviewStatistics.h"
#include "session/CFocuslineApp.h"
#include "win32/Module.h"
#include "win32/ProgramStart.h"
#include "win32/VersionResource.h"

WIN32_VERSION_RESOURCE(AURELON_VERSION_MAJOR, AURELON_VERSION_MINOR, AURELON_VERSION_PATCH, AURELON_VERSION_BUILD, 0x0C0A,
                       1200, win32::kFileTypeApp);

int main(int argc, char** argv) {
  // First of all, so that everything the start does can be logged (to
  // "log.txt" when the user laid one out, else to standard error).
  StartFileLog();
  if (!win32::MakeProgramFolderCurrent()) {
    std::fprintf(stderr, "Focusline: the program's folder cannot be made the working folder.\n");
    return 1;
  }
  if (const std::string why = display::StartDisplayHost(); !why.empty()) {
    std::fprintf(stderr, "Focusline: no display to show the program on (%s).\n", why.c_str());
    return 1;
  }
  Program();
  RegisterReviewStatistics();
  RegisterClientBrowser();
  RegisterRecorderCard();
  CFocuslineApp application;
  // The whole argument text: the name of a favourite to start at once.
  CString commandLine(win32::CommandLineText(argc, argv).c_str());
  // The application object always ends the program from InitInstance, so
  // what AfxWinMain answers is only the last message's parameter: every end
  // the program chose itself is a normal one.
  AfxWinMain(GetModuleHandle(nullptr), nullptr, commandLine.GetBuffer(), SW_SHOWNORMAL);
  display::StopDisplayHost();
  return 0;
}
