#include <libgcab.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "cabinet/Cabinet.h"
#include "cabinet/GRefs.h"
#include "cabinet/TapStreams.h"

namespace cabinet {
namespace {

// Follows the data blocks libgcab writes after the first file is opened:
// each block has an 8-byte header (checksum, packed size, unpacked size)
// and its packed bytes. The unpacked sizes add up to the bytes packed.
class DataBlockCounter {
 public:
  explicit DataBlockCounter(const CabinetWriter::Progress& progress) : progress_(progress) {}

  void Start() { counting_ = true; }

  void Feed(const uint8_t* data, size_t length) {
    if (!counting_) return;
    while (length > 0) {
      if (skip_ > 0) {
        const size_t step = std::min<size_t>(skip_, length);
        skip_ -= step;
        data += step;
        length -= step;
        continue;
      }
      header_[held_++] = *data++;
      --length;
      if (held_ == sizeof header_) EndHeader();
    }
  }

 private:
  void EndHeader() {
    held_ = 0;
    skip_ = header_[4] | header_[5] << 8;
    packed_ += header_[6] | header_[7] << 8;
    if (progress_) progress_(packed_);
  }

  const CabinetWriter::Progress& progress_;
  bool counting_ = false;
  uint8_t header_[8] = {};
  size_t held_ = 0;
  size_t skip_ = 0;
  uint64_t packed_ = 0;
};

// Gives the caller's packing-end notice once, on whichever road Write
// leaves by: a file that cannot be added ends the packing as well.
class PackingEndNotice {
 public:
  explicit PackingEndNotice(const CabinetWriter::PackingEnd& notice) : notice_(notice) {}
  ~PackingEndNotice() { Give(); }
  PackingEndNotice(const PackingEndNotice&) = delete;
  PackingEndNotice& operator=(const PackingEndNotice&) = delete;

  void Give() {
    if (given_ || !notice_) return;
    given_ = true;
    notice_();
  }

 private:
  const CabinetWriter::PackingEnd& notice_;
  bool given_ = false;
};

bool HasNonAscii(const std::string& text) {
  for (const unsigned char c : text)
    if (c >= 0x80) return true;
  return false;
}

uint32_t AttributesOf(const struct stat& info, const std::string& name) {
  uint32_t attributes = kArchive;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= kReadOnly;
  if (!name.empty() && name[0] == '.') attributes |= kHidden;
  if (HasNonAscii(name)) attributes |= GCAB_FILE_ATTRIBUTE_NAME_IS_UTF;
  return attributes;
}

// Adds source to the folder, stamped with its last-write time as local
// time (cabinets hold DOS times) and its attributes.
// Adding the file reads its information, so the stamp follows the adding.
bool AddEntry(GCabFolder* folder, const std::string& path, const std::string& name, const struct stat& info) {
  GRef<GFile> file(g_file_new_for_path(path.c_str()));
  GRef<GCabFile> entry(gcab_file_new_with_file(name.c_str(), file.get()));
  if (!gcab_folder_add_file(folder, entry.get(), FALSE, nullptr, nullptr)) return false;
  GDateTime* stamp = g_date_time_new_from_unix_local(info.st_mtime);
  gcab_file_set_date_time(entry.get(), stamp);
  g_date_time_unref(stamp);
  gcab_file_set_attributes(entry.get(), AttributesOf(info, name));
  return true;
}

WriteError WriteErrorOf(const GError* error, bool outputFailed) {
  if (outputFailed) return WriteError::cabinetFile;
  if (error && error->domain == G_IO_ERROR) {
    if (error->code == G_IO_ERROR_NOT_FOUND || error->code == G_IO_ERROR_PERMISSION_DENIED)
      return WriteError::openSource;
    return WriteError::readSource;
  }
  return WriteError::compressionFailed;
}

}  // namespace

void CabinetWriter::AddFile(std::string sourcePath, std::string storedName) {
  sources_.push_back({std::move(sourcePath), std::move(storedName)});
}

bool CabinetWriter::Write(const std::string& cabinetPath, const Progress& progress, const PackingEnd& packingEnd) {
  error_ = WriteError::none;
  PackingEndNotice packed(packingEnd);
  GRef<GCabFolder> folder(gcab_folder_new(GCAB_COMPRESSION_MSZIP));
  for (const Source& source : sources_) {
    struct stat info;
    if (stat(source.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      error_ = WriteError::openSource;
      return false;
    }
    if (!AddEntry(folder.get(), source.path, source.name, info)) {
      error_ = WriteError::openSource;
      return false;
    }
  }
  GRef<GCabCabinet> cabinet(gcab_cabinet_new());
  if (!gcab_cabinet_add_folder(cabinet.get(), folder.get(), nullptr)) {
    error_ = WriteError::compressionFailed;
    return false;
  }

  const std::string partial = cabinetPath + ".partial";
  GRef<GFile> target(g_file_new_for_path(partial.c_str()));
  GFileOutputStream* file = g_file_replace(target.get(), nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, nullptr);
  if (!file) {
    error_ = WriteError::cabinetFile;
    return false;
  }
  DataBlockCounter counter(progress);
  GRef<GOutputStream> output(
      NewOutputTap(G_OUTPUT_STREAM(file), [&counter](const uint8_t* data, size_t length) { counter.Feed(data, length); }));
  const GCabFileCallback fileStarts = [](GCabFile*, gpointer user) -> gboolean {
    static_cast<DataBlockCounter*>(user)->Start();
    return TRUE;
  };
  GError* rawError = nullptr;
  const bool written = gcab_cabinet_write(cabinet.get(), output.get(), fileStarts, nullptr, &counter, nullptr, &rawError);
  const GErrorPtr error(rawError);
  // Every block is packed; closing and renaming complete the cabinet.
  packed.Give();
  const bool outputFailed = OutputTapFailed(output.get());
  const bool closed = g_output_stream_close(output.get(), nullptr, nullptr);
  if (!written || !closed) {
    error_ = written ? WriteError::cabinetFile : WriteErrorOf(error.get(), outputFailed);
    unlink(partial.c_str());
    return false;
  }
  if (std::rename(partial.c_str(), cabinetPath.c_str()) != 0) {
    error_ = WriteError::cabinetFile;
    unlink(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace cabinet
