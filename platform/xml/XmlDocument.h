// An XML document parsed from text, as the DOM's loadXML reads it.
//
// The text is UTF-16 and taken as it stands: an encoding named in its XML
// declaration is not applied. Parsing never reaches the network or the file
// system (no external entities, no external DTD) and expands no entities
// beyond the predefined ones.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace xml {

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Parses the text, replacing what the document held; true when it is a
  // well-formed document.
  bool LoadXml(std::u16string_view text);

  // The reason and position of the last failed parse, empty after success.
  const std::u16string& ParseErrorReason() const { return parseError_; }
  // The name of the root element, empty when nothing is loaded.
  std::u16string RootName() const;

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
  std::u16string parseError_;
};

}  // namespace xml
