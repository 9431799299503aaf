// Script file paths and record checks that several script sources share.
#pragma once

#include "datafiles/ProgramTexts.h"
#include "db/CADORecordset.h"

inline bool HasRows(CADORecordset& records) { return !(records.IsBOF() && records.IsEOF()); }
inline CString ScriptPath(const CString& name) { return g_strDataRoot + _T("\\Scripts\\") + name; }
