// Writes small uncompressed AVI movies for tests: 24-bit frames, each
// given by a function of the frame number answering one 0xRRGGBB colour
// that fills the whole frame, with the index that players seek by.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testavi {

// Builds a whole RIFF file in memory and writes it out in one go. WriteAvi appends a header list,
// a list of frame chunks and an index, with little-endian numbers and four-letter codes put down
// by small helpers. Sizes of lists go in as 0 and are patched once the list is complete. In Movie,
// rate and scale must both be nonzero, as each serves as a divisor.
struct Movie {
  int width = 64;
  int height = 48;
  int frames = 10;
  // Frames per second as a fraction rate / scale.
  uint32_t rate = 10;
  uint32_t scale = 1;
};

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
inline void PutCode(std::vector<uint8_t>& out, const char* code) { out.insert(out.end(), code, code + 4); }
// Overwrites the size field of a chunk that starts at `at`.
inline void PatchSize(std::vector<uint8_t>& out, size_t at) {
  // The size leaves out the chunk's own 8 bytes of code and size and runs to the end of the
  // buffer, so the patch must come before anything is appended after the chunk. A chunk at 12 in a
  // buffer of 112 bytes gets 92.
  const auto size = static_cast<uint32_t>(out.size() - at - 8);
  for (int i = 0; i < 4; ++i) out[at + 4 + i] = (size >> (8 * i)) & 0xFF;
}

inline bool WriteAvi(const std::string& path, const Movie& movie, const std::function<uint32_t(int frame)>& colour) {
  // Rows are padded to a multiple of 4 bytes: a width of 64 gives 192 with no padding, a width of
  // 5 gives 16, which is 15 colour bytes and one of padding.
  const uint32_t stride = ((movie.width * 24 + 31) / 32) * 4;
  const uint32_t frameBytes = stride * movie.height;
  std::vector<uint8_t> out;
  PutCode(out, "RIFF");
  Put32(out, 0);
  PutCode(out, "AVI ");
  const size_t header = out.size();
  PutCode(out, "LIST");
  Put32(out, 0);
  PutCode(out, "hdrl");
  PutCode(out, "avih");
  Put32(out, 56);
  Put32(out, static_cast<uint32_t>(1000000ull * movie.scale / movie.rate));
  Put32(out, frameBytes * movie.rate / movie.scale);
  Put32(out, 0);
  Put32(out, 0x10);  // has an index
  Put32(out, movie.frames);
  Put32(out, 0);
  Put32(out, 1);
  Put32(out, frameBytes);
  Put32(out, movie.width);
  Put32(out, movie.height);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  const size_t streamList = out.size();
  PutCode(out, "LIST");
  Put32(out, 0);
  PutCode(out, "strl");
  PutCode(out, "strh");
  Put32(out, 56);
  PutCode(out, "vids");
  PutCode(out, "DIB ");
  Put32(out, 0);
  Put32(out, 0);  // priority, language
  Put32(out, 0);
  Put32(out, movie.scale);
  Put32(out, movie.rate);
  Put32(out, 0);
  Put32(out, movie.frames);
  Put32(out, frameBytes);
  Put32(out, 0xFFFFFFFF);
  Put32(out, 0);
  Put16(out, 0), Put16(out, 0), Put16(out, movie.width), Put16(out, movie.height);
  PutCode(out, "strf");
  Put32(out, 40);
  Put32(out, 40);
  Put32(out, movie.width);
  Put32(out, movie.height);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, frameBytes);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  // The stream list lies inside the header list and both end here, so both are patched before the
  // frames follow.
  PatchSize(out, streamList);
  PatchSize(out, header);
  const size_t frames = out.size();
  PutCode(out, "LIST");
  Put32(out, 0);
  PutCode(out, "movi");
  std::vector<uint32_t> offsets;
  for (int f = 0; f < movie.frames; ++f) {
    // Index offsets count from the "movi" code, 8 bytes into the list. The first frame is
    // therefore at 4, and with frames of 9216 bytes the second is at 9228.
    offsets.push_back(static_cast<uint32_t>(out.size() - frames - 8));
    PutCode(out, "00db");
    Put32(out, frameBytes);
    const uint32_t c = colour(f);
    for (int y = 0; y < movie.height; ++y) {
      for (int x = 0; x < movie.width; ++x) {
        out.push_back(c & 0xFF);
        out.push_back((c >> 8) & 0xFF);
        out.push_back((c >> 16) & 0xFF);
      }
      for (uint32_t pad = movie.width * 3; pad < stride; ++pad) out.push_back(0);
    }
  }
  PatchSize(out, frames);
  PutCode(out, "idx1");
  // Each index entry takes 16 bytes: code, flags, offset and size.
  Put32(out, 16 * movie.frames);
  for (int f = 0; f < movie.frames; ++f) {
    PutCode(out, "00db");
    Put32(out, 0x10);  // a key frame
    Put32(out, offsets[f]);
    Put32(out, frameBytes);
  }
  PatchSize(out, 0);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace testavi
