#include "win32/HtmlHelp.h"

#include <string>

#include "win32/FileApi.h"
#include "win32/ShellOpen.h"

HWND HtmlHelp(HWND, LPCTSTR file, UINT command, DWORD_PTR) {
  if (file == nullptr || (command != HH_DISPLAY_TOPIC && command != HH_HELP_CONTEXT)) return nullptr;
  std::u16string path(file);
  if (const size_t topic = path.find(u"::"); topic != std::u16string::npos) path.resize(topic);
  const DWORD attributes = GetFileAttributes(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
  win32::OpenWithDesktop(path);
  return nullptr;
}
