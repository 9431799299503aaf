/*
 * Turns a filled report document into an HTML page or a PDF file and opens the result with the
 * shell. BuildReport stores the output path that OpenReport later uses, so both calls must reach
 * the same factory object with no release in between. That object sits in one function-local
 * static, which the three free functions at the end create, drop or replace.
 */
#include "reports/CReportFactory.h"

#include <fstream>
#include <span>

#include "com/ComError.h"
#include "datafiles/MessageBoxes.h"
#include "reports/CHTMLBuilder.h"
#include "reports/CPDFBuilder.h"
#include "reports/TextCodePages.h"
#include "reports/CXmlDocument.h"
#include "reports/ReportBanner.h"
#include "reports/ReportFiles.h"
#include "win32/Path.h"
#include "win32/ShellOpen.h"

namespace {

std::unique_ptr<QZRReports::CReportFactory>& Factory() {
  static std::unique_ptr<QZRReports::CReportFactory> factory;
  return factory;
}

// The banner beside the page, where the page finds it by its bare name;
// none when the path names no folder.
void WriteBanner(const std::u16string& outputPath) {
  // For "C:\out\r.htm" the last backslash is at index 6, so the banner goes to
  // "C:\out\header.jpg".
  const size_t slash = outputPath.find_last_of(u'\\');
  if (slash == std::u16string::npos) return;
  const std::span<const unsigned char> banner = QZRReports::ReportBanner();
  std::ofstream file(win32::NativePath(outputPath.substr(0, slash) + u"\\header.jpg"), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(banner.data()), static_cast<std::streamsize>(banner.size()));
}

}  // namespace

namespace QZRReports {

void CReportFactory::BuildReport(int reportKind, CXmlDocument* document, int fontSize, int builderKind, int paperSize,
                                 int orientation, std::u16string outputPath) {
  // The path is stored before the checks, so OpenReport tries it even when nothing was built.
  m_outputPath = std::move(outputPath);
  if (!document || (builderKind != kHtml && builderKind != kPdf)) return;
  if (builderKind == kHtml) {
    if (!CHTMLBuilder::HasPage(reportKind)) return;
    CHTMLBuilder().Build(*document, m_outputPath, reportKind);
    WriteBanner(m_outputPath);
    return;
  }
  // A document without a root yields an empty node; the PDF is then saved without any layout
  // drawn.
  const CXmlNode root = document->Tree().Root() ? document->GetRoot() : CXmlNode();
  CPDFBuilder pdf;
  pdf.BeginDocument(SelectText(root, _T("HEADER/REPORT_TYPE")), fontSize, paperSize, orientation,
                    root.IsEmpty() ? std::vector<int>() : CollectTextCodePages(document->GetXml()));
  // What the layout drew is written even when the document lacks what it
  // needed: the report then shows that part empty.
  try {
    if (!root.IsEmpty()) RenderKind(reportKind, pdf, *document);
  } catch (const _com_error&) {
  }
  pdf.SaveToFile(CString(m_outputPath.c_str()));
  pdf.CloseDocument();
}

void CReportFactory::OpenReport() {
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecute(nullptr, _T("open"), m_outputPath.c_str(), nullptr, nullptr, SW_HIDE));
  // ShellExecute reports success with a value above 32, not with a real handle.
  if (result <= 32) ShowReportNotOpened(nullptr, CString(m_outputPath.c_str()));
}

}  // namespace QZRReports

// The static keeps ownership, so the pointer is dead after ReleaseReportFactory or
// InstallReportFactory.
QZRReports::CReportFactory* GetReportFactory() {
  if (!Factory()) Factory() = std::make_unique<QZRReports::CReportFactory>();
  return Factory().get();
}

void ReleaseReportFactory() { Factory().reset(); }

void InstallReportFactory(std::unique_ptr<QZRReports::CReportFactory> factory) { Factory() = std::move(factory); }
