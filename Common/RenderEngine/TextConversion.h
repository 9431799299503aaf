// UTF-8 and wide (UTF-16) text for the video bookmarks, the media catalogue
// and its thumbnails, over the platform's conversion.
#pragma once

#include <string>

// Invalid bytes become U+FFFD; all bytes of the string are read, NULs too.
std::u16string Utf8ToWide(const std::string& text);
// Reads the wide text up to its first NUL character.
std::string WideToUtf8(const std::u16string& text);
