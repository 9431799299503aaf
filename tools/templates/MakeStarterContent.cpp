// Writes the starter content into the folder given as the only argument (the
// program folder's "Content"). Run by the build; the files are never
// checked in.
#include <cstdio>

#include "com/ComError.h"
#include "db/CADOException.h"
#include "tools/templates/StarterContent.h"
#include "win32/Path.h"
#include "win32/Utf.h"

int main(int argc, char** argv) {
  // An empty argument would become the root folder.
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: MakeStarterContent <output folder>\n");
    return 2;
  }
  try {
    if (WriteStarterContent(win32::WindowsPath(argv[1]))) return 0;
    std::fprintf(stderr, "MakeStarterContent: a file's information block cannot be written\n");
  } catch (CADOException* e) {
    std::fprintf(stderr, "MakeStarterContent: %s\n", win32::ToUtf8(e->GetErrorMessage().GetString()).c_str());
    e->Delete();
  }
  return 1;
}
