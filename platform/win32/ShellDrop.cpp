/*
 * Packs dropped file names into a global memory block and unpacks them again, and keeps a
 * process-wide table of drop targets by window. MakeDropFiles lays out the block that NamesOf
 * decodes for each DragQueryFile call, so a block must not be read after DragFinish has freed it.
 * The target table is separate from the blocks and is guarded by its own mutex.
 */
#include "win32/ShellDrop.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "win32/Window.h"

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  const LONG_PTR style = GetWindowLongPtr(hwnd, GWL_EXSTYLE);
  SetWindowLongPtr(hwnd, GWL_EXSTYLE, accept ? (style | WS_EX_ACCEPTFILES) : (style & ~WS_EX_ACCEPTFILES));
}

namespace {

struct DropTargets {
  std::mutex mutex;
  std::map<HWND, win32::DropTarget> byWindow;
};

DropTargets& Targets() {
  static DropTargets targets;
  return targets;
}

// The names of a drop block; none for a block that is no such list.
std::vector<std::u16string> NamesOf(HDROP drop) {
  const std::vector<BYTE> bytes = win32::GlobalBytes(drop);
  if (bytes.size() < sizeof(DROPFILES)) return {};
  DROPFILES header{};
  std::memcpy(&header, bytes.data(), sizeof header);
  // Offsets inside the header or past the block are refused, which also keeps the subtraction
  // below from wrapping around.
  if (!header.fWide || header.pFiles < sizeof header || header.pFiles > bytes.size()) return {};
  std::u16string text((bytes.size() - header.pFiles) / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes.data() + header.pFiles, text.size() * sizeof(char16_t));
  std::vector<std::u16string> names;
  // An empty name ends the list. A last name without its null runs to the end of the text, since
  // find then gives npos and min cuts it.
  for (size_t at = 0; at < text.size() && text[at];) {
    const size_t end = std::min(text.find(u'\0', at), text.size());
    names.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

}  // namespace

UINT DragQueryFile(HDROP drop, UINT file, LPTSTR name, UINT size) {
  const std::vector<std::u16string> names = NamesOf(drop);
  if (file == 0xFFFFFFFF) return static_cast<UINT>(names.size());
  if (file >= names.size()) return 0;
  const std::u16string& chosen = names[file];
  if (!name || size == 0) return static_cast<UINT>(chosen.size());
  // One place is kept for the null: "abcdef" with size 4 gives "abc" and the answer 3.
  const size_t copied = std::min<size_t>(chosen.size(), size - 1);
  std::copy_n(chosen.begin(), copied, name);
  name[copied] = 0;
  return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  const std::vector<BYTE> bytes = win32::GlobalBytes(drop);
  if (!point || bytes.size() < sizeof(DROPFILES)) return FALSE;
  DROPFILES header{};
  std::memcpy(&header, bytes.data(), sizeof header);
  *point = header.pt;
  // The point is filled in even when a non-client drop answers FALSE.
  return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP drop) { GlobalFree(drop); }

namespace win32 {

HDROP MakeDropFiles(const std::vector<std::u16string>& files, POINT point, bool nonClient) {
  std::u16string names;
  for (const auto& file : files) {
    names += file;
    names.push_back(u'\0');
  }
  // The files "a" and "bc" become a, null, b, c, null, null.
  names.push_back(u'\0');
  const DROPFILES header{sizeof(DROPFILES), point, nonClient ? TRUE : FALSE, TRUE};
  std::vector<BYTE> bytes(sizeof header + names.size() * sizeof(char16_t));
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, names.data(), names.size() * sizeof(char16_t));
  return GlobalCopy(bytes.data(), bytes.size());
}

}  // namespace win32

namespace win32 {

void RegisterDropTarget(HWND hwnd, DropTarget target) {
  std::lock_guard lock(Targets().mutex);
  Targets().byWindow[hwnd] = std::move(target);
}

void RevokeDropTarget(HWND hwnd) {
  std::lock_guard lock(Targets().mutex);
  Targets().byWindow.erase(hwnd);
}

DropTarget DropTargetOf(HWND hwnd) {
  std::lock_guard lock(Targets().mutex);
  const auto it = Targets().byWindow.find(hwnd);
  // The target is handed out as a copy, so a caller runs it without the mutex and it may register
  // or revoke targets itself.
  return it != Targets().byWindow.end() ? it->second : DropTarget();
}

}  // namespace win32
