// Walking the entries of a folder, as the browser's copies and imports do.
#pragma once

#include <functional>

#include "mfc/CString.h"

// Calls visit(name, isFolder) for the entries of the folder but "." and "..",
// in the order the file system lists them.
void ForEachFolderEntry(const CString& folder, const std::function<void(const CString&, bool)>& visit);
