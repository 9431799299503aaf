// MIDI files played through the program's synthesiser, as the sequencer
// device of the Windows multimedia interface played them: each playback has
// a device id, and the window given is told with MM_MCINOTIFY when the file
// has played to its end.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

// The playback's device id; 0 when the file is no MIDI file or no MIDI
// output opens.
int PlayMidiFile(HWND notify, const CString& file);
// Stops the playback and closes its device; nothing for an unknown id.
void CloseMidiFile(int id);
