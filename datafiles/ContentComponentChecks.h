// Checks that the files a favourite or a script names are present and
// readable, and of everything the current script session needs.
#pragma once

#include <cstdint>

#include "mfc/CArray.h"
#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// Which media instruments the screens of the script session being prepared
// hold, as the last CheckScriptMediaComponents found.
struct TSessionMediaNeeds {
  int32_t movieInstruments = 0;  // the first screen's Movie count; 2 when screens disagree on a single camera
  bool audioKind6 = false;       // a sound plays from an audio CD
  bool dvdInstrument = false;
  bool dvdZoomSource = false;
  bool epInstrument = false;
  bool epStimulusKind = false;
  bool videoInstrument = false;
};
extern TSessionMediaNeeds g_SessionMediaNeeds;

// part 0: the session and the review components, 1 the session's, 2 the
// review's. Names of missing and unreadable files are added, once each, to
// the caller's lists. 2 when a file whose absence stops the check is
// missing, 1 when such a file cannot be read, else 0.
int CheckFavouriteComponents(const CString& favourite, HWND owner, int part, CStringArray& unreadable,
                             CStringArray& missing);
// The script file, its information and (parts 0 and 1) its database.
int CollectScriptComponents(const CString& script, int part, CStringArray& unreadable, CStringArray& missing);
// The current script, its channel set and prompt sounds, and every screen
// of the working "Protocol.dat" with its media files; the first missing
// file is told and ends the check with false. Fills g_SessionMediaNeeds.
bool CheckScriptMediaComponents(HWND owner);
