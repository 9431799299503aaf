// The header of a Flash movie (SWF): its version, frame rate and frame
// count, read from an uncompressed ("FWS"), zlib-compressed ("CWS") or
// LZMA-compressed ("ZWS") file. Only as much of the body is unpacked as the
// header needs; a truncated or damaged header, or a body that does not
// unpack, is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace swf {

struct Header {
  uint8_t version = 0;
  // Frames per second as 8.8 fixed point.
  uint16_t frameRate = 0;
  uint16_t frameCount = 0;
};

std::optional<Header> ReadHeader(const uint8_t* data, size_t size);
// The header of the file at the path (UTF-8); none when it cannot be read.
std::optional<Header> ReadHeaderFile(const std::string& path);

}  // namespace swf
