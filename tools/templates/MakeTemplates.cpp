// Writes the empty database templates and the unit database "QZRUnit.dat"
// into the folder given as the only argument (the folder the programs run
// from). Run by the build; the files are never checked in.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "datafiles/LanguageTexts.h"
#include "com/ComError.h"
#include "db/DatabaseTemplates.h"
#include "tools/templates/UnitDatabase.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

std::u16string InFolder(const std::u16string& folder, const char16_t* name) { return folder + u"\\" + name; }

}  // namespace

int main(int argc, char** argv) {
  // An empty argument would become the root folder.
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: MakeTemplates <output folder>\n");
    return 2;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(argv[1], error)) {
    std::fprintf(stderr, "MakeTemplates: %s is not a folder\n", argv[1]);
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
  } catch (const _com_error& e) {
    std::fprintf(stderr, "MakeTemplates: %s\n", static_cast<const char*>(e.Description()));
    return 1;
  }
  return 0;
}
