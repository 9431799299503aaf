// Stamping: rebuilding the trailer of a content file from its database,
// after the file has passed the comparison with its template.
#pragma once

#include "mfc/CString.h"

// Answers of the stamping operations; any other positive answer is the
// template comparison's (1, 10 to 19).
enum TStampStatus {
  stampDone = 0,
  stampNoFile = 5,           // screens: also a path without extension
  stampNoDatabase = 6,
  stampReadError = 7,        // the information row could not be read
  stampOtherChannelSet = 8,  // the screen lies in another channel set's folder
};

int StampChannelSetFile(const CString& path);
int StampFavouriteFile(const CString& path);
int StampScriptFile(const CString& path);
// channelSet, when given, receives the row's channel set (unless the file is
// "Temp.scr").
int StampScreenFile(const CString& path, CString* channelSet = nullptr);
int StampSessionProtocolFile(const CString& path);
int StampSessionSettingsFile(const CString& path);
