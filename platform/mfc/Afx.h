// Everything of MFC that is not a window: strings, collections, exceptions,
// files. Part code includes this where it would include <afx.h>.
#pragma once

#include "mfc/CFile.h"
#include "mfc/CFileFind.h"
#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "mfc/CStdioFile.h"
#include "mfc/Collections.h"
#include "mfc/Exceptions.h"
#include "mfc/TCharHelpers.h"
