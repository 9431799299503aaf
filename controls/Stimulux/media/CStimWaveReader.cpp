/*
 * Loads a whole wave file into memory, finds its format and sample bytes, and serves those bytes
 * from a moving read position. Open reads the file and passes it to OpenBytes, which checks the
 * RIFF header, the "fmt " chunk and the "data" chunk in that order and calls Close on failure, so
 * no half-parsed state remains. Since data_ is a view into bytes_, it holds only while bytes_
 * stays unchanged. Read and ResetFile need a successful open first.
 */
#include "controls/Stimulux/media/CStimWaveReader.h"

#include <cstring>
#include <optional>

#include "com/Activation.h"
#include "win32/FileApi.h"
#include "win32/KernelObject.h"

namespace {

// The top byte is made unsigned before its shift, because 0x80 or more shifted by 24 does not fit
// a signed int.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Chunk {
  size_t start;   // the first byte of the chunk's contents
  uint32_t size;  // as the chunk's header claims it
};

// The first chunk with that id among the chunks from `from` to `end`
// (chunks are padded to even sizes).
std::optional<Chunk> FindChunk(std::span<const uint8_t> bytes, size_t from, size_t end, const char* id) {
  size_t at = from;
  while (at + 8 <= end) {
    const uint32_t size = Le32(&bytes[at + 4]);
    // The size is returned as claimed, without a check against `end`, so the caller must compare
    // it with the bytes it holds.
    if (std::memcmp(&bytes[at], id, 4) == 0) return Chunk{at + 8, size};
    // Summed in 64 bits, so a huge claimed size cannot wrap round to an earlier offset. An odd
    // size adds one pad byte: after a chunk at 12 with size 5 the next is at 12 + 8 + 5 + 1 = 26.
    const uint64_t next = static_cast<uint64_t>(at) + 8 + size + (size & 1);
    if (next > end) break;
    at = static_cast<size_t>(next);
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::u16string& name) {
  HANDLE file = CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size{};
  std::optional<std::vector<uint8_t>> bytes;
  // The upper limit keeps the size within a DWORD for the single ReadFile call.
  if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= 0x7FFFFFFF) {
    std::vector<uint8_t> content(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (content.empty() || ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr)) {
      // A short read keeps just the bytes that arrived. An empty file gives an empty vector, which
      // OpenBytes then rejects as shorter than 12 bytes.
      content.resize(read);
      bytes = std::move(content);
    }
  }
  CloseHandle(file);
  return bytes;
}

}  // namespace

HRESULT CStimWaveReader::Open(const std::u16string& name) {
  Close();
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(name);
  if (!bytes) return E_FAIL;
  return OpenBytes(std::move(*bytes));
}

HRESULT CStimWaveReader::OpenBytes(std::vector<uint8_t> bytes) {
  Close();
  bytes_ = std::move(bytes);
  const std::span<const uint8_t> all(bytes_);
  if (all.size() < 12 || std::memcmp(all.data(), "RIFF", 4) != 0 || std::memcmp(&all[8], "WAVE", 4) != 0) {
    Close();
    return E_FAIL;
  }
  // The RIFF chunk ends where it says, or at the end of the file.
  const size_t riffEnd = std::min<uint64_t>(all.size(), 8ull + Le32(&all[4]));
  const std::optional<Chunk> fmt = FindChunk(all, 12, riffEnd, "fmt ");
  if (!fmt || fmt->size < 16 || fmt->start + 16 > all.size()) {
    Close();
    return E_FAIL;
  }
  // Fills the first 16 of the structure's 18 bytes. The last two, cbSize, stay 0 for PCM and are
  // read from the chunk for other formats.
  std::memcpy(&format_, &all[fmt->start], 16);
  format_.cbSize = 0;
  if (format_.wFormatTag != WAVE_FORMAT_PCM) {
    const size_t extraAt = fmt->start + 16;
    if (extraAt + 2 > all.size()) {
      Close();
      return E_FAIL;
    }
    format_.cbSize = Le16(&all[extraAt]);
    if (extraAt + 2 + format_.cbSize > all.size()) {
      Close();
      return E_FAIL;
    }
    extra_.assign(all.begin() + extraAt + 2, all.begin() + extraAt + 2 + format_.cbSize);
  }
  const std::optional<Chunk> data = FindChunk(all, 12, riffEnd, "data");
  if (!data || data->start > all.size()) {
    Close();
    return E_FAIL;
  }
  // A "data" chunk that claims more than the file holds is cut to the file.
  data_ = all.subspan(data->start, std::min<size_t>(data->size, all.size() - data->start));
  position_ = 0;
  open_ = true;
  return S_OK;
}

HRESULT CStimWaveReader::Read(BYTE* buffer, DWORD size, DWORD* read) {
  if (buffer == nullptr || read == nullptr) return E_INVALIDARG;
  if (!open_) return CO_E_NOTINITIALIZED;
  // position_ never passes data_.size(), so the subtraction cannot wrap. At the end of the data
  // the count is 0 and the call still returns S_OK, so callers must look at *read.
  const size_t count = std::min<size_t>(size, data_.size() - position_);
  std::memcpy(buffer, data_.data() + position_, count);
  position_ += count;
  *read = static_cast<DWORD>(count);
  return S_OK;
}

HRESULT CStimWaveReader::ResetFile() {
  if (!open_) return CO_E_NOTINITIALIZED;
  position_ = 0;
  return S_OK;
}

void CStimWaveReader::Close() {
  bytes_.clear();
  extra_.clear();
  data_ = {};
  format_ = {};
  position_ = 0;
  open_ = false;
}
