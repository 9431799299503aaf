// A saved session folder packed into its cabinet ("Sess%04d.cab" inside
// it) under a progress box, and every other file but cabinets deleted.
#pragma once

#include "mfc/CString.h"
#include "mfc/CWnd.h"

// False when the session stays uncompressed: the archive failed (its error
// shown) or left no cabinet of the folder's name.
bool CompressSessionFolder(CWnd& owner, const CString& folder);
