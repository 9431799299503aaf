#include "reports/CPDFBuilder.h"

#include <hpdf.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "win32/Path.h"
#include "win32/Utf.h"

namespace QZRReports {
namespace {

constexpr float kMargin = 40;
constexpr float kCellPadding = 3;

// The 1252 code of a character, "?" for what the encoding lacks.
char Western(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  switch (c) {
    case 0x20AC: return static_cast<char>(0x80);
    case 0x2018: return static_cast<char>(0x91);
    case 0x2019: return static_cast<char>(0x92);
    case 0x201C: return static_cast<char>(0x93);
    case 0x201D: return static_cast<char>(0x94);
    case 0x2013: return static_cast<char>(0x96);
    case 0x2014: return static_cast<char>(0x97);
    default: return '?';
  }
}

std::string WesternText(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += (c == u'\n' || c == u'\t' || c == u'\r') ? ' ' : Western(c);
  return out;
}

void OnHaruError(HPDF_STATUS, HPDF_STATUS, void* failed) { *static_cast<bool*>(failed) = true; }

class PdfWriter {
 public:
  PdfWriter(HPDF_Doc pdf, float fontSize, PaperSize paper, bool landscape)
      : m_pdf(pdf), m_fontSize(fontSize), m_paper(paper), m_landscape(landscape) {
    m_regular = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    m_bold = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
    NewPage();
  }

  void Title(const std::u16string& title, const std::vector<std::u16string>& headings) {
    Line(title, m_bold, m_fontSize * 1.6f);
    for (const std::u16string& heading : headings) Line(heading, m_regular, m_fontSize * 1.2f);
    m_y -= m_fontSize;
  }

  void Table(const ReportTable& table) {
    std::vector<float> widths;
    for (double share : table.widths) widths.push_back(static_cast<float>(share) * Usable());
    const float rowHeight = m_fontSize * 1.6f;
    std::vector<std::u16string> headingRow = table.headings;
    if (m_y - 2 * rowHeight < kMargin) NewPage();
    Row(headingRow, widths, rowHeight, true);
    for (const std::vector<ReportCell>& row : table.rows) {
      if (m_y - rowHeight < kMargin) {
        NewPage();
        Row(headingRow, widths, rowHeight, true);
      }
      std::vector<std::u16string> texts;
      for (const ReportCell& cell : row) texts.push_back(cell.covered ? std::u16string() : cell.text);
      Row(texts, widths, rowHeight, false);
    }
    m_y -= rowHeight;
  }

  void Picture(const ReportPicture& picture) {
    for (const std::u16string& caption : picture.captions) Line(caption, m_bold, m_fontSize);
    if (picture.path.empty()) return;
    // A picture that is not there is left out, not the report.
    const std::string path = win32::NativePath(picture.path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    const bool png = path.size() > 4 && (path.ends_with(".png") || path.ends_with(".PNG"));
    HPDF_Image image = png ? HPDF_LoadPngImageFromFile(m_pdf, path.c_str()) : HPDF_LoadJpegImageFromFile(m_pdf, path.c_str());
    if (!image) return;
    const float width = std::min(Usable(), static_cast<float>(HPDF_Image_GetWidth(image)));
    const float height = width * HPDF_Image_GetHeight(image) / std::max<HPDF_UINT>(1, HPDF_Image_GetWidth(image));
    if (m_y - height < kMargin) NewPage();
    HPDF_Page_DrawImage(m_page, image, kMargin, m_y - height, width, height);
    m_y -= height + m_fontSize;
  }

 private:
  float Usable() const { return HPDF_Page_GetWidth(m_page) - 2 * kMargin; }

  void NewPage() {
    m_page = HPDF_AddPage(m_pdf);
    HPDF_Page_SetSize(m_page, m_paper == PaperSize::kA4 ? HPDF_PAGE_SIZE_A4 : HPDF_PAGE_SIZE_LETTER,
                      m_landscape ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT);
    m_y = HPDF_Page_GetHeight(m_page) - kMargin;
    ++m_pages;
    // The page number in the bottom margin.
    Text(m_regular, m_fontSize * 0.8f, HPDF_Page_GetWidth(m_page) / 2, kMargin / 2, std::to_string(m_pages));
  }

  void Text(HPDF_Font font, float size, float x, float y, const std::string& text) {
    HPDF_Page_BeginText(m_page);
    HPDF_Page_SetFontAndSize(m_page, font, size);
    HPDF_Page_TextOut(m_page, x, y, text.c_str());
    HPDF_Page_EndText(m_page);
  }

  void Line(const std::u16string& text, HPDF_Font font, float size) {
    if (m_y - size * 1.5f < kMargin) NewPage();
    m_y -= size * 1.5f;
    const std::string line = WesternText(text);
    HPDF_Page_SetFontAndSize(m_page, font, size);
    const float width = HPDF_Page_TextWidth(m_page, line.c_str());
    Text(font, size, std::max(kMargin, (HPDF_Page_GetWidth(m_page) - width) / 2), m_y, line);
  }

  // The text cut to what fits the width.
  std::string Fitted(const std::string& text, float width) {
    HPDF_REAL shown = 0;
    const HPDF_UINT fits = HPDF_Page_MeasureText(m_page, text.c_str(), width, HPDF_FALSE, &shown);
    return text.substr(0, std::min<size_t>(fits, text.size()));
  }

  void Row(const std::vector<std::u16string>& cells, const std::vector<float>& widths, float height, bool heading) {
    float x = kMargin;
    const float bottom = m_y - height;
    HPDF_Page_SetLineWidth(m_page, 0.5f);
    for (size_t column = 0; column < widths.size(); ++column) {
      if (heading) {
        HPDF_Page_SetRGBFill(m_page, 0.31f, 0.51f, 0.74f);
        HPDF_Page_Rectangle(m_page, x, bottom, widths[column], height);
        HPDF_Page_FillStroke(m_page);
        HPDF_Page_SetRGBFill(m_page, 1, 1, 1);
      } else {
        HPDF_Page_Rectangle(m_page, x, bottom, widths[column], height);
        HPDF_Page_Stroke(m_page);
        HPDF_Page_SetRGBFill(m_page, 0.29f, 0.29f, 0.29f);
      }
      const std::u16string text = column < cells.size() ? cells[column] : std::u16string();
      HPDF_Page_SetFontAndSize(m_page, heading ? m_bold : m_regular, m_fontSize);
      const std::string shown = Fitted(WesternText(text), widths[column] - 2 * kCellPadding);
      Text(heading ? m_bold : m_regular, m_fontSize, x + kCellPadding, bottom + (height - m_fontSize) / 2 + 2, shown);
      x += widths[column];
    }
    HPDF_Page_SetRGBFill(m_page, 0, 0, 0);
    m_y = bottom;
  }

  HPDF_Doc m_pdf;
  float m_fontSize;
  PaperSize m_paper;
  bool m_landscape;
  HPDF_Font m_regular = nullptr;
  HPDF_Font m_bold = nullptr;
  HPDF_Page m_page = nullptr;
  float m_y = 0;
  int m_pages = 0;
};

}  // namespace

bool WritePdfReport(const ReportContent& content, const std::string& path, float fontSize, PaperSize paper,
                    bool landscape) {
  bool failed = false;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> pdf(HPDF_New(OnHaruError, &failed), HPDF_Free);
  if (!pdf) return false;
  HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_ALL);
  HPDF_SetInfoAttr(pdf.get(), HPDF_INFO_TITLE, WesternText(content.title).c_str());
  PdfWriter writer(pdf.get(), fontSize, paper, landscape);
  writer.Title(content.title, content.headings);
  for (const ReportSection& section : content.sections) {
    for (const ReportTable& table : section.tables) writer.Table(table);
    for (const ReportPicture& picture : section.pictures) writer.Picture(picture);
  }
  if (failed) return false;
  return HPDF_SaveToFile(pdf.get(), path.c_str()) == HPDF_OK && !failed;
}

}  // namespace QZRReports
