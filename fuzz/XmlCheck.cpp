// XML files checked before the suite uses them (any encoding the check
// accepts), and XML text parsed into a document.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "datafiles/Formatting.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/UserConstants.h"
#include "xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The check warns of a bad file in a message box: the user reads it and
  // presses OK.
  static const bool answered = (win32::SetModalResponder([](const win32::ModalRequest&) { return IDOK; }), true);
  (void)answered;
  ValidateXmlFile(win32::WindowsPath(fuzz::WriteScratchFile("input.xml", data, size)).c_str());
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  xml::XmlDocument document;
  if (document.LoadXml(text)) document.RootName();
  return 0;
}
