/*
 * Converts between UTF-16 and byte pages in two layers. The Windows-style functions check their
 * arguments, resolve the page, work out the source length and copy the result under the caller's
 * buffer size, while the whole-string functions go straight to lenient conversion. Both meet in
 * Decode and Encode, where the UTF-16 pages are handled by rearranging bytes and the others go
 * through iconv. iconv stops at whatever it cannot convert; the loops there add a substitute, step
 * over the offending input and resume.
 */
#include "win32/CodePage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "win32/Failure.h"
#include "win32/WinError.h"

static_assert(std::endian::native == std::endian::little, "UTF-16LE is taken as the native char16_t order");

namespace win32 {
namespace {

constexpr UINT kUtf16Le = 1200;
constexpr UINT kUtf16Be = 1201;
constexpr char16_t kReplacementUnit = 0xFFFD;
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";

// The real page behind the aliases, or nothing for a page we do not carry.
std::optional<UINT> ResolvePage(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP: return 1252;
    case CP_OEMCP: return 850;
    case 1252:
    case 850:
    case CP_UTF8:
    case kUtf16Le:
    case kUtf16Be: return codePage;
    default: return std::nullopt;
  }
}

bool IsUtf16Page(UINT page) { return page == kUtf16Le || page == kUtf16Be; }

const char* IconvName(UINT page) {
  switch (page) {
    case 1252: return "CP1252";
    case 850: return "IBM850";
    // Stands for CP_UTF8 alone: callers pass a resolved page and deal with 1200 and 1201 before
    // asking for a name.
    default: return "UTF-8";
  }
}

// Owns one iconv descriptor. Copying is barred because two owners would close it twice.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // iconv_open reports failure as -1 rather than null, so the destructor needs this test before
  // closing.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can, appending to out. Answers false at a unit it
  // cannot convert (in then points at it), true when all input was used.
  bool Convert(const char*& in, size_t& inLeft, std::string& out) {
    while (inLeft > 0) {
      char buffer[4096];
      char* outPos = buffer;
      size_t outLeft = sizeof buffer;
      char* inPos = const_cast<char*>(in);
      const size_t result = iconv(cd_, &inPos, &inLeft, &outPos, &outLeft);
      in = inPos;
      out.append(buffer, outPos - buffer);
      // E2BIG only means that the 4096-byte buffer is full, so the loop empties it and goes on. An
      // illegal sequence, or one cut off at the end of the input, goes back to the caller with
      // everything before it already in out.
      if (result == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

std::u16string BytesToUtf16(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

std::optional<std::u16string> DecodeUtf16Bytes(std::string_view bytes, UINT page, bool strict) {
  if (bytes.size() % 2 != 0 && strict) return std::nullopt;
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    // The bytes 20 AC give lo 0xAC and hi 0x20 for page 1201, so U+20AC; page 1200 reads the same
    // pair as U+AC20. Without the unsigned casts a byte above 0x7F could sign-extend and spoil the
    // other half.
    const auto lo = static_cast<unsigned char>(bytes[2 * i + (page == kUtf16Be ? 1 : 0)]);
    const auto hi = static_cast<unsigned char>(bytes[2 * i + (page == kUtf16Be ? 0 : 1)]);
    text[i] = static_cast<char16_t>(lo | (hi << 8));
  }
  // Five bytes give two units and then U+FFFD for the odd fifth byte.
  if (bytes.size() % 2 != 0) text += kReplacementUnit;
  return text;
}

std::string EncodeUtf16Bytes(std::u16string_view text, UINT page) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    const char lo = static_cast<char>(unit & 0xFF);
    const char hi = static_cast<char>(unit >> 8);
    bytes += page == kUtf16Be ? hi : lo;
    bytes += page == kUtf16Be ? lo : hi;
  }
  return bytes;
}

// Bytes in page -> UTF-16. Null when strict and the input is not valid.
std::optional<std::u16string> Decode(std::string_view bytes, UINT page, bool strict) {
  if (IsUtf16Page(page)) return DecodeUtf16Bytes(bytes, page, strict);
  Iconv cd("UTF-16LE", IconvName(page));
  if (!cd.ok()) return std::nullopt;
  std::string utf16;
  const char* in = bytes.data();
  size_t inLeft = bytes.size();
  while (!cd.Convert(in, inLeft, utf16)) {
    const auto byte = static_cast<unsigned char>(*in);
    // Strictness refuses only bad UTF-8 here; a hole of 1252 still decodes, 0x81 to U+0081.
    if (page == CP_UTF8 && strict) return std::nullopt;
    // Windows maps the five holes of 1252 (0x81, 0x8D, ...) to the C1
    // controls of the same value; invalid UTF-8 becomes U+FFFD per byte.
    const char16_t unit = page == CP_UTF8 ? kReplacementUnit : byte;
    utf16.append(reinterpret_cast<const char*>(&unit), 2);
    // Stepping over one byte lets valid text right behind it survive: C3 41 in UTF-8 becomes
    // U+FFFD and then A.
    ++in;
    --inLeft;
  }
  return BytesToUtf16(utf16);
}

struct Encoded {
  std::string bytes;
  bool usedDefault = false;
};

// UTF-16 -> bytes in page. Null when strict and the text holds a lone
// surrogate that UTF-8 cannot carry.
std::optional<Encoded> Encode(std::u16string_view text, UINT page, bool strict, char defaultChar) {
  if (IsUtf16Page(page)) return Encoded{EncodeUtf16Bytes(text, page)};
  Iconv cd(IconvName(page), "UTF-16LE");
  if (!cd.ok()) return std::nullopt;
  Encoded result;
  const char* in = reinterpret_cast<const char*>(text.data());
  size_t inLeft = text.size() * 2;
  while (!cd.Convert(in, inLeft, result.bytes)) {
    if (page == CP_UTF8) {
      if (strict) return std::nullopt;
      result.bytes += kUtf8Replacement;
    } else {
      result.bytes += defaultChar;
      result.usedDefault = true;
    }
    // One UTF-16 unit at a time, as the single-byte tables of Windows do.
    const size_t skip = inLeft < 2 ? inLeft : 2;
    in += skip;
    inLeft -= skip;
  }
  return result;
}

// Sizes count elements of Char: UTF-16 units in one direction, bytes in the other. A buffer that
// is too short is left untouched, not partly filled.
template <class String, class Char>
int CopyConverted(const String& result, Char* dst, int dstLen) {
  if (result.size() > static_cast<size_t>(INT_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int size = static_cast<int>(result.size());
  // The size query must come before the length test, which would otherwise reject a dstLen of 0.
  if (dstLen == 0) return size;
  if (size > dstLen) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, result.data(), result.size() * sizeof(Char));
  return size;
}

// The byte count of a null-terminated source, terminator included; UTF-16
// byte sources end at a zero unit.
size_t TerminatedByteLength(LPCSTR src, UINT page) {
  // strlen would stop inside UTF-16 text, where A is 41 00. Testing whole pairs, 41 00 00 00 ends
  // at offset 2 and counts 4 bytes.
  if (!IsUtf16Page(page)) return std::strlen(src) + 1;
  size_t n = 0;
  while (src[n] != 0 || src[n + 1] != 0) n += 2;
  return n + 2;
}

// Of the negative lengths only -1 passes, and a null destination passes only together with dstLen
// 0.
bool BadBuffers(const void* src, int srcLen, const void* dst, int dstLen) {
  return !src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst);
}

}  // namespace

std::string ToCodePage(std::u16string_view text, UINT codePage) {
  const auto page = ResolvePage(codePage);
  if (!page) return {};
  // Without strictness the result is null only when iconv cannot open the conversion.
  auto encoded = Encode(text, *page, false, '?');
  return encoded ? std::move(encoded->bytes) : std::string();
}

std::u16string FromCodePage(std::string_view bytes, UINT codePage) {
  const auto page = ResolvePage(codePage);
  if (!page) return {};
  auto decoded = Decode(bytes, *page, false);
  return decoded ? std::move(*decoded) : std::u16string();
}

}  // namespace win32

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen) {
  const auto page = win32::ResolvePage(codePage);
  if (!page || win32::BadBuffers(src, srcLen, dst, dstLen)) return win32::Fail(ERROR_INVALID_PARAMETER);
  const size_t length = srcLen == -1 ? win32::TerminatedByteLength(src, *page) : static_cast<size_t>(srcLen);
  const auto text = win32::Decode(std::string_view(src, length), *page, (flags & MB_ERR_INVALID_CHARS) != 0);
  if (!text) return win32::Fail(ERROR_NO_UNICODE_TRANSLATION);
  return win32::CopyConverted(*text, dst, dstLen);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  const auto page = win32::ResolvePage(codePage);
  if (!page || win32::BadBuffers(src, srcLen, dst, dstLen)) return win32::Fail(ERROR_INVALID_PARAMETER);
  const bool unicodePage = *page == CP_UTF8 || win32::IsUtf16Page(*page);
  if (unicodePage && (defaultChar || usedDefaultChar)) return win32::Fail(ERROR_INVALID_PARAMETER);
  const size_t length =
      srcLen == -1 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(srcLen);
  // Only the first byte of the default string is used.
  const char fallback = defaultChar && *defaultChar ? *defaultChar : '?';
  const auto encoded = win32::Encode(std::u16string_view(src, length), *page,
                                     (flags & WC_ERR_INVALID_CHARS) != 0, fallback);
  if (!encoded) return win32::Fail(ERROR_NO_UNICODE_TRANSLATION);
  // Set before the copy, so a size query or a short buffer still learns whether a character was
  // replaced.
  if (usedDefaultChar) *usedDefaultChar = encoded->usedDefault ? TRUE : FALSE;
  return win32::CopyConverted(encoded->bytes, dst, dstLen);
}
