// Which session a settings copy belongs to, told by its path: a copy lies
// in "...\Clients\<client id>\<session folder>\Settings.dat". SessionMender
// finds the copy's Sessions row through these numbers.
#pragma once

#include "mfc/CString.h"

struct SessionCopyIds {
  int clientId = 0;
  int sessionNumber = 0;
};

// Whether a one-file argument names a settings copy: at least 12
// characters, and "Settings.dat" (any case) behind the last separator, so
// the working copy "SettingsTemp.dat" is none.
bool IsSessionSettingsCopyPath(const CString& path);

// The client id is the leading digits of the client folder's name (0 when
// there are none); the session number is the number of the session folder
// as the session folders count it, so "Sess10001" is 10001 and "Notes" 0.
// Either separator splits the path.
SessionCopyIds SessionCopyIdsOfPath(const CString& path);

// The leading decimal digits of a client folder's name; 0 without any.
int ClientIdOfFolderName(const CString& name);

