// Carrying virtual-channel settings between the channel set, the list of
// setting changes recorded during a session and a settings file: storing
// edited settings and recorded changes, replaying the changes in review up
// to a session time, and preparing a channel set for the review of a
// recorded session.
#pragma once

#include "mfc/CString.h"

class ISessionChannelSet;
struct HWND__;
using HWND = HWND__*;

// Writes the edited settings blocks of the channel set's virtual channels
// and the current values of its general constants into the settings file
// (the callers pass the working "SettingsTemp.dat"). Only channels edited
// in the set are written; no row is added or deleted.
bool SaveVirtualChannelSettings(HWND owner, ISessionChannelSet& channelSet, const CString& settingsPath);
// Writes every recorded change of the list, in list order, into the
// settings file, so that it ends with the settings after the last change.
// True at once for an empty list.
bool StoreMultiSettings(HWND owner, const CString& settingsPath);
// Returns the channel set to the working copy's settings and applies the
// recorded changes up to and including the session time.
void ReplaySettingsChangesUntil(ISessionChannelSet& channelSet, double sessionTime);
// The program-wide option that keeps the session window and the settings
// editor from replaying the recorded changes into the channel set; clear
// unless the program sets it.
extern bool g_bSuppressSettingsReplay;
// Opens the recording, connects the current channel set and loads the
// working copy's settings into it; false after a message, with the
// recording closed and the set emptied where it had been opened.
bool OpenSessionDataForReview(HWND owner, ISessionChannelSet& channelSet, int processingMode,
                              const CString& recordingPath);
