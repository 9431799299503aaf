#include "reports/CReportFactory.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "mfc/CTime.h"
#include "win32/FileApi.h"
#include "win32/ShellOpen.h"

namespace {

std::unique_ptr<QZRReports::CReportFactory>& Factory() {
  static std::unique_ptr<QZRReports::CReportFactory> factory;
  return factory;
}

constexpr int kTextNoAssociatedProgram = 6191;

}  // namespace

namespace QZRReports {

// The HTML and PDF renderers are not part of the suite yet: the factory
// builds nothing, and says so by its answer.
bool CReportFactory::Build(int, xml::XmlDocument&, int, int, int, int, const CString&) { return false; }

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
