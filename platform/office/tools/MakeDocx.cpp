// MakeDocx BODY.xml OUT.docx: a document of the suite's standard parts
// (styles, content types, relationships) around the body part given; the
// report templates are made with it at build time.
#include <fstream>
#include <iostream>
#include <sstream>

#include "docx/DocxBlank.h"
#include "docx/DocxModel.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: MakeDocx BODY.xml OUT.docx\n";
    return 2;
  }
  std::ifstream body(argv[1], std::ios::binary);
  if (!body) {
    std::cerr << "MakeDocx: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << body.rdbuf();
  try {
    const std::string package = office::PackageWithBody(text.str());
    // Read back, so that a template the document layer cannot read fails
    // the build rather than a report.
    office::DocxDocument::FromBytes(package);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(package.data(), static_cast<std::streamsize>(package.size()));
    if (!out) throw office::DocxError(std::string("cannot write ") + argv[2]);
  } catch (const office::DocxError& error) {
    std::cerr << "MakeDocx: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
