// The sync-table mend of camera recordings on damaged MP4 files: no crash
// and no write past a box; a file it cannot mend stays byte for byte as it
// was, a mended one keeps every byte before its movie box and mends to
// itself a second time.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Common/RenderEngine/Mp4SyncSamples.h"

namespace {

std::vector<uint8_t> Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// The original's bytes are all there, but for one movie box's type, which
// names free space now.
bool KeepsTheOriginal(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  if (after.size() < before.size()) return false;
  size_t first = 0;
  while (first < before.size() && before[first] == after[first]) ++first;
  if (first == before.size()) return true;
  static const std::string kMovie = "moov", kFree = "free";
  for (size_t at = first >= 3 ? first - 3 : 0; at <= first && at + 4 <= before.size(); ++at) {
    if (std::string(before.begin() + long(at), before.begin() + long(at) + 4) != kMovie) continue;
    std::vector<uint8_t> freed = before;
    std::copy(kFree.begin(), kFree.end(), freed.begin() + long(at));
    if (std::equal(freed.begin(), freed.end(), after.begin())) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("camera1.m4v", data, size);
  const std::vector<uint8_t> before(data, data + size);
  const bool mended = qz::ListFirstSampleAsSync(path);
  const std::vector<uint8_t> after = Contents(path);
  if (!mended) {
    if (after != before) Fail("a file it could not mend was changed");
    return 0;
  }
  if (!KeepsTheOriginal(before, after)) Fail("the mend changed bytes before the movie box");
  if (!qz::ListFirstSampleAsSync(path)) Fail("a mended file does not read again");
  if (Contents(path) != after) Fail("a mended file mends again");
  return 0;
}
