#include "review/ScreenChoiceColumns.h"

#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"

CString CurrentSessionSettingsPath() {
  return g_strDataRoot + _T("\\Clients") + ClientFolderName(g_nCurrentClientID) +
         SessionFolderName(g_nCurrentSessionID) + _T("\\Settings.dat");
}
