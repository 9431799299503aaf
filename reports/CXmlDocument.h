// The program's one report document: the XML tree, rooted at QZR_REPORT,
// that the report generators fill and the report factory renders. Every
// operation throws a COM error while no document is loaded.
#pragma once

#include "mfc/CString.h"
#include "xml/XmlDocument.h"

class CXmlDocument {
 public:
  // Parses the text as the new report document.
  static void LoadXml(const CString& text);
  static xml::XmlElement CreateElement(const CString& tag);
  static xml::XmlElement AppendToRoot(xml::XmlElement node);
  // The document itself, for the factory that renders it.
  static xml::XmlDocument& Document();
  static bool IsLoaded();
};

class CXmlNode {
 public:
  static xml::XmlElement AppendChild(xml::XmlElement parent, xml::XmlElement child);
  static xml::XmlElement SetText(xml::XmlElement element, const CString& text);
  static xml::XmlElement SetAttribute(xml::XmlElement element, const CString& name, const CString& value);
  // A new element with the tag and text, appended to the parent.
  static xml::XmlElement AppendTextChild(xml::XmlElement parent, const CString& tag, const CString& text);
};
