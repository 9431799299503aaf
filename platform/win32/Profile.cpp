/*
 * Reads and writes INI files behind the Windows private-profile functions. A read takes the file's
 * bytes, decodes them by their byte order mark, splits them into lines and classifies those lines
 * afresh at each lookup; nothing is kept between calls except the snapshot a ProfileReading holds.
 * A write repeats the load, edits the line list and, only if something changed, replaces the whole
 * file through a temporary one. One process-wide lock covers each load and each load-edit-save
 * cycle. Failures reach the caller through the last error, which the file helpers derive from
 * errno.
 */
#include "win32/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "win32/CodePage.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

constexpr std::u16string_view kBlanks = u" \t";
constexpr std::u16string_view kCrLf = u"\r\n";
// The mark is cut off before decoding and put back by Serialize, so a file keeps its encoding
// across a rewrite.
constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The result is a view into the argument, so it lives only as long as that text does. Blanks are
// spaces and tabs; text made of nothing else gives an empty view.
std::u16string_view Trim(std::u16string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Used for default values, which lose trailing blanks but keep leading ones, unlike values read
// from a file, which are trimmed on both sides.
std::u16string_view TrimRight(std::u16string_view text) {
  const size_t last = text.find_last_not_of(kBlanks);
  return last == std::u16string_view::npos ? std::u16string_view() : text.substr(0, last + 1);
}

// Removes one matching pair of single or double quotes: "a b" in quotes becomes a b, while a lone
// quote character or a mismatched pair stays as it is. Blanks inside the quotes survive, since
// trimming happened before.
std::u16string_view StripQuotes(std::u16string_view value) {
  const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                      (value.front() == u'"' || value.front() == u'\'');
  return quoted ? value.substr(1, value.size() - 2) : value;
}

// Other is a non-blank line without an equals sign that is neither comment nor section header; key
// lookups pass over it, but SectionEntries reports it.
enum class LineKind { Blank, Comment, Section, Key, Other };

// Both views point into the line that was classified and dangle once that line's text is changed
// or the line list is modified.
struct LineInfo {
  LineKind kind = LineKind::Blank;
  std::u16string_view name;   // section or key name
  std::u16string_view value;  // key value, trimmed
};

// The order of the tests matters: a line starting with a semicolon or a bracket is a comment or
// header even if it holds an equals sign. A semicolon later in the line is part of the value, so
// "a = b ;c" gives key a with value "b ;c".
LineInfo Classify(std::u16string_view text) {
  const auto line = Trim(text);
  if (line.empty()) return {};
  if (line.front() == u';') return {LineKind::Comment, {}, {}};
  if (line.front() == u'[') {
    const size_t close = line.find(u']');
    // A header without its closing bracket takes the rest of the line as its name; whatever
    // follows a closing bracket is ignored.
    const auto name = close == std::u16string_view::npos ? line.substr(1) : line.substr(1, close - 1);
    return {LineKind::Section, Trim(name), {}};
  }
  const size_t equals = line.find(u'=');
  if (equals == std::u16string_view::npos) return {LineKind::Other, {}, {}};
  // The first equals sign separates, so "path=x=y" has the value "x=y".
  return {LineKind::Key, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

}  // namespace

// The lines of one INI file, each with the line end it had, so that a
// rewrite reproduces every line it does not change.
class IniDocument {
 public:
  // A missing file is an empty ANSI document; null when the file exists but
  // cannot be read (last error set).
  static std::optional<IniDocument> Load(const std::string& path);
  bool Save(const std::string& path) const;

  std::vector<std::u16string> SectionNames() const;
  std::vector<std::u16string> KeyNames(std::u16string_view section) const;
  std::vector<std::u16string> SectionEntries(std::u16string_view section) const;
  // The view points into this document's lines: copy it before the document is changed or
  // destroyed.
  std::optional<std::u16string_view> Value(std::u16string_view section, std::u16string_view key) const;

  // Each answers whether the document changed.
  bool SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  bool DeleteKey(std::u16string_view section, std::u16string_view key);
  bool DeleteSection(std::u16string_view section);
  bool ReplaceSection(std::u16string_view section, const std::vector<std::u16string>& entries);

 private:
  enum class Encoding { Ansi, Utf8, Utf16Le };
  struct Line {
    std::u16string text;
    // Empty only for a last line that the file left unterminated.
    std::u16string ending;
  };
  // Header line and the index after the section's last line.
  struct Range {
    size_t header;
    // Exclusive: the index of the next section header, or the line count for the last section.
    // Trailing blank lines and comments therefore belong to the section before them.
    size_t end;
  };

  // Appends to lines_, so it is meant for a freshly constructed document.
  void Parse(std::u16string_view text);
  std::string Serialize() const;
  LineInfo Info(size_t index) const { return Classify(lines_[index].text); }
  std::optional<Range> FindSection(std::u16string_view section) const;
  std::optional<size_t> FindKey(const Range& range, std::u16string_view key) const;
  // Where a new line of the section goes: after its last non-blank line.
  size_t ContentEnd(const Range& range) const;
  void Insert(size_t at, const std::vector<std::u16string>& texts);

  Encoding encoding_ = Encoding::Ansi;
  std::vector<Line> lines_;
};

// The byte order mark selects the encoding; without one the bytes are read as code page 1252, even
// if they happen to be valid UTF-8.
std::optional<IniDocument> IniDocument::Load(const std::string& path) {
  IniDocument document;
  const auto bytes = ReadFileContent(path);
  if (!bytes) {
    // Relies on ReadFileContent leaving errno as the failing call set it. Treating a missing file
    // as empty is what lets a first write create it.
    if (errno == ENOENT) return document;
    SetLastErrorFromErrno();
    return std::nullopt;
  }
  const std::string_view view(*bytes);
  if (view.starts_with(kUtf16Mark)) {
    document.encoding_ = Encoding::Utf16Le;
    document.Parse(FromCodePage(view.substr(kUtf16Mark.size()), 1200));
  } else if (view.starts_with(kUtf8Mark)) {
    document.encoding_ = Encoding::Utf8;
    document.Parse(FromUtf8(view.substr(kUtf8Mark.size())));
  } else {
    document.Parse(FromCodePage(view, 1252));
  }
  return document;
}

void IniDocument::Parse(std::u16string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    // The length is given explicitly because the set contains a null character, which would
    // otherwise end the literal after two characters.
    const size_t stop = text.find_first_of(std::u16string_view(u"\r\n\0", 3), start);
    if (stop == std::u16string_view::npos) {
      // Reached only when text remains after the last line end, so a file ending in a line end
      // gains no extra empty line.
      lines_.push_back({std::u16string(text.substr(start)), {}});
      return;
    }
    size_t next = stop + 1;
    // A null character also ends a line and is written back as CR LF; a lone CR or LF is kept as
    // found. CR LF counts as one end, or each such line would be followed by an empty one.
    std::u16string ending(kCrLf);
    if (text[stop] == u'\r' && next < text.size() && text[next] == u'\n') {
      ++next;
    } else if (text[stop] != u'\0') {
      ending = std::u16string(1, text[stop]);
    }
    lines_.push_back({std::u16string(text.substr(start, stop - start)), std::move(ending)});
    start = next;
  }
}

std::string IniDocument::Serialize() const {
  std::u16string text;
  for (const auto& line : lines_) text += line.text + line.ending;
  switch (encoding_) {
    case Encoding::Utf16Le: return std::string(kUtf16Mark) + ToCodePage(text, 1200);
    case Encoding::Utf8: return std::string(kUtf8Mark) + ToUtf8(text);
    case Encoding::Ansi: break;
  }
  return ToCodePage(text, 1252);
}

bool IniDocument::Save(const std::string& path) const { return ReplaceFileContent(path, Serialize()); }

// The first section with a matching name wins, ignoring case. Later sections of the same name show
// up in SectionNames but are not reached by lookups or edits.
std::optional<IniDocument::Range> IniDocument::FindSection(std::u16string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto info = Info(i);
    if (info.kind != LineKind::Section || !EqualNoCase(info.name, section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && Info(end).kind != LineKind::Section) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

// Starts after the header and returns the first match, so of duplicate keys only the first is
// read, changed or deleted.
std::optional<size_t> IniDocument::FindKey(const Range& range, std::u16string_view key) const {
  for (size_t i = range.header + 1; i < range.end; ++i) {
    const auto info = Info(i);
    if (info.kind == LineKind::Key && EqualNoCase(info.name, key)) return i;
  }
  return std::nullopt;
}

// Keeps the blank lines that separate sections below a newly added key. With the header at 0, keys
// at 1 and 2, a blank line at 3 and end 4, the answer is 3. It never goes above the line after the
// header.
size_t IniDocument::ContentEnd(const Range& range) const {
  size_t end = range.end;
  while (end > range.header + 1 && Info(end - 1).kind == LineKind::Blank) --end;
  return end;
}

// Takes finished line texts and ends each with CR LF, whatever line end the rest of the file uses.
// Indexes at or after the insertion point held by a caller no longer match afterwards.
void IniDocument::Insert(size_t at, const std::vector<std::u16string>& texts) {
  // The line before may be the last of the file, without a line end.
  if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = kCrLf;
  std::vector<Line> added;
  for (const auto& text : texts) added.push_back({text, std::u16string(kCrLf)});
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
}

std::vector<std::u16string> IniDocument::SectionNames() const {
  std::vector<std::u16string> names;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto info = Info(i);
    if (info.kind == LineKind::Section) names.emplace_back(info.name);
  }
  return names;
}

std::vector<std::u16string> IniDocument::KeyNames(std::u16string_view section) const {
  std::vector<std::u16string> names;
  const auto range = FindSection(section);
  if (!range) return names;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    const auto info = Info(i);
    if (info.kind == LineKind::Key) names.emplace_back(info.name);
  }
  return names;
}

// Entries are rebuilt as name=value without the blanks around the equals sign, and quotes around a
// value are kept, unlike in Value. Comments and blank lines are left out.
std::vector<std::u16string> IniDocument::SectionEntries(std::u16string_view section) const {
  std::vector<std::u16string> entries;
  const auto range = FindSection(section);
  if (!range) return entries;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    const auto info = Info(i);
    if (info.kind == LineKind::Key) {
      entries.push_back(std::u16string(info.name) + u"=" + std::u16string(info.value));
    } else if (info.kind == LineKind::Other) {
      entries.emplace_back(Trim(lines_[i].text));
    }
  }
  return entries;
}

std::optional<std::u16string_view> IniDocument::Value(std::u16string_view section,
                                                       std::u16string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto line = FindKey(*range, key);
  if (!line) return std::nullopt;
  return StripQuotes(Info(*line).value);
}

bool IniDocument::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  const auto range = FindSection(section);
  if (!range) {
    // A new section goes at the end of the file, directly after the last line.
    Insert(lines_.size(), {u"[" + std::u16string(section) + u"]", std::u16string(key) + u"=" + std::u16string(value)});
    return true;
  }
  const auto line = FindKey(*range, key);
  if (!line) {
    Insert(ContentEnd(*range), {std::u16string(key) + u"=" + std::u16string(value)});
    return true;
  }
  // The key keeps the spelling it has in the file.
  auto text = std::u16string(Info(*line).name) + u"=" + std::u16string(value);
  // The whole line is compared, so "Key = 1" set to 1 still counts as a change and becomes
  // "Key=1", whereas an identical line avoids rewriting the file.
  if (lines_[*line].text == text) return false;
  lines_[*line].text = std::move(text);
  return true;
}

// A missing section or key answers false, which ModifyProfile turns into success without a write.
// If the key occurs twice, deleting the first makes the second visible.
bool IniDocument::DeleteKey(std::u16string_view section, std::u16string_view key) {
  const auto range = FindSection(section);
  const auto line = range ? FindKey(*range, key) : std::nullopt;
  if (!line) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
  return true;
}

bool IniDocument::DeleteSection(std::u16string_view section) {
  const auto range = FindSection(section);
  if (!range) return false;
  // Takes everything up to the next header along, including comments and trailing blank lines.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  return true;
}

bool IniDocument::ReplaceSection(std::u16string_view section, const std::vector<std::u16string>& entries) {
  const auto range = FindSection(section);
  if (!range) {
    std::vector<std::u16string> texts{u"[" + std::u16string(section) + u"]"};
    texts.insert(texts.end(), entries.begin(), entries.end());
    Insert(lines_.size(), texts);
    return true;
  }
  // Removes old comments with the keys but leaves the header's spelling and the trailing blank
  // lines. The header index stays valid because only lines after it are erased. An empty entry
  // list leaves an empty section.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1),
               lines_.begin() + static_cast<std::ptrdiff_t>(ContentEnd(*range)));
  Insert(range->header + 1, entries);
  return true;
}

namespace {

// One lock for every profile file: read-modify-write cycles of this process
// never interleave, so no thread's update is lost.
std::mutex& ProfileLock() {
  static std::mutex lock;
  return lock;
}

// The lock is held only while loading; the caller then works on its own copy, which later writes
// do not affect. A null or empty name fails with ERROR_INVALID_PARAMETER.
std::optional<IniDocument> LoadProfile(LPCTSTR fileName) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  std::lock_guard guard(ProfileLock());
  return IniDocument::Load(NativePath(fileName));
}

// Runs change on a freshly loaded document and saves if it returns true. The lock is held
// throughout and is not recursive, so change must not call LoadProfile or ModifyProfile.
template <class Change>
BOOL ModifyProfile(LPCTSTR fileName, Change&& change) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(ProfileLock());
  const std::string path = NativePath(fileName);
  auto document = IniDocument::Load(path);
  if (!document) return FALSE;
  // Nothing to change is success, and the file is not touched or created.
  if (!change(*document)) return TRUE;
  return document->Save(path) ? TRUE : FALSE;
}

// Requires size of at least 1, which the callers check, since size - 1 would wrap at 0. A value
// that is too long is cut: "hello" into 4 characters gives "hel" and returns 3, the terminator not
// counted.
DWORD CopyValue(std::u16string_view value, LPTSTR out, DWORD size) {
  const size_t count = std::min<size_t>(value.size(), size - 1);
  std::copy_n(value.data(), count, out);
  out[count] = u'\0';
  return static_cast<DWORD>(count);
}

// A list of null-terminated strings closed by one more null. A list that
// does not fit is cut to size - 2 characters and still closed by two nulls.
DWORD CopyList(const std::vector<std::u16string>& items, LPTSTR out, DWORD size) {
  std::u16string list;
  for (const auto& item : items) list.append(item).push_back(u'\0');
  // Strictly less leaves room for the closing null: "a" and "b" make 4 characters, which fit a
  // buffer of 5 and return 4.
  if (list.size() < size) {
    std::copy(list.begin(), list.end(), out);
    out[list.size()] = u'\0';
    // An empty list has no string terminator of its own, so the second null is added where there
    // is room.
    if (list.empty() && size > 1) out[1] = u'\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    out[0] = u'\0';
    return 0;
  }
  // With "a" and "b" and a buffer of 4, this copies "a" and its null, adds two nulls and returns
  // 2. The cut may fall in the middle of a string.
  std::copy_n(list.data(), size - 2, out);
  out[size - 2] = u'\0';
  out[size - 1] = u'\0';
  return size - 2;
}

// A double-null-terminated list as its strings.
std::vector<std::u16string> SplitList(LPCTSTR list) {
  std::vector<std::u16string> items;
  // Steps over each string and its null by the length of the item just added; an empty string ends
  // the list.
  for (const char16_t* item = list; *item; item += items.back().size() + 1) items.emplace_back(item);
  return items;
}

std::optional<std::u16string> ReadValue(LPCTSTR section, LPCTSTR key, LPCTSTR fileName) {
  if (!section || !key) return std::nullopt;
  const auto document = LoadProfile(fileName);
  if (!document) return std::nullopt;
  const auto value = document->Value(section, key);
  if (!value) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  // Copied because the view points into the document, which ends with this function.
  return std::u16string(*value);
}

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

int HexValue(char16_t digit) {
  if (digit >= u'0' && digit <= u'9') return digit - u'0';
  if (digit >= u'A' && digit <= u'F') return digit - u'A' + 10;
  if (digit >= u'a' && digit <= u'f') return digit - u'a' + 10;
  return -1;
}

// A write may accept only part of the bytes, so it goes on with the remainder and retries when a
// signal interrupts it.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadFileContent(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // close may overwrite errno, and Load needs the value from the failed read.
      const int error = errno;
      close(fd);
      if (n == 0) return bytes;
      errno = error;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

// Readers see either the old content or the complete new one, because the data goes to a temporary
// file beside the target, which rename then puts in its place. Being in the same folder keeps both
// on one file system, as rename requires.
bool ReplaceFileContent(const std::string& nativePath, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  // The process id separates processes and the counter separates threads and successive calls;
  // O_EXCL makes the open fail rather than reuse a file of that name.
  const std::string temp = nativePath + ".tmp" + std::to_string(getpid()) + "." + std::to_string(counter++);
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return false;
  }
  struct stat existing {};
  // Gives the new file the permissions of the one it replaces; for a new target the mode from
  // open, reduced by the umask, stands.
  if (stat(nativePath.c_str(), &existing) == 0) fchmod(fd, existing.st_mode & 07777);
  // The data is flushed before the rename, so that a crash does not leave the target's name on
  // unwritten content.
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  // Saved at once, since close and unlink below may change errno. A later failure overwrites it
  // only if everything before had succeeded, so the first error is the one reported.
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temp.c_str(), nativePath.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (ok) return true;
  unlink(temp.c_str());
  SetLastErrorFromErrno(error);
  return false;
}

// Loads the file once, so several lookups see the same state without parsing it again. If loading
// fails, document_ stays null and lookups give their defaults.
ProfileReading::ProfileReading(LPCTSTR fileName) {
  if (auto document = LoadProfile(fileName)) document_ = std::make_unique<IniDocument>(std::move(*document));
}

// Defined here because the unique_ptr needs the complete IniDocument to delete it, and that class
// is defined in this file.
ProfileReading::~ProfileReading() = default;

std::u16string ProfileReading::Value(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue) const {
  const auto value = document_ ? document_->Value(section, key) : std::nullopt;
  return std::u16string(value ? *value : TrimRight(defaultValue ? defaultValue : u""));
}

}  // namespace win32

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR returned,
                              DWORD size, LPCTSTR fileName) {
  // CopyValue and CopyList rely on this check; both write at least one character.
  if (!returned || size == 0) return 0;
  const auto document = win32::LoadProfile(fileName);
  const auto fallback = win32::TrimRight(defaultValue ? defaultValue : u"");
  if (!document) return win32::CopyValue(fallback, returned, size);
  // A null section asks for the section names and a null key for the section's key names, both as
  // null-separated lists.
  if (!section) return win32::CopyList(document->SectionNames(), returned, size);
  if (!key) return win32::CopyList(document->KeyNames(section), returned, size);
  const auto value = document->Value(section, key);
  if (!value) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return win32::CopyValue(fallback, returned, size);
  }
  return win32::CopyValue(*value, returned, size);
}

// Parses leading decimal digits after an optional sign and stops at the first other character:
// "12ab" gives 12, "0x10" gives 0 and "abc" gives 0. The default applies only when the value is
// missing or empty.
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName) {
  const auto value = win32::ReadValue(section, key, fileName);
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  size_t i = 0;
  const bool negative = (*value)[0] == u'-';
  if (negative || (*value)[0] == u'+') ++i;
  UINT number = 0;
  for (; i < value->size() && (*value)[i] >= u'0' && (*value)[i] <= u'9'; ++i) {
    number = number * 10 + static_cast<UINT>((*value)[i] - u'0');
  }
  // Unsigned arithmetic wraps modulo 2^32, so "-5" gives 4294967291, which reads as -5 when cast
  // to INT.
  return negative ? 0u - number : number;
}

BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName) {
  if (!section) {
    // With everything null Windows flushes its cache; there is none here.
    if (!key && !value) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A null key deletes the whole section, a null value deletes the key; deleting what is not there
  // succeeds.
  return win32::ModifyProfile(fileName, [&](win32::IniDocument& document) {
    if (!key) return document.DeleteSection(section);
    if (!value) return document.DeleteKey(section, key);
    return document.SetValue(section, key, value);
  });
}

DWORD GetPrivateProfileSection(LPCTSTR section, LPTSTR returned, DWORD size, LPCTSTR fileName) {
  if (!returned || size == 0) return 0;
  const auto document = section ? win32::LoadProfile(fileName) : std::nullopt;
  const auto entries = document ? document->SectionEntries(section) : std::vector<std::u16string>();
  return win32::CopyList(entries, returned, size);
}

BOOL WritePrivateProfileSection(LPCTSTR section, LPCTSTR lines, LPCTSTR fileName) {
  if (!section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return win32::ModifyProfile(fileName, [&](win32::IniDocument& document) {
    // Null lines delete the section with its header, while an empty list keeps the header and
    // clears its entries.
    if (!lines) return document.DeleteSection(section);
    return document.ReplaceSection(section, win32::SplitList(lines));
  });
}

DWORD GetPrivateProfileSectionNames(LPTSTR returned, DWORD size, LPCTSTR fileName) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, returned, size, fileName);
}

// Stores the bytes as upper-case hexadecimal followed by a checksum byte, their sum modulo 256: 01
// and FF become "01FF00". Null data passes a null value on, which deletes.
BOOL WritePrivateProfileStruct(LPCTSTR section, LPCTSTR key, LPVOID data, UINT size, LPCTSTR fileName) {
  if (!data) return WritePrivateProfileString(section, key, nullptr, fileName);
  std::u16string text;
  BYTE checksum = 0;
  for (UINT i = 0; i < size; ++i) {
    const BYTE byte = static_cast<const BYTE*>(data)[i];
    text += win32::kHexDigits[byte >> 4];
    text += win32::kHexDigits[byte & 0xF];
    checksum = static_cast<BYTE>(checksum + byte);
  }
  text += win32::kHexDigits[checksum >> 4];
  text += win32::kHexDigits[checksum & 0xF];
  return WritePrivateProfileString(section, key, text.c_str(), fileName);
}

BOOL GetPrivateProfileStruct(LPCTSTR section, LPCTSTR key, LPVOID data, UINT size, LPCTSTR fileName) {
  const auto text = win32::ReadValue(section, key, fileName);
  if (!text) return FALSE;
  // Two digits for each byte plus two for the checksum: a structure of 2 bytes needs exactly 6
  // characters, so data stored with another size is rejected.
  if (text->size() != 2 * (static_cast<size_t>(size) + 1)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  std::vector<BYTE> bytes(size + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int hi = win32::HexValue((*text)[2 * i]);
    const int lo = win32::HexValue((*text)[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    // Lower-case digits are accepted too. The last element receives the stored checksum.
    bytes[i] = static_cast<BYTE>(hi << 4 | lo);
  }
  BYTE checksum = 0;
  for (UINT i = 0; i < size; ++i) checksum = static_cast<BYTE>(checksum + bytes[i]);
  if (checksum != bytes[size]) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  // The caller's buffer is written only after length, digits and checksum have all passed, so a
  // failure leaves it unchanged.
  std::copy_n(bytes.begin(), size, static_cast<BYTE*>(data));
  return TRUE;
}
