// The application folder, the data root and small file and folder helpers.
//
// The application folder holds the programs, the language library and the
// empty templates (".emp"); the data root "Veltrane\Aurelon" below the
// common application-data folder holds the client database, the working
// copies and the content folders. Paths are the suite's backslash paths.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

// The process's current folder as it was at the first call that could read
// it, remembered for the rest of the run. buffer holds MAX_PATH characters;
// answers the characters written, 0 when the folder cannot be read.
int GetProgramFolder(LPTSTR buffer);
// The same as a text (empty when it cannot be read).
CString GetProgramFolderText();

// A file directly in the data root.
CString DataRootFile(LPCTSTR name);

// The data root, created when missing: 1 on success; 3 (local: 2) when the
// application-data folder is unknown, 4 when the maker folder and 5 when
// the data root cannot be made accessible. The data root is in buffer also
// on 4 and 5.
int GetDataFolder(int bufferSize, LPTSTR buffer, bool local);
int GetCommonDataFolder(int bufferSize, LPTSTR buffer);
int GetLocalDataFolder(int bufferSize, LPTSTR buffer);

// Makes a data folder (or file) usable by every user of the suite: on this
// system the suite's users share the group of the data root, so the owner
// and the group get full access and nobody else gets any (the data root
// holds clients' health data). With inheritable, a folder passes its group
// on to what is made in it. An object whose group already has full access
// is left as it is. False when the object cannot be changed.
bool GrantEveryoneFullAccess(LPCTSTR path, bool inheritable);

// Reads the text value "AurelonDir" of the product key, open in `key`,
// into buffer (MAX_PATH characters); false when the key is null or the
// value cannot be read as text.
bool ReadInstallFolderFromKey(LPTSTR buffer, HKEY key);

// "Veltrane" below the common documents folder, created when missing:
// 0 success, 1 folder unknown, 2 not creatable.
int GetCommonDocumentsFolder(CString& folder);

// True when a file search finds anything (a file or a folder) at the path.
bool FileExists(LPCTSTR path);
bool IsExistingFolder(LPCTSTR path);
// False for a missing file; else whether it cannot be opened for reading
// while others are denied writing (someone else writes it), or a word
// processor holds it open (its lock file ".~lock.<name>#" lies beside it).
bool IsFileLocked(LPCTSTR path);
// The folder exists or this one level could be made; else text 3334 with the
// path as a warning without owner, and false.
bool EnsureFolderExists(LPCTSTR path);
// The named folder of the data root exists or could be made; else a warning
// (owner given) of the caller's text (each program takes it from its own
// language library), a blank, a backslash and the name, and false.
bool EnsureDataRootSubfolder(LPCTSTR name, HWND owner, const CString& text);
// Empties the data root's "temp" folder and makes its "reports" folder.
void PrepareTempFolder();
// Deletes what the folder holds, recursively; the folder stays. What cannot
// be deleted (a read-only file, its folders) stays too.
void EmptyFolder(LPCTSTR path);
// Copies the files of folder `from` and of its folders into `to`, making
// the folders on the way; a file that `to` already has is left as it is.
void CopyMissingFiles(LPCTSTR from, LPCTSTR to);
// Whether the data root's "Channels" folder holds a channel set ("*.chs").
bool DataRootHasChannelSets();
// The first of the data root's "HTML5\<kind>\<name>" folders that exists,
// kinds in the order Circular, Linear, Binary, Counter, Other: 1 with the
// path in path (MAX_PATH characters), else 2.
int FindAnimationFolder(LPCTSTR name, LPTSTR path);
// Copies the source folder with everything in it into the destination
// parent (made with its missing parents). Failures are written to standard
// output and otherwise ignored; answers 0.
int CopyFolderTree(LPCTSTR source, LPCTSTR destinationParent);

// The part of a path after its last backslash (the whole path without one).
CString FileNameOfPath(const CString& path);
// A name that stays inside the folder it is looked up in: not empty, not
// ".", no folder separator, no drive and no "..". Names that screen content or a
// data file gives must pass this before they are joined to a folder.
bool IsBareFileName(const CString& name);
