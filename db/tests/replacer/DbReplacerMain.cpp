// A second process for the tests of the replacements of whole database
// files, which replaces a file as the programs do:
//   compact <file> <folder> <kind>   compacts it in place through the
//                                    temporary file of the kind in folder
//   importjet <file> <folder>        converts a file in Jet's own format in
//                                    place through a temporary file in folder
// Exits with 0 when the file was replaced, 1 when that was refused, 2 for a
// call it does not know.
#include <cstdlib>
#include <string_view>

#include "db/DatabaseMaintenance.h"
#include "win32/Path.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string_view verb = argv[1];
  const CString file(win32::WindowsPath(argv[2]).c_str()), folder(win32::WindowsPath(argv[3]).c_str());
  if (verb == "compact" && argc >= 5) return CompactDatabaseFile(file, folder, std::atoi(argv[4])) ? 0 : 1;
  if (verb == "importjet") return ImportJetDatabaseFile(file, folder) ? 0 : 1;
  return 2;
}
