#include "win32/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cwctype>
#include <memory>
#include <optional>

#include "win32/Drives.h"
#include "win32/Utf.h"

namespace win32 {
namespace {

// Case mapping beyond ASCII comes from the C library's built-in UTF-8 locale,
// independent of the locale the process runs in.
locale_t UnicodeLocale() {
  static const locale_t locale = [] {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (locale_t l = newlocale(LC_CTYPE_MASK, name, locale_t{})) return l;
    }
    return locale_t{};
  }();
  return locale;
}

char32_t FoldCodePoint(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
  const locale_t locale = UnicodeLocale();
  if (!locale) return c;
  // Lower of upper unifies the variants that have one upper case form
  // (final sigma, the Kelvin sign, ...), as simple case folding does.
  const auto upper = towupper_l(static_cast<wint_t>(c), locale);
  return static_cast<char32_t>(towlower_l(upper, locale));
}

// Walks a UTF-16 text one code point at a time; a lone surrogate is its own
// code point.
class CodePoints {
 public:
  explicit CodePoints(std::u16string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  char32_t Next() {
    const char32_t lead = text_[pos_++];
    if (lead < 0xD800 || lead > 0xDBFF || AtEnd()) return lead;
    const char32_t trail = text_[pos_];
    if (trail < 0xDC00 || trail > 0xDFFF) return lead;
    ++pos_;
    return 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00);
  }

 private:
  std::u16string_view text_;
  size_t pos_ = 0;
};

std::u32string FoldedCodePoints(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (CodePoints it(text); !it.AtEnd();) out += FoldCodePoint(it.Next());
  return out;
}

// Plain '*'/'?' matching with backtracking to the latest star.
bool Glob(std::u32string_view pattern, std::u32string_view name) {
  size_t p = 0, n = 0;
  size_t starP = std::u32string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u32string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Strips what makes a path absolute on Windows ("\\?\", "C:", a leading
// separator); answers whether there was any.
bool StripRoot(std::u16string_view& path) {
  if (path.substr(0, 4) == u"\\\\?\\") path.remove_prefix(4);
  if (path.size() >= 2 && path[1] == u':' && IsDriveLetter(path[0])) {
    path.remove_prefix(2);
    return true;
  }
  return !path.empty() && IsPathSeparator(path[0]);
}

// Appends the '/'-separated components of `path` to `out` as "/a/b",
// resolving "." and ".."; a ".." never cuts `out` below `floor`.
void AppendComponents(std::string& out, std::string_view path, size_t floor) {
  size_t start = 0;
  while (start <= path.size()) {
    const size_t found = path.find('/', start);
    const size_t end = found == std::string_view::npos ? path.size() : found;
    const std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (out.size() > floor) out.resize(out.rfind('/'));
      continue;
    }
    out += '/';
    out += part;
  }
}

// A Windows path's text in UTF-8 with '/' for either separator: a separator
// is never part of a longer sequence in either encoding.
std::string SlashedUtf8(std::u16string_view path) {
  std::string text = ToUtf8(path);
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

struct PathDirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, PathDirCloser>;

std::string CurrentDirectory() {
  std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
  return cwd ? std::string(cwd.get()) : std::string("/");
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of a folder whose name equals `name` without case; the smallest
// such name when several do, so the answer doesn't depend on listing order.
std::optional<std::string> FindEntryNoCase(const std::string& folder, const std::string& name) {
  DirPtr dir(opendir(folder.c_str()));
  if (!dir) return std::nullopt;
  const auto wanted = FoldedCodePoints(FromUtf8(name));
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    if (FoldedCodePoints(FromUtf8(entryName)) != wanted) continue;
    if (!best || entryName < *best) best = std::string(entryName);
  }
  return best;
}

// The components of an absolute joined path, each found without case
// where it is not found as written.
std::string ResolveNoCase(const std::string& whole) {
  // Paths the suite builds are mostly spelled as on disk: one look at the
  // whole path before any listing of a folder.
  if (Exists(whole)) return whole;
  std::string result;
  bool missing = false;
  for (size_t start = 1; start < whole.size();) {
    const size_t found = whole.find('/', start);
    const size_t end = found == std::string::npos ? whole.size() : found;
    const std::string part = whole.substr(start, end - start);
    start = end + 1;
    std::string candidate = result + "/" + part;
    // Below a component that doesn't exist nothing can; keep the rest as is.
    if (missing || Exists(candidate)) {
      result = std::move(candidate);
      continue;
    }
    if (auto match = FindEntryNoCase(result.empty() ? "/" : result, part)) {
      result += "/" + *match;
    } else {
      missing = true;
      result = std::move(candidate);
    }
  }
  return result.empty() ? "/" : result;
}

// The Linux folder of a drive letter other than the system drive "C:" (which
// is the root and never looked up, so that everyday paths cost no look at
// the mount table); empty when the path names no such drive.
std::string DriveMountPoint(std::u16string_view path) {
  if (path.substr(0, 4) == u"\\\\?\\") path.remove_prefix(4);
  if (path.size() < 2 || path[1] != u':' || !IsDriveLetter(path[0]) || (path[0] & ~0x20) == u'C') return {};
  const auto drive = FindDrive(path[0]);
  return drive ? drive->mountPoint : std::string();
}

// The path joined from the root, "." and ".." resolved, as written
// otherwise; one string is built, since lists open hundreds of files.
std::string JoinedPath(std::u16string_view windowsPath) {
  std::string joined;
  const std::string mountPoint = DriveMountPoint(windowsPath);
  if (!mountPoint.empty()) {
    AppendComponents(joined, mountPoint, 0);
    StripRoot(windowsPath);
    // The rest is resolved on its own, so that ".." stops at the drive's
    // root as it does on Windows.
    AppendComponents(joined, SlashedUtf8(windowsPath), joined.size());
  } else {
    if (!StripRoot(windowsPath)) AppendComponents(joined, CurrentDirectory(), 0);
    AppendComponents(joined, SlashedUtf8(windowsPath), 0);
  }
  return joined.empty() ? "/" : joined;
}

}  // namespace

std::string NativePath(std::u16string_view windowsPath) {
  if (windowsPath.empty()) return {};
  return ResolveNoCase(JoinedPath(windowsPath));
}

std::string LiteralNativePath(std::u16string_view windowsPath) {
  if (windowsPath.empty()) return {};
  return JoinedPath(windowsPath);
}

std::u16string WindowsPath(std::string_view nativePath) {
  std::u16string path = FromUtf8(nativePath);
  for (char16_t& c : path)
    if (c == u'/') c = u'\\';
  return path;
}

std::u16string FoldCase(std::u16string_view text) {
  const std::u32string folded = FoldedCodePoints(text);
  std::u16string out;
  out.reserve(folded.size());
  for (const char32_t c : folded) {
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  CodePoints left(a), right(b);
  while (!left.AtEnd() && !right.AtEnd()) {
    if (FoldCodePoint(left.Next()) != FoldCodePoint(right.Next())) return false;
  }
  return left.AtEnd() && right.AtEnd();
}

bool MatchWildcard(std::u16string_view pattern, std::u16string_view name) {
  const std::u32string p = FoldedCodePoints(pattern);
  const std::u32string n = FoldedCodePoints(name);
  const std::u32string_view pv = p;
  if (pv == U"*.*") return true;
  if (Glob(pv, n)) {
    // "*." asks for names without an extension.
    return !(pv.size() > 1 && pv.back() == U'.' && n.find(U'.') != std::u32string::npos);
  }
  // "name.*" also finds "name": the extension may be empty, dot and all.
  if (pv.size() >= 2 && pv.substr(pv.size() - 2) == U".*") return Glob(pv.substr(0, pv.size() - 2), n);
  // "*." finds "name" (no dot) the same way.
  if (pv.size() >= 2 && pv.back() == U'.' && n.find(U'.') == std::u32string::npos) {
    return Glob(pv.substr(0, pv.size() - 1), n);
  }
  return false;
}

}  // namespace win32
