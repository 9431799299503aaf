// ValidateXmlFile: the check made before an XML file of the data root is
// handed to the code that reads it.

#include <string>

#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "xml/TextFile.h"
#include "xml/XmlDocument.h"

namespace {

void WarnAboutFile(int textNumber, LPCTSTR path) {
  ShowAppMessage(nullptr, LoadLangString(textNumber) + path, MB_OK | MB_ICONWARNING);
}

}  // namespace

bool ValidateXmlFile(LPCTSTR path) {
  xml::XmlDocument document;
  return ValidateXmlFile(path, document);
}

bool ValidateXmlFile(LPCTSTR path, xml::XmlDocument& document) {
  std::u16string text;
  if (!FileExists(path) || !xml::ReadTextFile(path, text)) {
    document.LoadXml(u"");
    WarnAboutFile(1044, path);
    return false;
  }
  if (text.empty()) {
    document.LoadXml(u"");
    WarnAboutFile(1151, path);
    return false;
  }
  if (document.LoadXml(text)) return true;
  WarnAboutFile(1152, path);
  return false;
}
