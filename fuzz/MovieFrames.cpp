// The video animation control's movie reader: any file either fails to
// open with a reason, or gives frames of the size it announced, forward,
// backward and at its end, within the cache's bound.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "controls/Mcimotion/movie/MovieDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("movie.avi", data, size);
  MovieDecoder decoder;
  if (!decoder.Open(path)) {
    if (decoder.Error().empty()) std::abort();
    return 0;
  }
  if (decoder.Width() <= 0 || decoder.Height() <= 0 || decoder.Length() <= 0) std::abort();
  for (long frame : {3L, 1L, 0L, decoder.Length() - 1, 2L}) {
    const auto picture = decoder.Frame(frame);
    if (!picture) continue;
    if (picture->width != decoder.Width() || picture->height != decoder.Height() ||
        picture->pixels.size() != static_cast<size_t>(picture->width) * picture->height)
      std::abort();
    if (decoder.CachedBytes() > MovieDecoder::kCacheBytes + picture->Bytes()) std::abort();
  }
  return 0;
}
