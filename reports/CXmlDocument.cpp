/*
 * Builds, queries and serialises a report's XML tree. Loading fixes the root that selections and
 * appends start from; the writing helpers create an element, attach it and then fill it, and the
 * finished tree comes out as one string.
 */
#include "reports/CXmlDocument.h"

#include "com/ComError.h"
#include "win32/Utf.h"

namespace {

// The view borrows the string's buffer, so the string must outlive the call it is passed to.
std::u16string_view TextView(const CString& text) { return {text.GetString(), static_cast<size_t>(text.GetLength())}; }

}  // namespace

CXmlDocument::CXmlDocument() : m_document(std::make_unique<xml::XmlDocument>()) {}
CXmlDocument::~CXmlDocument() = default;

// The declaration MSXML takes as a processing instruction named "xml" is,
// for libxml2, the document's version and encoding: the parse fixes the
// text as UTF-8 and the serialiser writes both in front of the root.
bool CXmlDocument::LoadXml(const CString& text) {
  m_nothingFound = 0;
  const bool loaded = m_document->LoadXml(TextView(text));
  // Read again even after a failed parse, so that the root never refers to the replaced tree.
  m_root = m_document->Root();
  return loaded;
}

CXmlNode CXmlDocument::GetRoot() const {
  if (!m_root) throw _com_error(E_POINTER);
  return CXmlNode(m_root);
}

CXmlNode CXmlDocument::SelectNode(const CString& xpath) {
  // GetRoot throws before the flag is touched, so without a root the flag keeps its earlier value.
  const xml::NodeMatch match = GetRoot().Element().SelectFirst(TextView(xpath));
  m_nothingFound = match.found ? 0 : 1;
  return CXmlNode(match.element);
}

CXmlNode CXmlDocument::CreateElement(const CString& tagName) {
  const xml::XmlElement element = m_document->CreateElement(TextView(tagName));
  if (!element) throw _com_error(E_POINTER);
  return CXmlNode(element);
}

CXmlNode CXmlDocument::AppendToRoot(CXmlNode child) { return GetRoot().AppendChild(child); }

CXmlNode CXmlDocument::AppendTextChild(CXmlNode parent, const CString& tagName, const CString& text) {
  CXmlNode child = parent.AppendChild(CreateElement(tagName));
  // The child is already in the tree here; the node shares its element, so the text lands there.
  child.SetText(text);
  return child;
}

void CXmlDocument::AppendSplitElements(CXmlNode parent, const CString& text, const CString& delimiters,
                                       const CString& tagName) {
  int at = 0;
  // Tokenize advances `at` itself, and an empty token means the end: "a;;b" split at ";" appends
  // two elements, an empty text none.
  for (CString token = text.Tokenize(delimiters, at); !token.IsEmpty(); token = text.Tokenize(delimiters, at))
    AppendTextChild(parent, tagName, token);
}

CString CXmlDocument::GetXml() const {
  // Called only for its exception when there is no root.
  GetRoot();
  const std::u16string text = win32::FromUtf8(m_document->ToText());
  return CString(text.c_str(), static_cast<int>(text.size()));
}
