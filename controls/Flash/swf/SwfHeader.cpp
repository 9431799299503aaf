#include "controls/Flash/swf/SwfHeader.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <vector>

namespace swf {

namespace {

constexpr size_t kSignatureSize = 8;  // signature, version, file length
// The frame rectangle takes at most 5 + 4 * 31 bits (17 bytes); the rate
// and the count follow it.
constexpr size_t kBodyHeaderSize = 17 + 4;
// "ZWS": the compressed length and the five LZMA property bytes come
// before the LZMA data.
constexpr size_t kLzmaLengthSize = 4;
constexpr size_t kLzmaPropsSize = 5;

using Body = std::vector<uint8_t>;

// The first bytes of a zlib stream, as many as `want`; none when the
// stream is damaged or ends before it gives them.
std::optional<Body> Inflate(const uint8_t* data, size_t size, size_t want) {
  Body out(want);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(want);
  int result = Z_OK;
  while (stream.avail_out > 0 && result == Z_OK) result = inflate(&stream, Z_NO_FLUSH);
  const size_t got = want - stream.avail_out;
  inflateEnd(&stream);
  if (result != Z_OK && result != Z_STREAM_END) return std::nullopt;
  out.resize(got);
  return out;
}

// The first bytes of the raw LZMA data that follows the property bytes.
std::optional<Body> Unlzma(const uint8_t* data, size_t size, size_t want) {
  if (size < kLzmaLengthSize + kLzmaPropsSize) return std::nullopt;
  const uint8_t* props = data + kLzmaLengthSize;
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(&filters[0], nullptr, props, kLzmaPropsSize) != LZMA_OK) return std::nullopt;
  // The file names the dictionary size, up to 4 GiB, and the decoder takes
  // that much memory. Only `want` bytes are decoded and no match reaches
  // back past the first of them, so a dictionary of that size serves.
  auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
  options->dict_size = std::min<uint32_t>(options->dict_size, std::max<uint32_t>(LZMA_DICT_SIZE_MIN, uint32_t(want)));
  lzma_stream stream = LZMA_STREAM_INIT;
  const lzma_ret init = lzma_raw_decoder(&stream, filters);
  free(filters[0].options);  // the decoder keeps its own copy
  if (init != LZMA_OK) return std::nullopt;
  Body out(want);
  stream.next_in = props + kLzmaPropsSize;
  stream.avail_in = size - kLzmaLengthSize - kLzmaPropsSize;
  stream.next_out = out.data();
  stream.avail_out = want;
  lzma_ret result = LZMA_OK;
  while (stream.avail_out > 0 && result == LZMA_OK) result = lzma_code(&stream, LZMA_FINISH);
  const size_t got = want - stream.avail_out;
  lzma_end(&stream);
  if (result != LZMA_OK && result != LZMA_STREAM_END && result != LZMA_BUF_ERROR) return std::nullopt;
  out.resize(got);
  return out;
}

// Rate and count after the bit-packed frame rectangle; none when the body
// ends first.
std::optional<Header> ParseBody(uint8_t version, const Body& body) {
  if (body.empty()) return std::nullopt;
  const size_t bits = body[0] >> 3;
  const size_t rectBytes = (5 + 4 * bits + 7) / 8;
  if (body.size() < rectBytes + 4) return std::nullopt;
  const uint8_t* p = body.data() + rectBytes;
  Header header;
  header.version = version;
  header.frameRate = static_cast<uint16_t>(p[0] | (p[1] << 8));
  header.frameCount = static_cast<uint16_t>(p[2] | (p[3] << 8));
  return header;
}

}  // namespace

std::optional<Header> ReadHeader(const uint8_t* data, size_t size) {
  if (data == nullptr || size < kSignatureSize || data[1] != 'W' || data[2] != 'S') return std::nullopt;
  const uint8_t version = data[3];
  const uint8_t* rest = data + kSignatureSize;
  const size_t restSize = size - kSignatureSize;
  std::optional<Body> body;
  switch (data[0]) {
    case 'F':
      body = Body(rest, rest + std::min(restSize, kBodyHeaderSize));
      break;
    case 'C':
      body = Inflate(rest, restSize, kBodyHeaderSize);
      break;
    case 'Z':
      body = Unlzma(rest, restSize, kBodyHeaderSize);
      break;
    default:
      return std::nullopt;
  }
  if (!body) return std::nullopt;
  return ParseBody(version, *body);
}

std::optional<Header> ReadHeaderFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // Enough for the header of any kind: a compressed one packs the 21 body
  // bytes into far less than this.
  std::array<uint8_t, 4096> start{};
  file.read(reinterpret_cast<char*>(start.data()), start.size());
  return ReadHeader(start.data(), static_cast<size_t>(file.gcount()));
}

}  // namespace swf
