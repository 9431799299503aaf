#include "reports/TextCodePages.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "win32/Utf.h"

namespace {

struct CodePage {
  int number;
  const char* iconvName;
  bool doubleByte;
};

// In the order of preference used when several code pages hold a run: the
// Western and European pages first, then Chinese before the other East Asian
// pages, whose common ideographs it shares (and whose face the PDF builder
// carries).
constexpr std::array<CodePage, 14> kCodePages = {{{1252, "CP1252", false},
                                                  {1250, "CP1250", false},
                                                  {1251, "CP1251", false},
                                                  {1253, "CP1253", false},
                                                  {1254, "CP1254", false},
                                                  {1255, "CP1255", false},
                                                  {1256, "CP1256", false},
                                                  {1257, "CP1257", false},
                                                  {1258, "CP1258", false},
                                                  {936, "CP936", true},
                                                  {950, "CP950", true},
                                                  {932, "CP932", true},
                                                  {949, "CP949", true},
                                                  {874, "CP874", false}}};
using Mask = uint16_t;
constexpr Mask kAllPages = (1u << kCodePages.size()) - 1;

// For each character of the basic plane, the code pages holding it (one
// bit per entry of kCodePages), found once by decoding every character of
// every code page.
class CodePageTable {
 public:
  CodePageTable() {
    for (char16_t ch = 0; ch < 0x80; ++ch) masks_[ch] = kAllPages;
    for (size_t page = 0; page < kCodePages.size(); ++page) Fill(page);
  }
  Mask Of(char16_t ch) const { return masks_[ch]; }

 private:
  void Fill(size_t page) {
    iconv_t decoder = iconv_open("UTF-16LE", kCodePages[page].iconvName);
    if (decoder == reinterpret_cast<iconv_t>(-1)) return;
    const Mask bit = static_cast<Mask>(1u << page);
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
      Mark(decoder, {static_cast<char>(lead)}, bit);
      if (!kCodePages[page].doubleByte) continue;
      for (int trail = 0x40; trail <= 0xFE; ++trail) Mark(decoder, {static_cast<char>(lead), static_cast<char>(trail)}, bit);
    }
    iconv_close(decoder);
  }

  // Marks the one character the bytes decode to, if they make exactly one.
  void Mark(iconv_t decoder, std::string bytes, Mask bit) {
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    char16_t out[4] = {};
    char* in = bytes.data();
    size_t inLeft = bytes.size();
    char* outAt = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    if (iconv(decoder, &in, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return;
    // Pages with combining marks (1255, 1258) hold a letter back until they
    // know nothing combines with it.
    if (iconv(decoder, nullptr, nullptr, &outAt, &outLeft) == static_cast<size_t>(-1)) return;
    if (sizeof out - outLeft == sizeof(char16_t)) masks_[out[0]] |= bit;
  }

  std::array<Mask, 0x10000> masks_{};
};

const CodePageTable& Table() {
  static const CodePageTable table;
  return table;
}

int FirstPage(Mask mask) {
  for (size_t page = 0; page < kCodePages.size(); ++page)
    if (mask & (1u << page)) return kCodePages[page].number;
  return kCodePageUtf8;
}

}  // namespace

std::unique_ptr<char[]> ToUtf8(const CString& text, int* length) {
  const std::string utf8 = win32::ToUtf8(std::u16string_view(text.GetString(), text.GetLength()));
  auto buffer = std::make_unique<char[]>(utf8.size() + 1);
  std::memcpy(buffer.get(), utf8.c_str(), utf8.size() + 1);
  if (length) *length = static_cast<int>(utf8.size());
  return buffer;
}

std::vector<int> CollectTextCodePages(const CString& text) {
  const CodePageTable& table = Table();
  std::vector<int> pages;
  const int size = text.GetLength();
  const TCHAR* chars = text.GetString();
  for (int at = 0; at < size;) {
    Mask run = table.Of(chars[at]);
    ++at;
    if (run == 0) {
      // Characters no code page holds make a run of their own.
      while (at < size && table.Of(chars[at]) == 0) ++at;
    } else {
      while (at < size && (run & table.Of(chars[at])) != 0) run &= table.Of(chars[at++]);
    }
    const int page = FirstPage(run);
    if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
  }
  return pages;
}

int CodePageOfCharacter(TCHAR ch) { return FirstPage(Table().Of(ch)); }
