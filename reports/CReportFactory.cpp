#include "reports/CReportFactory.h"

#include "datafiles/LanguageTexts.h"
#include "reports/CHTMLBuilder.h"
#include "reports/CPDFBuilder.h"
#include "reports/ReportContent.h"
#include "datafiles/MessageBoxes.h"
#include "mfc/CTime.h"
#include "win32/FileApi.h"
#include "win32/Path.h"
#include "win32/ShellOpen.h"

namespace {

std::unique_ptr<QZRReports::CReportFactory>& Factory() {
  static std::unique_ptr<QZRReports::CReportFactory> factory;
  return factory;
}

constexpr int kTextNoAssociatedProgram = 6191;

}  // namespace

namespace QZRReports {

// Both renderers read the same content out of the document; the font size,
// paper and orientation matter to the PDF only.
bool CReportFactory::Build(int, xml::XmlDocument& document, int fontSize, int outputKind, int paperSize,
                           int orientation, const CString& outputPath) {
  if (outputKind != kHtml && outputKind != kPdf) return false;
  const std::string path = win32::NativePath(std::u16string_view(outputPath.GetString(), outputPath.GetLength()));
  const ReportContent content = ReadReportContent(document);
  if (outputKind == kHtml) return WriteHtmlReport(content, path);
  return WritePdfReport(content, path, static_cast<float>(fontSize),
                        paperSize == 0 ? PaperSize::kA4 : PaperSize::kLetter, orientation == 1);
}

bool CReportFactory::Open(const CString& outputPath) {
  const auto result = reinterpret_cast<INT_PTR>(ShellExecute(nullptr, _T("open"), outputPath, nullptr, nullptr, SW_SHOW));
  if (result > 32) return true;
  ShowWarningMessageId(nullptr, kTextNoAssociatedProgram);
  return false;
}

}  // namespace QZRReports

QZRReports::CReportFactory* GetReportFactory() {
  if (!Factory()) Factory() = std::make_unique<QZRReports::CReportFactory>();
  return Factory().get();
}

void ReleaseReportFactory() { Factory().reset(); }

void InstallReportFactory(std::unique_ptr<QZRReports::CReportFactory> factory) { Factory() = std::move(factory); }

CString CreateUniqueFolder(const CString& base, const CString& prefix) {
  // The base and the folders above it are made as needed.
  for (int at = base.Find(_T('\\'), 1); at > 0; at = base.Find(_T('\\'), at + 1))
    CreateDirectory(base.Left(at), nullptr);
  CreateDirectory(base, nullptr);
  const CString stamp = CTime::GetCurrentTime().Format(_T("%Y%m%d_%H%M%S"));
  for (int number = 1; number <= 1000; ++number) {
    CString folder;
    folder.Format(_T("%s\\%s_%s_%d\\"), base.GetString(), prefix.GetString(), stamp.GetString(), number);
    if (CreateDirectory(folder, nullptr)) return folder;
  }
  return CString();
}
