// Documents the word processor's server opens: a template copy or any file
// a user put in its place. Read, edited at its first bookmark and written
// back, the way a report goes through it.
#include <cstdint>
#include <string>

#include "docx/DocxModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto document = office::DocxDocument::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (!document->Bookmarks().empty()) {
      auto span = document->Bookmarks().begin()->second;
      document->InsertText(std::min(span->end, document->Length() - 1), u"a\tb\nc\td\n");
      office::Span table = *span;
      document->ConvertToTable(table, 2, "TableGrid1");
    }
    office::DocxDocument::FromBytes(document->ToBytes());
  } catch (const office::DocxError&) {
  }
  return 0;
}
