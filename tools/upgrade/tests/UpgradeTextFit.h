// The texts of a utility's progress dialog that do not show whole: the
// dialog opened on the frame's template with the utility's own values,
// before its run starts (the run waits for a timer), with the language
// library's texts.
#pragma once

#include <unistd.h>

#include <string>

#include "DialogTextFit.h"
#include "datafiles/LanguageTexts.h"
#include "tools/upgrade/frame/CUpgradeDlg.h"
#include "tools/upgrade/frame/UpgradeProgram.h"

namespace upgradetest {

inline std::string ClippedUpgradeTexts(CUpgradeDlg& dialog, const UpgradeValues& values, const std::string& name) {
  // The language library is found in the program folder.
  if (::chdir(AURELON_PROGRAM_DIR) != 0 || !LoadLanguageLibrary(_T("upgrade_lang.dll")))
    return "the language library did not load";
  RegisterUpgradeDialogTemplate(values);
  if (!dialog.Create(CUpgradeDlg::IDD)) return "the dialog did not open";
  const std::string clipped = textfit::ClippedTexts(dialog.m_hWnd, name);
  dialog.DestroyWindow();
  return clipped;
}

}  // namespace upgradetest
