// ValidateXmlFile: the check made before an XML file of the data root is
// handed to the code that reads it.

#include <string>

#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "mfc/CFile.h"
#include "mfc/Exceptions.h"
#include "win32/CodePage.h"
#include "xml/XmlDocument.h"

namespace {

void WarnAboutFile(int textNumber, LPCTSTR path) {
  ShowAppMessage(nullptr, LoadLangString(textNumber) + path, MB_OK | MB_ICONWARNING);
}

// The whole file as text: UTF-16 after the byte-order mark FF FE, else the
// 8-bit text of the ANSI code page. False when it cannot be read.
bool ReadText(LPCTSTR path, std::u16string& text) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  try {
    if (file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) return false;
  } catch (CFileException* error) {
    error->Delete();
    return false;
  }
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    text = win32::FromCodePage(std::string_view(bytes).substr(2), 1200);
  } else {
    text = win32::FromCodePage(bytes, CP_ACP);
  }
  return true;
}

}  // namespace

bool ValidateXmlFile(LPCTSTR path) {
  std::u16string text;
  if (!FileExists(path) || !ReadText(path, text)) {
    WarnAboutFile(1044, path);
    return false;
  }
  if (text.empty()) {
    WarnAboutFile(1151, path);
    return false;
  }
  xml::XmlDocument document;
  if (document.LoadXml(text)) return true;
  WarnAboutFile(1152, path);
  return false;
}
