// Focusline, the main program: it starts the file log, makes its own
// folder the working directory (the program reads its application folder
// from there, and a user may start it from anywhere), puts its windows on
// the display and runs the application object.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "datafiles/FileLog.h"
#include "db/ProgramObjects.h"
#include "display/DisplayHost.h"
#include "mfc/CString.h"
#include "review/ReviewStatistics.h"
#include "session/CFocuslineApp.h"
#include "win32/Module.h"
#include "win32/Utf.h"

namespace {

bool MakeProgramFolderCurrent() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return false;
  std::filesystem::current_path(program.parent_path(), error);
  return !error;
}

// Shows the program's windows on the X display. Answers why it cannot, or
// an empty text.
std::string StartDisplay() { return display::StartDisplayHost(); }

// The whole argument text, as the command line of the system the program
// was made for gives it: the name of a favourite to start at once.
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
  // First of all, so that everything the start does can be logged (to
  // "log.txt" when the user laid one out, else to standard error).
  StartFileLog();
  if (!MakeProgramFolderCurrent()) {
    std::fprintf(stderr, "Focusline: the program's folder cannot be made the working folder.\n");
    return 1;
  }
  if (const std::string why = StartDisplay(); !why.empty()) {
    std::fprintf(stderr, "Focusline: no display to show the program on (%s).\n", why.c_str());
    return 1;
  }
  Program();
  RegisterReviewStatistics();
  CFocuslineApp application;
  CString commandLine = ArgumentText(argc, argv);
  // The application object always ends the program from InitInstance, so
  // what AfxWinMain answers is only the last message's parameter: every end
  // the program chose itself is a normal one.
  AfxWinMain(GetModuleHandle(nullptr), nullptr, commandLine.GetBuffer(), SW_SHOWNORMAL);
  display::StopDisplayHost();
  return 0;
}
