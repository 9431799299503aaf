#include "datafiles/UnitDatabase.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"

bool OpenUnitDatabase(HWND owner, CADODatabase& unit) {
  if (OpenDataFile(unit, g_strAppFolder + _T("\\QZRUnit.dat"))) return true;
  ShowSessionWarningWithName(owner, kTextCannotOpen, _T("QZRUnit.dat"));
  return false;
}
