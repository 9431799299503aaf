/*
 * Supplies the name test, the messages and the guarded file copies that the package copying is
 * built from. Names are tested before they are joined into a path, and a failed copy is reported
 * here, so callers only pass on the false answer.
 */
#include "datafiles/ContentCopySupport.h"

#include "datafiles/FileInfoReaders.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "win32/FileApi.h"
#include "win32/WinError.h"

namespace contentcopy {

// Only whole names of one or two dots are refused; dots inside a name, as in "a..b", are accepted.
bool IsPlainName(const CString& name) {
  if (name == _T(".") || name == _T("..")) return false;
  return name.FindOneOf(_T("\\/")) < 0;
}

bool RefuseUnsafeName(const CString& name) {
  if (IsPlainName(name)) return false;
  ReportFileCopyError(ERROR_INVALID_NAME, name);
  return true;
}

void ShowMissingFile(const CString& path) {
  ShowAppMessage(nullptr, LoadLangString(3335) + ShownPath(path), MB_OK | MB_ICONWARNING);
}

void ShowNoInformationRow() { ShowWarningMessageId(nullptr, 3338); }

bool CopyReplacing(const CString& source, const CString& target, const CString& reportedName) {
  if (CopyFile(source, target, FALSE)) return true;
  // The error code is read at once, before another system call can replace it.
  ReportFileCopyError(GetLastError(), reportedName);
  return false;
}

void ClearReadOnly(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  // Only the read-only bit is removed: attributes 0x21 become 0x20. A missing file is left alone,
  // and a failure is not reported.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributes(path, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

bool GuardedCopy(int kind, const CString& source, const CString& target, const CString& name) {
  // Without asking, a locked target never stops the copy.
  ConfirmReplaceLockedFile(kind, target, name, false);
  return CopyReplacing(source, target, source);
}

bool CopySideFile(const CString& folder, const CString& name, const CString& destinationRoot) {
  if (RefuseUnsafeName(name)) return false;
  const CString source = g_strDataRoot + _T("\\") + folder + _T("\\") + name;
  if (!FileExists(source)) return true;
  // CopyFile carries attributes over and cannot replace a read-only target. Clearing the source
  // first keeps the packaged copy replaceable, but it also changes the file in the data root.
  ClearReadOnly(source);
  return CopyReplacing(source, destinationRoot + _T("\\") + folder + _T("\\") + name, source);
}

bool CopyChannelSetFile(const CString& channelSet, const CString& destinationRoot) {
  if (RefuseUnsafeName(channelSet)) return false;
  const CString source = g_strDataRoot + _T("\\Channels\\") + channelSet;
  if (!FileExists(source)) {
    ShowMissingFile(source);
    return false;
  }
  return GuardedCopy(contentChannelSet, source, destinationRoot + _T("\\Channels\\") + channelSet, channelSet);
}

}  // namespace contentcopy
