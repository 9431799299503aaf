// The launcher's exit: the options it keeps, the client database's backup
// and the clean-up of the data root.
#include "datafiles/DvdDrive.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionEventStore.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "session/CFocuslineDlg.h"
#include "session/CameraRecording.h"
#include "session/ClientDatabaseFiles.h"
#include "datafiles/GlobalOptions.h"
#include "session/MainSettingsFile.h"
#include "win32/FileApi.h"
#include "win32/Module.h"
#include "win32/UserCursor.h"

// The base class's OnOK ends the dialog, since the launcher's own OnOK is empty. Everything before
// it therefore runs while the window still exists and can own message boxes.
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
  // The Settings row above is written through this connection, so the close has to follow it. The
  // backup further down then runs with the launcher's own connection to the client database
  // closed.
  Program().m_dbClients.Close();
  ClearMultiSettingsList();
  const HCURSOR previousCursor = ::SetCursor(::LoadCursor(::GetModuleHandle(nullptr), MAKEINTRESOURCE(kBusyCursorId)));
  BackUpClientDatabase(m_hWnd);
  WriteDvdRatioKey();
  DeleteTempCameraFiles();
  CleanIncompleteSessionFolders(m_hWnd);
  SaveOptionsToConfigFile();
  ::SetCursor(previousCursor);
  // A tray still locked would stay so after the program has gone.
  if (IsDvdTrayLocked()) LockDvdTray(0);
  CDialog::OnOK();
}

void CFocuslineDlg::DeleteTempCameraFiles() { cameras::DeleteCameraFiles(g_strDataRoot); }
