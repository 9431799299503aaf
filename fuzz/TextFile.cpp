// Text files read line by line (ANSI, UTF-8 or UTF-16 with their marks), in
// text and binary mode, whole lines and into short buffers.
#include <cstdint>

#include "FuzzSupport.h"
#include "mfc/CStdioFile.h"
#include "win32/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = win32::WindowsPath(fuzz::WriteScratchFile("input.txt", data, size));
  for (const UINT mode : {CFile::typeText, CFile::typeBinary}) {
    CStdioFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | mode)) return 0;
    CString line;
    while (file.ReadString(line)) {
    }
  }
  CStdioFile file;
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) return 0;
  TCHAR buffer[7];
  while (file.ReadString(buffer, 7)) {
  }
  return 0;
}
