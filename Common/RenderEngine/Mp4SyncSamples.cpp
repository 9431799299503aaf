#include "RenderEngine/Mp4SyncSamples.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace qz {

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t ReadU32(const uint8_t* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

void WriteU32(uint8_t* at, uint32_t value) {
  at[0] = uint8_t(value >> 24);
  at[1] = uint8_t(value >> 16);
  at[2] = uint8_t(value >> 8);
  at[3] = uint8_t(value);
}

void AppendU32(Bytes& out, uint32_t value) {
  out.resize(out.size() + 4);
  WriteU32(out.data() + out.size() - 4, value);
}

std::string_view TypeOf(const uint8_t* box) { return {reinterpret_cast<const char*>(box + 4), 4}; }

bool IsContainer(std::string_view type) {
  return type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl";
}

// The sync-sample table with sample 1 first; none when it already starts
// there, is empty (every sample a sync sample) or is malformed.
std::optional<Bytes> MendedSyncTable(const uint8_t* box, uint32_t size) {
  if (size < 16) return std::nullopt;
  const uint32_t count = ReadU32(box + 12);
  if (count == 0 || size != 16 + uint64_t(count) * 4 || ReadU32(box + 16) == 1) return std::nullopt;
  Bytes out(box, box + 16);
  AppendU32(out, 1);
  out.insert(out.end(), box + 16, box + size);
  WriteU32(out.data(), size + 4);
  WriteU32(out.data() + 12, count + 1);
  return out;
}

// The box rebuilt with its sync tables mended; none when the box, or any
// box inside it, cannot be read.
std::optional<Bytes> Rebuilt(const uint8_t* box, uint32_t size, bool& changed) {
  const std::string_view type = TypeOf(box);
  if (type == "stss") {
    if (std::optional<Bytes> mended = MendedSyncTable(box, size)) {
      changed = true;
      return mended;
    }
    return Bytes(box, box + size);
  }
  if (!IsContainer(type)) return Bytes(box, box + size);
  Bytes out(box, box + 8);
  for (uint32_t at = 8; at < size;) {
    if (size - at < 8) return std::nullopt;
    const uint32_t child = ReadU32(box + at);
    if (child < 8 || child > size - at) return std::nullopt;
    std::optional<Bytes> rebuilt = Rebuilt(box + at, child, changed);
    if (!rebuilt) return std::nullopt;
    out.insert(out.end(), rebuilt->begin(), rebuilt->end());
    at += child;
  }
  if (out.size() > UINT32_MAX) return std::nullopt;
  WriteU32(out.data(), uint32_t(out.size()));
  return out;
}

// An open file that closes itself.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool ReadAt(int fd, uint8_t* into, size_t size, uint64_t at) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, into, size, off_t(at));
    if (got <= 0) return false;
    into += got;
    size -= size_t(got);
    at += uint64_t(got);
  }
  return true;
}

bool WriteAt(int fd, const uint8_t* from, size_t size, uint64_t at) {
  while (size > 0) {
    const ssize_t put = ::pwrite(fd, from, size, off_t(at));
    if (put <= 0) return false;
    from += put;
    size -= size_t(put);
    at += uint64_t(put);
  }
  return true;
}

// Where the movie box starts and its size; none unless it closes the file.
std::optional<std::pair<uint64_t, uint32_t>> FindMovie(int fd, uint64_t length) {
  for (uint64_t at = 0; at + 8 <= length;) {
    uint8_t header[8];
    if (!ReadAt(fd, header, 8, at)) return std::nullopt;
    const uint32_t size = ReadU32(header);
    if (size < 8 || at + size > length) return std::nullopt;  // 64-bit and open-ended boxes are not ours
    if (TypeOf(header) == "moov") {
      if (at + size != length) return std::nullopt;
      return std::make_pair(at, size);
    }
    at += size;
  }
  return std::nullopt;
}

}  // namespace

bool ListFirstSampleAsSync(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const uint64_t length = uint64_t(info.st_size);
  const auto movieAt = FindMovie(file.get(), length);
  if (!movieAt) return false;
  const auto [at, movieSize] = *movieAt;
  Bytes movie(movieSize);
  if (!ReadAt(file.get(), movie.data(), movieSize, at)) return false;
  bool changed = false;
  const std::optional<Bytes> rebuilt = Rebuilt(movie.data(), movieSize, changed);
  if (!rebuilt) return false;
  if (!changed) return true;
  // The recording is never without a whole movie box: the mended one goes
  // behind the old one, which stays the file's movie box until the new one
  // is on the disk. A write that fails there leaves the file as it was.
  if (!WriteAt(file.get(), rebuilt->data(), rebuilt->size(), length) || ::fdatasync(file.get()) != 0) {
    [[maybe_unused]] const bool cutBack = ::ftruncate(file.get(), off_t(length)) == 0;
    return false;
  }
  // Then the old box becomes free space; until that four-byte write lands,
  // players take the old box, the first of the two.
  static constexpr uint8_t kFree[4] = {'f', 'r', 'e', 'e'};
  return WriteAt(file.get(), kFree, sizeof kFree, at + 4) && ::fdatasync(file.get()) == 0;
}

}  // namespace qz
