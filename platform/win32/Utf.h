// UTF-8 <-> UTF-16 conversion at the edges where Linux libraries and the
// file system want UTF-8 and the suite's code holds UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// Invalid sequences become U+FFFD; conversion never fails.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// For null-terminated pointers; a null pointer converts to the empty text.
std::string ToUtf8(const char16_t* text);
std::u16string FromUtf8(const char* text);

}  // namespace win32
