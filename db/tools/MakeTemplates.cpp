// Writes the empty database templates and the unit database "QZRUnit.dat"
// into the folder given as the only argument (the folder the programs run
// from). Run by the build; the files are never checked in.
#include <cstdio>
#include <string>

#include "datafiles/LanguageTexts.h"
#include "db/DatabaseTemplates.h"
#include "db/tools/UnitDatabase.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

std::u16string InFolder(const std::u16string& folder, const char16_t* name) { return folder + u"\\" + name; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeTemplates <output folder>\n");
    return 2;
  }
  const std::u16string folder = win32::WindowsPath(argv[1]);
  if (!LoadLanguageLibrary(_T("AurelonLang.dll"))) {
    std::fprintf(stderr, "MakeTemplates: the language library is not in the current folder\n");
    return 1;
  }
  try {
    for (const DatabaseTemplate& databaseTemplate : DatabaseTemplates()) {
      WriteDatabaseTemplate(databaseTemplate, InFolder(folder, databaseTemplate.fileName));
    }
    WriteUnitDatabase(InFolder(folder, UnitDatabaseTemplate().fileName));
  } catch (CADOException* e) {
    std::fprintf(stderr, "MakeTemplates: %s\n", win32::ToUtf8(e->GetErrorMessage().GetString()).c_str());
    e->Delete();
    return 1;
  }
  return 0;
}
