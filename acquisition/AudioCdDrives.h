// The audio CD that sound feedback plays from. A Linux system has no ".cda"
// files: a drive's audio tracks are counted on its disc through libcdio,
// over the optical drives the DVD drive scan lists.
#pragma once

#include <string>

#include "mfc/CString.h"

// The device of the audio CD that sound feedback plays ("/dev/sr0"); empty
// when none is chosen. Callers empty it before a new search.
extern CString AudioCDDrive;

// Counts the optical drives and, separately, those whose disc has audio
// tracks; the first of those becomes AudioCDDrive. The number of drives
// with audio tracks when there is one, else the number of drives (0 when
// there are none). A drive that cannot be read counts as one without audio.
int FindAudioCDDrive();
// The audio tracks of the disc in the drive (a device or a disc image); 0
// when there is no readable disc.
int CountAudioTracks(const CString& drive);
bool HasAudioTracks(const CString& drive);

// How tracks are counted; tests count from a list of their own.
using AudioTrackCounter = int (*)(const std::string& device);
void SetAudioTrackCounter(AudioTrackCounter counter);
