// A report factory for the session window's tests: it builds the report as
// the program does, keeps the path of each report it built, and opens none.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "reports/CReportFactory.h"
#include "win32/Path.h"

class KeptReportFactory : public QZRReports::CReportFactory {
 public:
  explicit KeptReportFactory(std::vector<std::filesystem::path>& built) : built_(built) {}
  void BuildReport(int type, CXmlDocument* document, int size, int kind, int paper, int orientation,
                   std::u16string path) override {
    CReportFactory::BuildReport(type, document, size, kind, paper, orientation, path);
    if (std::filesystem::exists(win32::NativePath(path))) built_.push_back(win32::NativePath(path));
  }
  void OpenReport() override {}

 private:
  std::vector<std::filesystem::path>& built_;
};
