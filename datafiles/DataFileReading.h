// A data file of a command opened and read in one step, with
// the two messages every such read gives: text 189 with the file's name
// when it cannot be opened, and the outdated-file report when a read of it
// fails.
#pragma once

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"

// read(database) answers whether the command goes on; false too after
// either message.
template <class Read>
bool ReadDataFile(HWND owner, const CString& path, const CString& shownName, Read read) {
  CADODatabase database;
  if (!OpenDataFile(database, path)) {
    ShowAppMessage(owner, LoadLangString(189) + shownName, MB_OK | MB_ICONWARNING);
    return false;
  }
  try {
    return read(database);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(owner, shownName);
    return false;
  }
}
