// One element of a report document, as a light value: copies share the
// element, which lives as long as its document. The not-found flag tells
// whether the last query made on this node found what it asked for; a node
// that found nothing (or found a node that is not an element) is empty, and
// any use of an empty node throws the COM error E_POINTER, so callers test
// the flag of what they selected from before they use the result.
#pragma once

#include "mfc/CString.h"
#include "xml/XmlDocument.h"

class CXmlNode {
 public:
  CXmlNode() = default;
  explicit CXmlNode(xml::XmlElement element) : m_element(element) {}

  // Single-node XPath relative to this element; sets this node's flag.
  CXmlNode SelectNode(const CString& xpath);
  int NothingFound() const { return m_nothingFound; }
  // The text of the element and everything below it.
  CString GetText() const;
  CXmlNode& SetText(const CString& text);
  // The attribute's value; the flag is 1 when there is no such attribute
  // (an attribute whose value is empty answers an empty text with flag 0).
  CString GetAttribute(const CString& name);
  CXmlNode& SetAttribute(const CString& name, const CString& value);
  // Appends the child's element as this element's last child; answers the
  // child.
  CXmlNode AppendChild(CXmlNode child);
  // Moves this node to the element's next sibling (with sameNameOnly, only
  // to one of the same name); false, the flag 1 and the node unchanged when
  // there is none. A sibling that is not an element leaves the node empty.
  bool NextSibling(bool sameNameOnly);

  bool IsEmpty() const { return !m_element; }
  // The element itself, for the renderers that walk the tree.
  xml::XmlElement Element() const { return m_element; }

 private:
  xml::XmlElement Checked() const;

  xml::XmlElement m_element;
  int m_nothingFound = 0;
};

// The text of the element the path selects below the node, or an empty text
// when the node is empty or the path finds no element: how every renderer
// reads an element the document should hold, so a missing one shows empty
// instead of ending the report.
CString SelectText(const CXmlNode& node, const CString& xpath);
