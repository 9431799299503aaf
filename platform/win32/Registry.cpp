/*
 * Keeps a registry in text files, one per root hive, and answers the Reg... calls from parsed
 * trees of them. A handle stands for a hive number and a key path, so calls look the key up
 * afresh: the handle is turned into a path, the hive supplies a tree that matches its file, and a
 * callback works on the key found there. Changes run under the hive's lock file and are saved by
 * rewriting the whole hive. One process-wide mutex guards the trees and the handle table, and the
 * helpers that touch them expect it to be held.
 */
#include "win32/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "win32/Path.h"
#include "win32/Profile.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

// ---- The tree of one hive -------------------------------------------------

struct RegValue {
  std::u16string name;
  DWORD type = REG_NONE;
  std::string data;
};

// Subkeys sit behind unique_ptr, so a RegKey pointer stays good when its parent's vector grows or
// shifts. Values are held directly, so a RegValue pointer lasts only until the next insertion or
// removal.
struct RegKey {
  std::u16string name;
  std::vector<std::unique_ptr<RegKey>> subkeys;  // alphabetical, without case
  std::vector<RegValue> values;                  // creation order

  RegKey* Subkey(std::u16string_view subkeyName) const {
    for (const auto& subkey : subkeys) {
      if (EqualNoCase(subkey->name, subkeyName)) return subkey.get();
    }
    return nullptr;
  }

  // A name that matches without case gives the existing key, which keeps its spelling. Otherwise
  // the new key goes before the first name that folds higher: "beta" added to "Alpha" and "Gamma"
  // lands at index 1. RegEnumKeyEx's indexes follow this order.
  RegKey& AddSubkey(std::u16string_view subkeyName) {
    if (RegKey* existing = Subkey(subkeyName)) return *existing;
    const auto folded = FoldCase(subkeyName);
    const auto at = std::find_if(subkeys.begin(), subkeys.end(),
                                 [&](const auto& subkey) { return FoldCase(subkey->name) > folded; });
    auto added = std::make_unique<RegKey>();
    added->name = subkeyName;
    return **subkeys.insert(at, std::move(added));
  }

  // Destroys the key with everything below it, so RegDeleteKey first makes sure that it has no
  // subkeys.
  void RemoveSubkey(const RegKey* subkey) {
    std::erase_if(subkeys, [&](const auto& each) { return each.get() == subkey; });
  }

  RegValue* Value(std::u16string_view valueName) {
    for (auto& value : values) {
      if (EqualNoCase(value.name, valueName)) return &value;
    }
    return nullptr;
  }

  // An existing value keeps its position and the spelling of its name; only type and data are
  // replaced.
  void SetValue(std::u16string_view valueName, DWORD type, std::string data) {
    RegValue* value = Value(valueName);
    if (!value) value = &values.emplace_back(RegValue{std::u16string(valueName), REG_NONE, {}});
    value->type = type;
    value->data = std::move(data);
  }
};

using KeyPath = std::vector<std::u16string>;

// Empty components are dropped, so leading, trailing and doubled separators do not matter:
// "\Software\\Vendor\" gives {"Software", "Vendor"}. Null or empty text gives an empty path, which
// means the starting key itself.
KeyPath SplitPath(LPCTSTR text) {
  KeyPath path;
  if (!text) return path;
  std::u16string_view rest(text);
  while (!rest.empty()) {
    const size_t separator = rest.find(u'\\');
    const auto component = rest.substr(0, separator);
    if (!component.empty()) path.emplace_back(component);
    if (separator == std::u16string_view::npos) break;
    rest.remove_prefix(separator + 1);
  }
  return path;
}

// Follows the first depth components and gives null as soon as one is missing. Depth 0 gives the
// root; RegDeleteKey passes the path's size less one to reach the owner of the last component.
RegKey* Walk(RegKey& root, const KeyPath& path, size_t depth) {
  RegKey* key = &root;
  for (size_t i = 0; key && i < depth; ++i) key = key->Subkey(path[i]);
  return key;
}

RegKey* Walk(RegKey& root, const KeyPath& path) { return Walk(root, path, path.size()); }

// ---- The text form of a hive ----------------------------------------------
//
//   ; comment
//   [Software\Vendor\Program]
//   "Name"=sz:"text with \"escapes\" and \u000a controls"
//   @=dword:0000002a            (@ is the default value)
//   "Big"=qword:000000000000002a
//   "Other"=hex(3):01,ab,ff     (any type, raw bytes)

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Plain text is collected as runs and converted a run at a time; an escape ends the run before it.
// For A"B the output grows by A, then \", then B. Unquote reverses this.
std::string Quote(std::u16string_view text) {
  std::string out = "\"";
  size_t runStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
      continue;
    }
    if (unit >= 0x20 && unit != u'"' && unit != u'\\' && !IsSurrogate(unit)) continue;
    out += ToUtf8(text.substr(runStart, i - runStart));
    char escape[8];
    if (unit == u'"' || unit == u'\\') {
      std::snprintf(escape, sizeof escape, "\\%c", static_cast<char>(unit));
    } else {
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
    }
    out += escape;
    runStart = i + 1;
  }
  out += ToUtf8(text.substr(runStart));
  return out + "\"";
}

// Reads a quoted text at the front of line and consumes it.
std::optional<std::u16string> Unquote(std::string_view& line) {
  // On failure line stays as it was; on success it begins right after the closing quote, where
  // ParseValueLine looks for the '='.
  if (line.empty() || line.front() != '"') return std::nullopt;
  std::u16string text;
  size_t runStart = 1;
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] != '"' && line[i] != '\\') continue;
    text += FromUtf8(line.substr(runStart, i - runStart));
    if (line[i] == '"') {
      line.remove_prefix(i + 1);
      return text;
    }
    if (i + 1 >= line.size()) return std::nullopt;
    if (line[i + 1] == 'u') {
      // The four digits sit at i + 2 to i + 5, so i + 6 may equal the size but not exceed it.
      // Adding 5 here and 1 in the loop steps past them.
      if (i + 6 > line.size()) return std::nullopt;
      text += static_cast<char16_t>(std::strtoul(std::string(line.substr(i + 2, 4)).c_str(), nullptr, 16));
      i += 5;
    } else {
      text += static_cast<char16_t>(line[i + 1]);
      i += 1;
    }
    runStart = i + 1;
  }
  return std::nullopt;
}

// The text of string data stored with exactly one terminator at its end.
std::optional<std::u16string> StoredString(const std::string& data) {
  // The bytes 41 00 00 00 give "A": 4 / 2 - 1 = 1 unit, then the terminator. An odd size, a
  // missing terminator or a further null inside gives nullopt, and FormatData then writes raw hex
  // so that the exact bytes survive.
  if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  std::u16string text(data.size() / 2 - 1, u'\0');
  std::memcpy(text.data(), data.data(), text.size() * 2);
  if (data[data.size() - 1] != 0 || data[data.size() - 2] != 0) return std::nullopt;
  if (text.find(u'\0') != std::u16string::npos) return std::nullopt;
  return text;
}

// Copies the bytes into the low end of a little-endian number, so data may hold at most 8. The
// bytes 2a 00 00 00 give "0000002a": two digits for each byte, padded with zeros.
std::string FormatNumber(const std::string& data) {
  uint64_t number = 0;
  std::memcpy(&number, data.data(), data.size());
  char text[24];
  std::snprintf(text, sizeof text, "%0*" PRIx64, static_cast<int>(data.size() * 2), number);
  return text;
}

// The readable forms are used only when ParseData can rebuild the same bytes from them. A
// REG_DWORD of 3 bytes, for instance, falls through to the hex form, which carries the type number
// and any length, including none.
std::string FormatData(const RegValue& value) {
  if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) {
    if (const auto text = StoredString(value.data)) {
      return (value.type == REG_SZ ? "sz:" : "expand_sz:") + Quote(*text);
    }
  }
  if (value.type == REG_DWORD && value.data.size() == 4) return "dword:" + FormatNumber(value.data);
  if (value.type == REG_QWORD && value.data.size() == 8) return "qword:" + FormatNumber(value.data);
  std::string out = "hex(" + std::to_string(value.type) + "):";
  for (size_t i = 0; i < value.data.size(); ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", static_cast<unsigned char>(value.data[i]));
    out += byte;
  }
  return out;
}

void SerializeKey(const RegKey& key, const std::u16string& path, std::string& out) {
  // A key without values still gets its header, or it would vanish at the next load. Only the root
  // is left out when it has no values; with values it is written as "[]", which Parse reads as the
  // empty path.
  if (!path.empty() || !key.values.empty()) out += "[" + ToUtf8(path) + "]\n";
  for (const auto& value : key.values) {
    out += (value.name.empty() ? std::string("@") : Quote(value.name)) + "=" + FormatData(value) + "\n";
  }
  for (const auto& subkey : key.subkeys) {
    SerializeKey(*subkey, path.empty() ? subkey->name : path + u"\\" + subkey->name, out);
  }
}

std::string Serialize(const RegKey& root) {
  std::string out = "; Aurelon registry hive (UTF-8). Each [key] is followed by its values.\n";
  SerializeKey(root, u"", out);
  return out;
}

std::optional<std::string> ParseData(std::string_view kind, std::string_view text) {
  if (kind == "sz" || kind == "expand_sz") {
    auto string = Unquote(text);
    if (!string) return std::nullopt;
    // Puts back the one terminator that StoredString took off before the text was written.
    string->push_back(u'\0');
    return std::string(reinterpret_cast<const char*>(string->data()), string->size() * 2);
  }
  if (kind == "dword" || kind == "qword") {
    // Taking the first 4 bytes of the 8-byte number gives its low half on a little-endian machine,
    // the counterpart of FormatNumber.
    const uint64_t number = std::strtoull(std::string(text).c_str(), nullptr, 16);
    return std::string(reinterpret_cast<const char*>(&number), kind == "dword" ? 4 : 8);
  }
  std::string bytes;
  // Each byte takes two digits and a comma, hence the step of 3: "01,ab,ff" is read at 0, 3 and 6.
  // Empty text gives empty data.
  for (size_t i = 0; i + 1 < text.size(); i += 3) {
    bytes += static_cast<char>(std::strtoul(std::string(text.substr(i, 2)).c_str(), nullptr, 16));
  }
  return bytes;
}

std::optional<DWORD> ParseType(std::string_view kind) {
  if (kind == "sz") return REG_SZ;
  if (kind == "expand_sz") return REG_EXPAND_SZ;
  if (kind == "dword") return REG_DWORD;
  if (kind == "qword") return REG_QWORD;
  if (!kind.starts_with("hex(") || !kind.ends_with(")")) return std::nullopt;
  // strtoul stops at the closing bracket, so "hex(3)" gives 3.
  return static_cast<DWORD>(std::strtoul(std::string(kind.substr(4)).c_str(), nullptr, 10));
}

// A value line of the key; malformed lines are skipped.
void ParseValueLine(std::string_view line, RegKey& key) {
  std::u16string name;
  if (line.starts_with("@")) {
    line.remove_prefix(1);
  } else if (auto quoted = Unquote(line)) {
    name = std::move(*quoted);
  } else {
    return;
  }
  // The name is already consumed, so the first colon is the one that ends the kind; colons inside
  // the value's text come later and do no harm.
  const size_t colon = line.find(':');
  if (!line.starts_with("=") || colon == std::string_view::npos) return;
  const auto kind = line.substr(1, colon - 1);
  const auto type = ParseType(kind);
  auto data = type ? ParseData(kind, line.substr(colon + 1)) : std::nullopt;
  if (data) key.SetValue(name, *type, std::move(*data));
}

void Parse(std::string_view text, RegKey& root) {
  RegKey* current = &root;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    auto line = text.substr(0, end);
    // The last line may lack a line feed; then everything left is taken, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with("[") && line.ends_with("]")) {
      // Each header holds a full path from the root, so the walk starts over. AddSubkey creates
      // whatever is missing, which lets a header stand without one for its parent. Value lines
      // before the first header belong to the root.
      current = &root;
      const auto path = FromUtf8(line.substr(1, line.size() - 2));
      for (const auto& component : SplitPath(path.c_str())) current = &current->AddSubkey(component);
    } else if (line.starts_with("@") || line.starts_with("\"")) {
      ParseValueLine(line, *current);
    }
  }
}

// ---- Hive files --------------------------------------------------------------

std::string StoreDirectory() {
  // The environment is looked at on each call, and an empty variable counts as unset.
  // Hive::Current compares the resulting path, so a changed setting leads to a reload.
  if (const char* dir = std::getenv("AURELON_REGISTRY_DIR"); dir && *dir) return dir;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    return std::string(config) + "/aurelon/registry";
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : "/tmp";
  }
  return std::string(home) + "/.config/aurelon/registry";
}

// What tells one version of a hive file from the next: every save renames a
// new file into place, so the inode changes even within one clock tick.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  // A file that cannot be examined has no stamp. Two missing stamps compare equal, so a hive
  // without a file stays cached as an empty tree.
  static std::optional<FileStamp> Of(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  }
  bool operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

// Holds an exclusive lock on a hive's lock file, across processes.
class HiveFileLock {
 public:
  // O_CLOEXEC keeps the descriptor, and with it the lock, from passing to a program started by
  // exec.
  explicit HiveFileLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    // Waits until the lock is free and tries again when a signal interrupts the wait. Any other
    // failure sets fd_ to -1, which ends the loop and makes ok() false.
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      close(fd_);
      fd_ = -1;
    }
  }
  ~HiveFileLock() {
    // Closing the descriptor releases the lock; the lock file itself stays for the next user.
    if (fd_ >= 0) close(fd_);
  }
  HiveFileLock(const HiveFileLock&) = delete;
  HiveFileLock& operator=(const HiveFileLock&) = delete;
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// One hive file and the tree last read from it. It has no locking of its own against other
// threads: callers hold the registry mutex for as long as they use the tree.
class Hive {
 public:
  explicit Hive(const char* name) : name_(name) {}

  // The hive as its file holds it now.
  RegKey& Current() {
    const std::string path = Path();
    // Taken before the file is read. If another process replaces the file in between, the kept
    // stamp is the older one, and the next call reloads; a stamp taken afterwards could hide the
    // change.
    const auto stamp = FileStamp::Of(path);
    if (loaded_ && path == loadedPath_ && stamp == stamp_) return root_;
    // A reload destroys the old tree, so no RegKey pointer may be kept across calls to Current.
    root_ = RegKey();
    if (const auto text = ReadFileContent(path)) Parse(*text, root_);
    loaded_ = true;
    loadedPath_ = path;
    stamp_ = stamp;
    return root_;
  }

  // Runs change(root, changed) on the current hive under the hive's lock
  // file, and saves the hive when the change succeeded and changed something.
  template <class Change>
  LONG Modify(Change&& change) {
    std::error_code ignored;
    // A failure here is ignored because opening the lock file in the missing folder then fails and
    // reports the error.
    std::filesystem::create_directories(StoreDirectory(), ignored);
    const std::string path = Path();
    // The lock needs a file of its own: a save renames a new file over the hive, so a lock on the
    // hive file would stay with the replaced one.
    HiveFileLock lock(path + ".lock");
    if (!lock.ok()) return static_cast<LONG>(ErrorFromErrno(errno));
    bool changed = false;
    // Current runs under the lock, so the change starts from the latest save of any process, and
    // none can save between this read and the write below.
    const LONG result = change(Current(), changed);
    // An unsuccessful change is not saved, and the tree stays cached as it is. A change must
    // therefore return its errors before it alters anything.
    if (result != ERROR_SUCCESS || !changed) return result;
    if (!ReplaceFileContent(path, Serialize(root_))) {
      loaded_ = false;  // the tree no longer matches the file
      return static_cast<LONG>(GetLastError());
    }
    // Takes over the stamp of the file just written, so that the next Current does not parse it
    // again.
    stamp_ = FileStamp::Of(path);
    return ERROR_SUCCESS;
  }

 private:
  std::string Path() const { return StoreDirectory() + "/" + name_ + ".txt"; }

  // Not owned; the string must outlive the hive, as the literals in RegistryStore do.
  const char* name_;
  bool loaded_ = false;
  std::string loadedPath_;
  std::optional<FileStamp> stamp_;
  RegKey root_;
};

// ---- Open keys ---------------------------------------------------------------

constexpr uintptr_t kFirstPredefined = 0x80000000u;

// Holds a path rather than a RegKey pointer, because a reload rebuilds the tree. A handle whose
// key is deleted yields ERROR_KEY_DELETED on reads and changes, and works again if a key with the
// same path is created.
struct OpenKey {
  size_t hive;
  KeyPath path;
};

struct RegistryStore {
  std::mutex lock;
  // The order matters: ResolveKey uses a predefined handle's distance from kFirstPredefined as the
  // index, so 0x80000001 means HKEY_CURRENT_USER.
  std::array<Hive, 4> hives{Hive("HKEY_CLASSES_ROOT"), Hive("HKEY_CURRENT_USER"), Hive("HKEY_LOCAL_MACHINE"),
                            Hive("HKEY_USERS")};
  std::unordered_map<uintptr_t, OpenKey> handles;
  // Handles start well away from null and are not reused after closing, so a stale handle is not
  // found instead of reaching another key.
  uintptr_t nextHandle = 0x10000;
};

RegistryStore& RegistryState() {
  static RegistryStore registry;
  return registry;
}

// Accepts 0x80000000 to 0x80000003, one number for each entry of hives; a change to that array's
// size has to be matched here.
bool IsPredefined(HKEY key) {
  const auto value = reinterpret_cast<uintptr_t>(key);
  return value >= kFirstPredefined && value < kFirstPredefined + 4;
}

// The open key behind a handle. Called with the registry lock held.
std::optional<OpenKey> ResolveKey(HKEY key) {
  if (IsPredefined(key)) return OpenKey{reinterpret_cast<uintptr_t>(key) - kFirstPredefined, {}};
  const auto& handles = RegistryState().handles;
  const auto found = handles.find(reinterpret_cast<uintptr_t>(key));
  if (found == handles.end()) return std::nullopt;
  return found->second;
}

// Call with the registry lock held. Two opens of the same key give two handles, each closed on its
// own.
HKEY AddHandle(OpenKey key) {
  auto& state = RegistryState();
  const uintptr_t handle = state.nextHandle;
  state.nextHandle += 4;
  state.handles.emplace(handle, std::move(key));
  return reinterpret_cast<HKEY>(handle);
}

// An empty or null subKey gives the parent's own path, so opening it makes a second handle to the
// same key.
OpenKey Child(const OpenKey& parent, LPCTSTR subKey) {
  OpenKey child = parent;
  for (auto& component : SplitPath(subKey)) child.path.push_back(std::move(component));
  return child;
}

// Runs read(key) on the current state of an open key.
template <class Read>
LONG ReadKey(HKEY handle, Read&& read) {
  // The mutex is not recursive and stays held during read, so the callback must not call a Reg...
  // function. No lock file is needed for reading, since a save puts a complete file in place by
  // renaming.
  std::lock_guard guard(RegistryState().lock);
  const auto open = ResolveKey(handle);
  if (!open) return ERROR_INVALID_HANDLE;
  RegKey* key = Walk(RegistryState().hives[open->hive].Current(), open->path);
  if (!key) return ERROR_KEY_DELETED;
  return read(*key);
}

// Runs change(key, changed) on an open key and saves its hive.
template <class Change>
LONG ChangeKey(HKEY handle, Change&& change) {
  std::lock_guard guard(RegistryState().lock);
  const auto open = ResolveKey(handle);
  if (!open) return ERROR_INVALID_HANDLE;
  return RegistryState().hives[open->hive].Modify([&](RegKey& root, bool& changed) -> LONG {
    // The key is looked up inside Modify, in the tree read under the lock file; a pointer found
    // earlier could belong to a tree since replaced.
    RegKey* key = Walk(root, open->path);
    if (!key) return ERROR_KEY_DELETED;
    return change(*key, changed);
  });
}

// ---- Copying out ---------------------------------------------------------------

LONG CopyData(const RegValue& value, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (type) *type = value.type;
  const auto size = static_cast<DWORD>(value.data.size());
  // Without a buffer this is a size query: type and size are given and the call succeeds.
  if (!data) {
    if (dataSize) *dataSize = size;
    return ERROR_SUCCESS;
  }
  if (!dataSize) return ERROR_INVALID_PARAMETER;
  const DWORD room = *dataSize;
  *dataSize = size;
  // The needed size is already stored at this point, so the caller can allocate that much and call
  // again. With room for 4 bytes and a value of 10, *dataSize becomes 10 and nothing is copied.
  if (room < size) return ERROR_MORE_DATA;
  std::memcpy(data, value.data.data(), size);
  return ERROR_SUCCESS;
}

LONG CopyName(std::u16string_view name, LPTSTR out, LPDWORD length) {
  if (!out || !length) return ERROR_INVALID_PARAMETER;
  // Going in, the length counts room for the null; coming out, it does not. "Path" needs 5 and
  // reports 4. When the room is too small, the length is left unchanged, so the needed size is not
  // told.
  if (name.size() + 1 > *length) return ERROR_MORE_DATA;
  std::copy(name.begin(), name.end(), out);
  out[name.size()] = u'\0';
  *length = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

std::u16string_view ValueName(LPCTSTR name) { return name ? std::u16string_view(name) : std::u16string_view(); }

// Key names stand unescaped in the header lines of the hive file, where a line break would split
// the header. Value names need no such check, as Quote escapes them.
bool HasControlCharacter(const KeyPath& path) {
  return std::any_of(path.begin(), path.end(), [](const auto& component) {
    return std::any_of(component.begin(), component.end(), [](char16_t c) { return c < 0x20; });
  });
}

}  // namespace
}  // namespace win32

LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM, SECURITY_ATTRIBUTES*, PHKEY result,
                    LPDWORD disposition) {
  using namespace win32;
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard guard(RegistryState().lock);
  const auto parent = ResolveKey(key);
  if (!parent) return ERROR_INVALID_HANDLE;
  // The subkey may name several levels; the ones that are missing are all created in a single
  // save.
  OpenKey child = Child(*parent, subKey);
  if (HasControlCharacter(child.path)) return ERROR_INVALID_PARAMETER;
  Hive& hive = RegistryState().hives[child.hive];
  bool created = false;
  // An existing key is opened without taking the lock file or rewriting the hive.
  if (!Walk(hive.Current(), child.path)) {
    // Another process may have created it meanwhile: look again under the lock.
    const LONG status = hive.Modify([&](RegKey& root, bool& changed) -> LONG {
      // A parent deleted since it was opened must not be brought back by creating its path anew.
      if (!Walk(root, parent->path)) return ERROR_KEY_DELETED;
      // If another process was first, created stays false and the disposition says that an
      // existing key was opened.
      if (Walk(root, child.path)) return ERROR_SUCCESS;
      RegKey* current = &root;
      for (const auto& component : child.path) current = &current->AddSubkey(component);
      created = changed = true;
      return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = AddHandle(std::move(child));
  return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM, PHKEY result) {
  using namespace win32;
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard guard(RegistryState().lock);
  const auto parent = ResolveKey(key);
  if (!parent) return ERROR_INVALID_HANDLE;
  OpenKey child = Child(*parent, subKey);
  // The whole path is walked from the root, so a parent that has since been deleted also gives
  // ERROR_FILE_NOT_FOUND.
  if (!Walk(RegistryState().hives[child.hive].Current(), child.path)) return ERROR_FILE_NOT_FOUND;
  *result = AddHandle(std::move(child));
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  using namespace win32;
  // Predefined keys are not in the handle table, so closing one does nothing and it stays usable.
  if (IsPredefined(key)) return ERROR_SUCCESS;
  std::lock_guard guard(RegistryState().lock);
  return RegistryState().handles.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return win32::ReadKey(key, [&](win32::RegKey& found) -> LONG {
    // A null or empty name means the default value, which is stored under the empty name.
    const auto* value = found.Value(win32::ValueName(valueName));
    return value ? win32::CopyData(*value, type, data, dataSize) : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  // Null data with size 0 is allowed and stores an empty value.
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), dataSize) : std::string();
  return win32::ChangeKey(key, [&](win32::RegKey& found, bool& changed) -> LONG {
    found.SetValue(win32::ValueName(valueName), type, std::move(bytes));
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValue(HKEY key, LPCTSTR valueName) {
  return win32::ChangeKey(key, [&](win32::RegKey& found, bool& changed) -> LONG {
    const auto* value = found.Value(win32::ValueName(valueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    // The pointer's distance from the start of the vector is the element's index. Later values
    // move down by one, which shifts the indexes RegEnumValue uses.
    found.values.erase(found.values.begin() + (value - found.values.data()));
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteKey(HKEY key, LPCTSTR subKey) {
  using namespace win32;
  std::lock_guard guard(RegistryState().lock);
  const auto parent = ResolveKey(key);
  if (!parent) return ERROR_INVALID_HANDLE;
  const OpenKey target = Child(*parent, subKey);
  if (target.path.empty()) return ERROR_ACCESS_DENIED;  // a hive's root stays
  return RegistryState().hives[target.hive].Modify([&](RegKey& root, bool& changed) -> LONG {
    // Stops one level above the target, because removal happens in the owner's list. A missing
    // owner and a missing target give the same error.
    RegKey* owner = Walk(root, target.path, target.path.size() - 1);
    RegKey* doomed = owner ? owner->Subkey(target.path.back()) : nullptr;
    if (!doomed) return ERROR_FILE_NOT_FOUND;
    // Only a key without subkeys can go, so a tree has to be deleted from its leaves up; values do
    // not prevent it.
    if (!doomed->subkeys.empty()) return ERROR_ACCESS_DENIED;
    owner->RemoveSubkey(doomed);
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD, LPTSTR className,
                  LPDWORD classLength, LPFILETIME lastWriteTime) {
  return win32::ReadKey(key, [&](win32::RegKey& found) -> LONG {
    // Callers count up from 0 until this answer. Deleting subkey 0 moves subkey 1 to index 0, so a
    // loop that deletes as it goes should keep asking for index 0 or count downwards.
    if (index >= found.subkeys.size()) return ERROR_NO_MORE_ITEMS;
    const LONG status = win32::CopyName(found.subkeys[index]->name, name, nameLength);
    if (status != ERROR_SUCCESS) return status;
    if (className && classLength && *classLength) *className = u'\0';
    if (classLength) *classLength = 0;
    // The tree records neither classes nor write times, so they are reported as empty and zero.
    if (lastWriteTime) *lastWriteTime = FILETIME{};
    return ERROR_SUCCESS;
  });
}

LONG RegEnumValue(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize) {
  return win32::ReadKey(key, [&](win32::RegKey& found) -> LONG {
    if (index >= found.values.size()) return ERROR_NO_MORE_ITEMS;
    const auto& value = found.values[index];
    // The name is copied first. If the data then does not fit, *nameLength already holds the
    // name's length without the null, so the caller must set it to the buffer's size again before
    // retrying.
    const LONG status = win32::CopyName(value.name, name, nameLength);
    if (status != ERROR_SUCCESS) return status;
    return win32::CopyData(value, type, data, dataSize);
  });
}

LONG RegQueryInfoKey(HKEY key, LPTSTR className, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                     LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                     LPDWORD maxValueLength, LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime) {
  return win32::ReadKey(key, [&](win32::RegKey& found) -> LONG {
    DWORD longestSubkey = 0;
    // Name lengths count UTF-16 units without the null: if the longest name has 5, a buffer for
    // RegEnumKeyEx needs 6. The longest data is counted in bytes, with any stored terminator
    // included.
    for (const auto& subkey : found.subkeys) longestSubkey = std::max<DWORD>(longestSubkey, subkey->name.size());
    DWORD longestName = 0;
    DWORD longestData = 0;
    for (const auto& value : found.values) {
      longestName = std::max<DWORD>(longestName, value.name.size());
      longestData = std::max<DWORD>(longestData, value.data.size());
    }
    if (className && classLength && *classLength) *className = u'\0';
    if (classLength) *classLength = 0;
    if (subKeys) *subKeys = static_cast<DWORD>(found.subkeys.size());
    if (maxSubKeyLength) *maxSubKeyLength = longestSubkey;
    if (maxClassLength) *maxClassLength = 0;
    if (values) *values = static_cast<DWORD>(found.values.size());
    if (maxValueNameLength) *maxValueNameLength = longestName;
    if (maxValueLength) *maxValueLength = longestData;
    if (securityDescriptorSize) *securityDescriptorSize = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{};
    return ERROR_SUCCESS;
  });
}
