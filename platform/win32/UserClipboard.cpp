// The process clipboard and the current cursor (see UserClipboard.h).
#include "win32/UserClipboard.h"

#include <map>
#include <mutex>

namespace {

struct Clipboard {
  std::mutex lock;
  bool open = false;
  HWND opener = nullptr;
  HWND owner = nullptr;
  std::map<UINT, HANDLE> data;
  win32::ClipboardReleaser releaser = nullptr;
};

Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

void Release(Clipboard& clipboard, UINT format, HANDLE data) {
  if (data && clipboard.releaser) clipboard.releaser(format, data);
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (clipboard.open && clipboard.opener != owner) return FALSE;
  clipboard.open = true;
  clipboard.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!clipboard.open) return FALSE;
  clipboard.open = false;
  clipboard.opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!clipboard.open) return FALSE;
  for (const auto& [format, data] : clipboard.data) Release(clipboard, format, data);
  clipboard.data.clear();
  clipboard.owner = clipboard.opener;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!clipboard.open || !data) return nullptr;
  HANDLE& slot = clipboard.data[format];
  if (slot != data) Release(clipboard, format, slot);
  slot = data;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!clipboard.open) return nullptr;
  const auto found = clipboard.data.find(format);
  return found == clipboard.data.end() ? nullptr : found->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  return clipboard.data.count(format) ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  return clipboard.owner;
}

namespace win32 {

void InstallClipboardReleaser(ClipboardReleaser releaser) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  clipboard.releaser = releaser;
}

}  // namespace win32
