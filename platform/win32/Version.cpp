#include "win32/Version.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "win32/Path.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

constexpr char kSectionName[] = "win32_version";

template <class T>
T ReadLittle(const std::string& bytes, size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The bytes of one section of a 64-bit little-endian ELF file; nothing for
// other files or when the section is missing.
std::optional<std::string> ReadElfSection(std::ifstream& file, std::string_view wanted) {
  std::string header(64, '\0');
  if (!file.read(header.data(), 64) || header.compare(0, 4, "\x7f" "ELF") != 0 || header[4] != 2 || header[5] != 1) {
    return std::nullopt;
  }
  const auto sectionsAt = ReadLittle<uint64_t>(header, 0x28);
  const auto entrySize = ReadLittle<uint16_t>(header, 0x3A);
  const auto count = ReadLittle<uint16_t>(header, 0x3C);
  const auto namesIndex = ReadLittle<uint16_t>(header, 0x3E);
  if (entrySize < 64 || namesIndex >= count) return std::nullopt;
  std::string table(static_cast<size_t>(entrySize) * count, '\0');
  if (!file.seekg(static_cast<std::streamoff>(sectionsAt)) || !file.read(table.data(), static_cast<std::streamsize>(table.size()))) {
    return std::nullopt;
  }
  const auto sectionBytes = [&](uint16_t index) -> std::optional<std::string> {
    const size_t entry = static_cast<size_t>(index) * entrySize;
    const auto offset = ReadLittle<uint64_t>(table, entry + 0x18);
    const auto size = ReadLittle<uint64_t>(table, entry + 0x20);
    if (size > (1u << 24)) return std::nullopt;  // no version block is that big
    std::string bytes(static_cast<size_t>(size), '\0');
    file.clear();
    if (!file.seekg(static_cast<std::streamoff>(offset)) || !file.read(bytes.data(), static_cast<std::streamsize>(size))) {
      return std::nullopt;
    }
    return bytes;
  };
  const auto names = sectionBytes(namesIndex);
  if (!names) return std::nullopt;
  for (uint16_t i = 0; i < count; ++i) {
    const auto nameAt = ReadLittle<uint32_t>(table, static_cast<size_t>(i) * entrySize);
    if (nameAt < names->size() && std::string_view(names->c_str() + nameAt) == wanted) return sectionBytes(i);
  }
  return std::nullopt;
}

std::optional<std::string> ReadVersionBlock(LPCTSTR fileName) {
  std::ifstream file(NativePath(fileName ? fileName : u""), std::ios::binary);
  if (!file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  auto block = ReadElfSection(file, kSectionName);
  if (!block || block->size() < 6) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return std::nullopt;
  }
  return block;
}

size_t AlignUp(size_t offset) { return (offset + 3) & ~size_t{3}; }

// One node of a version block: its key, value and children.
struct VersionNode {
  size_t end = 0;
  std::u16string_view key;
  const uint8_t* value = nullptr;
  UINT valueLength = 0;
  size_t childrenAt = 0;
};

std::optional<VersionNode> ReadNode(const uint8_t* block, size_t at, size_t limit) {
  if (at + 6 > limit) return std::nullopt;
  uint16_t length;
  uint16_t valueLength;
  uint16_t type;
  std::memcpy(&length, block + at, 2);
  std::memcpy(&valueLength, block + at + 2, 2);
  std::memcpy(&type, block + at + 4, 2);
  if (length < 6 || at + length > limit) return std::nullopt;
  VersionNode node;
  node.end = at + length;
  const auto* key = reinterpret_cast<const char16_t*>(block + at + 6);
  size_t keyLength = 0;
  while (at + 6 + 2 * (keyLength + 1) <= node.end && key[keyLength] != u'\0') ++keyLength;
  node.key = std::u16string_view(key, keyLength);
  const size_t valueAt = AlignUp(at + 6 + 2 * (keyLength + 1));
  const size_t valueBytes = type == 1 ? 2u * valueLength : valueLength;
  if (valueAt + valueBytes > node.end) return std::nullopt;
  node.value = block + valueAt;
  node.valueLength = valueLength;
  node.childrenAt = AlignUp(valueAt + valueBytes);
  return node;
}

}  // namespace
}  // namespace win32

DWORD GetFileVersionInfoSize(LPCTSTR fileName, LPDWORD handle) {
  if (handle) *handle = 0;
  const auto block = win32::ReadVersionBlock(fileName);
  return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfo(LPCTSTR fileName, DWORD, DWORD length, LPVOID data) {
  const auto block = win32::ReadVersionBlock(fileName);
  if (!block) return FALSE;
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memcpy(data, block->data(), std::min<size_t>(length, block->size()));
  return TRUE;
}

BOOL VerQueryValue(LPCVOID block, LPCTSTR subBlock, LPVOID* buffer, PUINT length) {
  if (!block || !subBlock || !buffer || !length) return FALSE;
  const auto* bytes = static_cast<const uint8_t*>(block);
  uint16_t total;
  std::memcpy(&total, bytes, 2);
  auto node = win32::ReadNode(bytes, 0, total);
  std::u16string_view path(subBlock);
  while (node) {
    while (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
    if (path.empty()) {
      if (node->valueLength == 0) return FALSE;
      *buffer = const_cast<uint8_t*>(node->value);
      *length = node->valueLength;
      return TRUE;
    }
    const std::u16string_view wanted = path.substr(0, path.find(u'\\'));
    path.remove_prefix(wanted.size());
    std::optional<win32::VersionNode> child;
    for (size_t at = node->childrenAt; at < node->end; at = win32::AlignUp(child->end)) {
      child = win32::ReadNode(bytes, at, node->end);
      if (!child || win32::EqualNoCase(child->key, wanted)) break;
    }
    if (!child || !win32::EqualNoCase(child->key, wanted)) return FALSE;
    node = child;
  }
  return FALSE;
}
