// How every program of the suite starts: its own folder becomes the working
// folder (the program reads its application folder from there, and a user
// may start it from anywhere), and its arguments, joined by single blanks,
// make the command-line text that the program's own start reads, as the
// command line of the system the suite was made for hands it over whole.
#pragma once

#include <string>

namespace win32 {

// False when the program's folder cannot be found or made current.
bool MakeProgramFolderCurrent();

// The running program's folder as GetModuleFileName names the program,
// without the last separator.
std::u16string ProgramFolderName();

// argv[1..] joined by single blanks, UTF-8 read as UTF-16.
std::u16string CommandLineText(int argc, char** argv);

}  // namespace win32
