#include "LauncherSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "SessionEnvironment.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/LanguageTexts.h"

namespace fs = std::filesystem;

namespace sessiontest {

INT_PTR RunLauncher(win32::ScriptedResponder& responder, const LauncherCheck& whileShown, const CString& commandLine) {
  CFocuslineDlg launcher(commandLine, nullptr);
  responder.OnDialog(CFocuslineDlg::IDD, [&](HWND) -> win32::ModalAnswer {
    if (whileShown) whileShown(launcher);
    launcher.SendMessage(WM_CLOSE);
    return std::nullopt;
  }, 1);
  // The start-up timer may show the file-names hint before the checks run.
  responder.OnDialog(CShowFileNamesPopup::IDD, IDCANCEL);
  return launcher.DoModal();
}

std::u16string TextWithNumber(int text, int number) {
  CString formatted;
  formatted.Format(LoadLangString(text).GetString(), number);
  return std::u16string(formatted.GetString());
}

void MakeClientDatabase(const fs::path& path, CADODatabase& database) {
  fs::copy_file(AppFolder() / "Main.emp", path, fs::copy_options::overwrite_existing);
  ASSERT_TRUE(database.Open(SuitePath(path)));
}

}  // namespace sessiontest
