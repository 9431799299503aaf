// An XML document parsed from text or a file, as the DOM reads it, with the
// small part of the DOM that the suite's XML files need: elements by name,
// attributes, element text, appending elements and saving.
//
// Text given as a string is UTF-16 and taken as it stands: an encoding named
// in its XML declaration is not applied (a file's declaration is). Parsing
// never reaches the network, loads no DTD and expands no entities beyond the
// predefined ones.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xml {

class XmlDocument;
struct NodeMatch;

// A handle on one element of a document; valid while its document lives. A
// default-constructed handle is "none".
class XmlElement {
 public:
  XmlElement() = default;

  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const XmlElement& other) const { return node_ == other.node_; }

  std::u16string Name() const;
  // The text of every text node below the element, in document order.
  std::u16string Text() const;
  // Replaces the element's content with one text node.
  void SetText(std::u16string_view text);
  // The attribute's value, or nothing when the element has no such attribute.
  std::optional<std::u16string> Attribute(std::u16string_view name) const;

  // Elements of that name below this one at any depth, in document order.
  std::vector<XmlElement> Descendants(std::u16string_view name) const;
  // The first of them, or none.
  XmlElement FirstDescendant(std::u16string_view name) const;
  // Direct child elements of that name, in document order.
  std::vector<XmlElement> Children(std::u16string_view name) const;
  // Every direct child element, in document order.
  std::vector<XmlElement> ChildElements() const;

  // Creates an element of that name (no namespace) as the last child.
  XmlElement AppendChild(std::u16string_view name);
  // Moves an element of the same document (one made by CreateElement, say)
  // to be the last child; answers it.
  XmlElement AppendChild(XmlElement child);
  // Sets (or replaces) an attribute.
  void SetAttribute(std::u16string_view name, std::u16string_view value);

  // The first node an XPath expression selects with this element as the
  // context node (single-node selection, as the DOM's selectSingleNode).
  NodeMatch SelectFirst(std::u16string_view xpath) const;
  // The node that follows this element, passing over text that is only
  // white space (which the DOM drops when it loads a document).
  NodeMatch NextSibling() const;

 private:
  friend class XmlDocument;
  explicit XmlElement(void* node) : node_(node) {}
  void* node_ = nullptr;
};

// What a selection found: found is false when it failed or found nothing;
// element is none when the node found is not an element.
struct NodeMatch {
  bool found = false;
  XmlElement element;
};

class XmlDocument {
 public:
  // Codes of a failed load, as the DOM's parse error reports them.
  static constexpr int32_t kFileNotFound = static_cast<int32_t>(0x800C0006);
  // A document that is not well-formed: this base plus the parser's own
  // error number.
  static constexpr int32_t kNotWellFormedBase = static_cast<int32_t>(0xC00CE000);

  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Parses the text, replacing what the document held; true when it is a
  // well-formed document.
  bool LoadXml(std::u16string_view text);
  // Reads and parses the file at a suite path; on failure the document is
  // empty and the parse error tells why.
  bool Load(std::u16string_view path);
  // Writes the document to a suite path as UTF-8; false when it holds no
  // document or the file cannot be written.
  bool Save(std::u16string_view path) const;

  // The code and the reason and position of the last failed load, 0 and
  // empty after success.
  int32_t ParseErrorCode() const { return parseErrorCode_; }
  const std::u16string& ParseErrorReason() const { return parseError_; }
  // The name of the root element, empty when nothing is loaded.
  std::u16string RootName() const;
  // The root element, or none when nothing is loaded.
  XmlElement Root() const;
  // A new element of the document, not yet in its tree (until it is
  // appended somewhere it is freed with the document); none when nothing is
  // loaded.
  XmlElement CreateElement(std::u16string_view name);
  // The whole document as UTF-8 text with its declaration; empty when
  // nothing is loaded.
  std::string ToText() const;

 private:
  struct Tree;
  bool Parse(const std::string& utf8, const char* encoding);
  void Fail(int32_t code, std::u16string reason);

  std::unique_ptr<Tree> tree_;
  int32_t parseErrorCode_ = 0;
  std::u16string parseError_;
};

}  // namespace xml
