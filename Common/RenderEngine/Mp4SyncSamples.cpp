#include "RenderEngine/Mp4SyncSamples.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>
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

}  // namespace

bool ListFirstSampleAsSync(const std::string& path) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!file) return false;
  file.seekg(0, std::ios::end);
  const uint64_t length = uint64_t(file.tellg());
  // The top-level boxes, up to the movie box, which must close the file.
  uint64_t at = 0;
  uint32_t movieSize = 0;
  while (at + 8 <= length) {
    uint8_t header[8];
    file.seekg(std::streamoff(at));
    if (!file.read(reinterpret_cast<char*>(header), 8)) return false;
    const uint32_t size = ReadU32(header);
    if (size < 8 || at + size > length) return false;  // 64-bit and open-ended boxes are not ours
    if (TypeOf(header) == "moov") {
      if (at + size != length) return false;
      movieSize = size;
      break;
    }
    at += size;
  }
  if (movieSize == 0) return false;
  Bytes movie(movieSize);
  file.seekg(std::streamoff(at));
  if (!file.read(reinterpret_cast<char*>(movie.data()), movieSize)) return false;
  bool changed = false;
  const std::optional<Bytes> rebuilt = Rebuilt(movie.data(), movieSize, changed);
  if (!rebuilt) return false;
  if (!changed) return true;
  file.seekp(std::streamoff(at));
  file.write(reinterpret_cast<const char*>(rebuilt->data()), std::streamsize(rebuilt->size()));
  return bool(file.flush());
}

}  // namespace qz
