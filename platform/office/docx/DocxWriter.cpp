// Writing the document model back into its package: the body part is made
// anew, the pictures' parts and relationships are added, the other parts go
// back as they came.
#include <libxml/xmlwriter.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "docx/DocxModel.h"
#include "docx/DocxPackage.h"

namespace office {
namespace {

constexpr long kEmuPerPoint = 12700;

// Encodes one UTF-16 unit, or two when ch and next form a surrogate pair; *pair then tells the
// caller to step over the second. 0xD83D with 0xDE00 gives U+1F600, the bytes F0 9F 98 80. Callers
// pass 0 for next at the end of the text.
std::string Utf8(char16_t ch, char16_t next, bool* pair) {
  char32_t code = ch;
  *pair = false;
  if (ch >= 0xD800 && ch < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
    code = 0x10000 + ((ch - 0xD800) << 10) + (next - 0xDC00);
    *pair = true;
  } else if (ch >= 0xD800 && ch < 0xE000) {
    // Half a pair has no UTF-8 form, so the replacement character stands in for it.
    code = 0xFFFD;
  } else if (ch < 0x20 && ch != u'\t') {
    return {};  // not allowed in XML text
  }
  std::string out;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return out;
}

// Bookmark starts and ends by position, in the order they are written.
struct Marks {
  // Multimaps, because several bookmarks may start or end at one position. A start holds the
  // bookmark's id and name, an end the id alone.
  std::multimap<int, std::pair<int, std::string>> starts;
  std::multimap<int, int> ends;
};

}  // namespace

// Walks the model in the order DocxReader built it and counts position_ by the same rules, so that
// each bookmark lands between the right glyphs. The count starts at 0 and is not reset, so one
// writer serves for one call of Bytes.
class DocxWriter {
 public:
  explicit DocxWriter(const DocxDocument& document) : document_(document) {
    int id = 0;
    // Ids are given out afresh from 0; a start and its end share one, which is how a reader pairs
    // them.
    for (const auto& [name, span] : document.bookmarks_) {
      marks_.starts.emplace(span->start, std::make_pair(id, name));
      marks_.ends.emplace(span->end, id);
      ++id;
    }
  }

  // Works on a copy of the kept parts, so the document is unchanged and can be saved again. The
  // new body goes in under the name that DocxReader::Read took out.
  std::string Bytes() {
    PackageParts parts = document_.parts_;
    parts["word/document.xml"] = Body();
    AddPictureRelations(parts);
    AddPngType(parts);
    return ZipPackage(parts);
  }

 private:
  std::string Body() {
    xmlBufferPtr buffer = xmlBufferCreate();
    writer_ = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterStartDocument(writer_, nullptr, "UTF-8", "yes");
    // The prefixes are declared once here, and the elements below are written with their prefix as
    // part of a plain name. A new prefix must be declared here too.
    Start("w:document");
    Attr("xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    Attr("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    Attr("xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
    Attr("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
    Attr("xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture");
    Start("w:body");
    for (const Block& block : document_.body_) {
      if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
        WriteParagraph(*paragraph);
      } else {
        WriteTable(std::get<Table>(block));
      }
    }
    // The section properties come last in the body, where they hold for the whole document.
    WriteSection();
    End();  // body
    End();  // document
    xmlTextWriterEndDocument(writer_);
    // The writer is ended and freed before the buffer is read, so that nothing is still held back
    // in it. It does not own the buffer, which is freed on its own once the text is copied.
    xmlFreeTextWriter(writer_);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return text;
  }

  void Start(const char* name) { xmlTextWriterStartElement(writer_, reinterpret_cast<const xmlChar*>(name)); }
  void End() { xmlTextWriterEndElement(writer_); }
  void Attr(const char* name, const std::string& value) {
    xmlTextWriterWriteAttribute(writer_, reinterpret_cast<const xmlChar*>(name),
                                reinterpret_cast<const xmlChar*>(value.c_str()));
  }
  // An element without content, with at most one attribute; those with more are written out with
  // Start, Attr and End.
  void Empty(const char* name, const char* attribute = nullptr, const std::string& value = {}) {
    Start(name);
    if (attribute != nullptr) Attr(attribute, value);
    End();
  }

  // Ends and starts at one position: the starts of empty bookmarks come
  // first, so that each such bookmark opens before it closes.
  void MarksBetween(int position) {
    for (auto [it, last] = marks_.starts.equal_range(position); it != last; ++it) {
      const auto end = document_.bookmarks_.find(it->second.second);
      if (end != document_.bookmarks_.end() && end->second->end == position) {
        Start("w:bookmarkStart");
        Attr("w:id", std::to_string(it->second.first));
        Attr("w:name", it->second.second);
        End();
      }
    }
    for (auto [it, last] = marks_.ends.equal_range(position); it != last; ++it)
      Empty("w:bookmarkEnd", "w:id", std::to_string(it->second));
    for (auto [it, last] = marks_.starts.equal_range(position); it != last; ++it) {
      const auto end = document_.bookmarks_.find(it->second.second);
      if (end != document_.bookmarks_.end() && end->second->end == position) continue;
      Start("w:bookmarkStart");
      Attr("w:id", std::to_string(it->second.first));
      Attr("w:name", it->second.second);
      End();
    }
  }

  void WriteParagraph(const Paragraph& paragraph) {
    Start("w:p");
    if (!paragraph.style.empty()) {
      Start("w:pPr");
      Empty("w:pStyle", "w:val", paragraph.style);
      End();
    }
    size_t index = 0;
    // Marks are written before each run. WriteRun takes at least one glyph and so moves position_
    // on, which keeps the same marks from being written twice.
    while (index < paragraph.text.size()) {
      MarksBetween(position_);
      index = WriteRun(paragraph, index);
    }
    // Covers marks at the paragraph's end, and all marks of an empty paragraph, for which the loop
    // does not run.
    MarksBetween(position_);
    End();
    ++position_;
  }

  // One run of glyphs of the same weight up to the next bookmark; answers
  // where the next run starts.
  size_t WriteRun(const Paragraph& paragraph, size_t index) {
    const bool bold = paragraph.text[index].bold;
    Start("w:r");
    if (bold) {
      Start("w:rPr");
      Empty("w:b");
      End();
    }
    std::string text;
    // Writes the text gathered so far. Tabs and pictures are elements beside the text, so it runs
    // before each of them and once at the end to keep their order. Without "preserve" a reader may
    // drop spaces at either end of the text.
    auto flush = [&] {
      if (text.empty()) return;
      Start("w:t");
      Attr("xml:space", "preserve");
      xmlTextWriterWriteString(writer_, reinterpret_cast<const xmlChar*>(text.c_str()));
      End();
      text.clear();
    };
    // The first glyph is taken without asking for marks, since the caller has just written those
    // at its position. Asked before it, a bookmark there would stop the run with nothing taken.
    do {
      const Glyph& glyph = paragraph.text[index];
      if (glyph.ch == u'\t') {
        flush();
        Empty("w:tab");
      } else if (glyph.ch == kPictureMark) {
        flush();
        WritePicture(glyph.picture);
      } else {
        bool pair = false;
        const char16_t next = index + 1 < paragraph.text.size() ? paragraph.text[index + 1].ch : 0;
        text += Utf8(glyph.ch, next, &pair);
        // Both halves of a pair were written together, so index and position move over the second
        // as well; the reader counts two for such a character.
        if (pair) {
          ++index;
          ++position_;
        }
      }
      ++index;
      // Counts a glyph even when Utf8 gave nothing for it, because the bookmark spans are measured
      // in the model's glyphs.
      ++position_;
    } while (index < paragraph.text.size() && paragraph.text[index].bold == bold && !HasMark(position_));
    flush();
    End();
    return index;
  }

  bool HasMark(int position) const { return marks_.starts.count(position) != 0 || marks_.ends.count(position) != 0; }

  // Writes an inline drawing in the form ReadPicture looks for: extent, locks and the blip with
  // its relationship id.
  void WritePicture(int index) {
    // The picture mark can also come in as ordinary text, with -1 as its picture; nothing is drawn
    // for it.
    if (index < 0 || index >= static_cast<int>(document_.pictures_.size())) return;
    const Picture& picture = document_.pictures_[index];
    // Points to whole EMU: 468 points are 5943600. The same two figures serve for the extent and
    // for the shape's own size below, so the two agree.
    const std::string cx = std::to_string(std::lround(picture.width * kEmuPerPoint));
    const std::string cy = std::to_string(std::lround(picture.height * kEmuPerPoint));
    // The index starts at 0, the written ids at 1.
    const std::string id = std::to_string(index + 1);
    Start("w:drawing");
    Start("wp:inline");
    Start("wp:extent");
    Attr("cx", cx);
    Attr("cy", cy);
    End();
    Start("wp:docPr");
    Attr("id", id);
    Attr("name", "Picture " + id);
    End();
    // Carries the lock through the file: ReadPicture sets lockAspectRatio from this attribute when
    // the document is opened again.
    if (picture.lockAspectRatio) {
      Start("wp:cNvGraphicFramePr");
      Empty("a:graphicFrameLocks", "noChangeAspect", "1");
      End();
    }
    Start("a:graphic");
    Start("a:graphicData");
    Attr("uri", "http://schemas.openxmlformats.org/drawingml/2006/picture");
    Start("pic:pic");
    Start("pic:nvPicPr");
    Start("pic:cNvPr");
    Attr("id", id);
    Attr("name", "Picture " + id);
    End();
    Empty("pic:cNvPicPr");
    End();
    Start("pic:blipFill");
    Empty("a:blip", "r:embed", picture.relationId);
    Start("a:stretch");
    Empty("a:fillRect");
    End();
    End();
    Start("pic:spPr");
    Start("a:xfrm");
    Start("a:off");
    Attr("x", "0");
    Attr("y", "0");
    End();
    Start("a:ext");
    Attr("cx", cx);
    Attr("cy", cy);
    End();
    End();
    Start("a:prstGeom");
    Attr("prst", "rect");
    Empty("a:avLst");
    End();
    End();
    End();  // pic:pic
    End();
    End();
    End();  // wp:inline
    End();
  }

  // Twentieths of a point, rounded to a whole number: 72 points give "1440". ReadTable divides by
  // 20 again.
  static std::string Twips(double points) { return std::to_string(std::lround(points * 20.0)); }

  void WriteTable(const Table& table) {
    Start("w:tbl");
    Start("w:tblPr");
    if (!table.style.empty()) Empty("w:tblStyle", "w:val", table.style);
    // With a fixed layout the column widths hold as given, instead of following the content of the
    // cells.
    Empty("w:tblLayout", "w:type", "fixed");
    Start("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
      Start(side);
      Attr("w:val", "single");
      Attr("w:sz", "4");
      Attr("w:space", "0");
      Attr("w:color", "000000");
      End();
    }
    End();
    End();
    Start("w:tblGrid");
    for (double width : table.widths) Empty("w:gridCol", "w:w", Twips(width));
    End();
    for (const Row& row : table.rows) {
      Start("w:tr");
      if (row.header) {
        Start("w:trPr");
        Empty("w:tblHeader");
        End();
      }
      for (size_t column = 0; column < row.cells.size(); ++column) {
        const Cell& cell = row.cells[column];
        Start("w:tc");
        Start("w:tcPr");
        Start("w:tcW");
        // The cell repeats the width of its grid column; a cell beyond the grid gets 72 points,
        // the width ReadTable gives to columns it adds.
        Attr("w:w", Twips(column < table.widths.size() ? table.widths[column] : 72.0));
        Attr("w:type", "dxa");
        End();
        // The first cell of a vertical merge is marked "restart", those below carry the element
        // without a value, and a cell outside a merge has none.
        if (cell.merge == VMerge::kRestart) Empty("w:vMerge", "w:val", "restart");
        if (cell.merge == VMerge::kContinue) Empty("w:vMerge");
        End();
        // Cells use the same WriteParagraph as the body, so bookmarks inside a table are placed
        // and counted in the same way.
        for (const Paragraph& paragraph : cell.paragraphs) WriteParagraph(paragraph);
        End();
      }
      End();
      // The end of the row takes a position, as in ReadTable; without it all bookmarks after the
      // table would move.
      ++position_;
    }
    End();
  }

  // Sizes are in twips and held upright, then swapped for landscape: A4 turned is 16838 wide and
  // 11906 high. Any paper other than A4 is written as Letter.
  void WriteSection() {
    const bool letter = document_.page_.paper != kPaperA4;
    long width = letter ? 12240 : 11906;
    long height = letter ? 15840 : 16838;
    const bool landscape = document_.page_.orientation == kLandscape;
    if (landscape) std::swap(width, height);
    Start("w:sectPr");
    Start("w:pgSz");
    Attr("w:w", std::to_string(width));
    Attr("w:h", std::to_string(height));
    if (landscape) Attr("w:orient", "landscape");
    End();
    Start("w:pgMar");
    // Margins of 1440 twips leave 12240 - 2880 = 9360 twips, or 468 points, for text on an upright
    // Letter page.
    for (const char* side : {"w:top", "w:right", "w:bottom", "w:left"}) Attr(side, "1440");
    Attr("w:header", "720");
    Attr("w:footer", "720");
    Attr("w:gutter", "0");
    End();
    End();
  }

  // Adds a relationship for each picture whose id the part does not hold yet. Pictures read from
  // the file usually have theirs already, so saving again does not list them twice.
  void AddPictureRelations(PackageParts& parts) const {
    // The index operator makes the part when the package has none, and the empty string is then
    // filled with a bare list.
    std::string& relations = parts["word/_rels/document.xml.rels"];
    if (relations.empty())
      relations =
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"></Relationships>";
    for (const Picture& picture : document_.pictures_) {
      if (relations.find("Id=\"" + picture.relationId + "\"") != std::string::npos) continue;
      const size_t end = relations.rfind("</Relationships>");
      if (end == std::string::npos) continue;
      // Goes in before the closing tag. substr(5) takes off "word/", as targets are relative to
      // that folder, so media must begin with it: "word/media/image1.png" is written as
      // "media/image1.png".
      relations.insert(end, "<Relationship Id=\"" + picture.relationId +
                                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                                "Target=\"" + picture.media.substr(5) + "\"/>");
    }
  }

  // Declares the png extension once, since each part of a package needs a content type.
  static void AddPngType(PackageParts& parts) {
    std::string& types = parts["[Content_Types].xml"];
    if (types.find("Extension=\"png\"") != std::string::npos) return;
    const size_t open = types.find("<Types");
    // The search for '>' starts at the Types element, not at the beginning, where it would find
    // the end of the XML declaration.
    const size_t close = open == std::string::npos ? open : types.find('>', open);
    if (close == std::string::npos) return;
    types.insert(close + 1, "<Default Extension=\"png\" ContentType=\"image/png\"/>");
  }

  const DocxDocument& document_;
  Marks marks_;
  xmlTextWriterPtr writer_ = nullptr;
  int position_ = 0;
};

std::string DocxDocument::ToBytes() const { return DocxWriter(*this).Bytes(); }

void DocxDocument::ToFile(const std::string& path) const {
  // The bytes are made before the file is opened, because opening truncates it: if making them
  // throws, the file on disk is still as it was.
  const std::string bytes = ToBytes();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw DocxError("The document cannot be saved: " + path);
}

}  // namespace office
