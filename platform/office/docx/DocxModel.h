// A word-processing document as the word processor's automation edits it: a
// body of paragraphs and tables addressed by character position, bookmarks,
// inline pictures and the page, read from and written to an Office Open XML
// package (.docx).
//
// Positions count as the automation interface counts them: every character,
// tab and picture of a paragraph is one position and its paragraph mark one
// more; in a table every cell ends with one mark and every row with one.
// Ranges that callers hold are tracked spans: an edit moves them the way the
// text they cover moves.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace office {

// What a failing document operation throws; the text says what went wrong.
class DocxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr char16_t kPictureMark = u'\x1';

struct Glyph {
  char16_t ch = 0;  // a character, '\t', or kPictureMark
  bool bold = false;
  int picture = -1;  // index into pictures for kPictureMark
};

struct Paragraph {
  std::string style;  // style id, empty for the default
  std::vector<Glyph> text;
};

enum class VMerge { kNone, kRestart, kContinue };

struct Cell {
  std::vector<Paragraph> paragraphs{Paragraph{}};
  VMerge merge = VMerge::kNone;
};

struct Row {
  std::vector<Cell> cells;
  bool header = false;  // repeated at the top of each page
};

struct Table {
  int id = 0;  // stays with the table while the body changes around it
  std::string style;
  std::vector<double> widths;  // points, one per column
  std::vector<Row> rows;
};

using Block = std::variant<Paragraph, Table>;

struct Picture {
  std::string media;  // part name, "word/media/imageN.png"
  std::string relationId;
  double width = 0;  // points
  double height = 0;
  // A new extent of one side scales the other with it, so that the picture
  // keeps its proportions; the word processor locks every picture it
  // inserts so.
  bool lockAspectRatio = false;
};

struct Span {
  int start = 0;
  int end = 0;
};

// Paper sizes and orientations as the automation interface numbers them.
enum PaperSize { kPaperLetter = 2, kPaperA4 = 7 };
enum Orientation { kPortrait = 0, kLandscape = 1 };

struct PageSetup {
  int paper = kPaperLetter;
  int orientation = kPortrait;
};

class DocxDocument {
 public:
  // A blank document of one empty paragraph on the paper given, with the
  // styles the reports use.
  static std::unique_ptr<DocxDocument> CreateBlank(int paper);
  // Reads a package; DocxError when it is no document this layer reads.
  static std::unique_ptr<DocxDocument> FromBytes(const std::string& bytes);
  static std::unique_ptr<DocxDocument> FromFile(const std::string& path);
  std::string ToBytes() const;
  void ToFile(const std::string& path) const;

  // Positions.
  int Length() const;
  // The span of a bookmark; DocxError when there is none of that name.
  std::shared_ptr<Span> Bookmark(const std::string& name);
  bool HasBookmark(const std::string& name) const { return bookmarks_.count(name) != 0; }
  // A span the document keeps up to date while the caller holds it.
  std::shared_ptr<Span> Track(Span span);

  // Edits. Text: "\n" ends a paragraph (the new one takes the same style),
  // "\t" is a tab.
  void InsertText(int position, const std::u16string& text);
  // The top-level paragraphs the span touches become a table, one row per
  // paragraph and one cell per tab-separated piece; a table right above it
  // takes the rows, its first row then repeating on each page. Answers the
  // table's id; the span then covers the whole table.
  int ConvertToTable(Span& span, int columns, const std::string& style);
  // Removes the characters of the span; a paragraph mark removed joins its
  // paragraph with the next one.
  void Delete(Span span);
  // Replaces what the span holds (within one paragraph) by the picture, its
  // proportions locked; the span then covers the picture.
  void InsertPicture(Span& span, const std::string& png, double width, double height);
  void SetBold(Span span, bool bold);
  std::u16string Text(Span span) const;

  // Top-level paragraphs, counted from 0, and their spans.
  int ParagraphCount() const;
  Span ParagraphSpan(int index) const;
  void SetParagraphStyle(int index, const std::string& style);
  const std::string& ParagraphStyle(int index) const;
  bool HasStyle(const std::string& styleId) const;
  // The style id of a style named in the styles part (by id or by name).
  std::string StyleId(const std::string& name) const;

  // Tables by id; DocxError when the id names no table any more.
  Table& TableById(int id);
  Span TableSpan(int id) const;
  int TableCount() const;
  int TableIdAt(int index) const;
  // Joins cells row1..row2 of column (all from 1) into one vertical cell.
  void MergeCells(int id, int column, int row1, int row2);

  // The pictures inside a span, by their indexes.
  std::vector<int> PicturesIn(Span span) const;
  const Picture& PictureAt(int index) const { return pictures_.at(index); }
  // Gives the picture a new extent of one side (points); a picture whose
  // proportions are locked takes the other side along. A picture never
  // grows past what a page holds of it (a page would cut it): the page's
  // text area, less a line for each paragraph right above it that keeps
  // with it (its caption), so that they share a page; it is taken down to
  // fit, in proportion when its proportions are locked.
  void SetPictureWidth(int index, double width);
  void SetPictureHeight(int index, double height);

  PageSetup& Page() { return page_; }
  // The page's text area in points, within the margins every document
  // written here has.
  double TextWidth() const;
  double TextHeight() const;
  const std::vector<Block>& Body() const { return body_; }
  const std::map<std::string, std::shared_ptr<Span>>& Bookmarks() const { return bookmarks_; }
  const std::vector<Picture>& Pictures() const { return pictures_; }

 private:
  friend class DocxReader;
  friend class DocxWriter;

  struct Place {
    int block = -1;
    int start = 0;  // position of the block's first character
  };
  Place Locate(int position) const;
  int BlockStart(int block) const;
  Paragraph& ParagraphAt(int position, int* offset);
  void Moved(int position, int oldEnd, int newEnd);
  int IndexOfTable(int id) const;
  // The top-level paragraphs right above the picture's whose style keeps
  // them with the paragraph after them.
  int KeptAbove(int picture) const;
  void FitToPage(int picture);

  std::vector<Block> body_;
  std::map<std::string, std::shared_ptr<Span>> bookmarks_;
  std::vector<std::weak_ptr<Span>> tracked_;
  std::vector<Picture> pictures_;
  PageSetup page_;
  // The package's other parts, written back as they came, and the styles
  // the document defines (id -> name).
  std::map<std::string, std::string> parts_;
  std::map<std::string, std::string> styles_;
  std::set<std::string> keptStyles_;  // kept with the next paragraph
  int nextTableId_ = 1;
};

int BlockLength(const Block& block);

}  // namespace office
