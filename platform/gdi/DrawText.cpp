// DrawText: lines, word wrapping, alignment, ellipses and '&' prefixes,
// laid out in device pixels with the DC's font.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gdi/TextLine.h"

using namespace gdi;

namespace {

// One line as it will be shown, owning its characters, so it stays valid when WriteBack overwrites
// the caller's buffer.
struct TextLine {
  std::u16string text;
  // Index into text of the character to underline, or -1 for none. Code that cuts or splits the
  // text has to move or clear it.
  int underlined = -1;
};

// Removes '&' prefixes ("&&" is a literal ampersand) and reports which
// character the last prefix marked.
TextLine StripPrefixes(std::u16string_view text, bool keepUnderline) {
  // "&File && E&xit" becomes "File & Exit" with underlined 8: the mark on F is replaced by the
  // later one on x.
  TextLine line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      line.text += text[i];
      continue;
    }
    // A single '&' at the very end marks nothing and is dropped.
    if (++i >= text.size()) break;
    // Taken before the character is appended, so the current length is the index it is about to
    // get.
    if (text[i] != u'&' && keepUnderline) line.underlined = static_cast<int>(line.text.size());
    line.text += text[i];
  }
  return line;
}

// Breaks at "\r\n", or at either character alone. Empty text gives one empty paragraph, and a
// trailing break adds an empty last one. The views point into the caller's text and must not
// outlive it.
std::vector<std::u16string_view> SplitParagraphs(std::u16string_view text) {
  std::vector<std::u16string_view> paragraphs;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    paragraphs.push_back(text.substr(start, i - start));
    // Steps over the second half of a "\r\n" pair, which would otherwise count as another, empty
    // line.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  paragraphs.push_back(text.substr(start));
  return paragraphs;
}

// DT_MODIFYSTRING: the caller's text becomes the shortened line it shows.
// As on Windows, the buffer holds the text and four characters more: room
// for the "..." and the terminating zero.
void WriteBack(const std::u16string& shown, LPCTSTR text, size_t length) {
  // The parameter is const just because DrawText takes it so; the caller must pass writable memory
  // with room for length + 4 characters when it sets DT_MODIFYSTRING.
  auto* buffer = const_cast<char16_t*>(text);
  const size_t written = std::min(shown.size(), length + 3);
  std::copy_n(shown.begin(), written, buffer);
  buffer[written] = u'\0';
}

class Layout {
 public:
  Layout(const FontFace& face, UINT format) : face_(face), format_(format) {
    if (format & DT_EXPANDTABS) {
      // With DT_TABSTOP the tab size in characters sits in bits 8 to 15 of the format. The default
      // is 8, so an average character of 7 pixels puts tab stops 56 pixels apart. A size of zero
      // is raised to 1.
      const int chars = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8;
      style_.tabWidth = std::max(1, chars) * face.Metrics().tmAveCharWidth;
    }
  }

  // Measures with the same style that DrawText later copies for painting, so measured and painted
  // tab widths agree.
  int Width(std::u16string_view text) const { return LineWidth(face_, text, style_); }
  const TextLineStyle& Style() const { return style_; }

  // Greedy word wrap: words move to the next line when they no longer fit;
  // a word wider than the whole line stays on a line of its own.
  void Wrap(const TextLine& paragraph, int width, std::vector<TextLine>& out) const {
    const std::u16string& text = paragraph.text;
    constexpr size_t kNone = std::u16string::npos;
    size_t start = 0;
    while (true) {
      // lineEnd is the end of the last word accepted for this line and cursor the start of the
      // next word. If five characters fit, "aa bb cc" accepts "aa" and "bb", stops at "cc" with
      // lineEnd 5 and cursor 6, and the next line starts at 6.
      size_t lineEnd = kNone, cursor = start;
      while (cursor < text.size()) {
        size_t wordEnd = text.find(u' ', cursor);
        if (wordEnd == kNone) wordEnd = text.size();
        // The first word is accepted without measuring, because lineEnd is still unset. This is
        // what guarantees progress when a word is wider than the line.
        if (lineEnd != kNone && Width(std::u16string_view(text).substr(start, wordEnd - start)) > width) break;
        lineEnd = wordEnd;
        cursor = wordEnd;
        while (cursor < text.size() && text[cursor] == u' ') ++cursor;
      }
      // Reached with no word for an empty paragraph, which still has to produce one empty line to
      // keep its height.
      if (lineEnd == kNone) lineEnd = text.size();
      TextLine line{text.substr(start, lineEnd - start), -1};
      while (!line.text.empty() && line.text.back() == u' ') line.text.pop_back();
      // The mark counts from the start of the paragraph and is rebased to the line that contains
      // it: mark 5 in a line starting at 5 becomes 0.
      if (paragraph.underlined >= static_cast<int>(start) && paragraph.underlined < static_cast<int>(lineEnd))
        line.underlined = paragraph.underlined - static_cast<int>(start);
      out.push_back(std::move(line));
      // The cursor has already passed the spaces after the last word, so trailing spaces do not
      // create an extra blank line.
      if (cursor >= text.size()) return;
      start = cursor;
    }
  }

  // Shortens a line that is too wide with "...", at its end, at a word
  // boundary, or in the middle of a path so the file name stays whole.
  void Ellipsize(TextLine& line, int width) const {
    if (Width(line.text) <= width) return;
    static const std::u16string kDots = u"...";
    if (format_ & DT_PATH_ELLIPSIS) {
      // The last separator stays with the file name. With room for three leading characters,
      // "C:\dir\a.txt" becomes "C:\...\a.txt".
      const size_t slash = line.text.find_last_of(u"\\/");
      if (slash != std::u16string::npos && slash > 0) {
        const std::u16string tail = line.text.substr(slash);
        const size_t keep = LongestFitting(line.text.substr(0, slash), kDots + tail, width);
        line.text = line.text.substr(0, keep) + kDots + tail;
        // The characters have moved, so the old index would underline the wrong one.
        line.underlined = -1;
        // If even the dots and the file name are too wide, the shortened text goes on to be cut at
        // its end as well.
        if (Width(line.text) <= width) return;
      }
    }
    std::u16string head = line.text;
    size_t keep = LongestFitting(head, kDots, width);
    if (format_ & DT_WORD_ELLIPSIS) {
      // Moves the cut back to the last space inside the part that fits: "hello big w" becomes
      // "hello big...". Without a space the cut stays in the middle of the word.
      const size_t space = head.substr(0, keep).find_last_of(u' ');
      if (space != std::u16string::npos) keep = space;
    }
    line.text = head.substr(0, keep) + kDots;
    // A mark in the part that was cut away would now point at the dots or beyond.
    if (line.underlined >= static_cast<int>(keep)) line.underlined = -1;
  }

 private:
  // The longest prefix of `text` that still fits with `suffix` after it.
  size_t LongestFitting(const std::u16string& text, const std::u16string& suffix, int width) const {
    // Binary search, which relies on a longer prefix not being narrower. The result can be 0 even
    // when the suffix alone does not fit, so callers may still end up with a line that is too
    // wide.
    size_t low = 0, high = text.size();
    while (low < high) {
      // Rounded up so that the range shrinks when low and high are neighbours; rounded down,
      // middle would equal low and the loop would not end.
      const size_t middle = (low + high + 1) / 2;
      if (Width(text.substr(0, middle) + suffix) <= width) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low;
  }

  // Held by reference, so the font has to outlive the layout; DrawText keeps it in a local
  // declared earlier.
  const FontFace& face_;
  UINT format_;
  TextLineStyle style_;
};

}  // namespace

int DrawText(HDC hdc, LPCTSTR text, int length, LPRECT rect, UINT format) {
  auto dc = LookupDc(hdc);
  if (!dc || !rect) return 0;
  // Null text is laid out as one empty line, and a negative length means that the text ends at its
  // zero.
  const std::u16string_view all =
      !text ? std::u16string_view() : length < 0 ? std::u16string_view(text) : std::u16string_view(text, length);
  const auto face = dc->Face();
  const TEXTMETRIC& tm = face->Metrics();
  const Layout layout(*face, format);
  const RECT box = dc->ToDeviceRect(*rect);
  const int boxWidth = box.right - box.left;
  const bool single = (format & DT_SINGLELINE) != 0;
  const bool prefixes = !(format & DT_NOPREFIX);
  const bool underline = prefixes && !(format & DT_HIDEPREFIX);

  std::vector<TextLine> lines;
  const std::vector<std::u16string_view> paragraphs =
      single ? std::vector<std::u16string_view>{all} : SplitParagraphs(all);
  for (std::u16string_view paragraph : paragraphs) {
    TextLine line = prefixes ? StripPrefixes(paragraph, underline) : TextLine{std::u16string(paragraph), -1};
    if (single) std::erase_if(line.text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    // DT_SINGLELINE wins over DT_WORDBREAK.
    if ((format & DT_WORDBREAK) && !single) {
      layout.Wrap(line, boxWidth, lines);
    } else {
      lines.push_back(std::move(line));
    }
  }
  // Measuring with DT_CALCRECT reports the size of the full text, so nothing is shortened then.
  const bool ellipsis = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) && !(format & DT_CALCRECT);
  if (ellipsis) {
    for (TextLine& line : lines) layout.Ellipsize(line, boxWidth);
    // A single-line call has exactly one line, which makes front() valid.
    if ((format & DT_MODIFYSTRING) && single && text) WriteBack(lines.front().text, text, all.size());
  }

  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int textHeight = lineHeight * static_cast<int>(lines.size());
  // The mapping may flip the y axis, but the returned height must stay positive.
  const double scaleY = std::abs(dc->ScaleY());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, layout.Width(line.text));
    // Text is measured in device pixels, so its size is added in device space and the corner
    // converted back. The left and top of the rectangle stay as given, and nothing is painted.
    const POINT topLeft = dc->ToDevice(POINT{rect->left, rect->top});
    const POINT far = dc->ToLogical(POINT{topLeft.x + widest, topLeft.y + textHeight});
    rect->right = far.x;
    rect->bottom = far.y;
    return static_cast<int>(std::lround(textHeight / scaleY));
  }

  int top = box.top;
  if (single && (format & DT_VCENTER)) top = box.top + (box.bottom - box.top - lineHeight) / 2;
  // Overrides DT_VCENTER when both are set. In a box from 100 to 140 with a line height of 16,
  // centring gives 112 and the bottom gives 124.
  if (single && (format & DT_BOTTOM)) top = box.bottom - lineHeight;

  Painter painter(*dc);
  // With nothing to paint on, the height is still computed and returned below.
  if (!painter.Empty()) {
    cairo_t* cr = painter.Cr();
    // A cairo clip can just be narrowed, so the saved state is what removes the box clip again.
    cairo_save(cr);
    if (!(format & DT_NOCLIP)) {
      cairo_rectangle(cr, box.left, box.top, boxWidth, box.bottom - box.top);
      cairo_clip(cr);
    }
    TextLineStyle style = layout.Style();
    style.opaque = dc->State().bkMode == OPAQUE;
    int y = top;
    for (const TextLine& line : lines) {
      const int width = layout.Width(line.text);
      int x = box.left;
      if (format & DT_CENTER) x = box.left + (boxWidth - width) / 2;
      // Replaces the centred position if both flags are set.
      if (format & DT_RIGHT) x = box.right - width;
      style.underlined = line.underlined;
      PaintLine(painter, *face, x, y, 0, 0, line.text, style);
      y += lineHeight;
    }
    cairo_restore(cr);
  }
  // For centred or bottom text the answer runs from the top of the box to the bottom of the text:
  // 112 - 100 + 16 = 28 in the example above.
  const int bottom = top - box.top + textHeight;
  return static_cast<int>(std::lround(((format & (DT_VCENTER | DT_BOTTOM)) && single ? bottom : textHeight) / scaleY));
}
