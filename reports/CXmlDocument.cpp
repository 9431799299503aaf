#include "reports/CXmlDocument.h"

#include "com/ComError.h"

namespace {

struct ReportDocument {
  xml::XmlDocument document;
  bool loaded = false;
};

ReportDocument& Report() {
  static ReportDocument report;
  return report;
}

xml::XmlDocument& Loaded() {
  if (!Report().loaded) throw _com_error(E_POINTER);
  return Report().document;
}

std::u16string_view View(const CString& text) { return {text.GetString(), static_cast<size_t>(text.GetLength())}; }

xml::XmlElement Checked(xml::XmlElement element) {
  Loaded();
  if (!element) throw _com_error(E_POINTER);
  return element;
}

}  // namespace

void CXmlDocument::LoadXml(const CString& text) {
  Report().loaded = Report().document.LoadXml(View(text));
  if (!Report().loaded) throw _com_error(E_FAIL);
}

xml::XmlElement CXmlDocument::CreateElement(const CString& tag) { return Loaded().CreateElement(View(tag)); }

xml::XmlElement CXmlDocument::AppendToRoot(xml::XmlElement node) {
  return Loaded().Root().AppendChild(Checked(node));
}

xml::XmlDocument& CXmlDocument::Document() { return Loaded(); }

bool CXmlDocument::IsLoaded() { return Report().loaded; }

xml::XmlElement CXmlNode::AppendChild(xml::XmlElement parent, xml::XmlElement child) {
  return Checked(parent).AppendChild(Checked(child));
}

xml::XmlElement CXmlNode::SetText(xml::XmlElement element, const CString& text) {
  Checked(element).SetText(View(text));
  return element;
}

xml::XmlElement CXmlNode::SetAttribute(xml::XmlElement element, const CString& name, const CString& value) {
  Checked(element).SetAttribute(View(name), View(value));
  return element;
}

xml::XmlElement CXmlNode::AppendTextChild(xml::XmlElement parent, const CString& tag, const CString& text) {
  return AppendChild(parent, SetText(CXmlDocument::CreateElement(tag), text));
}
