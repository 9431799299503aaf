// Report documents rendered as the report factory renders them: the XML text
// parsed as the report document, its content read out (header lines, tables
// with column widths and nested groups, picture sections) and written both
// as an HTML page and as a PDF file.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "com/ComError.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
#include "win32/Path.h"
#include "win32/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    CXmlDocument::LoadXml(CString(win32::FromUtf8(std::string(reinterpret_cast<const char*>(data), size)).c_str()));
  } catch (const _com_error&) {
    return 0;  // text that is not XML, as the program hears of it
  }
  QZRReports::CReportFactory factory;
  const std::u16string html = win32::WindowsPath((fuzz::ScratchFolder() / "REPORT.HTML").string());
  const std::u16string pdf = win32::WindowsPath((fuzz::ScratchFolder() / "REPORT.PDF").string());
  factory.Build(2, CXmlDocument::Document(), 10, QZRReports::CReportFactory::kHtml, 0, 0, CString(html.c_str()));
  factory.Build(2, CXmlDocument::Document(), 10, QZRReports::CReportFactory::kPdf, 1, 1, CString(pdf.c_str()));
  return 0;
}
