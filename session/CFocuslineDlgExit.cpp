// The launcher's exit: the options it keeps, the client database's backup
// and the clean-up of the data root.
#include "datafiles/DvdDrive.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "scripts/SessionEventStore.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "session/CFocuslineDlg.h"
#include "session/ClientDatabaseFiles.h"
#include "session/GlobalOptions.h"
#include "session/MainSettingsFile.h"
#include "win32/FileApi.h"
#include "win32/Module.h"
#include "win32/UserCursor.h"

void CFocuslineDlg::ExitLauncher() {
  PrepareTempFolder();
  {
    CRecSettings row(&Program().m_dbClients);
    if (CADORecordset::OpenTableChecked(&row, false)) {
      row.Edit();
      PutExitOptionsIntoSettingsRow(row);
      row.Update();
      row.Close();
    }
  }
  Program().m_dbClients.Close();
  ClearMultiSettingsList();
  const HCURSOR previousCursor = ::SetCursor(::LoadCursor(::GetModuleHandle(nullptr), MAKEINTRESOURCE(kBusyCursorId)));
  BackUpClientDatabase(m_hWnd);
  WriteDvdRatioKey();
  DeleteTempCameraFiles();
  CleanIncompleteSessionFolders(m_hWnd);
  SaveOptionsToConfigFile();
  ::SetCursor(previousCursor);
  if (IsDvdTrayLocked()) LockDvdTray(0);
  CDialog::OnOK();
}

void CFocuslineDlg::DeleteTempCameraFiles() {
  for (int camera = 1; camera <= 2; ++camera) {
    for (const TCHAR* format : {_T("%s\\Camera%d.m4v"), _T("%s\\Camera%d.mp3")}) {
      CString path;
      path.Format(format, g_strDataRoot.GetString(), camera);
      if (FileExists(path)) DeleteFile(path);
    }
  }
}
