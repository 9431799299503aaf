// A report document: the XML tree, rooted at QZR_REPORT, that a report
// generator fills and the report factory renders. Each report owner holds
// its own (the session report generator, the labels report, the trend
// window, the statistics reports); the nodes taken from it are valid while
// it lives. The not-found flag tells whether the last selection made from
// the document found an element; using the root of a document that holds
// none throws the COM error E_POINTER.
#pragma once

#include <memory>

#include "mfc/CString.h"
#include "reports/CXmlNode.h"
#include "xml/XmlDocument.h"

class CXmlDocument {
 public:
  CXmlDocument();
  ~CXmlDocument();
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // Parses the text as the document, replacing what it held; false when the
  // text is not well-formed XML (the document then has no root).
  bool LoadXml(const CString& text);
  CXmlNode GetRoot() const;
  // Single-node XPath relative to the root; sets the document's flag.
  CXmlNode SelectNode(const CString& xpath);
  int NothingFound() const { return m_nothingFound; }
  // A new element of the document, not yet in the tree.
  CXmlNode CreateElement(const CString& tagName);
  // Appends the child as the root's last child; answers the child.
  CXmlNode AppendToRoot(CXmlNode child);
  // The writers' step: a new element of the tag, appended to the parent,
  // holding the text; answers it.
  CXmlNode AppendTextChild(CXmlNode parent, const CString& tagName, const CString& text);
  // One element named tagName under the parent for each token of the text
  // split at any of the delimiters (runs of them count as one).
  void AppendSplitElements(CXmlNode parent, const CString& text, const CString& delimiters, const CString& tagName);
  // The whole document as XML text, beginning with the declaration of
  // version 1.0 and UTF-8 that every report document carries.
  CString GetXml() const;

  // The tree itself, for the renderers; valid while the document is loaded.
  const xml::XmlDocument& Tree() const { return *m_document; }

 private:
  std::unique_ptr<xml::XmlDocument> m_document;
  xml::XmlElement m_root;
  int m_nothingFound = 0;
};
