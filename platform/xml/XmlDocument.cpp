#include "xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <string>

#include "win32/Utf.h"

namespace xml {

struct XmlDocument::Tree {
  explicit Tree(xmlDocPtr document) : doc(document) {}
  ~Tree() { xmlFreeDoc(doc); }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  xmlDocPtr doc;
};

namespace {

// The error text of a failed parse: libxml2's message and its line.
std::u16string DescribeError(xmlParserCtxtPtr context) {
  const xmlError* error = xmlCtxtGetLastError(context);
  if (!error || !error->message) return u"The document is not well-formed.";
  std::string message = error->message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return win32::FromUtf8(message + " (line " + std::to_string(error->line) + ")");
}

}  // namespace

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

bool XmlDocument::LoadXml(std::u16string_view text) {
  tree_.reset();
  parseError_.clear();
  const std::string utf8 = win32::ToUtf8(text);
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (!context) {
    parseError_ = u"Out of memory.";
    return false;
  }
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  // The text is UTF-8 now, whatever its declaration says.
  xmlDocPtr document = xmlCtxtReadMemory(context, utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", options);
  if (document && context->wellFormed) {
    tree_ = std::make_unique<Tree>(document);
  } else {
    parseError_ = DescribeError(context);
    if (document) xmlFreeDoc(document);
  }
  xmlFreeParserCtxt(context);
  return tree_ != nullptr;
}

std::u16string XmlDocument::RootName() const {
  if (!tree_) return {};
  const xmlNode* root = xmlDocGetRootElement(tree_->doc);
  return root ? win32::FromUtf8(reinterpret_cast<const char*>(root->name)) : std::u16string();
}

}  // namespace xml
