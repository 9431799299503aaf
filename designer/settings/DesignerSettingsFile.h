// The designer's settings file "Panelsmith.ini" of the data root: a UTF-16
// profile whose one key says that every channel set is offered.
#pragma once

#include "mfc/CString.h"

// Makes the file when it is missing (byte-order mark and section header,
// then the key through the profile functions); an existing file is left
// as it is.
void EnsureDesignerSettingsFile(const CString& dataRoot);
