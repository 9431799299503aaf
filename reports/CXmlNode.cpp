/*
 * Wraps a tree element for reading, changing and walking. Uses of the element pass through one
 * check that throws on an empty node, and queries record their outcome in a flag kept by this copy
 * of the node, not by the shared element.
 */
#include "reports/CXmlNode.h"

#include "com/ComError.h"

namespace {

std::u16string_view NodeTextView(const CString& text) { return {text.GetString(), static_cast<size_t>(text.GetLength())}; }

CString NodeText(const std::u16string& text) { return CString(text.c_str(), static_cast<int>(text.size())); }

}  // namespace

xml::XmlElement CXmlNode::Checked() const {
  if (!m_element) throw _com_error(E_POINTER);
  return m_element;
}

CXmlNode CXmlNode::SelectNode(const CString& xpath) {
  const xml::NodeMatch match = Checked().SelectFirst(NodeTextView(xpath));
  // Set from the match and not from the element: a path that finds something other than an element
  // gives flag 0 and an empty node.
  m_nothingFound = match.found ? 0 : 1;
  return CXmlNode(match.element);
}

CString CXmlNode::GetText() const { return NodeText(Checked().Text()); }

CXmlNode& CXmlNode::SetText(const CString& text) {
  Checked().SetText(NodeTextView(text));
  return *this;
}

CString CXmlNode::GetAttribute(const CString& name) {
  // Set before the check, so the flag also reads 1 when an empty node throws.
  m_nothingFound = 1;
  const std::optional<std::u16string> value = Checked().Attribute(NodeTextView(name));
  if (!value) return CString();
  m_nothingFound = 0;
  return NodeText(*value);
}

CXmlNode& CXmlNode::SetAttribute(const CString& name, const CString& value) {
  Checked().SetAttribute(NodeTextView(name), NodeTextView(value));
  return *this;
}

CXmlNode CXmlNode::AppendChild(CXmlNode child) {
  Checked().AppendChild(child.Checked());
  return child;
}

bool CXmlNode::NextSibling(bool sameNameOnly) {
  const xml::NodeMatch sibling = Checked().NextSibling();
  // Only the immediate next sibling is compared: from the first of A, A, B, A the walk reaches the
  // second A and stops at B.
  const bool nameDiffers = sibling.found && sameNameOnly && sibling.element.Name() != m_element.Name();
  if (!sibling.found || nameDiffers) {
    m_nothingFound = 1;
    return false;
  }
  m_element = sibling.element;
  return true;
}

CString SelectText(const CXmlNode& node, const CString& xpath) {
  if (node.IsEmpty()) return CString();
  // SelectNode writes the flag, so it runs on a copy and the caller's node stays unchanged.
  CXmlNode from = node;
  const CXmlNode found = from.SelectNode(xpath);
  return found.IsEmpty() ? CString() : found.GetText();
}
