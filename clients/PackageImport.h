// A package of content files, as the packager makes it, copied into the
// data root: the content folders of the package and the files directly in
// them and one folder level deeper (screens lie in their channel set's
// folder), every copy replacing a file of the same name.
#pragma once

#include "mfc/CString.h"

// The 20 content folders a package may carry (case ignored).
bool IsContentFolderName(const CString& name);
// Ends with text 2625 (all copied) or 2626 (a copy failed, reported and
// passed over). A data root folder that cannot be made ends the import at
// once, without the final message: false then.
bool ImportPackage(const CString& package, const CString& dataRoot);
