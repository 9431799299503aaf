// Upkeep of whole database files: compaction in place through a temporary
// file, and the engine version of a file.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

// Compacts source into a new destination file; S_OK or the failure's code.
// A source in Jet's own format is converted into this engine's format, as
// Jet's compaction wrote older formats as Jet 4.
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

// Whether the file is in Jet's own format: a database an earlier
// installation of the suite left, read once to convert it.
bool IsJetFormatFile(LPCTSTR path);

// Converts a file in Jet's own format in place: through a temporary file in
// folder (the data root), moved over the file only when complete, with the
// bytes the suite kept behind the database (its trailer) appended again
// unchanged. The file is claimed for the whole conversion, as a compaction
// claims its file. False, the file left as it was, when the file cannot be
// read whole, is held open by another process or the converted file cannot
// replace it; true when another process converted it meanwhile.
bool ImportJetDatabaseFile(LPCTSTR path, LPCTSTR folder);
