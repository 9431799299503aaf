// Client and session folders under the data root: their names, the highest
// session number of a client, copying a session folder's files, the exit
// clean-up of unfinished session folders and stripping a packed session
// folder down to its archive.
//
//   client folder    data root + "\Clients" + ClientFolderName(id)
//   session folder   client folder + SessionFolderName(number)
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// "\" + the id in decimal.
CString ClientFolderName(int clientId);
// The client's folder: data root + "\Clients" + ClientFolderName(id).
CString ClientFolderPath(int clientId);
// "\Sess" + the number with at least four digits ("\Sess0012", "\Sess12345").
CString SessionFolderName(int sessionNumber);
// The folder of the current client's current session: the data root,
// "\Clients", the client's and the session's folder names.
CString CurrentSessionFolder();
// The number of a session folder's name: the whole number after "Sess" (any
// case), so "Sess12345" is 12345 and never shares a number with "Sess2345".
// 0 for a name that is not "Sess" followed by digits only.
int SessionNumberOfFolderName(const CString& name);
// The name a session folder's cabinet archive has inside it: the folder's
// own name + ".cab" ("...\Sess0042" gives "Sess0042.cab").
CString SessionCabName(const CString& sessionFolder);

// The highest session number among the client's session folders; 0 when
// there is none or the client folder is missing.
int GetLastSessionNumber(int clientId);

// Copies the files (not the folders) of source into target, made when
// missing; a lower-case ".cab" file is stored under the target's archive
// name. False after a copy that failed (text 596 with the source path) or
// at a file name without a dot (silently); what was copied stays.
bool CopySessionFolderFiles(const CString& source, const CString& target, HWND owner);

// Run at exit: removes the session folders of every client that were left
// unfinished (neither an archive nor "Settings.dat") and hold no recording,
// then the data root's "vtmp*.tmp" files. A folder that holds "Session.dat"
// or its continuation pieces, and a folder that is not named as a session
// folder, are kept. An entry that cannot be deleted is reported (text 595)
// and ends the clean-up.
void CleanIncompleteSessionFolders(HWND owner);

// True when the session folder holds work worth keeping: a recording
// ("Session.dat" or a piece of it), "Settings.dat" or a cabinet archive.
bool SessionFolderHoldsWork(const CString& folder);

// Deletes the entries of the folder whose names have an extension other
// than "cab" (any case); silent.
void DeleteNonCabFiles(const CString& folder);
