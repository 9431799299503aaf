#include "LauncherSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "SessionEnvironment.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/LanguageTexts.h"

namespace fs = std::filesystem;

namespace sessiontest {

namespace {

constexpr UINT_PTR kLauncherCheckTimer = 0x7E57;
std::function<void()>* g_launcherCheck = nullptr;

// The start-up timer can show the file-names hint before the launcher's own
// run is answered, and the hint's loop would then run the checks while the
// hint keeps the launcher disabled, as a user never could: the checks wait
// until nothing is over the launcher.
void CALLBACK RunLauncherCheckWhenFree(HWND launcher, UINT, UINT_PTR timer, DWORD) {
  if (!::IsWindowEnabled(launcher) || g_launcherCheck == nullptr) return;
  ::KillTimer(launcher, timer);
  std::function<void()> check = std::move(*g_launcherCheck);
  g_launcherCheck = nullptr;
  check();
}

}  // namespace

INT_PTR RunLauncher(win32::ScriptedResponder& responder, const LauncherCheck& whileShown, const CString& commandLine) {
  CFocuslineDlg launcher(commandLine, nullptr);
  std::function<void()> check = [&] {
    if (whileShown) whileShown(launcher);
    launcher.SendMessage(WM_CLOSE);
  };
  responder.OnDialog(CFocuslineDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    g_launcherCheck = &check;
    ::SetTimer(window, kLauncherCheckTimer, 10, RunLauncherCheckWhenFree);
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
