// The 64-bit FNV-1a hash that turns a text of any length and content into a
// short name that is safe in a file name.
#pragma once

#include <cstdint>
#include <string_view>

namespace win32 {

inline constexpr uint64_t kNameHashBasis = 0xcbf29ce484222325ull;
inline constexpr uint64_t kNameHashPrime = 0x100000001b3ull;

inline uint64_t Fnv1a(std::string_view text) {
  uint64_t hash = kNameHashBasis;
  for (const unsigned char c : text) hash = (hash ^ c) * kNameHashPrime;
  return hash;
}

}  // namespace win32
