#include "xml/TextFile.h"

#include <fstream>
#include <iterator>

#include "win32/CodePage.h"
#include "win32/Path.h"

namespace xml {

bool ReadTextFile(std::u16string_view path, std::u16string& text) {
  if (path.empty()) return false;
  std::ifstream file(win32::NativePath(path), std::ios::binary);
  if (!file) return false;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return false;
  constexpr UINT kUtf16LittleEndian = 1200;
  const bool unicode =
      bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE;
  text = unicode ? win32::FromCodePage(std::string_view(bytes).substr(2), kUtf16LittleEndian)
                 : win32::FromCodePage(bytes, CP_ACP);
  return true;
}

}  // namespace xml
