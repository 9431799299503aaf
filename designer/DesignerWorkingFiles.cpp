#include "designer/DesignerWorkingFiles.h"

#include "datafiles/ProgramTexts.h"
#include "win32/DebugOutput.h"
#include "win32/FileApi.h"

namespace {

struct WorkingFile {
  const char16_t* name;
  const char* failure;  // the debugger line when it stays; null: none
};

constexpr WorkingFile kWorkingFiles[] = {
    {u"Temp.ldb", nullptr},
    {u"Temp.scr", "*** [Panelsmith]: Could not delete Temp.scr from Data directory.\n"},
    {u"ScrTemp.ldb", nullptr},
    {u"ScrTemp.stl", "*** [Panelsmith]: Could not delete ScrTemp.stl from Data directory.\n"},
};

}  // namespace

CString DesignerWorkingCopyPath() { return g_strDataRoot + u"\\Temp.scr"; }

void DeleteDesignerWorkingFiles() {
  for (const WorkingFile& file : kWorkingFiles) {
    const CString path = g_strDataRoot + u"\\" + file.name;
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) continue;
    if (!DeleteFile(path) && file.failure) OutputDebugStringA(file.failure);
  }
}
