// Reading a package into the document model. Only what the model holds is
// read: paragraphs with their style, runs with bold, tabs and inline
// pictures, bookmarks, tables with their grid, header rows and vertical
// merges, and the page size and orientation. Anything else of the body is
// left out; the package's other parts are kept as they are.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "docx/DocxModel.h"
#include "docx/DocxPackage.h"

namespace office {
namespace {

// Is, Attribute and Child default to this namespace, so calls that name no other one match main
// WordprocessingML elements.
constexpr const char* kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr double kEmuPerPoint = 12700.0;
// 64u << 20 is 67108864 bytes; Parse refuses a longer part, and the limit also keeps the size
// within the int that libxml2 takes.
constexpr size_t kLargestDocument = 64u << 20;

// Lets unique_ptr free the tree with xmlFreeDoc. Nodes belong to the tree, so a node pointer must
// not outlive the XmlDocPtr it came from.
struct XmlFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlFree>;

// Answers null both for a part over the limit and for one the parser cannot read, so callers test
// the pointer before asking for the root.
XmlDocPtr Parse(const std::string& text) {
  if (text.size() > kLargestDocument) return nullptr;
  return XmlDocPtr(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE));
}

// Compares namespace and local name, not the prefix, so a file may bind any prefix to the
// namespace. Null nodes, text nodes and elements without a namespace answer false, which lets Read
// pass a root that may be null.
bool Is(const xmlNode* node, const char* name, const char* ns = kMain) {
  return node != nullptr && node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// A missing attribute and an empty one both come back as an empty string. The node itself must not
// be null.
std::string Attribute(const xmlNode* node, const char* name, const char* ns = kMain) {
  xmlChar* value = xmlGetNsProp(node, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(ns));
  // The second lookup goes by local name alone and finds attributes written without a prefix, such
  // as Id and Target of a relationship or cx and cy of an extent.
  if (value == nullptr) value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(value));
  // libxml2 hands out an allocated copy, so it is freed once the text is in a std::string.
  xmlFree(value);
  return text;
}

const xmlNode* Child(const xmlNode* node, const char* name, const char* ns = kMain) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (Is(child, name, ns)) return child;
  return nullptr;
}

// The first element named `name` below `node`, at any depth.
const xmlNode* Find(const xmlNode* node, const char* name, const char* ns) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (Is(child, name, ns)) return child;
    // A child is tested before what lies below it, and all below it before its next sibling, so
    // the match is the first in document order.
    if (const xmlNode* found = Find(child, name, ns)) return found;
  }
  return nullptr;
}

// Reads the leading integer, so "720.5" gives 720. Text that is empty, not numeric or out of range
// for long gives 0, and callers treat 0 as a missing measure.
long Number(const std::string& text) {
  try {
    return text.empty() ? 0 : std::stol(text);
  } catch (const std::exception&) {
    return 0;
  }
}

// Decodes UTF-8 up to the terminating zero. The lead byte tells how many continuation bytes
// follow, and its marker bits are masked off before six bits are added from each of them.
std::u16string Utf16(const char* utf8) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    char32_t code = *p;
    int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    code &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    ++p;
    // Stops at the first byte that is no continuation byte, so a sequence cut short does not run
    // past the terminating zero.
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) code = (code << 6) | (*p & 0x3F);
    // Beyond the 16-bit range a surrogate pair is made: U+1F600 less 0x10000 is 0xF600, whose
    // upper bits give 0xD83D and lower ten bits 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

}  // namespace

// Fills one DocxDocument in a single pass. While it walks the body it counts positions as
// DocxWriter does: one for each glyph, one for the end of each paragraph and one for the end of
// each table row. Bookmarks are stored as spans of these positions, so both classes must change
// together.
class DocxReader {
 public:
  explicit DocxReader(DocxDocument& document) : document_(document) {}

  void Read(PackageParts parts) {
    const auto body = parts.find("word/document.xml");
    if (body == parts.end()) throw DocxError("The package holds no document part.");
    // Relationships come before the body, because ReadPicture looks up its target while the body
    // is walked.
    ReadRelations(parts);
    ReadStyles(parts);
    const XmlDocPtr xml = Parse(body->second);
    const xmlNode* root = xml ? xmlDocGetRootElement(xml.get()) : nullptr;
    if (!Is(root, "document")) throw DocxError("The document part is damaged.");
    const xmlNode* bodyNode = Child(root, "body");
    if (bodyNode == nullptr) throw DocxError("The document part has no body.");
    ReadBody(bodyNode);
    // The body part is dropped before the rest is kept, since the writer makes it anew from the
    // model; the iterator must be used up before the move.
    parts.erase(body);
    document_.parts_ = std::move(parts);
    // The model's body ends with a paragraph even when the file is empty or ends with a table.
    if (document_.body_.empty() || !std::holds_alternative<Paragraph>(document_.body_.back()))
      document_.body_.emplace_back(Paragraph{});
    // Bookmarks whose end never came become empty ones at their start. emplace leaves a finished
    // bookmark of the same name as it is.
    for (auto& [id, span] : open_) document_.bookmarks_.emplace(span.first, std::make_shared<Span>(Span{span.second, span.second}));
  }

 private:
  void ReadRelations(const PackageParts& parts) {
    const auto found = parts.find("word/_rels/document.xml.rels");
    if (found == parts.end()) return;
    const XmlDocPtr xml = Parse(found->second);
    const xmlNode* root = xml ? xmlDocGetRootElement(xml.get()) : nullptr;
    if (root == nullptr) return;
    // Targets are relative to the word folder, so "media/image1.png" is kept as
    // "word/media/image1.png", the name of the part in the package. AddPictureRelations takes the
    // prefix off again.
    for (const xmlNode* node = root->children; node != nullptr; node = node->next)
      if (node->type == XML_ELEMENT_NODE) targets_[Attribute(node, "Id")] = "word/" + Attribute(node, "Target");
  }

  // Maps each style id to its display name, which is empty when the style has none, and notes the
  // styles that keep a paragraph with the next. A package without a styles part leaves both empty.
  void ReadStyles(const PackageParts& parts) {
    const auto found = parts.find("word/styles.xml");
    if (found == parts.end()) return;
    const XmlDocPtr xml = Parse(found->second);
    const xmlNode* root = xml ? xmlDocGetRootElement(xml.get()) : nullptr;
    if (root == nullptr) return;
    for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
      if (!Is(node, "style")) continue;
      const xmlNode* name = Child(node, "name");
      document_.styles_[Attribute(node, "styleId")] = name != nullptr ? Attribute(name, "val") : std::string();
      const xmlNode* paragraph = Child(node, "pPr");
      if (paragraph != nullptr && Child(paragraph, "keepNext") != nullptr)
        document_.keptStyles_.insert(Attribute(node, "styleId"));
    }
  }

  void ReadBody(const xmlNode* body) {
    for (const xmlNode* node = body->children; node != nullptr; node = node->next) {
      if (Is(node, "p")) {
        Paragraph paragraph;
        ReadParagraph(node, paragraph);
        // Counts the paragraph's end after its content, so a bookmark that closes inside the
        // paragraph ends before the mark and one that closes after it includes the mark.
        ++position_;
        document_.body_.emplace_back(std::move(paragraph));
      } else if (Is(node, "tbl")) {
        document_.body_.emplace_back(ReadTable(node));
      } else if (Is(node, "sectPr")) {
        ReadPage(node);
      } else {
        // Bookmarks may also stand between blocks; ReadMarks ignores any other element.
        ReadMarks(node);
      }
    }
  }

  // Pairs starts and ends by id and takes the span from position_ at each: a start met at 7 and an
  // end at 12 give the span 7 to 12. An end without a start is ignored, and of two finished
  // bookmarks with one name the later replaces the earlier.
  void ReadMarks(const xmlNode* node) {
    if (Is(node, "bookmarkStart")) {
      open_[Attribute(node, "id")] = {Attribute(node, "name"), position_};
    } else if (Is(node, "bookmarkEnd")) {
      const auto found = open_.find(Attribute(node, "id"));
      if (found == open_.end()) return;
      if (!found->second.first.empty())
        document_.bookmarks_[found->second.first] = std::make_shared<Span>(Span{found->second.second, position_});
      open_.erase(found);
    }
  }

  void ReadParagraph(const xmlNode* node, Paragraph& paragraph) {
    if (const xmlNode* properties = Child(node, "pPr"))
      if (const xmlNode* style = Child(properties, "pStyle")) paragraph.style = Attribute(style, "val");
    ReadInline(node, paragraph);
  }

  // Content of hyperlinks, smart tags and insertions is read as if it stood directly in the
  // paragraph. Deleted text sits in an element not named here, so it reaches ReadMarks and is left
  // out.
  void ReadInline(const xmlNode* node, Paragraph& paragraph) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
      if (Is(child, "r")) {
        ReadRun(child, paragraph);
      } else if (Is(child, "hyperlink") || Is(child, "smartTag") || Is(child, "ins")) {
        ReadInline(child, paragraph);
      } else {
        ReadMarks(child);
      }
    }
  }

  void ReadRun(const xmlNode* run, Paragraph& paragraph) {
    bool bold = false;
    // The bold element without a value means bold; "0" or "false" turns it off.
    if (const xmlNode* properties = Child(run, "rPr"))
      if (const xmlNode* b = Child(properties, "b")) bold = Attribute(b, "val") != "0" && Attribute(b, "val") != "false";
    for (const xmlNode* child = run->children; child != nullptr; child = child->next) {
      if (Is(child, "t")) {
        xmlChar* content = xmlNodeGetContent(child);
        if (content == nullptr) continue;
        // One glyph for each UTF-16 unit, so a character outside the 16-bit range takes two glyphs
        // and two positions. The -1 says that the glyph has no picture.
        for (char16_t ch : Utf16(reinterpret_cast<const char*>(content))) Put(paragraph, Glyph{ch, bold, -1});
        xmlFree(content);
      } else if (Is(child, "tab")) {
        Put(paragraph, Glyph{u'\t', bold, -1});
      } else if (Is(child, "drawing")) {
        ReadPicture(child, paragraph);
      }
    }
  }

  void ReadPicture(const xmlNode* drawing, Paragraph& paragraph) {
    constexpr const char* kDrawing = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
    constexpr const char* kPictureNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
    const xmlNode* extent = Find(drawing, "extent", kDrawing);
    const xmlNode* blip = Find(drawing, "blip", kPictureNs);
    // A drawing without a size, an embedded image or a known relationship adds neither a glyph nor
    // a position.
    if (extent == nullptr || blip == nullptr) return;
    Picture picture;
    picture.relationId = Attribute(blip, "embed", kRelations);
    const auto target = targets_.find(picture.relationId);
    if (target == targets_.end()) return;
    picture.media = target->second;
    // A cx of 5943600 EMU is 468 points.
    picture.width = static_cast<double>(Number(Attribute(extent, "cx", ""))) / kEmuPerPoint;
    picture.height = static_cast<double>(Number(Attribute(extent, "cy", ""))) / kEmuPerPoint;
    if (const xmlNode* locks = Find(drawing, "graphicFrameLocks", kPictureNs)) {
      const std::string lock = Attribute(locks, "noChangeAspect", "");
      picture.lockAspectRatio = lock == "1" || lock == "true";
    }
    document_.pictures_.push_back(picture);
    // The glyph carries the picture's index in pictures_, so the picture is pushed first.
    Put(paragraph, Glyph{kPictureMark, false, static_cast<int>(document_.pictures_.size()) - 1});
  }

  // Text, tabs and pictures all go through here, which keeps position_ in step with the glyphs
  // stored.
  void Put(Paragraph& paragraph, Glyph glyph) {
    paragraph.text.push_back(glyph);
    ++position_;
  }

  Table ReadTable(const xmlNode* node) {
    Table table;
    table.id = document_.nextTableId_++;
    if (const xmlNode* properties = Child(node, "tblPr"))
      if (const xmlNode* style = Child(properties, "tblStyle")) table.style = Attribute(style, "val");
    if (const xmlNode* grid = Child(node, "tblGrid"))
      for (const xmlNode* column = grid->children; column != nullptr; column = column->next)
        if (Is(column, "gridCol")) table.widths.push_back(static_cast<double>(Number(Attribute(column, "w"))) / 20.0);
    for (const xmlNode* rowNode = node->children; rowNode != nullptr; rowNode = rowNode->next) {
      if (!Is(rowNode, "tr")) {
        ReadMarks(rowNode);
        continue;
      }
      table.rows.push_back(ReadRow(rowNode));
      // The end of a row is a position of its own, after those of its cells: one row with "ab" and
      // "c" takes 3 + 2 + 1 = 6.
      ++position_;
    }
    // Makes the table rectangular. With two grid columns and rows of three and two cells there are
    // three columns: the third is 72 points wide and the second row gains a cell, which counts one
    // position.
    size_t columns = table.widths.size();
    for (const Row& row : table.rows) columns = std::max(columns, row.cells.size());
    table.widths.resize(columns, 72.0);
    for (Row& row : table.rows) {
      const size_t had = row.cells.size();
      row.cells.resize(columns);
      position_ += static_cast<int>(columns - had);
    }
    return table;
  }

  Row ReadRow(const xmlNode* node) {
    Row row;
    if (const xmlNode* properties = Child(node, "trPr")) row.header = Child(properties, "tblHeader") != nullptr;
    for (const xmlNode* cellNode = node->children; cellNode != nullptr; cellNode = cellNode->next) {
      if (!Is(cellNode, "tc")) {
        ReadMarks(cellNode);
        continue;
      }
      Cell cell;
      // Starts without paragraphs, so that just those of the file are added below.
      cell.paragraphs.clear();
      // A vMerge without a value continues the merge above; "restart" begins a new one.
      if (const xmlNode* properties = Child(cellNode, "tcPr"))
        if (const xmlNode* merge = Child(properties, "vMerge"))
          cell.merge = Attribute(merge, "val") == "restart" ? VMerge::kRestart : VMerge::kContinue;
      for (const xmlNode* child = cellNode->children; child != nullptr; child = child->next) {
        if (!Is(child, "p")) {
          ReadMarks(child);
          continue;
        }
        Paragraph paragraph;
        ReadParagraph(child, paragraph);
        ++position_;
        cell.paragraphs.push_back(std::move(paragraph));
      }
      // Each cell holds at least one paragraph, whose end counts as a position like any other.
      if (cell.paragraphs.empty()) {
        cell.paragraphs.emplace_back();
        ++position_;
      }
      row.cells.push_back(std::move(cell));
    }
    return row;
  }

  void ReadPage(const xmlNode* section) {
    const xmlNode* size = Child(section, "pgSz");
    // Without a page size the document keeps the page it was made with.
    if (size == nullptr) return;
    const long width = Number(Attribute(size, "w"));
    const long height = Number(Attribute(size, "h"));
    document_.page_.orientation = Attribute(size, "orient") == "landscape" || width > height ? kLandscape : kPortrait;
    // The shorter side tells the paper whichever way the page is turned: 16838 by 11906 is
    // landscape A4. A missing side reads as 0 and falls to Letter.
    const long shorter = std::min(width, height);
    // A4 is 11906 twips wide, Letter 12240.
    document_.page_.paper = shorter > 0 && shorter < 12000 ? kPaperA4 : kPaperLetter;
  }

  DocxDocument& document_;
  // The position of the next glyph or mark to be read.
  int position_ = 0;
  std::map<std::string, std::string> targets_;
  // Bookmarks begun but not yet ended: id to name and start position.
  std::map<std::string, std::pair<std::string, int>> open_;
};

std::unique_ptr<DocxDocument> DocxDocument::FromBytes(const std::string& bytes) {
  auto document = std::make_unique<DocxDocument>();
  DocxReader(*document).Read(UnzipPackage(bytes));
  return document;
}

std::unique_ptr<DocxDocument> DocxDocument::FromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Only a failure to open is caught here; an empty file goes on to UnzipPackage, which refuses
  // bytes that are no archive.
  if (!file) throw DocxError("The document cannot be opened: " + path);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return FromBytes(bytes.str());
}

}  // namespace office
