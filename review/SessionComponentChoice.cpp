/*
 * Lets the user pick another channel set or script for a session and makes the pick current in the
 * program-wide state. Both functions store the new file name first and then rebuild the session's
 * working copies, putting the old names back when that fails. Only a dialog left without OK
 * reports kCancelled; an empty pick, the same file or a failed rebuild reports kUnchanged.
 */
#include "review/SessionComponentChoice.h"

#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ProgramObjects.h"
#include "review/CSelectChannelSet.h"
#include "review/CSelectProtocol.h"

ComponentChoice ChooseSessionChannelSet(CWnd* parent, const CString& currentSet) {
  CSelectChannelSet choice(0, parent, 0);
  if (choice.DoModal() != IDOK) return ComponentChoice::kCancelled;
  // The comparison ignores case, so a name that differs only in case counts as the same set and
  // nothing is rebuilt.
  if (choice.m_strSelectedFile.IsEmpty() || choice.m_strSelectedFile.CompareNoCase(currentSet) == 0)
    return ComponentChoice::kUnchanged;
  // Must be set before CreateSessionSettingsTemp, which is handed only the window and the folder,
  // not the chosen set.
  Program().m_strCurrentChannelSetFile = choice.m_strSelectedFile;
  g_strCurrentFavourite.Empty();
  if (CreateSessionSettingsTemp(parent->GetSafeHwnd(), CurrentSessionFolder())) return ComponentChoice::kChosen;
  Program().m_strCurrentChannelSetFile = currentSet;
  return ComponentChoice::kUnchanged;
}

ComponentChoice ChooseSessionScript(CWnd* parent, const CString& currentSet, const CString& currentScript,
                                    bool& settingsRebuilt) {
  // Cleared first so that the early returns leave it false.
  settingsRebuilt = false;
  CSelectProtocol choice(parent, CSelectProtocol::kStoredSessionMode, 0);
  choice.m_strSelectedScript = currentScript;
  const bool chosen = choice.DoModal() == IDOK;
  // Restores the channel set as well as the script, since the set can change while the dialog is
  // open, even when it is then cancelled.
  auto putBack = [&] {
    Program().m_strCurrentChannelSetFile = currentSet;
    Program().m_strCurrentScriptFile = currentScript;
  };
  if (!chosen) {
    putBack();
    return ComponentChoice::kCancelled;
  }
  const CString script = choice.m_strSelectedScript;
  if (script.IsEmpty() || script.CompareNoCase(currentScript) == 0) return ComponentChoice::kUnchanged;
  Program().m_strCurrentScriptFile = script;
  g_strCurrentFavourite.Empty();
  // The same channel set keeps the working copy it had.
  settingsRebuilt = Program().m_strCurrentChannelSetFile.CompareNoCase(currentSet) != 0;
  const HWND owner = parent->GetSafeHwnd();
  // The settings are rebuilt only for a different channel set, and the protocol copy is loaded
  // only if that succeeded. A failure of either step puts both names back.
  if ((settingsRebuilt && !CreateSessionSettingsTemp(owner, CurrentSessionFolder())) ||
      !LoadSessionProtocolCopy(owner, g_nCurrentSessionID)) {
    putBack();
    return ComponentChoice::kUnchanged;
  }
  return ComponentChoice::kChosen;
}
