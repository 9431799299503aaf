#include "xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win32/Path.h"
#include "win32/Utf.h"

namespace xml {

struct XmlDocument::Tree {
  explicit Tree(xmlDocPtr document) : doc(document) {}
  ~Tree() {
    // Elements made for the tree but never put in it are not the tree's.
    for (xmlNodePtr node : created)
      if (!node->parent) xmlFreeNode(node);
    xmlFreeDoc(doc);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  xmlDocPtr doc;
  std::vector<xmlNodePtr> created;
};

namespace {

xmlNodePtr Node(void* node) { return static_cast<xmlNodePtr>(node); }

std::string Utf8(std::u16string_view text) { return win32::ToUtf8(text); }

bool IsElementNamed(const xmlNode* node, const std::string& name) {
  return node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name);
}

void CollectDescendants(xmlNodePtr parent, const std::string& name, std::vector<xmlNodePtr>& found) {
  for (xmlNodePtr child = parent->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (IsElementNamed(child, name)) found.push_back(child);
    CollectDescendants(child, name, found);
  }
}

}  // namespace

std::u16string XmlElement::Name() const {
  return node_ ? win32::FromUtf8(reinterpret_cast<const char*>(Node(node_)->name)) : std::u16string();
}

std::u16string XmlElement::Text() const {
  if (!node_) return {};
  xmlChar* content = xmlNodeGetContent(Node(node_));
  if (!content) return {};
  std::u16string text = win32::FromUtf8(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return text;
}

void XmlElement::SetText(std::u16string_view text) {
  if (!node_) return;
  // xmlNodeSetContent would take entity references in the text literally.
  xmlChar* escaped = xmlEncodeSpecialChars(Node(node_)->doc, reinterpret_cast<const xmlChar*>(Utf8(text).c_str()));
  xmlNodeSetContent(Node(node_), escaped);
  xmlFree(escaped);
}

std::optional<std::u16string> XmlElement::Attribute(std::u16string_view name) const {
  if (!node_) return std::nullopt;
  xmlChar* value = xmlGetProp(Node(node_), reinterpret_cast<const xmlChar*>(Utf8(name).c_str()));
  if (!value) return std::nullopt;
  std::u16string text = win32::FromUtf8(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

std::vector<XmlElement> XmlElement::Descendants(std::u16string_view name) const {
  std::vector<xmlNodePtr> found;
  if (node_) CollectDescendants(Node(node_), Utf8(name), found);
  std::vector<XmlElement> elements;
  elements.reserve(found.size());
  for (xmlNodePtr node : found) elements.push_back(XmlElement(node));
  return elements;
}

XmlElement XmlElement::FirstDescendant(std::u16string_view name) const {
  const std::vector<XmlElement> found = Descendants(name);
  return found.empty() ? XmlElement() : found.front();
}

std::vector<XmlElement> XmlElement::Children(std::u16string_view name) const {
  std::vector<XmlElement> found;
  if (!node_) return found;
  const std::string wanted = Utf8(name);
  for (xmlNodePtr child = Node(node_)->children; child; child = child->next)
    if (IsElementNamed(child, wanted)) found.push_back(XmlElement(child));
  return found;
}

std::vector<XmlElement> XmlElement::ChildElements() const {
  std::vector<XmlElement> found;
  if (!node_) return found;
  for (xmlNodePtr child = Node(node_)->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) found.push_back(XmlElement(child));
  return found;
}

XmlElement XmlElement::AppendChild(std::u16string_view name) {
  if (!node_) return {};
  xmlNodePtr child = xmlNewDocNode(Node(node_)->doc, nullptr, reinterpret_cast<const xmlChar*>(Utf8(name).c_str()),
                                   nullptr);
  if (!child) return {};
  return XmlElement(xmlAddChild(Node(node_), child));
}

XmlElement XmlElement::AppendChild(XmlElement child) {
  if (!node_ || !child.node_ || Node(child.node_)->doc != Node(node_)->doc) return {};
  xmlUnlinkNode(Node(child.node_));
  return XmlElement(xmlAddChild(Node(node_), Node(child.node_)));
}

void XmlElement::SetAttribute(std::u16string_view name, std::u16string_view value) {
  if (!node_) return;
  xmlSetProp(Node(node_), reinterpret_cast<const xmlChar*>(Utf8(name).c_str()),
             reinterpret_cast<const xmlChar*>(Utf8(value).c_str()));
}

namespace {

// A path that is one plain element name selects the first child of that
// name: answered without the XPath engine, whose context costs more than
// the walk (report layouts ask this once a cell).
bool IsPlainName(std::u16string_view xpath) {
  if (xpath.empty() || (xpath[0] >= u'0' && xpath[0] <= u'9')) return false;
  return std::all_of(xpath.begin(), xpath.end(), [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
  });
}

}  // namespace

NodeMatch XmlElement::SelectFirst(std::u16string_view xpath) const {
  NodeMatch match;
  if (!node_) return match;
  if (IsPlainName(xpath)) {
    const std::string name = Utf8(xpath);
    for (xmlNodePtr child = Node(node_)->children; child; child = child->next) {
      if (!IsElementNamed(child, name) || child->ns) continue;
      match.found = true;
      match.element = XmlElement(child);
      break;
    }
    return match;
  }
  xmlXPathContextPtr context = xmlXPathNewContext(Node(node_)->doc);
  if (!context) return match;
  context->node = Node(node_);
  // A malformed expression is answered as "nothing found", without libxml2
  // printing its complaint.
  context->error = [](void*, auto) {};
  xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(Utf8(xpath).c_str()), context);
  if (result && result->type == XPATH_NODESET && result->nodesetval && result->nodesetval->nodeNr > 0) {
    xmlNodePtr first = result->nodesetval->nodeTab[0];
    match.found = true;
    if (first->type == XML_ELEMENT_NODE) match.element = XmlElement(first);
  }
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(context);
  return match;
}

NodeMatch XmlElement::NextSibling() const {
  NodeMatch match;
  if (!node_) return match;
  xmlNodePtr sibling = Node(node_)->next;
  while (sibling && xmlIsBlankNode(sibling)) sibling = sibling->next;
  if (!sibling) return match;
  match.found = true;
  if (sibling->type == XML_ELEMENT_NODE) match.element = XmlElement(sibling);
  return match;
}

XmlElement XmlDocument::CreateElement(std::u16string_view name) {
  if (!tree_) return {};
  xmlNodePtr node = xmlNewDocNode(tree_->doc, nullptr, reinterpret_cast<const xmlChar*>(Utf8(name).c_str()), nullptr);
  if (!node) return {};
  tree_->created.push_back(node);
  return XmlElement(node);
}

std::string XmlDocument::ToText() const {
  if (!tree_) return {};
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(tree_->doc, &text, &size, "UTF-8");
  std::string result(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
  xmlFree(text);
  return result;
}

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

void XmlDocument::Fail(int32_t code, std::u16string reason) {
  parseErrorCode_ = code;
  parseError_ = std::move(reason);
}

bool XmlDocument::Parse(const std::string& utf8, const char* encoding) {
  tree_.reset();
  Fail(0, {});
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (!context) {
    Fail(static_cast<int32_t>(0x8007000E), u"Out of memory.");
    return false;
  }
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr document = xmlCtxtReadMemory(context, utf8.data(), static_cast<int>(utf8.size()), nullptr, encoding, options);
  if (document && context->wellFormed) {
    tree_ = std::make_unique<Tree>(document);
  } else {
    const xmlError* error = xmlCtxtGetLastError(context);
    std::string message = error && error->message ? error->message : "The document is not well-formed.";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    if (error) message += " (line " + std::to_string(error->line) + ")";
    Fail(kNotWellFormedBase + (error ? error->code : 0), win32::FromUtf8(message));
    if (document) xmlFreeDoc(document);
  }
  xmlFreeParserCtxt(context);
  return tree_ != nullptr;
}

bool XmlDocument::LoadXml(std::u16string_view text) {
  // The text is UTF-8 now, whatever its declaration says.
  return Parse(Utf8(text), "UTF-8");
}

bool XmlDocument::Load(std::u16string_view path) {
  std::ifstream file(win32::NativePath(path), std::ios::binary);
  if (path.empty() || !file) {
    tree_.reset();
    Fail(kFileNotFound, u"The system cannot locate the object specified.");
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return Parse(bytes, nullptr);
}

bool XmlDocument::Save(std::u16string_view path) const {
  if (!tree_ || path.empty()) return false;
  return xmlSaveFileEnc(win32::NativePath(path).c_str(), tree_->doc, "UTF-8") >= 0;
}

std::u16string XmlDocument::RootName() const { return Root().Name(); }

XmlElement XmlDocument::Root() const {
  if (!tree_) return {};
  return XmlElement(xmlDocGetRootElement(tree_->doc));
}

}  // namespace xml
