// What the harnesses share: a scratch file per process for parsers that read
// files, written afresh for every input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

// A folder of this process, removed when it ends.
inline const std::filesystem::path& ScratchFolder() {
  struct Folder {
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "aurelon-fuzz-XXXXXX").string();
      path = ::mkdtemp(pattern.data());
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
  };
  static const Folder folder;
  return folder.path;
}

// Writes the input to a file of the scratch folder and gives its path. The
// file is replaced (a new inode), so readers that watch files see a change.
inline std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = ScratchFolder() / name;
  const std::filesystem::path next = ScratchFolder() / (name + ".next");
  if (std::FILE* file = std::fopen(next.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  std::filesystem::rename(next, path);
  return path.string();
}

}  // namespace fuzz
