// Removal of a session folder that is not kept.
#pragma once

#include "mfc/CString.h"

// Deletes every file of the folder (sub-folders are not entered), then the
// folder itself. Always true: what cannot be removed stays, silently; an
// empty path is no folder and nothing is touched.
bool DeleteSessionFolder(const CString& folder);
