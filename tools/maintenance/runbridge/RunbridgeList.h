// What Runbridge reads: its command line and its list of programs.
//
// The command line: a first character and a blank set the all-files pass
// (" C" for every program) when that character is "C" or "c"; a piece
// ending in ".dat", from the start or behind that first character and
// blank, names the list instead of "ModifyFiles.dat".
//
// The list: UTF-16 (either byte order) or UTF-8 when it starts with the
// byte-order mark, else text of the ANSI code page. Its text is cut at
// every blank; each piece ending exactly in ".exe" names a program of the
// program folder, in the list's order. A line break is no separator.
// Names holding a path separator or ".." are ignored: the list names
// programs of the program folder only.
#pragma once

#include <string>
#include <vector>

#include "mfc/CString.h"

struct RunbridgeCommand {
  bool passC = false;
  CString listName = _T("ModifyFiles.dat");
};

RunbridgeCommand ParseRunbridgeCommandLine(const CString& commandLine);

// The text of a list file's bytes, CR LF turned into LF.
CString DecodeRunbridgeList(const std::string& bytes);

// The program names of a decoded list, in order.
std::vector<CString> ListedPrograms(const CString& text);
