/*
 * Opens the current channel set's database and then its four tables in one call, so callers may
 * read the public records only after Open has answered true; each failure shows its own message
 * first.
 */
#include "datafiles/CurrentChannelSetTables.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"

bool CurrentChannelSetTables::Open(HWND owner) {
  const CString& setName = Program().m_strCurrentChannelSetFile;
  if (!OpenDataFile(database_, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, setName);
    return false;
  }
  if (!OpenRecordTables({&channels, &settings, &constants, &bands}, true)) {
    ReportOutdatedDataFile(owner, setName);
    return false;
  }
  return true;
}
