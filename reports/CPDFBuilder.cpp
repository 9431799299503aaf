/*
 * Turns layout calls into libharu drawing, each writer placing its output at m_y and then moving
 * it or leaving it to the caller. BeginDocument has to come first, because it opens the document,
 * picks the fonts and makes the first page; SaveToFile and CloseDocument end the work. Writers
 * compare m_y with m_contentHeight and call NewPage when the room runs out, so a page may change
 * inside most drawing calls. Text is split by Runs for measuring as well as for drawing, so both
 * see the same fonts. Tables are first read into a TPdfTable, then measured row by row and drawn.
 */
#include "reports/CPDFBuilder.h"

#include <hpdf.h>
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "mfc/COleDateTime.h"
#include "reports/CXmlNode.h"
#include "reports/ReportBanner.h"
#include "reports/ReportFiles.h"
#include "reports/TextCodePages.h"
#include "win32/FileApi.h"
#include "win32/Locale.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace QZRReports {
namespace {

// Taken off all four sides. The cursor's limit is the page height less twice this, counted from
// the page's top, so the body stops 40 points above the paper's lower edge and leaves room for the
// footer.
constexpr float kMargin = 20;
constexpr float kFooterSize = 8;
constexpr int kTextDateLabel = 1033;
constexpr int kTextTimeLabel = 1305;
constexpr int kTextPageLabel = 6060;
constexpr CPDFBuilder::Colour kFooterRule{0.12109375f, 0.2890625f, 0.4921875f};

// The class holds libharu's handles as void*, since its header does not include hpdf.h; these give
// them back their types for the calls.
HPDF_Doc Doc(void* pdf) { return static_cast<HPDF_Doc>(pdf); }
HPDF_Page Page(void* page) { return static_cast<HPDF_Page>(page); }
HPDF_Font Font(void* font) { return static_cast<HPDF_Font>(font); }

// Built from the reported length, not from a terminator.
std::string Utf8(const CString& text) {
  int length = 0;
  const auto bytes = ToUtf8(text, &length);
  return std::string(bytes.get(), static_cast<size_t>(length));
}

// The last argument is the pointer given to HPDF_New, so the builder must stay at its address
// while the document is open; its copying is deleted.
void OnHaruError(HPDF_STATUS, HPDF_STATUS, void* builder) { static_cast<CPDFBuilder*>(builder)->OnError(); }

// The library's Chinese composite fonts, a sans face as the report's
// Chinese TrueType face is, and the encoding their text is given in.
constexpr const char* kChineseRegular = "SimHei";
constexpr const char* kChineseBold = "SimHei,Bold";
constexpr const char* kChineseEncoding = "GBK-EUC-H";

bool IsChinese(TCHAR c) { return CodePageOfCharacter(c) == 936; }

// GBK takes at most two bytes for a character, so two per UTF-16 unit is enough room: three
// Chinese characters get six bytes and fill them. A converter that cannot be opened, or a failed
// conversion, gives an empty string.
std::string ToGbk(const CString& chars) {
  std::string out(static_cast<size_t>(chars.GetLength()) * 2, '\0');
  iconv_t encoder = iconv_open("GBK", "UTF-16LE");
  if (encoder == reinterpret_cast<iconv_t>(-1)) return {};
  // iconv wants a non-const pointer to its input but does not write through it.
  char* in = reinterpret_cast<char*>(const_cast<TCHAR*>(chars.GetString()));
  size_t inLeft = static_cast<size_t>(chars.GetLength()) * sizeof(TCHAR);
  char* at = out.data();
  size_t outLeft = out.size();
  // iconv moves the pointer and lowers outLeft as it writes, so the bytes used are the buffer's
  // size less outLeft. Its other results count inexact conversions and are no errors, hence the
  // test against -1 alone.
  const bool done = iconv(encoder, &in, &inLeft, &at, &outLeft) != static_cast<size_t>(-1);
  iconv_close(encoder);
  // Only characters code page 936 holds come here.
  out.resize(done ? out.size() - outLeft : 0);
  return out;
}

}  // namespace

// A piece of a line set in one font: Chinese characters in the Chinese
// font as GBK bytes, the rest in the TrueType face as UTF-8.
struct CPDFBuilder::TextRun {
  void* font;
  std::string bytes;
};

// Cuts the text wherever it changes between Chinese and other characters: two Latin letters, two
// Chinese characters and a digit give three runs, in reading order. An empty text gives no run,
// and so measures 0.
std::vector<CPDFBuilder::TextRun> CPDFBuilder::Runs(const CString& text, void* font) const {
  std::vector<TextRun> runs;
  for (int at = 0; at < text.GetLength();) {
    const bool chinese = IsChinese(text[at]);
    int end = at + 1;
    while (end < text.GetLength() && IsChinese(text[end]) == chinese) ++end;
    // A line of one run (most lines) is taken whole, uncopied.
    const CString piece = at == 0 && end == text.GetLength() ? text : text.Mid(at, end - at);
    // Null when the Chinese font cannot be had; the piece then stays in the given font as UTF-8
    // instead of being dropped.
    void* chineseFont = chinese ? ChineseFontFor(font) : nullptr;
    if (chineseFont) runs.push_back({chineseFont, ToGbk(piece)});
    else runs.push_back({font, Utf8(piece)});
    at = end;
  }
  return runs;
}

namespace {

bool IsHighSurrogate(TCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

// The length of the first piece of line that stays narrower than maxWidth
// (at least one character, a surrogate pair kept whole).
int FittingLength(const CString& line, int maxWidth, const std::function<int(const CString&)>& width) {
  // Starts at one character without measuring it, so a caller that cuts by this length always gets
  // further, even when a single character is wider than the room. With characters 10 wide and a
  // width of 35 it gives 3; with a width of 30 it gives 2, as the piece must be narrower than the
  // width, not equal to it.
  int k = 1;
  while (k < line.GetLength() && width(line.Left(k + 1)) < maxWidth) ++k;
  // The cut would fall between the halves of a pair, so the second half is taken along, even if
  // the piece then passes the width.
  if (k < line.GetLength() && IsHighSurrogate(line[k - 1])) ++k;
  return k;
}

}  // namespace

std::vector<CString> WrapLines(const CString& text, int maxWidth, const std::function<int(const CString&)>& width) {
  // Words, with a line feed as a word of its own that ends the line.
  static const CString kBreak(_T("\n"));
  std::vector<CString> words;
  CString trimmed = text;
  // Blank space and line feeds at either end go before the splitting, so they make no empty lines.
  trimmed.Trim();
  CString word;
  const auto endWord = [&] {
    // Several spaces in a row end an empty word after the first, which is not stored, so they
    // count as one.
    if (!word.IsEmpty()) words.push_back(word);
    word.Empty();
  };
  for (int at = 0; at < trimmed.GetLength(); ++at) {
    const TCHAR c = trimmed[at];
    // Dropped, so that a carriage return with a line feed makes one break, not two.
    if (c == _T('\r')) continue;
    if (c == _T(' ')) {
      endWord();
    } else if (c == _T('\n')) {
      endWord();
      words.push_back(kBreak);
    } else {
      word += c;
    }
  }
  // The trimmed text does not end in a space or line feed, so its last word is still open here.
  endWord();
  std::vector<CString> lines;
  CString line;
  for (const CString& next : words) {
    if (next == kBreak) {
      // Stored even when empty: this is how two line feeds in a row leave a blank line.
      lines.push_back(line);
      line.Empty();
      continue;
    }
    line += next + _T(" ");
    // A line too wide is cut where it stops fitting, as often as needed.
    while (line.GetLength() > 1 && width(line) > maxWidth) {
      const int keep = FittingLength(line, maxWidth, width);
      if (keep >= line.GetLength()) break;
      lines.push_back(line.Left(keep));
      line = line.Mid(keep);
    }
  }
  if (!line.IsEmpty()) lines.push_back(line);
  return lines;
}

CPDFBuilder::CPDFBuilder() = default;

CPDFBuilder::~CPDFBuilder() { CloseDocument(); }

void CPDFBuilder::OnError() {
  // libharu keeps its error until it is reset: without that every later
  // call fails again and would show a box of its own.
  HPDF_ResetError(Doc(m_pdf));
  // Tested after the reset above, so that later errors are cleared as well, though no box is shown
  // for them.
  if (m_errorShown) return;
  m_errorShown = true;
  ShowAppMessage(nullptr, _T("An unknown error ocurred"), MB_OK);
}

// A collection holds several faces in one file and needs the index too. HPDF_TRUE embeds the face.
// The "UTF-8" encoding has to be enabled with HPDF_UseUTFEncodings beforehand. Null on failure,
// which BeginDocument answers with a substitute.
void* CPDFBuilder::LoadFace(const FontFace& face) {
  const char* name = face.collection
                         ? HPDF_LoadTTFontFromFile2(Doc(m_pdf), face.file.c_str(), static_cast<HPDF_UINT>(face.index), HPDF_TRUE)
                         : HPDF_LoadTTFontFromFile(Doc(m_pdf), face.file.c_str(), HPDF_TRUE);
  return name ? HPDF_GetFont(Doc(m_pdf), name, "UTF-8") : nullptr;
}

bool CPDFBuilder::BeginDocument(const CString& title, int fontSize, int paperSize, int orientation,
                                const std::vector<int>& codePages, const FontLocator& locate) {
  std::vector<int> pages = codePages;
  // ChooseFontPair gets each code page once, in ascending order: 1252, 936, 1252 becomes 936,
  // 1252.
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  if (std::optional<FontPair> pair = ChooseFontPair(pages, locate)) m_fontPair = *pair;
  // Must come before the encodings and fonts, which belong to this document.
  m_pdf = HPDF_New(OnHaruError, this);
  HPDF_UseUTFEncodings(Doc(m_pdf));
  HPDF_UseCNSFonts(Doc(m_pdf));
  HPDF_UseCNSEncodings(Doc(m_pdf));
  if (m_fontPair.name) {
    m_regular = LoadFace(m_fontPair.regular);
    m_boldFont = LoadFace(m_fontPair.bold);
  }
  // Without any TrueType face the standard face still prints Western text.
  if (!m_regular) m_regular = HPDF_GetFont(Doc(m_pdf), "Helvetica", "WinAnsiEncoding");
  // A missing bold face becomes the regular one. ChineseFontFor reads this equality as "no bold",
  // so the two pointers must stay equal in that case.
  if (!m_boldFont) m_boldFont = m_regular;
  // The footer's date and time in the user's locale, as the body writes the
  // session's, so that one page never shows two orders of day and month.
  const COleDateTime now = COleDateTime::GetCurrentTime();
  // Taken once, so that all footers of the document carry the same moment even if the writing runs
  // past a minute.
  m_date = now.Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT);
  m_time = now.Format(VAR_TIMEVALUEONLY, LOCALE_USER_DEFAULT);
  // NewPage reads the paper, orientation, title and font size, so they are stored before it is
  // called.
  m_orientation = orientation;
  m_paperSize = paperSize;
  m_title = title;
  m_fontSize = fontSize;
  NewPage();
  SetFontStyle(0, 0);
  return true;
}

// Without an open document the result is false. The document stays open after saving.
bool CPDFBuilder::SaveToFile(const CString& path) {
  return m_pdf && HPDF_SaveToFile(Doc(m_pdf), win32::NativePath(path.GetString()).c_str()) == HPDF_OK;
}

void CPDFBuilder::CloseDocument() {
  // The destructor calls this again after an explicit close; the test and the null set below keep
  // the document from being freed twice.
  if (m_pdf) HPDF_Free(Doc(m_pdf));
  m_pdf = nullptr;
  m_page = nullptr;
  m_banner = nullptr;
  m_chineseRegular = nullptr;
  m_chineseBold = nullptr;
}

// The font and size are remembered because TextWidth and DrawTextLine measure with them. A new
// page begins with no font, so one must be selected on each page before text is shown.
void CPDFBuilder::SelectFont(void* font, float size) {
  m_currentFont = font;
  m_currentSize = size;
  HPDF_Page_SetFontAndSize(Page(m_page), Font(font), size);
}

void* CPDFBuilder::ChineseFontFor(void* font) const {
  // Bold as the pair's bold face is: a pair without one sets all in regular.
  const bool bold = font == m_boldFont && m_boldFont != m_regular;
  // A reference to the slot of the wanted weight, filled by the line below. A failed load leaves
  // it null, so the next call tries again.
  void*& chinese = bold ? m_chineseBold : m_chineseRegular;
  if (!chinese) chinese = HPDF_GetFont(Doc(m_pdf), bold ? kChineseBold : kChineseRegular, kChineseEncoding);
  return chinese;
}

// Asks the fonts and not the page, so measuring changes neither the page's font nor the remembered
// one.
float CPDFBuilder::MeasureLine(const CString& text, void* font, float size) const {
  float width = 0;
  for (const TextRun& run : Runs(text, font)) {
    const HPDF_TextWidth measured = HPDF_Font_TextWidth(Font(run.font),
                                                        reinterpret_cast<const HPDF_BYTE*>(run.bytes.data()),
                                                        static_cast<HPDF_UINT>(run.bytes.size()));
    // libharu gives widths in thousandths of the font size: 5000 at size 10 is 50 points.
    width += static_cast<float>(measured.width) * size / 1000.0f;
  }
  return width;
}

void CPDFBuilder::ShowLine(const CString& text, void* font, float size, float x, float baseline) {
  for (const TextRun& run : Runs(text, font)) {
    // Set for each run, as TextOut and the TextWidth below both work in the page's current font.
    // Each run is shown in a text block of its own and x moves on by its width.
    HPDF_Page_SetFontAndSize(Page(m_page), Font(run.font), size);
    HPDF_Page_BeginText(Page(m_page));
    HPDF_Page_TextOut(Page(m_page), x, baseline, run.bytes.c_str());
    HPDF_Page_EndText(Page(m_page));
    x += HPDF_Page_TextWidth(Page(m_page), run.bytes.c_str());
  }
  // The last run may have left the Chinese font on the page. This also makes the passed font and
  // size the current ones, so a caller using another size, as the footer does, has to restore the
  // style afterwards.
  SelectFont(font, size);
}

// Before the first page the style is just remembered. Italic is kept for GetFontStyle but selects
// no face. Selecting a style also goes back to the document's font size.
void CPDFBuilder::SetFontStyle(int bold, int italic) {
  m_bold = bold;
  m_italic = italic;
  if (m_page) SelectFont(bold ? m_boldFont : m_regular, static_cast<float>(m_fontSize));
}

// Text is drawn in fill mode, so bands and letters share this one colour: after a band, it must be
// set again before text.
void CPDFBuilder::SetFill(const Colour& colour) { HPDF_Page_SetRGBFill(Page(m_page), colour.r, colour.g, colour.b); }

void CPDFBuilder::NewPage() {
  m_y = 0;
  m_page = HPDF_AddPage(Doc(m_pdf));
  HPDF_Page_SetLineWidth(Page(m_page), 0.25f);
  HPDF_Page_SetTextRenderingMode(Page(m_page), HPDF_FILL);
  SelectFont(m_regular, static_cast<float>(m_fontSize));
  const HPDF_Box box = HPDF_Font_GetBBox(Font(m_regular));
  // Fonts differ in which of the two is larger; taking the greater keeps lines from touching. The
  // values are thousandths of the font size: an extent of 1200 at size 10 gives a line of 12
  // points. Fractions are cut off, and the result is at least 1.
  const float extent = std::max(box.top - box.bottom,
                                static_cast<float>(HPDF_Font_GetAscent(Font(m_regular)) - HPDF_Font_GetDescent(Font(m_regular))));
  m_lineHeight = std::max(1, static_cast<int>(extent * static_cast<float>(m_fontSize) / 1000.0f));
  // Must precede the reading of the width and height below, on which PdfY and the content box
  // depend. Portrait A4, about 595 by 842 points, leaves a content box of about 555 by 802.
  HPDF_Page_SetSize(Page(m_page), m_paperSize == kA4 ? HPDF_PAGE_SIZE_A4 : HPDF_PAGE_SIZE_LETTER,
                    m_orientation == kLandscape ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT);
  m_pageWidth = HPDF_Page_GetWidth(Page(m_page));
  m_pageHeight = HPDF_Page_GetHeight(Page(m_page));
  m_contentWidth = m_pageWidth - 2 * kMargin;
  m_contentHeight = m_pageHeight - 2 * kMargin;
  m_leftX = kMargin;
  m_rightX = m_pageWidth - kMargin;
  // These two count up from the page's bottom, as PDF coordinates do, while m_y counts down from
  // its top.
  m_topLine = m_pageHeight - kMargin;
  m_bottomLine = kMargin;
  ++m_pageNumber;
  // m_y is 0 here, so this steps down one line and does not break the page again as long as a line
  // is lower than the content height.
  NewLine();
  DrawResourceImage(kReportBannerResource, static_cast<int>(m_leftX), static_cast<int>(m_contentWidth), true);
  // The title is white and right-aligned on the banner; the page goes on
  // in the colour and alignment the layout had.
  const Colour text = m_textColour;
  const BYTE alignment = m_alignment;
  m_textColour = {1, 1, 1};
  // Steps back up so that the title stands on the banner's lowest line. With lines of 12 and a
  // banner 50 high, m_y goes 0, 12, 62 below the banner, 50 for the title, 62 after it and 74
  // after the blank line; 74 becomes m_bodyTop.
  m_y -= m_lineHeight;
  SetAlignment(kRight);
  WriteIndentedText(m_title, true, 10);
  NewLine();
  m_textColour = text;
  m_alignment = alignment;
  DrawFooter();
  // Taken after all of the page's head is drawn; the footer does not move m_y. The run of kept
  // headings belonged to the page before, so it is forgotten.
  m_bodyTop = m_y;
  m_headingsTop = m_headingsEnd = -1;
}

// Draws nothing and does not move the cursor past the heading. The caller must then draw the
// heading and move m_y by exactly the height given, as the next call and DrawImageFile recognise
// the run by m_y being equal to m_headingsEnd.
void CPDFBuilder::KeepWithNext(int heading, int next) {
  const bool underHeading = m_headingsEnd >= 0 && m_y == m_headingsEnd;
  if (!underHeading) {
    const int room = static_cast<int>(m_contentHeight) - m_bodyTop;
    // With a body from 74 to 800 the room is 726; a heading of 12 before a picture of 900 counts
    // the picture as 714, so 726 are needed, just what a fresh page offers.
    const int needed = heading + std::min(next, std::max(room - heading, 0));
    // At the body's top a new page would give no more room and would leave this one empty.
    if (m_y > m_bodyTop && m_y + needed > m_contentHeight) NewPage();
    // Read after a possible NewPage, which moves m_y and clears the run. For a heading under
    // another, the top stays and just the end moves on.
    m_headingsTop = m_y;
  }
  m_headingsEnd = m_y + heading;
}

void CPDFBuilder::DrawFooter() {
  int bold = 0;
  int italic = 0;
  // Kept because ShowLine makes the footer's font and size current; the SetFontStyle at the end
  // brings back the style that was in force when the page broke.
  GetFontStyle(bold, italic);
  SetFill({0, 0, 0});
  const auto label = [](int number) { return LoadLangString(number) + _T(" : "); };
  const CString pageText = FormatInteger(m_pageNumber);
  const auto width = [&](void* font, const CString& text) { return MeasureLine(text, font, kFooterSize); };
  const float dateLabel = width(m_boldFont, label(kTextDateLabel));
  const float timeLabel = width(m_boldFont, label(kTextTimeLabel));
  const float pageWidth = width(m_boldFont, pageText);
  const float dateText = width(m_regular, m_date);
  // The footer's line hangs from the bottom line, below the rule.
  const auto out = [&](void* font, const CString& text, float x) {
    // Text is placed by its baseline, so the letters' tops touch the bottom line: with an ascent
    // of 900 and size 8 the baseline is 7.2 points below it.
    const float ascent = static_cast<float>(HPDF_Font_GetAscent(Font(font))) * kFooterSize / 1000.0f;
    ShowLine(text, font, kFooterSize, x, m_bottomLine - ascent);
  };
  float x = m_leftX;
  out(m_boldFont, label(kTextDateLabel), x);
  x += dateLabel + 3;
  out(m_regular, m_date, x);
  x += dateText + 5;
  out(m_boldFont, label(kTextTimeLabel), x);
  x += timeLabel + 3;
  out(m_regular, m_time, x);
  // Placed from the right edge inwards, number first and then its label, so the number ends at the
  // margin however many digits it has.
  out(m_regular, pageText, m_rightX - width(m_regular, pageText));
  out(m_boldFont, label(kTextPageLabel), m_rightX - pageWidth - 3 - width(m_boldFont, label(kTextPageLabel)));
  // 24 points above the paper's lower edge, 4 above the line the footer's text hangs from.
  Line(m_leftX, m_pageHeight - (kMargin + 4), m_leftX + m_contentWidth, m_pageHeight - (kMargin + 4), kFooterRule);
  SetFontStyle(bold, italic);
}

void CPDFBuilder::NewLine() {
  // A page break takes the place of the step: the new page's cursor already stands at its body's
  // top.
  if (m_y + m_lineHeight > m_contentHeight) NewPage();
  else m_y += m_lineHeight;
}

void CPDFBuilder::SkipLines(int lines) {
  if (m_y + lines * m_lineHeight > m_contentHeight) NewPage();
  m_y += lines * m_lineHeight;
}

int CPDFBuilder::TextWidth(const CString& text) const {
  // Measures in the current font, so the style has to be set before asking. The result is cut to
  // whole points, and is 0 before the first page exists.
  if (!m_page || text.IsEmpty()) return 0;
  return static_cast<int>(MeasureLine(text, m_currentFont, m_currentSize));
}

std::vector<CString> CPDFBuilder::WrapText(const CString& text, int maxWidth, int& height) const {
  std::vector<CString> lines = WrapLines(text, maxWidth, [this](const CString& line) { return TextWidth(line); });
  // An empty text has no lines and the height 0; callers that need at least one line see to it
  // themselves.
  height = static_cast<int>(lines.size()) * m_lineHeight;
  return lines;
}

// One line of text in the rectangle from left to right whose top is top
// (points down from the page's top), aligned within it.
void CPDFBuilder::DrawTextLine(const CString& text, float left, float right, float top, int align) {
  if (text.IsEmpty()) return;
  const float width = MeasureLine(text, m_currentFont, m_currentSize);
  float x = left;
  if (align == kCentre) x = left + (right - left - width) / 2;
  else if (align == kRight) x = right - width;
  // PDF places text by its baseline, so the top is lowered by the ascent: 900 at size 10 puts the
  // baseline 9 points below it.
  const float ascent = static_cast<float>(HPDF_Font_GetAscent(Font(m_currentFont))) * m_fontSize / 1000.0f;
  ShowLine(text, m_currentFont, m_currentSize, x, PdfY(top) - ascent);
}

void CPDFBuilder::WriteText(const CString& text, TCHAR separator, bool labelBold, bool labelItalic, bool valueBold,
                            bool valueItalic, bool advance) {
  if (!text.IsEmpty()) {
    if (m_y + m_lineHeight > m_contentHeight) NewPage();
    SetFill(m_textColour);
    SetFontStyle(labelBold, labelItalic);
    // The first separator divides the text and stays with the label; later ones, as in a time of
    // day, belong to the value.
    const int at = text.Find(separator);
    const float right = m_leftX + m_contentWidth;
    if (at < 0) {
      // Without a separator the whole text is set in the label's style with the layout's
      // alignment.
      DrawTextLine(text, m_leftX, right, static_cast<float>(m_y), m_alignment);
    } else {
      const CString label = text.Left(at + 1);
      const CString value = text.Mid(at + 1);
      // TextWidth works in the current font, so each part is measured under its own style; this is
      // why the styles are set once for measuring and again for drawing.
      const int labelWidth = TextWidth(label);
      SetFontStyle(valueBold, valueItalic);
      const int valueWidth = TextWidth(value);
      // Right-aligned, label and value move as one block: with a right edge of 575, a label of 40
      // and a value of 60, the label starts at 475 and the value at 515. Other alignments start at
      // the left edge.
      const float start = m_alignment == kRight ? right - static_cast<float>(labelWidth + valueWidth) : m_leftX;
      SetFontStyle(labelBold, labelItalic);
      DrawTextLine(label, start, right, static_cast<float>(m_y), kLeft);
      SetFontStyle(valueBold, valueItalic);
      DrawTextLine(value, start + static_cast<float>(labelWidth), right, static_cast<float>(m_y), kLeft);
    }
  }
  // Outside the test for empty text, so an empty value still takes its line.
  if (advance) m_y += m_lineHeight;
}

void CPDFBuilder::WriteIndentedText(const CString& text, bool advance, int indent) {
  if (m_y + m_lineHeight > m_contentHeight) NewPage();
  SetFill(m_textColour);
  // The indent is taken from both sides, so it also keeps right-aligned text, such as the page
  // title, off the edge.
  DrawTextLine(text, m_leftX + indent, m_leftX + m_contentWidth - indent, static_cast<float>(m_y), m_alignment);
  if (advance) m_y += m_lineHeight;
}

void CPDFBuilder::WriteWrappedText(const CString& text, int x, int width, bool advance, bool highlight) {
  int height = 0;
  const std::vector<CString> lines = WrapText(text, width, height);
  // The lines are moved to the next page together. This comes before the fill colour is set, since
  // NewPage changes that colour.
  if (m_y + height > m_contentHeight) NewPage();
  SetFill(highlight ? m_highlightColour : m_textColour);
  float top = static_cast<float>(m_y);
  for (const CString& line : lines) {
    DrawTextLine(line, static_cast<float>(x), static_cast<float>(x + width), top, kLeft);
    top += m_lineHeight;
  }
  // Table cells pass false, so that neighbouring cells start at the same height and the row is
  // stepped over once.
  if (advance) SkipLines(static_cast<int>(lines.size()));
}

void CPDFBuilder::Line(float x1, float y1, float x2, float y2, const Colour& colour) {
  HPDF_Page_SetRGBStroke(Page(m_page), colour.r, colour.g, colour.b);
  // Callers give heights down from the page's top, as m_y is; PdfY turns them round.
  HPDF_Page_MoveTo(Page(m_page), x1, PdfY(y1));
  HPDF_Page_LineTo(Page(m_page), x2, PdfY(y2));
  HPDF_Page_Stroke(Page(m_page));
}

void CPDFBuilder::FillBand(float x, float y, float width, float height, const Colour& colour) {
  SetFill(colour);
  // A PDF rectangle starts at its lower left corner, hence y + height. The band's colour stays set
  // as the fill colour.
  HPDF_Page_Rectangle(Page(m_page), x, PdfY(y + height), width, height);
  HPDF_Page_Fill(Page(m_page));
}

void CPDFBuilder::WriteFramedText(const CString& text, int x, int width, bool advance, int minLines,
                                  bool boldFirstLine) {
  int bold = 0;
  int italic = 0;
  GetFontStyle(bold, italic);
  // The top edge stands half a line below the cursor and the text a whole line below it. With m_y
  // 100 and lines of 12, the edge is at 106, two lines start at 112 and 124, and the bottom edge
  // is at 136.
  const int half = m_lineHeight / 2;
  int height = 0;
  // The 8 points are 4 of padding on each side.
  std::vector<CString> lines = WrapText(text, width - 8, height);
  while (static_cast<int>(lines.size()) < minLines) lines.push_back(_T(" "));
  // A bold first line heads the box: the box's top and it keep with the
  // line after it.
  if (boldFirstLine && lines.size() > 1) KeepWithNext(2 * m_lineHeight, m_lineHeight);
  const float left = static_cast<float>(x);
  const float right = static_cast<float>(x + width);
  Line(left, static_cast<float>(m_y + half), right, static_cast<float>(m_y + half), m_lineColour);
  int boxTop = m_y + half;
  int lineTop = m_y + m_lineHeight;
  // Counts lines since the last break, because m_y stays where the box began on the current page
  // while lineTop moves on.
  int onPage = 0;
  for (size_t index = 0; index < lines.size(); ++index) {
    // A line whose top is still within the body stays on the page; the
    // body's end is 16 points above the footer's rule, room for its last line.
    if (lineTop > m_contentHeight) {
      // The sides are closed off without a bottom edge, which shows that the box continues on the
      // next page.
      Line(left, static_cast<float>(boxTop), left, static_cast<float>(lineTop), m_lineColour);
      Line(right, static_cast<float>(boxTop), right, static_cast<float>(lineTop), m_lineColour);
      NewPage();
      onPage = 0;
      // The sides go on half a line below the page's head, where the box's
      // top edge would stand.
      boxTop = m_y + half;
      lineTop = m_y + m_lineHeight;
    }
    // Set for each line, as just the first may be bold; the fill colour is set again too, since a
    // page break changes it.
    SetFontStyle(boldFirstLine && index == 0 ? 1 : bold, italic);
    SetFill(m_textColour);
    DrawTextLine(lines[index], left + 4, right, static_cast<float>(lineTop), kLeft);
    lineTop += m_lineHeight;
    ++onPage;
  }
  Line(left, static_cast<float>(boxTop), left, static_cast<float>(lineTop), m_lineColour);
  Line(right, static_cast<float>(boxTop), right, static_cast<float>(lineTop), m_lineColour);
  Line(left, static_cast<float>(lineTop), right, static_cast<float>(lineTop), m_lineColour);
  SetFontStyle(bold, italic);
  if (advance) SkipLines(onPage + 1);
}

bool CPDFBuilder::ReadTable(CXmlNode table, TPdfTable& pdfTable) {
  CXmlNode column = table.SelectNode(_T("TABLE_HEADING/COLUMN1"));
  // A table without its heading has no columns to draw.
  if (column.IsEmpty()) return false;
  std::vector<std::pair<float, CString>> columns;
  do {
    if (column.IsEmpty()) break;
    const CString width = column.GetAttribute(_T("width"));
    // A missing or unreadable width becomes 0 and counts as none.
    columns.push_back({std::strtof(win32::ToUtf8(width.GetString()).c_str(), nullptr), column.GetText()});
  } while (column.NextSibling(false));
  // Columns without widths share the table evenly.
  const bool noWidths = std::all_of(columns.begin(), columns.end(), [](const auto& c) { return c.first <= 0; });
  // Four columns without widths get 25 each. If at least one has a width, all are taken as given.
  for (const auto& [percent, text] : columns)
    pdfTable.AddColumn(noWidths ? 100.0f / static_cast<float>(columns.size()) : percent, text);
  CXmlNode data = table.SelectNode(_T("DATA"));
  if (!data.IsEmpty()) {
    // FillRows writes into the current row and adds rows just for further DATA elements, so the
    // first is opened here. A table without DATA keeps its heading alone and is still read
    // successfully.
    pdfTable.AddRow();
    FillRows(pdfTable, data, 0);
  }
  return true;
}

bool CPDFBuilder::WriteTable(CXmlNode* parent, const CString& tableElement, int x, int width) {
  if (!parent || parent->IsEmpty()) return false;
  const CXmlNode table = parent->SelectNode(tableElement);
  if (table.IsEmpty()) return false;
  TPdfTable pdfTable(static_cast<float>(x), static_cast<float>(width));
  if (!ReadTable(table, pdfTable)) return false;
  if (m_y + m_lineHeight > m_contentHeight) NewPage();
  const CXmlNode caption = CXmlNode(table).SelectNode(_T("CAPTION"));
  if (!caption.IsEmpty()) {
    // The caption keeps with the column heading and first row. Its height must equal the step of
    // m_y below: DrawTable's own KeepWithNext then finds the cursor at the run's end and does not
    // part the table from its caption.
    KeepWithNext(m_lineHeight, FirstRowsHeight(pdfTable));
    FillBand(static_cast<float>(x), static_cast<float>(m_y), static_cast<float>(width), static_cast<float>(m_lineHeight),
             m_bandColour);
    SetFill(m_highlightColour);
    DrawTextLine(caption.GetText(), static_cast<float>(x + 2), static_cast<float>(x + width), static_cast<float>(m_y), kLeft);
    m_y += m_lineHeight;
  }
  DrawTable(pdfTable);
  return true;
}

// The rows of DATA and its following DATA siblings from the column on: the
// first goes into the current row, each further one into a new row whose
// earlier columns continue the group above.
void CPDFBuilder::FillRows(TPdfTable& table, CXmlNode data, int firstColumn) {
  // A first column with the VALUE "A" holding two DATA elements gives the row "A", b1, c1 and then
  // the row "", b2, c2, whose empty first cell is marked 1 as a continuation. DrawTable finds
  // groups by these marks.
  bool first = true;
  do {
    if (!first) {
      table.AddRow();
      for (int column = 0; column < firstColumn; ++column) table.SetCell(column, CString(), 1);
    }
    first = false;
    int c = firstColumn;
    CString tag;
    // Column indexes count from 0, the element names from 1.
    tag.Format(_T("COLUMN%d"), c + 1);
    CXmlNode cell = data.SelectNode(tag);
    // In a do loop this goes on to the condition, so the next DATA is still read and this row just
    // stays unfilled from here on.
    if (cell.IsEmpty()) continue;
    do {
      if (cell.IsEmpty()) break;
      CXmlNode nested = cell.SelectNode(_T("DATA"));
      if (!nested.IsEmpty()) {
        table.SetCell(c, cell.GetAttribute(_T("VALUE")), 0);
        // The nested rows fill the columns to the right, so nothing of this row is left to read
        // afterwards.
        FillRows(table, nested, c + 1);
        break;
      }
      table.SetCell(c, cell.GetText(), 0);
      ++c;
    } while (cell.NextSibling(false));
  } while (data.NextSibling(true));
}

// The height of a row of cells (or of the heading): its tallest cell
// wrapped to its column, at least a line.
int CPDFBuilder::RowHeight(const std::vector<TPdfCell>& cells) const {
  int tallest = m_lineHeight;
  for (const TPdfCell& cell : cells) {
    int height = 0;
    // The same 4 points less as in drawing the cells, 2 on each side, so measured and drawn lines
    // agree. If one is changed without the other, text may run out of its row.
    WrapText(cell.text, static_cast<int>(cell.width) - 4, height);
    tallest = std::max(tallest, height);
  }
  return tallest;
}

int CPDFBuilder::FirstRowsHeight(const TPdfTable& table) const {
  return RowHeight(table.Heading()) + (table.Rows().empty() ? 0 : RowHeight(table.Rows().front()));
}

void CPDFBuilder::DrawHeading(const TPdfTable& table) {
  const int tallest = RowHeight(table.Heading());
  if (m_y + tallest > m_contentHeight) NewPage();
  const float top = static_cast<float>(m_y);
  const float bottom = top + static_cast<float>(tallest);
  // Painted first, as what is drawn later covers it.
  FillBand(table.X(), top, table.SumOfWidths(), static_cast<float>(tallest), m_bandColour);
  // The loop draws each column's right edge, so the first column's left edge is drawn here.
  if (!table.Heading().empty()) Line(table.Heading()[0].x, top, table.Heading()[0].x, bottom, m_headingLineColour);
  for (const TPdfCell& column : table.Heading()) {
    Line(column.x + column.width, top, column.x + column.width, bottom, m_headingLineColour);
    WriteWrappedText(column.text, static_cast<int>(column.x) + 2, static_cast<int>(column.width) - 4, false, true);
  }
  // The cells were written without advancing; the cursor passes them all at once, by the tallest.
  m_y += tallest;
  Line(table.X(), static_cast<float>(m_y), table.X() + table.SumOfWidths(), static_cast<float>(m_y), m_lineColour);
}

void CPDFBuilder::DrawTable(TPdfTable& table) {
  // The heading keeps with the first row.
  if (!table.Rows().empty()) KeepWithNext(RowHeight(table.Heading()), RowHeight(table.Rows().front()));
  DrawHeading(table);
  const auto& rows = table.Rows();
  const float left = table.X();
  const float right = table.X() + table.SumOfWidths();
  int previous = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const int flag = rows[r].empty() ? 0 : rows[r][0].continuation;
    const bool last = r + 1 == rows.size();
    // True where a group of several rows has just ended: for the marks 0, 1, 1, 0 it holds at the
    // fourth row, for 0, 0 at neither.
    const bool newGroup = flag == 0 && previous != 0;
    if (!last && newGroup) Line(left, static_cast<float>(m_y), right, static_cast<float>(m_y), m_lineColour);
    if (newGroup) NewLine();
    const int rowHeight = RowHeight(rows[r]);
    if (m_y + rowHeight > m_contentHeight) {
      // Takes back the blank line put before the group, so that the closing line stands directly
      // under the last row drawn.
      if (newGroup) m_y -= m_lineHeight;
      Line(left, static_cast<float>(m_y), right, static_cast<float>(m_y), m_lineColour);
      NewPage();
      // Repeats the column heading on each page that the rows go on to.
      DrawHeading(table);
    }
    const float top = static_cast<float>(m_y);
    const float bottom = top + static_cast<float>(rowHeight);
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const TPdfCell& cell = rows[r][c];
      WriteWrappedText(cell.text, static_cast<int>(cell.x) + 2, static_cast<int>(cell.width) - 4, false, false);
      // No line is drawn above a continuation cell, so a group's cell looks like one tall cell.
      // Reading the next row at the same index needs rows of equal length.
      if (!last && rows[r + 1][c].continuation == 0) Line(cell.x, bottom, cell.x + cell.width, bottom, m_gridColour);
      if (c == 0) Line(cell.x, top, cell.x, bottom, m_lineColour);
      Line(cell.x + cell.width, top, cell.x + cell.width, bottom, c + 1 == rows[r].size() ? m_lineColour : m_gridColour);
    }
    if (newGroup) Line(left, top, right, top, m_lineColour);
    m_y += rowHeight;
    previous = flag;
  }
  Line(left, static_cast<float>(m_y), right, static_cast<float>(m_y), m_lineColour);
}

std::optional<CPDFBuilder::Placed> CPDFBuilder::PlacePicture(const CString& path, int width, int height,
                                                              bool fitToWidth) {
  if (path.IsEmpty() || GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  const std::string file = win32::NativePath(path.GetString());
  auto loaded = m_pictures.find(file);
  // A file that fails to load is stored as null, so it is not tried again for each measuring or
  // drawing.
  if (loaded == m_pictures.end()) loaded = m_pictures.emplace(file, HPDF_LoadJpegImageFromFile(Doc(m_pdf), file.c_str())).first;
  HPDF_Image image = static_cast<HPDF_Image>(loaded->second);
  if (!image) return std::nullopt;
  const float imageWidth = static_cast<float>(HPDF_Image_GetWidth(image));
  const float imageHeight = static_cast<float>(HPDF_Image_GetHeight(image));
  if (imageWidth <= 0 || imageHeight <= 0) return std::nullopt;
  const float ratio = imageWidth / imageHeight;
  float w = static_cast<float>(width);
  float h = static_cast<float>(height);
  // A 0 for either size asks for the picture's own, one point to a pixel.
  if (width == 0 || height == 0) {
    w = imageWidth;
    h = imageHeight;
  }
  // A picture keeps its own proportions at the width asked: forced into
  // another height its traces and axis labels would be squashed.
  h = w / ratio;
  if (fitToWidth) w = m_contentWidth;
  if (w > m_contentWidth) {
    // Uses the old width, so it must come before the width is replaced: 1110 by 600 in a content
    // width of 555 becomes 555 by 300.
    h *= m_contentWidth / w;
    w = m_contentWidth;
  }
  return Placed{image, w, h};
}

int CPDFBuilder::PictureHeight(const CString& path, int width, int height, bool fitToWidth) {
  const std::optional<Placed> placed = PlacePicture(path, width, height, fitToWidth);
  // Rounded up, so that the room asked for is not less than the drawing takes. Measuring loads the
  // picture, so a document must be open.
  return placed ? static_cast<int>(std::ceil(placed->height + 4)) : 0;
}

void CPDFBuilder::DrawImageFile(const CString& path, int width, int height, bool fitToWidth) {
  const std::optional<Placed> placed = PlacePicture(path, width, height, fitToWidth);
  if (!placed) return;
  float w = placed->width;
  float h = placed->height;
  // Under the headings that begin its page it can have no more room than
  // is left: it is shrunk to that, rather than leave them behind.
  const bool underHeadingsOnly = m_y == m_headingsEnd && m_headingsTop == m_bodyTop;
  if (m_y + h + 4 > m_contentHeight && !underHeadingsOnly) NewPage();
  // Measured again from the cursor, which a new page has moved.
  const float overflow = m_y + h + 4 - m_contentHeight;
  if (overflow > 0) {
    // Both sides shrink by the same share, the width first as it needs the old height: 500 by 400
    // with an overflow of 100 becomes 375 by 300.
    w /= h / (h - overflow);
    h -= overflow;
  }
  // Images are placed by their lower left corner. The picture is centred in the content width,
  // with its top 4 points below the cursor.
  HPDF_Page_DrawImage(Page(m_page), static_cast<HPDF_Image>(placed->image), m_leftX + m_contentWidth / 2 - w / 2,
                      PdfY(m_y + h + 4), w, h);
  m_y += static_cast<int>(h + 4);
}

float CPDFBuilder::DrawResourceImage(int resourceId, int x, int width, bool advance) {
  if (resourceId != kReportBannerResource) return 0;
  if (!m_banner) {
    const std::span<const unsigned char> banner = ReportBanner();
    m_banner = HPDF_LoadJpegImageFromMem(Doc(m_pdf), banner.data(), static_cast<HPDF_UINT>(banner.size()));
  }
  HPDF_Image image = static_cast<HPDF_Image>(m_banner);
  if (!image || HPDF_Image_GetWidth(image) == 0) return 0;
  // Scaled to the width in its own proportions: 1000 by 90 drawn 555 wide is 49.95 high. The
  // cursor moves by whole points, here 49, while the exact height is returned.
  const float height = static_cast<float>(HPDF_Image_GetHeight(image)) * width / HPDF_Image_GetWidth(image);
  HPDF_Page_DrawImage(Page(m_page), image, static_cast<float>(x), PdfY(m_y + height), static_cast<float>(width), height);
  if (advance) m_y += static_cast<int>(height);
  return height;
}

// Drawn at the cursor without moving it, so the caller makes the space around it.
void CPDFBuilder::DrawRule() {
  Line(m_leftX, static_cast<float>(m_y), m_leftX + m_contentWidth, static_cast<float>(m_y), m_lineColour);
}

}  // namespace QZRReports
