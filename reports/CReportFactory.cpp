#include "reports/CReportFactory.h"

#include <algorithm>
#include <array>

#include "datafiles/MessageBoxes.h"
#include "reports/CHTMLBuilder.h"
#include "reports/CPDFBuilder.h"
#include "reports/CXmlDocument.h"
#include "reports/ReportContent.h"
#include "win32/Path.h"
#include "win32/ShellOpen.h"

namespace {

std::unique_ptr<QZRReports::CReportFactory>& Factory() {
  static std::unique_ptr<QZRReports::CReportFactory> factory;
  return factory;
}

constexpr int kTextNoAssociatedProgram = 6191;

// The kinds that have an HTML page; kinds 41 and 50 are drawn as PDF only.
constexpr std::array<int, 14> kHtmlKinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 40};

}  // namespace

namespace QZRReports {

bool HasHtmlPage(int reportKind) {
  return std::find(kHtmlKinds.begin(), kHtmlKinds.end(), reportKind) != kHtmlKinds.end();
}

void CReportFactory::BuildReport(int reportKind, CXmlDocument* document, int fontSize, int builderKind, int paperSize,
                                 int orientation, std::u16string outputPath) {
  m_outputPath = std::move(outputPath);
  if (!document || (builderKind != kHtml && builderKind != kPdf)) return;
  const std::string path = win32::NativePath(m_outputPath);
  const ReportContent content = ReadReportContent(document->Tree());
  if (builderKind == kHtml) {
    if (HasHtmlPage(reportKind)) WriteHtmlReport(content, path);
    return;
  }
  WritePdfReport(content, path, static_cast<float>(fontSize), paperSize == 0 ? PaperSize::kA4 : PaperSize::kLetter,
                 orientation == 1);
}

void CReportFactory::OpenReport() {
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecute(nullptr, _T("open"), m_outputPath.c_str(), nullptr, nullptr, SW_HIDE));
  if (result <= 32) ShowWarningMessageId(nullptr, kTextNoAssociatedProgram);
}

}  // namespace QZRReports

QZRReports::CReportFactory* GetReportFactory() {
  if (!Factory()) Factory() = std::make_unique<QZRReports::CReportFactory>();
  return Factory().get();
}

void ReleaseReportFactory() { Factory().reset(); }

void InstallReportFactory(std::unique_ptr<QZRReports::CReportFactory> factory) { Factory() = std::move(factory); }
