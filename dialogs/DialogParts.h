// Template items and handlers the channel model's dialogs share.
#pragma once

#include <initializer_list>
#include <utility>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "mfc/CWnd.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

// A report-view list with a border and its header; its selection styles
// (by default, the selection stays shown while another control has the
// focus).
inline win32::DialogItemTemplate ReportListItem(int id, short x, short y, short cx, short cy,
                                                DWORD selection = LVS_SHOWSELALWAYS) {
  constexpr DWORD kStyle = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT;
  return win32::DialogItemTemplate{id, u"SysListView32", u"", kStyle | selection, 0, x, y, cx, cy};
}

// Sets each control's text to the language text of its number.
inline void SetDialogTexts(CWnd& dialog, std::initializer_list<std::pair<int, int>> controlTexts) {
  for (const auto& [id, text] : controlTexts) dialog.SetDlgItemText(id, LoadLangString(text));
}

// A box of the given size with only OK and Cancel at its bottom right.
inline void RegisterOkCancelTemplate(UINT id, short cx, short cy) {
  win32::DialogTemplate dialog;
  dialog.cx = cx;
  dialog.cy = cy;
  const short y = short(cy - 26);
  dialog.items = {
      win32::DialogItemTemplate{IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, short(cx - 119),
                                y, 54, 15},
      win32::DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, short(cx - 61), y,
                                54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(id), std::move(dialog));
}

// A help request (F1) in a dialog: for one of its windows, the program's
// help file at the dialog's topic; a request for a menu item opens nothing.
// Answers that the request was handled.
inline LRESULT OpenHelpTopic(HWND dialog, LPARAM request, DWORD context) {
  const auto* info = reinterpret_cast<const HELPINFO*>(request);
  if (info && info->iContextType == HELPINFO_WINDOW) HtmlHelp(dialog, g_strHelpFilePath, HH_HELP_CONTEXT, context);
  return TRUE;
}

// The current channel-set file and the running session's working settings
// copy, both in the data root.
inline CString DialogChannelSetPath() { return g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile; }
inline CString DialogWorkingCopyPath() { return g_strDataRoot + _T("\\SettingsTemp.dat"); }

// Text 189 followed by the file's name or path, as a warning.
inline void WarnFileNotOpened(HWND owner, const CString& name) {
  ShowAppMessage(owner, LoadLangString(189) + name, MB_OK | MB_ICONWARNING);
}
