// Queries on the information blocks of channel sets, scripts, screens and
// favourites, and the save dialog through which a script gets its name.
//
// Names are file names with their extension in their folder of the data
// root: "Channels", "Scripts", "Presets", and for a screen the folder of
// its channel set below "Screens" (the channel-set name less its last four
// characters). A file without a valid information block is read from its
// information table, and gets the block appended.
#pragma once

#include <cstdint>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

// The description of the file, or empty and false; with showMessage a
// failure is told by text 189 followed by the name as given.
bool GetChannelSetDescription(CString& description, const CString& channelSet, HWND owner, bool showMessage);
bool GetScriptDescription(CString& description, const CString& script, HWND owner, bool showMessage);
// The screen is taken from the folder of the current channel set.
bool GetScreenDescription(CString& description, const CString& screen, HWND owner, bool showMessage);
// The channel set the script names. An empty script name (text 2556) and a
// script without channel set (text 6043) are told whatever showMessage says.
bool GetScriptChannelSet(CString& channelSet, const CString& script, HWND owner, bool showMessage);

// The identifier recorded in the file: 0 when the file does not exist, -1
// when its information cannot be read. A null name stands for the current
// channel set, script or favourite. No messages.
int GetChannelSetId(LPCTSTR channelSet);
int GetScriptId(LPCTSTR script);
int GetPresetId(LPCTSTR favourite);
// The screen in the folder of the given channel set (null names count as
// empty ones).
int GetScreenId(LPCTSTR channelSet, LPCTSTR screen);

// The encoder protocol of the channel set the script names; 255 when it
// cannot be found out.
uint8_t GetScriptEncoderProtocol(const CString& script, HWND owner);

// The save dialog for a script in the data root's "Scripts" folder,
// proposing the name with the characters a file name cannot hold turned
// into "_". True with the chosen name (".prt", no folder); an existing file
// is replaced only after text 768 is answered Yes, and deleted unless it is
// the current script's own file.
bool AskScriptFileName(CString& fileName, const CString& proposed, HWND owner);
