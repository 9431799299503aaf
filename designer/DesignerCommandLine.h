// The designer's command line: the screen file name (or the new-screen
// name), the channel-set file name and a number nobody uses, separated by
// blanks. A screen name may hold blanks before its first "." and a
// channel-set name anywhere.
#pragma once

#include "mfc/CString.h"

struct DesignerCommandLine {
  // The line names a screen: the run opens it, pictures it and hands it
  // back through the exchange file.
  bool exchangeFileMode = false;
  CString screen;
  CString channelSet;
  int number = 0;
};

DesignerCommandLine ParseDesignerCommandLine(const CString& text);
