/*
 * Builds the path of the current session's settings file and reads the screen choice from the
 * favourite's temporary file. A file that does not open and a database exception are told apart by
 * the message shown, and both answer false.
 */
#include "review/ScreenChoiceColumns.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "db/SettingsRecords.h"

CString CurrentSessionSettingsPath() {
  return g_strDataRoot + _T("\\Clients") + ClientFolderName(g_nCurrentClientID) +
         SessionFolderName(g_nCurrentSessionID) + _T("\\Settings.dat");
}

bool ReadFavouriteScreens(HWND owner, bool openDisplay, CString& channelSet, int& count, TScreenNames& names) {
  const CString path = g_strDataRoot + _T("\\PresetTemp.fvr");
  CADODatabase favourite;
  if (!OpenDataFile(favourite, path)) {
    ShowAppMessage(owner, LoadLangString(189) + path, MB_OK | MB_ICONWARNING);
    return false;
  }
  try {
    CRecPresetInfo info(&favourite, true);
    info.OpenTable(CADORecordset::openTable, true);
    // An empty table still counts as success, so callers must set the outputs before the call.
    if (info.IsEOF()) return true;
    if (!openDisplay) {
      ReadRRScreens(info, count, names);
      return true;
    }
    channelSet = info.ODChannelSetFileName;
    ReadODScreens(info, count, names);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(owner, _T("PresetTemp.fvr"));
    return false;
  }
  return true;
}
