/*
 * Reports a help request to an optional hook, then tries to open the named file and passes a
 * failure to the program's handler. Both callbacks are shared by the whole process behind one
 * mutex. They are copied under it and called after it is released, so a callback may replace
 * itself without a deadlock.
 */
#include "win32/HtmlHelp.h"

#include <mutex>
#include <string>
#include <utility>

#include "win32/FileApi.h"
#include "win32/ShellOpen.h"

namespace win32 {
namespace {

std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}

HelpRequestHook& HelpHook() {
  static HelpRequestHook hook;
  return hook;
}

HelpFailureHandler& FailureHandler() {
  static HelpFailureHandler handler;
  return handler;
}

void TellFailure(HWND caller, const std::u16string& file, HelpFailure failure) {
  HelpFailureHandler handler;
  {
    std::lock_guard lock(HookMutex());
    handler = FailureHandler();
  }
  if (handler) handler(caller, file, failure);
}

}  // namespace

HelpRequestHook SetHelpRequestHook(HelpRequestHook hook) {
  std::lock_guard lock(HookMutex());
  return std::exchange(HelpHook(), std::move(hook));
}

HelpFailureHandler SetHelpFailureHandler(HelpFailureHandler handler) {
  std::lock_guard lock(HookMutex());
  return std::exchange(FailureHandler(), std::move(handler));
}

}  // namespace win32

HWND HtmlHelp(HWND caller, LPCTSTR file, UINT command, DWORD_PTR data) {
  win32::HelpRequestHook hook;
  {
    std::lock_guard lock(win32::HookMutex());
    hook = win32::HelpHook();
  }
  if (hook) hook(win32::HelpRequest{file ? file : u"", command, data});
  // The hook has already seen the request, topic included; a null file and other commands, such as
  // HH_CLOSE_ALL, end here.
  if (file == nullptr || (command != HH_DISPLAY_TOPIC && command != HH_HELP_CONTEXT)) return nullptr;
  std::u16string path(file);
  // In "Help.chm::/topic.htm" the mark is found at 8, which leaves "Help.chm".
  if (const size_t topic = path.find(u"::"); topic != std::u16string::npos) path.resize(topic);
  const DWORD attributes = GetFileAttributes(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    win32::TellFailure(caller, path, win32::HelpFailure::Missing);
  else if (!win32::OpenWithDesktop(path))
    win32::TellFailure(caller, path, win32::HelpFailure::NotOpened);
  return nullptr;
}
