// Cabinets from the content library's downloads and the backups a user
// brings: damaged and hostile archives (names that climb out of the folder,
// absolute names, sizes that lie, blocks cut short) write nothing outside
// the folder they are extracted into, and leave no file behind that is not
// whole.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "cabinet/Cabinet.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// The folder holds the target folder and nothing else, and the target only
// plain files: a cabinet cannot make a link, a folder or a file elsewhere.
void CheckNothingOutside(const fs::path& box, const fs::path& target) {
  for (const fs::directory_entry& entry : fs::directory_iterator(box))
    if (entry.path() != target) Fail("written outside the target folder: " + entry.path().string());
  for (const fs::directory_entry& entry : fs::directory_iterator(target))
    if (!entry.is_regular_file() || entry.is_symlink()) Fail("not a plain file: " + entry.path().string());
}

// Every file left is one the cabinet names, whole: as long as the cabinet
// says. After a successful extraction every file the cabinet names is there.
void CheckFilesWhole(const fs::path& target, const std::vector<cabinet::Entry>& entries, bool extracted) {
  std::map<std::string, uint32_t> sizes;
  for (const cabinet::Entry& entry : entries) sizes[entry.name] = entry.size;
  for (const fs::directory_entry& entry : fs::directory_iterator(target)) {
    const auto named = sizes.find(entry.path().filename().string());
    if (named == sizes.end()) Fail("a file the cabinet does not name: " + entry.path().string());
    if (entry.file_size() != named->second) Fail("a file not whole: " + entry.path().string());
  }
  if (!extracted) return;
  for (const auto& [name, size] : sizes)
    if (!fs::exists(target / name)) Fail("a file missing after the extraction: " + name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("archive.cab", data, size);
  const fs::path box = fuzz::ScratchFolder() / "box";
  const fs::path target = box / "target";
  fs::remove_all(box);
  fs::create_directories(target);
  cabinet::CabinetReader reader(path);
  if (reader.Open()) {
    const bool extracted = reader.Extract(target.string(), nullptr);
    CheckNothingOutside(box, target);
    CheckFilesWhole(target, reader.Entries(), extracted);
  }
  fs::remove_all(box);
  return 0;
}
