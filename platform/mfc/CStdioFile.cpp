/*
 * Lays text handling over the byte stream of CFile. Opening looks at the first bytes to pick an
 * encoding; reading then pulls bytes through a read-ahead buffer, decodes them one UTF-16 unit at
 * a time and folds line ends, while writing expands line ends and encodes. Because of the buffer,
 * the base file position can run ahead of what the caller has consumed. Operations that depend on
 * that position therefore go through DropReadAhead first, and GetPosition subtracts the
 * difference.
 */
#include "mfc/CStdioFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "win32/CodePage.h"
#include "win32/KernelObject.h"
#include "win32/Utf.h"

namespace {

// Both marks are literals with a terminating null, so their lengths, 2 and 3, are given explicitly
// wherever they are compared or written.
constexpr char kUtf16Mark[] = "\xFF\xFE";
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr size_t kReadChunk = 4096;

bool Truncates(UINT openFlags) {
  return (openFlags & CFile::modeCreate) && !(openFlags & CFile::modeNoTruncate);
}

// The low two bits are compared as one value, not tested as separate flags, so write-only and
// read-write opens both count.
bool Writable(UINT openFlags) { return (openFlags & 3) != CFile::modeRead; }

// Windows-1252 by byte, decoded once.
const std::array<char16_t, 256>& AnsiTable() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> out{};
    for (int b = 0; b < 256; ++b) {
      const std::u16string unit = win32::FromCodePage(std::string(1, static_cast<char>(b)), CP_ACP);
      // A byte that does not decode to exactly one unit stands for its own value, so no entry is
      // left unset.
      out[b] = unit.size() == 1 ? unit[0] : static_cast<char16_t>(b);
    }
    return out;
  }();
  return table;
}

// Judges by the lead byte alone: 0xE2 & 0xF0 is 0xE0, hence 3. A continuation byte (0x80 to 0xBF)
// or 0xF8 and above gives 0, which NextUtf8 treats as malformed.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) { OpenOrThrow(fileName, openFlags); }

// A failure here, a missing file included, just means "no mark"; reporting the error is left to
// the real open that follows.
CStdioFile::Mark CStdioFile::ReadMark(LPCTSTR fileName, UINT openFlags) {
  const Mark none{Encoding::Ansi, 0};
  if (Truncates(openFlags)) return none;
  // A handle of its own, so that a write-only open still learns the
  // encoding of the text it appends to.
  HANDLE file = CreateFile(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return none;
  char head[3] = {};
  DWORD got = 0;
  const BOOL read = ReadFile(file, head, sizeof head, &got, nullptr);
  CloseHandle(file);
  if (!read) return none;
  if (got >= 2 && std::memcmp(head, kUtf16Mark, 2) == 0) return {Encoding::Utf16, 2};
  if (got >= 3 && std::memcmp(head, kUtf8Mark, 3) == 0) return {Encoding::Utf8, 3};
  return none;
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // Must come before the real open, which may deny sharing and so keep ReadMark's own handle out.
  const Mark mark = ReadMark(fileName, openFlags);
  if (!CFile::Open(fileName, openFlags, error)) return FALSE;
  StartText(mark, openFlags);
  return TRUE;
}

void CStdioFile::StartText(const Mark& mark, UINT openFlags) {
  textMode_ = !(openFlags & typeBinary);
  readBuffer_.clear();
  readPos_ = 0;
  pendingLowSurrogate_ = 0;
  const bool unicode = openFlags & typeUnicode;
  encoding_ = unicode ? Encoding::Utf16 : mark.encoding;
  // A mark is skipped only if it belongs to the encoding in use. With typeUnicode on a file with a
  // UTF-8 mark this is 0, and reading starts at the first byte.
  const size_t markLength = (encoding_ == mark.encoding) ? mark.length : 0;
  // Only an empty file gets the mark, so opening an existing text for appending never puts one in
  // its middle.
  if (unicode && Writable(openFlags) && CFile::GetLength() == 0) {
    CFile::Write(kUtf16Mark, 2);
  } else if (markLength > 0) {
    CFile::Seek(static_cast<LONGLONG>(markLength), begin);
  }
}

void CStdioFile::Close() {
  DropReadAhead();
  CFile::Close();
}

// Unlike Close, discards the read-ahead without seeking back, so no further positioning is tried
// on a file that may already have failed.
void CStdioFile::Abort() {
  readBuffer_.clear();
  readPos_ = 0;
  CFile::Abort();
}

// Makes at least count unread bytes available. A refill moves them to the front and resets
// readPos_, so callers must index afresh afterwards: with 1 byte left and 2 wanted, that byte goes
// to index 0 and new ones follow. On false, the bytes that were there stay buffered.
bool CStdioFile::EnsureBuffered(size_t count) {
  while (Buffered() < count) {
    readBuffer_.erase(0, readPos_);
    readPos_ = 0;
    const size_t old = readBuffer_.size();
    readBuffer_.resize(old + kReadChunk);
    // Names the base Read, since the override would serve the request from the very buffer being
    // filled.
    const UINT got = CFile::Read(readBuffer_.data() + old, kReadChunk);
    readBuffer_.resize(old + got);
    if (got == 0) return false;
  }
  return true;
}

// Gives the file position back to the bytes read ahead, before anything
// that works on the file position itself.
void CStdioFile::DropReadAhead() {
  // Counted before the buffer is cleared; with nothing ahead, no seek is made at all.
  const size_t ahead = Buffered();
  readBuffer_.clear();
  readPos_ = 0;
  pendingLowSurrogate_ = 0;
  if (ahead > 0) CFile::Seek(-static_cast<LONGLONG>(ahead), current);
}

// Expects at least one buffered byte. A bad or cut-off sequence costs one byte and yields U+FFFD,
// so decoding picks up again at the next byte: E2 82 at the end of the file gives U+FFFD twice.
bool CStdioFile::NextUtf8(char16_t& unit) {
  const auto lead = static_cast<unsigned char>(readBuffer_[readPos_]);
  const size_t length = Utf8SequenceLength(lead);
  bool valid = length > 0 && EnsureBuffered(length);
  for (size_t i = 1; valid && i < length; ++i) {
    valid = (static_cast<unsigned char>(readBuffer_[readPos_ + i]) & 0xC0) == 0x80;
  }
  if (!valid) {
    ++readPos_;
    unit = 0xFFFD;
    return true;
  }
  const std::u16string units = win32::FromUtf8(std::string_view(readBuffer_).substr(readPos_, length));
  readPos_ += length;
  unit = units.empty() ? 0xFFFD : units[0];
  // A character beyond U+FFFF needs two units: F0 9F 98 80 returns D83D now and keeps DE00 for the
  // next call.
  if (units.size() > 1) pendingLowSurrogate_ = units[1];
  return true;
}

bool CStdioFile::NextRawUnit(char16_t& unit) {
  // Zero can mean "none" because a low surrogate is never zero.
  if (pendingLowSurrogate_ != 0) {
    unit = std::exchange(pendingLowSurrogate_, 0);
    return true;
  }
  switch (encoding_) {
    case Encoding::Ansi:
      if (!EnsureBuffered(1)) return false;
      unit = AnsiTable()[static_cast<unsigned char>(readBuffer_[readPos_++])];
      return true;
    case Encoding::Utf16:
      if (!EnsureBuffered(2)) return false;
      // Little-endian: 41 00 gives 0x0041. The unsigned casts stop bytes from 0x80 up from being
      // sign-extended over the other half.
      unit = static_cast<char16_t>(static_cast<unsigned char>(readBuffer_[readPos_]) |
                                   (static_cast<unsigned char>(readBuffer_[readPos_ + 1]) << 8));
      readPos_ += 2;
      return true;
    case Encoding::Utf8:
      return EnsureBuffered(1) && NextUtf8(unit);
  }
  return false;
}

bool CStdioFile::ConsumeLineFeed() {
  const size_t width = encoding_ == Encoding::Utf16 ? 2 : 1;
  if (!EnsureBuffered(width)) return false;
  // In UTF-16 both bytes must match, since U+010A also begins with 0A. Anything but a line feed
  // stays unread, so a lone "\r" reaches the caller unchanged.
  if (readBuffer_[readPos_] != '\n' || (width == 2 && readBuffer_[readPos_ + 1] != 0)) return false;
  readPos_ += width;
  return true;
}

bool CStdioFile::NextUnit(char16_t& unit) {
  if (!NextRawUnit(unit)) return false;
  if (textMode_ && unit == u'\r' && ConsumeLineFeed()) unit = u'\n';
  return true;
}

BOOL CStdioFile::ReadString(CString& line) {
  std::u16string text;
  char16_t unit = 0;
  // Only a failed first unit means the end. An empty line still returns TRUE, and a final "\n"
  // does not produce an extra empty line.
  if (!NextUnit(unit)) {
    line.Empty();
    return FALSE;
  }
  do {
    if (unit == u'\n') break;
    text += unit;
  } while (NextUnit(unit));
  line = std::u16string_view(text);
  return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxCount) {
  if (buffer == nullptr || maxCount == 0) return nullptr;
  UINT count = 0;
  char16_t unit = 0;
  while (count + 1 < maxCount && NextUnit(unit)) {
    buffer[count++] = unit;
    if (unit == u'\n') break;
  }
  buffer[count] = 0;
  // With maxCount 1 there is room for the null only, so an empty string there does not signal the
  // end.
  return (count == 0 && maxCount > 1) ? nullptr : buffer;
}

void CStdioFile::WriteString(LPCTSTR text) {
  if (text == nullptr) AfxThrowInvalidArgException();
  std::u16string units;
  for (LPCTSTR p = text; *p != 0; ++p) {
    if (textMode_ && *p == u'\n') units += u'\r';
    units += *p;
  }
  std::string bytes;
  switch (encoding_) {
    case Encoding::Ansi:
      bytes = win32::ToCodePage(units, CP_ACP);
      break;
    case Encoding::Utf8:
      bytes = win32::ToUtf8(units);
      break;
    case Encoding::Utf16:
      for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
      }
      break;
  }
  // Goes through the override, which first returns any read-ahead, so the text lands where the
  // caller stopped reading.
  Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Hands out raw bytes without decoding, buffered ones first: with 10 ahead and 25 wanted, 10 are
// copied and 15 requested from the file.
UINT CStdioFile::Read(void* buffer, UINT count) {
  pendingLowSurrogate_ = 0;
  const UINT fromAhead = static_cast<UINT>(std::min<size_t>(count, Buffered()));
  std::memcpy(buffer, readBuffer_.data() + readPos_, fromAhead);
  readPos_ += fromAhead;
  if (fromAhead == count) return count;
  return fromAhead + CFile::Read(static_cast<char*>(buffer) + fromAhead, count - fromAhead);
}

void CStdioFile::Write(const void* buffer, UINT count) {
  DropReadAhead();
  CFile::Write(buffer, count);
}

void CStdioFile::Flush() {
  DropReadAhead();
  CFile::Flush();
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  // Needed for offsets from the current position: with 4096 bytes fetched and 10 consumed, moving
  // on by 5 must reach 15, not 4101.
  DropReadAhead();
  return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - Buffered(); }

void CStdioFile::SetLength(ULONGLONG newLength) {
  DropReadAhead();
  CFile::SetLength(newLength);
}
