#include "designer/PanelsmithTexts.h"

#include <atomic>

#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/CWnd.h"
#include "win32/Module.h"

namespace {

// Written on the user-interface thread at start and end, read by any.
std::atomic<HMODULE> g_hPanelsmithLanguage{nullptr};

}  // namespace

bool LoadPanelsmithLanguage(LPCTSTR fileName) {
  if (g_hPanelsmithLanguage.load() != nullptr) return true;
  const HMODULE module = LoadLibrary(GetProgramFolderText() + _T("\\") + fileName);
  g_hPanelsmithLanguage = module;
  // The instrument, dialog and file code the designer shares with the main
  // program speaks the designer's language too: its texts come from the
  // designer's library, the suite's library giving only the numbers the
  // designer's does not hold.
  SetOwnLanguageLibrary(module);
  return module != nullptr;
}

void FreePanelsmithLanguage() {
  SetOwnLanguageLibrary(nullptr);
  if (const HMODULE module = g_hPanelsmithLanguage.exchange(nullptr)) FreeLibrary(module);
}

CString PanelsmithText(int number) { return LanguageLibraryText(g_hPanelsmithLanguage.load(), number); }

void SetPanelsmithTexts(CWnd& dialog, std::initializer_list<std::pair<int, int>> controlTexts) {
  for (const auto& [id, text] : controlTexts) dialog.SetDlgItemText(id, PanelsmithText(text));
}
