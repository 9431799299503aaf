// The document that describes a screen: a file beside the screen file with
// the screen's name and one of the known extensions, found in the order
// PDF, RTF, ODT, DOC, DOCX, HTM, HTML. The screen choosers and the session
// window open it with the program the system has for it.
#pragma once

#include "mfc/CString.h"

struct ScreenDocument {
  enum Kind { kNone = 0, kPdf, kWordPad, kWord, kWebPage };
  CString fileName;  // without its folder
  CString folder;    // the channel set's screen folder name
  int kind = kNone;
  bool Found() const { return kind != kNone && !fileName.IsEmpty(); }
};

// The document of a screen file of a channel set (both plain file names);
// none when there is no such file.
ScreenDocument FindScreenDocument(const CString& channelSetFile, const CString& screenFile);

// Opens the document; a system that cannot shows the kind's text with its
// code (2684 to 2687) as an error.
void OpenScreenDocument(const ScreenDocument& document, HWND owner);
