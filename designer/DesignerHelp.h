// The designer's own help file beside its program, and the help key of its
// dialogs: a request for one of a dialog's windows opens the dialog's topic.
#pragma once

#include "datafiles/ProgramTexts.h"
#include "win32/HtmlHelp.h"
#include "win32/UserTypes.h"

inline CString DesignerHelpFilePath() { return g_strAppFolder + u"\\PanelsmithHelp.chm"; }

// Answers that the request was handled.
inline LRESULT OpenDesignerHelpTopic(HWND dialog, LPARAM request, DWORD context) {
  const auto* info = reinterpret_cast<const HELPINFO*>(request);
  if (info && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(dialog, DesignerHelpFilePath(), HH_HELP_CONTEXT, context);
  return TRUE;
}
