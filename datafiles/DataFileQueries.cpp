/*
 * Turns the bare name of a channel set, script, screen or favourite into a path below the data
 * root and reads single values from that file's information. The path helpers answer with an empty
 * path for a name they refuse, and QueryDescription and QueryId test for it before they call a
 * reader. Nothing is cached here, so a query reads its file afresh. The save dialog at the end
 * goes the other way, from the path the user picked back to a bare script name.
 */
#include "datafiles/DataFileQueries.h"

#include "datafiles/CSaveFileDialog.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "win32/FileApi.h"

namespace {

// The longest name the save dialog's name buffer holds.
constexpr int kMaxScriptNameLength = 259;

// Names come from databases and scripts: one that would lead out of its
// folder gives no path and reads as a file that is not there, so no file
// elsewhere is read, or stamped as reading an older one's information does.
CString InFolder(const CString& folder, const CString& name) {
  return contentcopy::IsPlainName(name) ? g_strDataRoot + folder + name : CString();
}

// The folder texts carry both backslashes because InFolder joins its parts without adding one:
// data root, then "\Channels\", then "Alpha.chs".
CString SetPath(const CString& name) { return InFolder(_T("\\Channels\\"), name); }
CString ScriptPath(const CString& name) { return InFolder(_T("\\Scripts\\"), name); }
CString PresetPath(const CString& name) { return InFolder(_T("\\Presets\\"), name); }

// A channel-set name of four characters or fewer gives an empty folder
// part.
CString ScreenPath(const CString& channelSet, const CString& screen) {
  // "Alpha.chs" has 9 characters, so 5 are kept and the screen is looked for in "\Screens\Alpha\".
  // The cut counts characters and does not look for a dot.
  const int kept = channelSet.GetLength() - 4;
  const CString folder = kept > 0 ? channelSet.Left(kept) : CString();
  // InFolder tests only the name it is given, so the folder part, itself cut from a name, is
  // tested here before it goes into the path.
  if (!contentcopy::IsPlainName(folder)) return CString();
  return InFolder(_T("\\Screens\\") + folder + _T("\\"), screen);
}

// Only a null pointer selects the current name; an empty string stays an empty name.
CString NameOrCurrent(LPCTSTR name, const CString& current) { return name != nullptr ? CString(name) : current; }

// Reads the information of the path into info and hands it to take; the
// description form reports a failure with text 189 and the name.
template <class Info, class Reader, class Take>
bool QueryInfo(Reader reader, const CString& path, Take take) {
  Info info;
  // take runs only after a successful read, so on failure the caller's variable keeps the value it
  // had. QueryId relies on this for its -1.
  if (!reader(info, path, false)) return false;
  take(info);
  return true;
}

template <class Info, class Reader>
bool QueryDescription(Reader reader, CString& description, const CString& path, const CString& name, HWND owner,
                      bool showMessage) {
  // Emptied first, so that no failure leaves an earlier description behind.
  description.Empty();
  if (!path.IsEmpty() && QueryInfo<Info>(reader, path, [&](const Info& info) { description = info.Description; }))
    return true;
  if (showMessage) ShowSessionWarningWithName(owner, 189, name);
  return false;
}

template <class Info, class Reader, class Id>
int QueryId(Reader reader, const CString& path, Id id) {
  if (path.IsEmpty() || !FileExists(path)) return 0;
  // Stands until a read succeeds, which tells an existing but unreadable file from the 0 of a
  // missing file or a refused name.
  int result = -1;
  QueryInfo<Info>(reader, path, [&](const Info& info) { result = id(info); });
  return result;
}

// Each forbidden character becomes one "_", so the length changes only in the final cut: "A/B:
// 50%" gives "A_B_ 50_".
CString CleanedScriptName(const CString& proposed) {
  CString cleaned = proposed;
  for (TCHAR c : {_T('\\'), _T('/'), _T(':'), _T('*'), _T('?'), _T('"'), _T('<'), _T('>'), _T('%'), _T('|')}) {
    cleaned.Replace(c, _T('_'));
  }
  return cleaned.Left(kMaxScriptNameLength);
}

CString ScriptFilter() {
  const CString description = LoadLangString(2034) + _T(" (*.prt)");
  const CString pattern = _T("*.prt");
  CString filter = description;
  // The length of 1 is needed, as a string built from the literal alone would end before the null
  // character. The filter is a description and a pattern, each closed by a null; the string's own
  // terminator adds the second null that ends a Windows filter list.
  filter += CString(_T("\0"), 1);
  filter += pattern;
  filter += CString(_T("\0"), 1);
  return filter;
}

// The chosen path cut before the first dot of its file name (unless that
// name starts with it) and given ".prt".
CString AsScriptPath(const CString& chosen) {
  const int separator = chosen.ReverseFind(_T('\\'));
  // The search starts behind the last backslash, so dots in folder names do not count.
  // "C:\Data\my.old.prt" becomes "C:\Data\my.prt", "my" becomes "my.prt", and a name that is just
  // ".prt" becomes ".prt.prt".
  const int dot = chosen.Find(_T('.'), separator + 1);
  const bool cut = dot >= 0 && dot > separator + 1;
  return (cut ? chosen.Left(dot) : chosen) + _T(".prt");
}

// Without a backslash ReverseFind gives -1, so Mid starts at 0 and returns the whole text.
CString FileNamePart(const CString& path) { return path.Mid(path.ReverseFind(_T('\\')) + 1); }

// An existing script may be replaced after Yes to text 768; it is deleted
// first unless it is the current script, which its editor writes over.
bool AcceptExistingScript(const CString& path, HWND owner) {
  g_strMessage.Format(LoadLangString(768).GetString(), path.GetString());
  // No is the default button, so pressing Enter unread does not replace a script.
  if (ShowAppMessage(owner, g_strMessage, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
  // Compared without regard to case, as Windows file names are, so a different spelling of the
  // current script does not get it deleted.
  if (FileNamePart(path).CompareNoCase(Program().m_strCurrentScriptFile) != 0) DeleteFile(path);
  return true;
}

}  // namespace

bool GetChannelSetDescription(CString& description, const CString& channelSet, HWND owner, bool showMessage) {
  return QueryDescription<TChannelSetFileInfo>(ReadChannelSetFileInfo, description, SetPath(channelSet),
                                               channelSet, owner, showMessage);
}

bool GetScriptDescription(CString& description, const CString& script, HWND owner, bool showMessage) {
  return QueryDescription<TScriptFileInfo>(ReadScriptFileInfo, description, ScriptPath(script), script, owner,
                                           showMessage);
}

bool GetScreenDescription(CString& description, const CString& screen, HWND owner, bool showMessage) {
  return QueryDescription<TScreenFileInfo>(ReadScreenFileInfo, description,
                                           ScreenPath(Program().m_strCurrentChannelSetFile, screen), screen, owner,
                                           showMessage);
}

bool GetScriptChannelSet(CString& channelSet, const CString& script, HWND owner, bool showMessage) {
  channelSet.Empty();
  if (script.IsEmpty()) {
    ShowSessionWarning(owner, 2556);
    return false;
  }
  TScriptFileInfo info;
  const CString path = ScriptPath(script);
  // A refused name ends like an unreadable file; showMessage decides about this message only.
  if (path.IsEmpty() || !ReadScriptFileInfo(info, path, false)) {
    if (showMessage) ShowSessionWarningWithName(owner, 189, script);
    return false;
  }
  if (info.ChannelSet.IsEmpty()) {
    ShowSessionWarning(owner, 6043);
    return false;
  }
  channelSet = info.ChannelSet;
  return true;
}

int GetChannelSetId(LPCTSTR channelSet) {
  return QueryId<TChannelSetFileInfo>(ReadChannelSetFileInfo,
                                      SetPath(NameOrCurrent(channelSet, Program().m_strCurrentChannelSetFile)),
                                      [](const TChannelSetFileInfo& info) { return info.SetID; });
}

// ProtocolID is the script's own identifier here, while the field of the same name in
// TChannelSetFileInfo is the encoder protocol that GetScriptEncoderProtocol returns.
int GetScriptId(LPCTSTR script) {
  return QueryId<TScriptFileInfo>(ReadScriptFileInfo,
                                  ScriptPath(NameOrCurrent(script, Program().m_strCurrentScriptFile)),
                                  [](const TScriptFileInfo& info) { return info.ProtocolID; });
}

int GetPresetId(LPCTSTR favourite) {
  return QueryId<TFavouriteFileInfo>(ReadFavouriteFileInfo, PresetPath(NameOrCurrent(favourite, g_strCurrentFavourite)),
                                     [](const TFavouriteFileInfo& info) { return info.PresetID; });
}

// Unlike in the other identifier queries, a null name is not replaced by the current one.
int GetScreenId(LPCTSTR channelSet, LPCTSTR screen) {
  return QueryId<TScreenFileInfo>(ReadScreenFileInfo,
                                  ScreenPath(NameOrCurrent(channelSet, CString()), NameOrCurrent(screen, CString())),
                                  [](const TScreenFileInfo& info) { return info.ScreenID; });
}

uint8_t GetScriptEncoderProtocol(const CString& script, HWND owner) {
  constexpr uint8_t kUnknown = 255;
  // Returns before GetScriptChannelSet could show text 2556 for the empty name. The false passed
  // below silences text 189 only; a script without a channel set still brings up text 6043.
  if (script.IsEmpty()) return kUnknown;
  CString channelSet;
  if (!GetScriptChannelSet(channelSet, script, owner, false)) return kUnknown;
  TChannelSetFileInfo info;
  if (!ReadChannelSetFileInfo(info, SetPath(channelSet), false)) return kUnknown;
  return info.ProtocolID;
}

bool AskScriptFileName(CString& fileName, const CString& proposed, HWND owner) {
  const CString folder = g_strDataRoot + _T("\\Scripts");
  CSaveFileDialog dialog(_T("prt"), folder + _T("\\") + CleanedScriptName(proposed),
                         OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ScriptFilter(), owner, LoadLangString(764));
  CString path;
  for (;;) {
    if (dialog.DoModal() != IDOK) {
      // A Windows file dialog can change the current directory of the process, so both ways out
      // set it to the application folder.
      SetCurrentDirectory(g_strAppFolder);
      return false;
    }
    path = AsScriptPath(dialog.GetPathName());
    // The test is made on the path after AsScriptPath has changed it: a chosen "my.v2.prt" ends as
    // "my.prt", which may be another existing file. A No shows the dialog again.
    if (!FileExists(path) || AcceptExistingScript(path, owner)) break;
  }
  SetCurrentDirectory(g_strAppFolder);
  fileName = FileNamePart(path);
  return true;
}
