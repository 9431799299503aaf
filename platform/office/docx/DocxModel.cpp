#include "docx/DocxModel.h"

#include <algorithm>
#include <cctype>

namespace office {
namespace {

int ParagraphLength(const Paragraph& paragraph) { return static_cast<int>(paragraph.text.size()) + 1; }

int RowLength(const Row& row) {
  int length = 1;  // the row's end mark
  for (const Cell& cell : row.cells) {
    int cellLength = 0;
    for (const Paragraph& paragraph : cell.paragraphs) cellLength += ParagraphLength(paragraph);
    length += std::max(cellLength, 1);
  }
  return length;
}

int TableLength(const Table& table) {
  int length = 0;
  for (const Row& row : table.rows) length += RowLength(row);
  return length;
}

// One row from a line of text: cells at the tabs, at least `columns` of
// them.
Row RowFromLine(const Paragraph& line, size_t columns) {
  Row row;
  row.cells.emplace_back();
  for (const Glyph& glyph : line.text) {
    if (glyph.ch == u'\t') {
      row.cells.emplace_back();
      continue;
    }
    row.cells.back().paragraphs.front().text.push_back(glyph);
  }
  while (row.cells.size() < columns) row.cells.emplace_back();
  return row;
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

int BlockLength(const Block& block) {
  if (const auto* paragraph = std::get_if<Paragraph>(&block)) return ParagraphLength(*paragraph);
  return TableLength(std::get<Table>(block));
}

int DocxDocument::Length() const {
  int length = 0;
  for (const Block& block : body_) length += BlockLength(block);
  return length;
}

int DocxDocument::BlockStart(int block) const {
  int start = 0;
  for (int index = 0; index < block; ++index) start += BlockLength(body_[index]);
  return start;
}

DocxDocument::Place DocxDocument::Locate(int position) const {
  int start = 0;
  for (int index = 0; index < static_cast<int>(body_.size()); ++index) {
    const int length = BlockLength(body_[index]);
    if (position < start + length) return {index, start};
    start += length;
  }
  return {static_cast<int>(body_.size()), start};
}

Paragraph& DocxDocument::ParagraphAt(int position, int* offset) {
  if (position < 0 || position >= Length()) throw DocxError("The position lies outside the document.");
  const Place place = Locate(position);
  auto* paragraph = std::get_if<Paragraph>(&body_[place.block]);
  if (paragraph == nullptr) throw DocxError("The range lies in a table.");
  *offset = position - place.start;
  return *paragraph;
}

std::shared_ptr<Span> DocxDocument::Bookmark(const std::string& name) {
  for (auto& [key, span] : bookmarks_)
    if (SameName(key, name)) return span;
  throw DocxError("The requested member of the collection does not exist: bookmark \"" + name + "\".");
}

std::shared_ptr<Span> DocxDocument::Track(Span span) {
  auto tracked = std::make_shared<Span>(span);
  std::erase_if(tracked_, [](const std::weak_ptr<Span>& weak) { return weak.expired(); });
  tracked_.push_back(tracked);
  return tracked;
}

// The region [position, oldEnd) now ends at newEnd: what lay after it moves
// with it, what lay inside stays inside, and a span ending at an insertion
// point grows over what was inserted.
void DocxDocument::Moved(int position, int oldEnd, int newEnd) {
  const int delta = newEnd - oldEnd;
  auto move = [&](Span& span) {
    if (span.start > oldEnd || (span.start == oldEnd && oldEnd > position)) {
      span.start += delta;
    } else if (span.start > position) {
      span.start = std::min(span.start, newEnd);
    }
    if (span.end >= oldEnd) {
      span.end += delta;
    } else if (span.end > position) {
      span.end = std::min(span.end, newEnd);
    }
    span.end = std::max(span.end, span.start);
  };
  for (auto& [name, span] : bookmarks_) move(*span);
  for (auto& weak : tracked_)
    if (auto span = weak.lock()) move(*span);
}

void DocxDocument::InsertText(int position, const std::u16string& text) {
  int offset = 0;
  ParagraphAt(position, &offset);
  int block = Locate(position).block;
  int inserted = 0;
  for (char16_t ch : text) {
    if (ch == u'\r') continue;
    auto& paragraph = std::get<Paragraph>(body_[block]);
    if (ch == u'\n') {
      Paragraph tail{paragraph.style, {}};
      tail.text.assign(paragraph.text.begin() + offset, paragraph.text.end());
      paragraph.text.resize(offset);
      body_.insert(body_.begin() + block + 1, std::move(tail));
      ++block;
      offset = 0;
    } else {
      const bool bold = offset > 0 && paragraph.text[offset - 1].bold;
      paragraph.text.insert(paragraph.text.begin() + offset, Glyph{ch, bold, -1});
      ++offset;
    }
    ++inserted;
  }
  Moved(position, position, position + inserted);
}

int DocxDocument::ConvertToTable(Span& span, int columns, const std::string& style) {
  const int first = Locate(span.start).block;
  const int last = Locate(std::max(span.end - 1, span.start)).block;
  if (first >= static_cast<int>(body_.size()) || last >= static_cast<int>(body_.size()))
    throw DocxError("The range lies outside the document.");
  std::vector<const Paragraph*> lines;
  for (int block = first; block <= last; ++block) {
    const auto* paragraph = std::get_if<Paragraph>(&body_[block]);
    if (paragraph == nullptr) throw DocxError("The range already holds a table.");
    lines.push_back(paragraph);
  }
  size_t width = static_cast<size_t>(std::max(columns, 1));
  for (const Paragraph* line : lines)
    width = std::max(width, static_cast<size_t>(std::count_if(line->text.begin(), line->text.end(),
                                                              [](const Glyph& g) { return g.ch == u'\t'; })) + 1);
  Table table;
  table.style = style;
  for (const Paragraph* line : lines) table.rows.push_back(RowFromLine(*line, width));

  const int regionStart = BlockStart(first);
  const int regionEnd = BlockStart(last + 1);
  body_.erase(body_.begin() + first, body_.begin() + last + 1);
  int index = first;
  Table* above = first > 0 ? std::get_if<Table>(&body_[first - 1]) : nullptr;
  if (above != nullptr) {
    // Two tables with nothing between them are one table.
    const size_t aboveWidth = above->widths.size();
    for (Row& row : table.rows) {
      while (row.cells.size() < aboveWidth) row.cells.emplace_back();
      if (row.cells.size() > aboveWidth) row.cells.resize(aboveWidth);
      above->rows.push_back(std::move(row));
    }
    above->rows.front().header = true;
    index = first - 1;
  } else {
    table.id = nextTableId_++;
    table.widths.assign(width, TextWidth() / static_cast<double>(width));
    body_.insert(body_.begin() + first, std::move(table));
  }
  // A document ends with a paragraph, also after a table.
  if (index + 1 == static_cast<int>(body_.size())) body_.emplace_back(Paragraph{});
  const int tableStart = BlockStart(index);
  const int tableEnd = tableStart + BlockLength(body_[index]);
  Moved(regionStart, regionEnd, tableEnd);
  span = {tableStart, tableEnd};
  return std::get<Table>(body_[index]).id;
}

void DocxDocument::Delete(Span span) {
  for (int position = span.end - 1; position >= span.start; --position) {
    int offset = 0;
    Paragraph& paragraph = ParagraphAt(position, &offset);
    const int block = Locate(position).block;
    if (offset < static_cast<int>(paragraph.text.size())) {
      paragraph.text.erase(paragraph.text.begin() + offset);
    } else if (block + 1 < static_cast<int>(body_.size())) {
      // The paragraph mark: what the paragraph holds runs on into the next
      // paragraph, which keeps its own formatting; before a table only an
      // empty paragraph can go.
      if (auto* next = std::get_if<Paragraph>(&body_[block + 1])) {
        next->text.insert(next->text.begin(), paragraph.text.begin(), paragraph.text.end());
      } else if (!paragraph.text.empty()) {
        continue;
      }
      body_.erase(body_.begin() + block);
    } else {
      continue;  // the document's last paragraph mark stays
    }
    Moved(position, position + 1, position);
  }
}

void DocxDocument::InsertPicture(Span& span, const std::string& png, double width, double height) {
  int offset = 0;
  Paragraph& paragraph = ParagraphAt(span.start, &offset);
  const int textEnd = span.start - offset + static_cast<int>(paragraph.text.size());
  const int start = span.start;
  Delete({start, std::min(span.end, textEnd)});
  const int number = static_cast<int>(pictures_.size()) + 1;
  Picture picture;
  picture.media = "word/media/picture" + std::to_string(number) + ".png";
  while (parts_.count(picture.media) != 0) picture.media.insert(picture.media.size() - 4, "_");
  picture.relationId = "rIdPicture" + std::to_string(number);
  picture.width = width;
  picture.height = height;
  picture.lockAspectRatio = true;
  parts_[picture.media] = png;
  pictures_.push_back(picture);
  Paragraph& target = ParagraphAt(start, &offset);
  target.text.insert(target.text.begin() + offset, Glyph{kPictureMark, false, number - 1});
  FitToPage(number - 1);
  Moved(start, start, start + 1);
  span = {start, start + 1};
}

void DocxDocument::SetBold(Span span, bool bold) {
  for (int position = span.start; position < span.end; ++position) {
    const Place place = Locate(position);
    if (place.block >= static_cast<int>(body_.size())) break;
    auto* paragraph = std::get_if<Paragraph>(&body_[place.block]);
    const int offset = position - place.start;
    if (paragraph != nullptr && offset < static_cast<int>(paragraph->text.size())) paragraph->text[offset].bold = bold;
  }
}

std::u16string DocxDocument::Text(Span span) const {
  std::u16string text;
  int position = 0;
  auto put = [&](char16_t ch) {
    if (position >= span.start && position < span.end) text.push_back(ch);
    ++position;
  };
  auto putParagraph = [&](const Paragraph& paragraph, char16_t mark) {
    for (const Glyph& glyph : paragraph.text) put(glyph.ch);
    put(mark);
  };
  for (const Block& block : body_) {
    if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
      putParagraph(*paragraph, u'\r');
      continue;
    }
    for (const Row& row : std::get<Table>(block).rows) {
      for (const Cell& cell : row.cells)
        for (size_t index = 0; index < cell.paragraphs.size(); ++index)
          putParagraph(cell.paragraphs[index], index + 1 == cell.paragraphs.size() ? u'\a' : u'\r');
      put(u'\a');
    }
  }
  return text;
}

int DocxDocument::ParagraphCount() const {
  return static_cast<int>(std::count_if(body_.begin(), body_.end(),
                                        [](const Block& block) { return std::holds_alternative<Paragraph>(block); }));
}

namespace {

int NthParagraphBlock(const std::vector<Block>& body, int index) {
  for (int block = 0; block < static_cast<int>(body.size()); ++block)
    if (std::holds_alternative<Paragraph>(body[block]) && index-- == 0) return block;
  throw DocxError("The requested member of the collection does not exist: paragraph.");
}

}  // namespace

Span DocxDocument::ParagraphSpan(int index) const {
  const int block = NthParagraphBlock(body_, index);
  const int start = BlockStart(block);
  return {start, start + BlockLength(body_[block])};
}

void DocxDocument::SetParagraphStyle(int index, const std::string& style) {
  std::get<Paragraph>(body_[NthParagraphBlock(body_, index)]).style = style;
}

const std::string& DocxDocument::ParagraphStyle(int index) const {
  return std::get<Paragraph>(body_[NthParagraphBlock(body_, index)]).style;
}

bool DocxDocument::HasStyle(const std::string& styleId) const { return styles_.count(styleId) != 0; }

std::string DocxDocument::StyleId(const std::string& name) const {
  for (const auto& [id, styleName] : styles_)
    if (SameName(id, name) || SameName(styleName, name)) return id;
  throw DocxError("The requested member of the collection does not exist: style \"" + name + "\".");
}

int DocxDocument::IndexOfTable(int id) const {
  for (int block = 0; block < static_cast<int>(body_.size()); ++block)
    if (const auto* table = std::get_if<Table>(&body_[block]); table != nullptr && table->id == id) return block;
  throw DocxError("The table no longer exists.");
}

Table& DocxDocument::TableById(int id) { return std::get<Table>(body_[IndexOfTable(id)]); }

Span DocxDocument::TableSpan(int id) const {
  const int block = IndexOfTable(id);
  const int start = BlockStart(block);
  return {start, start + BlockLength(body_[block])};
}

int DocxDocument::TableCount() const { return static_cast<int>(body_.size()) - ParagraphCount(); }

int DocxDocument::TableIdAt(int index) const {
  for (const Block& block : body_)
    if (const auto* table = std::get_if<Table>(&block); table != nullptr && index-- == 0) return table->id;
  throw DocxError("The requested member of the collection does not exist: table.");
}

void DocxDocument::MergeCells(int id, int column, int row1, int row2) {
  Table& table = TableById(id);
  if (row1 > row2) std::swap(row1, row2);
  if (row1 < 1 || row2 > static_cast<int>(table.rows.size()) || column < 1)
    throw DocxError("The requested member of the collection does not exist: cell.");
  for (int row = row1; row <= row2; ++row)
    if (column > static_cast<int>(table.rows[row - 1].cells.size()))
      throw DocxError("The requested member of the collection does not exist: cell.");
  if (row1 == row2) return;
  const Span before = TableSpan(id);
  Cell& top = table.rows[row1 - 1].cells[column - 1];
  top.merge = VMerge::kRestart;
  for (int row = row1 + 1; row <= row2; ++row) {
    Cell& cell = table.rows[row - 1].cells[column - 1];
    for (Paragraph& paragraph : cell.paragraphs) {
      if (paragraph.text.empty()) continue;
      if (top.paragraphs.size() == 1 && top.paragraphs.front().text.empty()) top.paragraphs.clear();
      top.paragraphs.push_back(std::move(paragraph));
    }
    cell.paragraphs.assign(1, Paragraph{});
    cell.merge = VMerge::kContinue;
  }
  Moved(before.start, before.end, TableSpan(id).end);
}

std::vector<int> DocxDocument::PicturesIn(Span span) const {
  std::vector<int> found;
  int position = 0;
  auto visit = [&](const Paragraph& paragraph) {
    for (const Glyph& glyph : paragraph.text) {
      if (glyph.ch == kPictureMark && position >= span.start && position < span.end) found.push_back(glyph.picture);
      ++position;
    }
    ++position;
  };
  for (const Block& block : body_) {
    if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
      visit(*paragraph);
      continue;
    }
    for (const Row& row : std::get<Table>(block).rows) {
      for (const Cell& cell : row.cells) {
        if (cell.paragraphs.empty()) ++position;
        for (const Paragraph& paragraph : cell.paragraphs) visit(paragraph);
      }
      ++position;
    }
  }
  return found;
}

void DocxDocument::SetPictureWidth(int index, double width) {
  Picture& picture = pictures_.at(index);
  if (picture.lockAspectRatio && picture.width > 0) picture.height *= width / picture.width;
  picture.width = width;
  FitToPage(index);
}

void DocxDocument::SetPictureHeight(int index, double height) {
  Picture& picture = pictures_.at(index);
  if (picture.lockAspectRatio && picture.height > 0) picture.width *= height / picture.height;
  picture.height = height;
  FitToPage(index);
}

int DocxDocument::KeptAbove(int picture) const {
  const auto holds = [picture](const Block& block) {
    const auto* paragraph = std::get_if<Paragraph>(&block);
    return paragraph && std::any_of(paragraph->text.begin(), paragraph->text.end(),
                                    [picture](const Glyph& glyph) { return glyph.picture == picture; });
  };
  const auto at = std::find_if(body_.begin(), body_.end(), holds);
  int kept = 0;
  for (auto above = at; above != body_.begin() && above != body_.end(); ++kept) {
    const auto* paragraph = std::get_if<Paragraph>(&*--above);
    if (!paragraph || keptStyles_.count(paragraph->style) == 0) break;
  }
  return kept;
}

void DocxDocument::FitToPage(int index) {
  // A line of text at the documents' sizes with the space before it, and
  // as much for the space around the picture's own line.
  constexpr double kLine = 24;
  Picture& picture = pictures_.at(index);
  const double room = std::max(TextHeight() - kLine * (KeptAbove(index) + 1), TextHeight() / 2);
  const double wide = picture.width > 0 ? TextWidth() / picture.width : 1;
  const double high = picture.height > 0 ? room / picture.height : 1;
  if (!picture.lockAspectRatio) {
    picture.width *= std::min(wide, 1.0);
    picture.height *= std::min(high, 1.0);
    return;
  }
  const double scale = std::min({wide, high, 1.0});
  picture.width *= scale;
  picture.height *= scale;
}

namespace {

// The page's short and long sides in points, and the margins (an inch each
// side) that every document written here has.
constexpr double kMargins = 2 * 72.0;
double ShortSide(int paper) { return paper == kPaperA4 ? 595.3 : 612.0; }
double LongSide(int paper) { return paper == kPaperA4 ? 841.9 : 792.0; }

}  // namespace

double DocxDocument::TextWidth() const {
  return (page_.orientation == kLandscape ? LongSide(page_.paper) : ShortSide(page_.paper)) - kMargins;
}

double DocxDocument::TextHeight() const {
  return (page_.orientation == kLandscape ? ShortSide(page_.paper) : LongSide(page_.paper)) - kMargins;
}

}  // namespace office
