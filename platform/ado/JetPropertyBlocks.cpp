#include "ado/JetPropertyBlocks.h"

#include <cstring>
#include <optional>

namespace ado {
namespace {

// After the four bytes of the mark come the blocks, each its length (four
// bytes, these six included), its kind (two bytes) and its data.
constexpr size_t kMarkSize = 4;
constexpr size_t kBlockHeader = 6;
constexpr uint16_t kNamesBlock = 0x80;
constexpr uint16_t kLastValuesBlock = 0x01;  // 0: the object's own, 1: a column's
// A values block starts with a length of its own (four bytes) and the
// length of the name of the column it describes (two), the name behind;
// each entry then gives its length, a flag and the value's type, the index
// of the property's name and the value's length, eight bytes before the
// value.
constexpr size_t kValuesHeader = 6;
constexpr size_t kEntryHeader = 8;

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Long(const uint8_t* p) { return uint32_t(Word(p)) | uint32_t(Word(p + 2)) << 16; }

// The number of names in a names block (each a two-byte length and the
// name), none when one runs past the block.
std::optional<size_t> NameCount(const uint8_t* p, size_t size) {
  size_t count = 0;
  for (size_t at = 0; at < size; ++count) {
    if (size - at < 2) return std::nullopt;
    const size_t length = Word(p + at);
    at += 2;
    if (length > size - at) return std::nullopt;
    at += length;
  }
  return count;
}

bool ValuesKeepInside(const uint8_t* p, size_t size, size_t names) {
  if (size < kValuesHeader) return false;
  const size_t nameLength = Word(p + 4);
  if (nameLength > size - kValuesHeader) return false;
  for (size_t at = kValuesHeader + nameLength; at < size;) {
    if (size - at < kEntryHeader) return false;
    const size_t length = Word(p + at);
    const size_t name = Word(p + at + 4);
    const size_t valueLength = Word(p + at + 6);
    if (length < kEntryHeader || length > size - at || valueLength > length - kEntryHeader || name >= names)
      return false;
    at += length;
  }
  return true;
}

}  // namespace

bool PropertyBlocksKeepInside(const std::vector<uint8_t>& blocks) {
  const uint8_t* p = blocks.data();
  const size_t size = blocks.size();
  if (size < kMarkSize || (std::memcmp(p, "KKD", 3) != 0 && std::memcmp(p, "MR2", 3) != 0)) return true;
  // The values blocks name their properties by their place in the names
  // block before them.
  size_t names = 0;
  for (size_t at = kMarkSize; at < size;) {
    if (size - at < kBlockHeader) return false;
    const size_t length = Long(p + at);
    const uint16_t kind = Word(p + at + 4);
    if (length < kBlockHeader || length > size - at) return false;
    const uint8_t* data = p + at + kBlockHeader;
    const size_t dataSize = length - kBlockHeader;
    if (kind == kNamesBlock) {
      const auto count = NameCount(data, dataSize);
      if (!count) return false;
      names = *count;
    } else if (kind <= kLastValuesBlock && !ValuesKeepInside(data, dataSize, names)) {
      return false;
    }
    at += length;
  }
  return true;
}

}  // namespace ado
