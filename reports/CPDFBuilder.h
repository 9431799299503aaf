// Lays out a report as a PDF file through libharu, as a cursor: the report
// layouts write it line by line (label and value lines, wrapped and framed
// text, tables read from the report document, pictures, rules) and the
// builder keeps the vertical position (points down from the page's top),
// breaks pages, and stamps every page with the banner, the white title and
// a footer of date, time and page number over a dark blue rule. Text is set
// in a TrueType font pair chosen by the code pages the report needs and
// embedded, so every script the pair holds is printed as it is; the Chinese
// characters among it are set in the PDF library's Chinese composite (CID)
// fonts instead, which the viewer takes from its own Chinese face (the
// library's embedded subset of a TrueType face drops the parts of glyphs
// built from other glyphs, and would print them with gaps).
#pragma once


#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mfc/CString.h"
#include "reports/IDocBuilder.h"
#include "reports/PdfFontPairs.h"
#include "reports/TPdfTable.h"


class CXmlNode;

namespace QZRReports {

// The lines of a text wrapped to a width by a width measure: words are kept
// whole while they fit, a line feed starts a new line (two give an empty
// one between), and a word too wide is cut where it stops fitting, again
// and again, so no piece is wider than the width.
std::vector<CString> WrapLines(const CString& text, int maxWidth, const std::function<int(const CString&)>& width);

class CPDFBuilder : public IDocBuilder {
 public:
  struct Colour {
    float r, g, b;
  };

  CPDFBuilder();
  ~CPDFBuilder() override;
  CPDFBuilder(const CPDFBuilder&) = delete;
  CPDFBuilder& operator=(const CPDFBuilder&) = delete;

  // Always true; the first page is made. The faces come from locate (the
  // system's fonts unless a test gives its own).
  bool BeginDocument(const CString& title, int fontSize, int paperSize, int orientation,
                     const std::vector<int>& codePages, const FontLocator& locate = LocateSystemFont);
  // False when the file could not be written.
  bool SaveToFile(const CString& path);
  void CloseDocument();

  // The drawing steps are virtual so that a test can record what a report
  // kind's layout asks for, in order, without drawing it.
  virtual void NewLine();
  virtual void SkipLines(int lines);
  virtual void NewPage();
  virtual float GetLeftX() const { return m_leftX; }
  virtual float GetContentWidth() const { return m_contentWidth; }
  int GetY() const { return m_y; }
  int GetLineHeight() const { return m_lineHeight; }
  int GetPageNumber() const { return m_pageNumber; }
  const FontPair& GetFontPair() const { return m_fontPair; }

  virtual void WriteText(const CString& text, TCHAR separator, bool labelBold, bool labelItalic, bool valueBold,
                         bool valueItalic, bool advance);
  virtual void WriteIndentedText(const CString& text, bool advance, int indent);
  virtual void WriteWrappedText(const CString& text, int x, int width, bool advance, bool highlight);
  virtual void WriteFramedText(const CString& text, int x, int width, bool advance, int minLines, bool boldFirstLine);
  // The table element of that (relative) name under the parent; false, and
  // nothing drawn, when there is none or it has no TABLE_HEADING/COLUMN1.
  virtual bool WriteTable(CXmlNode* parent, const CString& tableElement, int x, int width);
  virtual void DrawTable(TPdfTable& table);
  // The columns and rows of a table element (TABLE_HEADING and DATA, the
  // rows of a group following its first as continuation rows); false when
  // it has no TABLE_HEADING/COLUMN1.
  static bool ReadTable(CXmlNode table, TPdfTable& pdfTable);
  virtual void DrawImageFile(const CString& path, int width, int height, bool fitToWidth);
  // The height the picture takes as DrawImageFile draws it where a page
  // has room for it, the gap below it included; 0 for a missing file.
  int PictureHeight(const CString& path, int width, int height, bool fitToWidth);
  // Called before a heading of that height, with the height of what must
  // stand under it on its page (its picture, its first row): starts a new
  // page unless both fit in the room left, so that a heading never ends a
  // page. What follows counts for no more than a new page leaves under
  // the heading; a picture taller than that is shrunk to it. A heading
  // right under another kept one goes with it: the first counted for it.
  void KeepWithNext(int heading, int next);
  float DrawResourceImage(int resourceId, int x, int width, bool advance);
  virtual void DrawRule();

  virtual void SetAlignment(BYTE alignment) { m_alignment = alignment > 2 ? 0 : alignment; }
  virtual void SetFontStyle(int bold, int italic);
  void GetFontStyle(int& bold, int& italic) const {
    bold = m_bold;
    italic = m_italic;
  }
  virtual void SetTextColor(float r, float g, float b) { m_textColour = {r, g, b}; }
  virtual void SetHighlightColor(float r, float g, float b) { m_highlightColour = {r, g, b}; }
  virtual void SetBandColor(float r, float g, float b) { m_bandColour = {r, g, b}; }
  virtual void SetLineColor(float r, float g, float b) { m_lineColour = {r, g, b}; }
  virtual void SetHeadingLineColor(float r, float g, float b) { m_headingLineColour = {r, g, b}; }
  virtual void SetGridColor(float r, float g, float b) { m_gridColour = {r, g, b}; }
  void GetTextColor(float& r, float& g, float& b) const { r = m_textColour.r, g = m_textColour.g, b = m_textColour.b; }
  void GetLineColor(float& r, float& g, float& b) const { r = m_lineColour.r, g = m_lineColour.g, b = m_lineColour.b; }

  int TextWidth(const CString& text) const;
  std::vector<CString> WrapText(const CString& text, int maxWidth, int& height) const;

  // libharu's error handler: the first error of a document is shown once.
  void OnError();

 private:
  enum Align { kLeft = 0, kCentre = 1, kRight = 2 };
  float PdfY(float y) const { return m_pageHeight - y; }
  void DrawTextLine(const CString& text, float left, float right, float top, int align);
  void Line(float x1, float y1, float x2, float y2, const Colour& colour);
  void FillBand(float x, float y, float width, float height, const Colour& colour);
  void SetFill(const Colour& colour);
  void SelectFont(void* font, float size);
  // The Chinese composite font that goes with a face of the pair (loaded
  // on first use, so a document without Chinese text carries none).
  void* ChineseFontFor(void* font) const;
  struct TextRun;
  std::vector<TextRun> Runs(const CString& text, void* font) const;
  // A line of text in the font at the size, its Chinese runs in the
  // Chinese font: its width, and drawn from x on the baseline.
  float MeasureLine(const CString& text, void* font, float size) const;
  void ShowLine(const CString& text, void* font, float size, float x, float baseline);
  void DrawFooter();
  void DrawHeading(const TPdfTable& table);
  int RowHeight(const std::vector<TPdfCell>& cells) const;
  // The heading and the first row.
  int FirstRowsHeight(const TPdfTable& table) const;
  static void FillRows(TPdfTable& table, CXmlNode data, int firstColumn);
  void* LoadFace(const FontFace& face);
  // A picture file's image and the size it is drawn at before the page is
  // fitted; none for a missing file or no JPEG. Each file is loaded once,
  // so that a picture measured before it is drawn is embedded once.
  struct Placed {
    void* image;
    float width, height;
  };
  std::optional<Placed> PlacePicture(const CString& path, int width, int height, bool fitToWidth);

  void* m_pdf = nullptr;
  void* m_page = nullptr;
  void* m_regular = nullptr;
  void* m_boldFont = nullptr;
  void* m_currentFont = nullptr;
  float m_currentSize = 10;
  // Loaded when first asked for, measuring included.
  mutable void* m_chineseRegular = nullptr;
  mutable void* m_chineseBold = nullptr;
  void* m_banner = nullptr;  // loaded once, drawn on every page
  std::map<std::string, void*> m_pictures;  // by native path
  FontPair m_fontPair;
  BYTE m_alignment = 0;
  CString m_title;
  float m_pageWidth = 0;
  float m_pageHeight = 0;
  float m_leftMargin = 20;
  float m_topMargin = 20;
  float m_contentWidth = 0;
  float m_contentHeight = 0;
  float m_leftX = 20;
  float m_rightX = 0;
  float m_topLine = 0;
  float m_bottomLine = 20;
  int m_pageNumber = 0;
  int m_y = 0;
  int m_bodyTop = 0;  // where the body of the current page starts
  // The run of headings kept with what follows them on this page, from
  // its top to its end; -1 when the cursor is under no such run.
  int m_headingsTop = -1;
  int m_headingsEnd = -1;
  int m_fontSize = 10;
  int m_lineHeight = 12;
  Colour m_textColour{0.3f, 0.3f, 0.3f};
  Colour m_highlightColour{0, 0, 0};
  Colour m_bandColour{0.7f, 0.7f, 0.7f};
  Colour m_lineColour{0.3f, 0.3f, 0.3f};
  Colour m_headingLineColour{0.3f, 0.3f, 0.3f};
  Colour m_gridColour{1, 1, 1};
  int m_bold = 0;
  int m_italic = 0;
  CString m_date;
  CString m_time;
  bool m_errorShown = false;
};

}  // namespace QZRReports
