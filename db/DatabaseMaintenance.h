// Upkeep of whole database files: compaction in place through a temporary
// file, and the engine version of a file.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

// Compacts source into a new destination file; S_OK or the failure's code.
HRESULT JetCompactDatabase(LPCTSTR source, LPCTSTR destination);

// Compacts a closed database file in place through the temporary file of
// the kind (0..7) in folder. False for an unknown kind, a leftover temporary
// file that cannot be deleted, a failed compaction (the file stays as it
// was) and a compacted copy that cannot be moved over the file.
bool CompactDatabaseFile(LPCTSTR databasePath, LPCTSTR folder, int kind);

// 5 for a current database, 4 for a file in Jet's own format, 0 when the
// file cannot be read. needsConversion is set for a file the program
// rebuilds: Jet's format, or one holding the old module tables.
int GetJetEngineType(LPCTSTR path, bool& needsConversion);
bool IsJet4DatabaseFile(LPCTSTR path);
