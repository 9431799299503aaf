// The two forms the suite's hand-written text files come in (target
// descriptions, old settings files): UTF-16 after the byte-order mark
// FF FE, or 8-bit text of the ANSI code page. Both the check made before a
// file is used and the document that reads it take the text this way, so
// a file that passes the check reads the same afterwards.
#pragma once

#include <string>
#include <string_view>

namespace xml {

// The whole file as text; false when it cannot be opened or read.
bool ReadTextFile(std::u16string_view path, std::u16string& text);

}  // namespace xml
