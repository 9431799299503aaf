/*
 * Reads a cabinet in two steps that share one loaded libgcab object. Open checks the file and its
 * signature, loads the directory through a tapped input stream and fills the entry list. Extract
 * opens the cabinet if that has not been done, checks the names, then lets libgcab unpack while a
 * callback at each file's start hands over to Extraction. The tap stays in place after Open and
 * reports only while Extract has a progress function hooked in.
 */
#include <fcntl.h>
#include <libgcab.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cabinet/Cabinet.h"
#include "cabinet/GRefs.h"
#include "cabinet/TapStreams.h"

namespace cabinet {

// The tap's callback keeps a pointer to this object, so it has to stay at one heap address for as
// long as the stream lives.
struct CabinetReader::Loaded {
  GRef<GInputStream> input;
  GRef<GCabCabinet> cabinet;
  ReadTap* progress = nullptr;  // where the input tap reports, while extracting
};

namespace {

// Gives false both for a file that cannot be opened and for one shorter than four bytes; Open
// tells these apart afterwards.
bool StartsWithSignature(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char signature[4] = {};
  const bool read = ::read(fd, signature, sizeof signature) == sizeof signature;
  close(fd);
  return read && std::memcmp(signature, "MSCF", 4) == 0;
}

ReadError LoadErrorOf(const GError* error) {
  if (error && error->domain == GCAB_ERROR && error->code == GCAB_ERROR_NOT_SUPPORTED)
    return ReadError::unknownVersion;
  return ReadError::corruptCabinet;
}

// The domain is tested before the code, since error codes have a meaning only within their domain.
ReadError ExtractErrorOf(const GError* error) {
  if (!error) return ReadError::decompressionFailed;
  if (error->domain == G_IO_ERROR) return ReadError::targetFile;
  if (error->domain == GCAB_ERROR && error->code == GCAB_ERROR_NOT_SUPPORTED) return ReadError::badCompressionType;
  return ReadError::decompressionFailed;
}

// The stored DOS date and time are local time.
std::time_t LocalTimeOf(GDateTime* stamp) {
  if (!stamp) return 0;
  struct tm fields = {};
  // struct tm counts years from 1900 and months from 0, so January 2020 becomes 120 and 0.
  fields.tm_year = g_date_time_get_year(stamp) - 1900;
  fields.tm_mon = g_date_time_get_month(stamp) - 1;
  fields.tm_mday = g_date_time_get_day_of_month(stamp);
  fields.tm_hour = g_date_time_get_hour(stamp);
  fields.tm_min = g_date_time_get_minute(stamp);
  fields.tm_sec = g_date_time_get_second(stamp);
  // A negative value lets mktime work out from the time zone whether summer time applied on that
  // date.
  fields.tm_isdst = -1;
  return mktime(&fields);
}

Entry EntryOf(GCabFile* file) {
  Entry entry;
  entry.name = gcab_file_get_name(file);
  entry.size = gcab_file_get_size(file);
  // Other bits, such as the one marking a UTF-8 name, are dropped.
  entry.attributes = static_cast<uint16_t>(gcab_file_get_attributes(file) & (kReadOnly | kHidden | kSystem | kArchive));
  GDateTime* stamp = gcab_file_get_date_time(file);
  entry.modified = LocalTimeOf(stamp);
  if (stamp) g_date_time_unref(stamp);
  return entry;
}

// Numbers the extractions of this process, so that each has a temporary
// name of its own even when several unpack into one folder at once.
std::atomic<uint64_t> extractionsStarted{0};

// Files are extracted under a temporary name, the extraction's own (the
// process and the extraction's number); once the next one starts (or the
// cabinet ends) the finished one takes its stored name, time and read-only
// bit.
class Extraction {
 public:
  // Process 812 on its third extraction uses ".extracting-812-3.partial".
  explicit Extraction(std::string folder)
      : folder_(std::move(folder)),
        temporaryName_(".extracting-" + std::to_string(getpid()) + "-" + std::to_string(++extractionsStarted) +
                       ".partial") {}
  // A name still set here means a file was begun but never finished, so its partial data is
  // removed.
  ~Extraction() {
    if (!current_.empty()) unlink(TemporaryPath().c_str());
  }

  // The previous file must be finished first, because all files of an extraction share one
  // temporary name and the next would overwrite it. A failed rename is not lost here: ok_
  // remembers it until the last Finish.
  void Begin(GCabFile* file) {
    Finish();
    current_ = gcab_file_get_name(file);
    entry_ = EntryOf(file);
    gcab_file_set_extract_name(file, TemporaryName().c_str());
  }

  // False when the finished file could not take its name.
  bool Finish() {
    // With nothing pending this says nothing about earlier files; the closing call in Extract has
    // a pending file unless the cabinet is empty.
    if (current_.empty()) return true;
    const std::string target = folder_ + "/" + current_;
    const bool renamed = std::rename(TemporaryPath().c_str(), target.c_str()) == 0;
    if (renamed) Stamp(target);
    else unlink(TemporaryPath().c_str());
    current_.clear();
    ok_ = ok_ && renamed;
    return ok_;
  }

 private:
  const std::string& TemporaryName() const { return temporaryName_; }
  std::string TemporaryPath() const { return folder_ + "/" + temporaryName_; }

  // Failures here are ignored: the contents are complete, and only the time or mode would differ.
  // Access and modification time both get the stored value. For a read-only entry, mode 0644
  // becomes 0444.
  void Stamp(const std::string& target) const {
    const struct timespec times[2] = {{entry_.modified, 0}, {entry_.modified, 0}};
    utimensat(AT_FDCWD, target.c_str(), times, 0);
    struct stat info;
    if ((entry_.attributes & kReadOnly) && stat(target.c_str(), &info) == 0)
      chmod(target.c_str(), info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  }

  std::string folder_;
  std::string temporaryName_;
  std::string current_;
  Entry entry_;
  // Once false it stays false, so one failed rename fails the whole extraction even if later files
  // succeed.
  bool ok_ = true;
};

}  // namespace

bool IsBareFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

CabinetReader::CabinetReader(std::string cabinetPath) : path_(std::move(cabinetPath)) {}

// The deletion belongs in this file, where Loaded is a complete type; the header only declares it.
CabinetReader::~CabinetReader() { delete loaded_; }

bool CabinetReader::Open() {
  error_ = ReadError::none;
  struct stat info;
  if (stat(path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = ReadError::cabinetNotFound;
    return false;
  }
  size_ = static_cast<uint64_t>(info.st_size);
  if (!StartsWithSignature(path_)) {
    // A readable file without the signature is not a cabinet; an unreadable one is reported as not
    // found.
    error_ = access(path_.c_str(), R_OK) == 0 ? ReadError::notACabinet : ReadError::cabinetNotFound;
    return false;
  }
  auto loaded = std::make_unique<Loaded>();
  GRef<GFile> file(g_file_new_for_path(path_.c_str()));
  GFileInputStream* stream = g_file_read(file.get(), nullptr, nullptr);
  if (!stream) {
    error_ = ReadError::cabinetNotFound;
    return false;
  }
  Loaded* target = loaded.get();
  loaded->input.reset(NewInputTap(G_INPUT_STREAM(stream), [target](uint64_t position) {
    // The pointer is null during loading, so reading the directory reports no progress.
    if (target->progress && *target->progress) (*target->progress)(position);
  }));
  loaded->cabinet.reset(gcab_cabinet_new());
  GError* rawError = nullptr;
  if (!gcab_cabinet_load(loaded->cabinet.get(), loaded->input.get(), nullptr, &rawError)) {
    const GErrorPtr error(rawError);
    error_ = LoadErrorOf(error.get());
    return false;
  }
  entries_.clear();
  GPtrArray* folders = gcab_cabinet_get_folders(loaded->cabinet.get());
  for (guint i = 0; i < folders->len; ++i) {
    GSList* files = gcab_folder_get_files(GCAB_FOLDER(g_ptr_array_index(folders, i)));
    for (GSList* item = files; item; item = item->next) entries_.push_back(EntryOf(GCAB_FILE(item->data)));
    // Frees the list cells only, not the files they point to.
    g_slist_free(files);
  }
  // The earlier cabinet is given up only after the new one has loaded. Releasing the pointer does
  // not move the object, so the tap's pointer stays valid.
  delete loaded_;
  loaded_ = loaded.release();
  return true;
}

bool CabinetReader::Extract(const std::string& folder, const Progress& progress) {
  if (!loaded_ && !Open()) return false;
  // Finish joins folder and name as plain text, so a name with a separator could lead out of the
  // folder.
  for (const Entry& entry : entries_) {
    if (!IsBareFileName(entry.name)) {
      error_ = ReadError::corruptCabinet;
      return false;
    }
  }
  // libgcab seeks back and forth between the directory and the data; the
  // progress is the furthest point read.
  const uint64_t size = size_;
  // Positions 100, 40, 300 are reported as 100 and 300, so the caller never sees progress go back.
  uint64_t furthest = 0;
  ReadTap report = [&progress, &furthest, size](uint64_t position) {
    if (position <= furthest) return;
    furthest = position;
    if (progress) progress(position, size);
  };
  loaded_->progress = &report;
  Extraction extraction(folder);
  GRef<GFile> destination(g_file_new_for_path(folder.c_str()));
  // A C callback cannot capture, so the extraction travels through the user pointer. TRUE tells
  // libgcab to extract the file.
  const GCabFileCallback fileStarts = [](GCabFile* file, gpointer user) -> gboolean {
    static_cast<Extraction*>(user)->Begin(file);
    return TRUE;
  };
  GError* rawError = nullptr;
  const bool extracted =
      gcab_cabinet_extract(loaded_->cabinet.get(), destination.get(), fileStarts, nullptr, &extraction, nullptr, &rawError);
  const GErrorPtr error(rawError);
  // The report function is a local, so the pointer must be cleared before any return below.
  loaded_->progress = nullptr;
  if (!extracted) {
    error_ = ExtractErrorOf(error.get());
    return false;
  }
  // No further file starts after the last one, so it takes its stored name here.
  if (!extraction.Finish()) {
    error_ = ReadError::targetFile;
    return false;
  }
  // Unpacking may not need the last bytes: if it stopped at 980 of 1000, this brings the caller to
  // 1000.
  if (progress && furthest < size) progress(size, size);
  return true;
}

}  // namespace cabinet
