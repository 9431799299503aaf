// Report documents rendered as the report factory renders them: the XML text
// parsed as a report document and drawn as an HTML page and as a PDF file
// in the layout of every report kind.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

constexpr int kKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 40, 41, 50, 99};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CXmlDocument document;
  if (!document.LoadXml(CString(win32::FromUtf8(std::string(reinterpret_cast<const char*>(data), size)).c_str())))
    return 0;  // text that is not XML, which no report generator writes
  QZRReports::CReportFactory factory;
  const std::u16string html = win32::WindowsPath((fuzz::ScratchFolder() / "REPORT.HTML").string());
  const std::u16string pdf = win32::WindowsPath((fuzz::ScratchFolder() / "REPORT.PDF").string());
  for (const int kind : kKinds) {
    factory.BuildReport(kind, &document, 10, QZRReports::CReportFactory::kHtml, 0, 0, html);
    factory.BuildReport(kind, &document, 10, QZRReports::CReportFactory::kPdf, 1, kind % 2, pdf);
  }
  return 0;
}
