// Where a channel set's database lies: "Channels" below the data root.
#pragma once

#include "datafiles/ProgramTexts.h"
#include "mfc/CString.h"

inline CString ChannelSetPath(const CString& name) { return g_strDataRoot + _T("\\Channels\\") + name; }
