// Writes the start of Flash movies (SWF) for tests: the header with a frame
// rectangle, the frame rate and the frame count, uncompressed ("FWS"),
// zlib-compressed ("CWS") or LZMA-compressed ("ZWS"), followed by an end tag.
// Tests that use it link zlib and liblzma.
#pragma once

#include <lzma.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testswf {

enum class Packing { None, Zlib, Lzma };

struct Movie {
  uint8_t version = 10;
  uint16_t frameRate = 12 << 8;  // 8.8 fixed point
  uint16_t frameCount = 10;
  Packing packing = Packing::None;
};

// A 550 x 400 pixel rectangle in twips, 15 bits a field, then the rate, the
// count and an end tag.
inline std::vector<uint8_t> Body(const Movie& m) {
  std::vector<uint8_t> body = {0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00};
  body.push_back(m.frameRate & 0xFF);
  body.push_back(m.frameRate >> 8);
  body.push_back(m.frameCount & 0xFF);
  body.push_back(m.frameCount >> 8);
  body.insert(body.end(), {0x00, 0x00});
  return body;
}

inline std::vector<uint8_t> Zlib(const std::vector<uint8_t>& body) {
  uLongf size = compressBound(body.size());
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, body.data(), body.size());
  out.resize(size);
  return out;
}

// The compressed length, the five property bytes and the raw LZMA data.
inline std::vector<uint8_t> Lzma(const std::vector<uint8_t>& body) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  std::vector<uint8_t> out(4 + 5);
  lzma_properties_encode(&filters[0], out.data() + 4);
  lzma_stream stream = LZMA_STREAM_INIT;
  lzma_raw_encoder(&stream, filters);
  std::vector<uint8_t> packed(body.size() + 1024);
  stream.next_in = body.data();
  stream.avail_in = body.size();
  stream.next_out = packed.data();
  stream.avail_out = packed.size();
  while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {
  }
  packed.resize(packed.size() - stream.avail_out);
  lzma_end(&stream);
  for (int i = 0; i < 4; ++i) out[i] = uint8_t(packed.size() >> (8 * i));
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

inline std::vector<uint8_t> Bytes(const Movie& m) {
  const std::vector<uint8_t> body = Body(m);
  const char kind = m.packing == Packing::None ? 'F' : m.packing == Packing::Zlib ? 'C' : 'Z';
  std::vector<uint8_t> out = {uint8_t(kind), 'W', 'S', m.version};
  const uint32_t length = uint32_t(8 + body.size());
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(length >> (8 * i)));
  const std::vector<uint8_t> rest =
      m.packing == Packing::None ? body : m.packing == Packing::Zlib ? Zlib(body) : Lzma(body);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

inline bool WriteSwf(const std::string& path, const Movie& m) {
  const std::vector<uint8_t> bytes = Bytes(m);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(file);
}

}  // namespace testswf
