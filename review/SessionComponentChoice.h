// Giving a stored session another channel set or script before it is
// reviewed or exported: the user's choice becomes the current one and the
// current session's working settings (and script copy) are rebuilt for it.
// On a failure or no change the current names are put back.
#pragma once

#include "mfc/CString.h"

class CWnd;

enum class ComponentChoice { kUnchanged, kCancelled, kChosen };

// Another channel set; kChosen after "SettingsTemp.dat" was rebuilt for it.
ComponentChoice ChooseSessionChannelSet(CWnd* parent, const CString& currentSet);
// Another script (with its channel set); kChosen after the working script
// copy was renewed, settingsRebuilt telling whether the channel set changed
// with it. kCancelled leaves the working script copy for the caller to
// restore.
ComponentChoice ChooseSessionScript(CWnd* parent, const CString& currentSet, const CString& currentScript,
                                    bool& settingsRebuilt);
