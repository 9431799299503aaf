#include "session/EventLabelsDatabase.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "db/CADODatabase.h"
#include "win32/FileApi.h"
#include "win32/WinError.h"

namespace {

constexpr int kTextCannotCopyLabels = 634;
constexpr int kTextCannotOpenLabels = 969;

}  // namespace

bool OpenEventLabelsDatabase(HWND owner, CADODatabase& database) {
  const CString path = g_strDataRoot + u"\\Labels.dat";
  if (database.IsOpen()) database.Close();
  if (FileExists(path) && OpenDataFile(database, path)) return true;
  if (!CopyFile(g_strAppFolder + u"\\Labels.emp", path, TRUE)) {
    CString text;
    text.Format(LoadLangString(kTextCannotCopyLabels), static_cast<int>(GetLastError()));
    ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (OpenDataFile(database, path)) return true;
  ShowSessionWarning(owner, kTextCannotOpenLabels);
  return false;
}
