// Whole database files: making an empty one (ADOX's Catalog.Create),
// compacting one into a new file, and telling what engine wrote a file.
#pragma once

#include <string>

#include "win32/WinTypes.h"

namespace ado {

// A new, empty database at a Windows-style path; raises when the file
// exists or cannot be written.
void CreateDatabase(const std::u16string& path);

// Writes a compacted copy of source to destination (which must not exist):
// every page rewritten, free space dropped, and anything appended behind
// the database left behind. A source in Jet's own format is converted: the
// destination is a database of this engine holding its user tables (see
// JetImport.h). S_OK, or the failure's HRESULT; never raises.
HRESULT CompactDatabase(const std::u16string& source, const std::u16string& destination);

// 5 for a database of this engine, 4 for a file in Jet's own format, 0 for
// anything unreadable. needsConversion: a Jet file, or one that holds the
// old module tables (MSysModules, MSysModules2).
int GetEngineType(const std::u16string& path, bool& needsConversion);

}  // namespace ado
