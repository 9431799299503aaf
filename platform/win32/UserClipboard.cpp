// The clipboard (see UserClipboard.h).
#include "win32/UserClipboard.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win32/DisplayHooks.h"

namespace {

// A format's number is this base plus its name's index in the names list: the first name gets
// 0xC000, the third 0xC002.
constexpr UINT kFirstRegisteredFormat = 0xC000;

// The lock guards every field and isn't recursive. It stays held while the display hooks and the
// releaser run, so neither may call back into a function here that takes it.
struct Clipboard {
  std::mutex lock;
  bool open = false;
  HWND opener = nullptr;
  HWND owner = nullptr;
  // Emptied or given data since it was opened: what it holds is ours to
  // offer when it closes.
  bool changed = false;
  // One handle per format, owned by this map. Closing keeps them, so the process can read its own
  // data in a later opening.
  std::map<UINT, HANDLE> data;
  // What another program's clipboard gave while it is open.
  std::map<UINT, HANDLE> fetched;
  win32::ClipboardReleaser releaser = nullptr;
};

// The registered formats' names, locked apart from the clipboard: the
// display host reads them while the clipboard is locked.
struct FormatNames {
  std::mutex lock;
  std::vector<std::u16string> names;
};

FormatNames& TheFormatNames() {
  static FormatNames names;
  return names;
}

Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

// Global memory is freed here; a bitmap goes to the releaser. Null is accepted because
// SetClipboardData passes the empty slot of a format that held nothing.
void ReleaseClipboardData(Clipboard& clipboard, UINT format, HANDLE data) {
  if (!data) return;
  if (format != CF_BITMAP) {
    GlobalFree(data);
    return;
  }
  if (clipboard.releaser) clipboard.releaser(format, data);
}

// The map is cleared along with the handles, so no freed handle can be found or freed again.
void ReleaseAll(Clipboard& clipboard, std::map<UINT, HANDLE>& data) {
  for (const auto& [format, handle] : data) ReleaseClipboardData(clipboard, format, handle);
  data.clear();
}

// Whether reading goes to another program's clipboard: a display host
// runs, someone else holds its clipboard, and this opening put nothing.
const win32::DisplayHooks* SharedClipboard(const Clipboard& clipboard) {
  // Until closing, the display has not been told of the new data, so after a change reads must
  // come from the process's own map.
  if (clipboard.changed) return nullptr;
  const win32::DisplayHooks* hooks = win32::InstalledDisplayHooks();
  return hooks && hooks->clipboardElsewhere() ? hooks : nullptr;
}

// Only A to Z are folded: "Rich" and "RICH" match, while accented letters must be identical.
bool SameName(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  // The window that has it open may open it again. Openings aren't counted, so a single close ends
  // them all.
  if (clipboard.open && clipboard.opener != owner) return FALSE;
  const win32::DisplayHooks* hooks = win32::InstalledDisplayHooks();
  // The display's hold is taken on the first opening only, to pair with the one release in
  // CloseClipboard. A refusal leaves the state untouched.
  if (!clipboard.open && hooks && hooks->clipboardHold && !hooks->clipboardHold(true)) return FALSE;
  clipboard.open = true;
  clipboard.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!clipboard.open) return FALSE;
  const win32::DisplayHooks* hooks = win32::InstalledDisplayHooks();
  // The data is offered while the hold still lasts and before the changed flag is cleared.
  if (clipboard.changed && hooks) hooks->clipboardChanged(clipboard.data);
  // Handles that GetClipboardData fetched from another program end here.
  ReleaseAll(clipboard, clipboard.fetched);
  clipboard.open = false;
  clipboard.opener = nullptr;
  clipboard.changed = false;
  if (hooks && hooks->clipboardHold) hooks->clipboardHold(false);
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!clipboard.open) return FALSE;
  ReleaseAll(clipboard, clipboard.data);
  ReleaseAll(clipboard, clipboard.fetched);
  // Ownership moves only on emptying; putting data without it leaves the earlier owner in place.
  clipboard.owner = clipboard.opener;
  clipboard.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!clipboard.open || !data) return nullptr;
  HANDLE& slot = clipboard.data[format];
  // Putting the same handle again must not free it, since the slot goes on holding it.
  if (slot != data) ReleaseClipboardData(clipboard, format, slot);
  slot = data;
  clipboard.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!clipboard.open) return nullptr;
  std::map<UINT, HANDLE>* source = &clipboard.data;
  if (const win32::DisplayHooks* shared = SharedClipboard(clipboard)) {
    // Fetched data is kept per format, so repeated reads in one opening give the same handle. A
    // failed fetch is not stored, and the next read asks again.
    source = &clipboard.fetched;
    if (!source->count(format))
      if (HANDLE fetched = shared->clipboardFetch(format)) (*source)[format] = fetched;
  }
  const auto found = source->find(format);
  return found == source->end() ? nullptr : found->second;
}

// Unlike reading the data, this works without opening the clipboard.
BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (const win32::DisplayHooks* shared = SharedClipboard(clipboard)) return shared->clipboardOffers(format);
  return clipboard.data.count(format) ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  return SharedClipboard(clipboard) ? nullptr : clipboard.owner;
}

// Names are only ever appended, so a number once given stays valid for the life of the process.
UINT RegisterClipboardFormat(LPCTSTR name) {
  if (!name || !*name) return 0;
  FormatNames& registered = TheFormatNames();
  std::lock_guard guard(registered.lock);
  auto& names = registered.names;
  const auto found = std::find_if(names.begin(), names.end(), [&](const auto& known) { return SameName(known, name); });
  if (found == names.end()) {
    names.emplace_back(name);
    return kFirstRegisteredFormat + static_cast<UINT>(names.size() - 1);
  }
  return kFirstRegisteredFormat + static_cast<UINT>(found - names.begin());
}

int GetClipboardFormatName(UINT format, LPTSTR name, int size) {
  FormatNames& registered = TheFormatNames();
  std::lock_guard guard(registered.lock);
  // The lower bound is tested first because the unsigned subtraction would wrap for smaller
  // formats.
  if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= registered.names.size() || !name ||
      size <= 0)
    return 0;
  const std::u16string& known = registered.names[format - kFirstRegisteredFormat];
  // The size counts the terminator: a 10-character name with size 5 copies 4 characters and
  // returns 4.
  const int length = std::min(static_cast<int>(known.size()), size - 1);
  std::copy_n(known.begin(), length, name);
  name[length] = u'\0';
  return length;
}

namespace win32 {

void InstallClipboardReleaser(ClipboardReleaser releaser) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  clipboard.releaser = releaser;
}

// Needs no opening and leaves the changed flag alone.
void OfferClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  const DisplayHooks* hooks = InstalledDisplayHooks();
  if (hooks && !clipboard.data.empty()) hooks->clipboardChanged(clipboard.data);
}

}  // namespace win32
