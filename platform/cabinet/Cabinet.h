// Cabinet archives (MSZIP) over libgcab: a writer that packs files into one
// cabinet and a reader that lists and extracts one. Paths are native Linux
// paths; names stored in a cabinet are bare file names.
//
// The error numbers are those the cabinet library of the suite's original
// platform gave, since the program's message texts are chosen by them.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace cabinet {

enum class WriteError : int32_t {
  none = 0,
  openSource = 1,
  readSource = 2,
  noMemory = 3,
  tempFile = 4,
  badCompressionType = 5,
  cabinetFile = 6,
  aborted = 7,
  compressionFailed = 8,
};

enum class ReadError : int32_t {
  none = 0,
  cabinetNotFound = 1,
  notACabinet = 2,
  unknownVersion = 3,
  corruptCabinet = 4,
  noMemory = 5,
  badCompressionType = 6,
  decompressionFailed = 7,
  targetFile = 8,
  reserveMismatch = 9,
  wrongCabinet = 10,
  aborted = 11,
};

// The file attribute bits a cabinet keeps.
enum : uint16_t { kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kArchive = 0x20 };

struct Entry {
  std::string name;
  uint32_t size = 0;      // a cabinet holds files below 4 GiB
  uint16_t attributes = 0;
  std::time_t modified = 0;  // stored as local DOS date and time, 2 s steps
};

// Packs files into one MSZIP folder of one cabinet. Each file's last-write
// time and its read-only, hidden and archive bits go with it.
class CabinetWriter {
 public:
  // Called after each data block with the uncompressed bytes packed so far.
  using Progress = std::function<void(uint64_t packed)>;

  // Called once the packing of the files has ended, whether every file
  // went in or one stopped it, before the cabinet is completed.
  using PackingEnd = std::function<void()>;

  void AddFile(std::string sourcePath, std::string storedName);
  // Writes the cabinet under a temporary name beside it and renames it over
  // cabinetPath once complete, so a failure leaves no partial cabinet (and
  // an older cabinet of that name untouched).
  bool Write(const std::string& cabinetPath, const Progress& progress, const PackingEnd& packingEnd = {});
  WriteError Error() const { return error_; }

 private:
  struct Source {
    std::string path;
    std::string name;
  };
  std::vector<Source> sources_;
  WriteError error_ = WriteError::none;
};

// Reads one cabinet: Open loads its directory, Extract writes its files.
class CabinetReader {
 public:
  // Called as the cabinet is read, with its bytes read so far and its size.
  using Progress = std::function<void(uint64_t read, uint64_t size)>;

  explicit CabinetReader(std::string cabinetPath);
  ~CabinetReader();
  CabinetReader(const CabinetReader&) = delete;
  CabinetReader& operator=(const CabinetReader&) = delete;

  // True when the file is a cabinet whose directory reads; else Error says
  // why (not found, not a cabinet, corrupt, ...).
  bool Open();
  const std::vector<Entry>& Entries() const { return entries_; }
  uint64_t CabinetSize() const { return size_; }
  // Writes every file into folder under its stored name. A name that is not
  // a bare file name refuses the whole cabinet as corrupt before anything is
  // written. Each file is written under a temporary name and renamed over
  // its target when complete, then gets its stored time and read-only bit.
  // Files completed before a failure stay.
  bool Extract(const std::string& folder, const Progress& progress);
  ReadError Error() const { return error_; }

 private:
  struct Loaded;
  std::string path_;
  Loaded* loaded_ = nullptr;
  std::vector<Entry> entries_;
  uint64_t size_ = 0;
  ReadError error_ = ReadError::none;
};

// Whether a name stored in a cabinet may be written as a file of a folder:
// not empty, not "." or "..", and holding no separator or drive colon.
bool IsBareFileName(const std::string& name);

}  // namespace cabinet
