#include "datafiles/SessionFolders.h"

#include <climits>
#include <functional>

#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"

namespace {

bool IsDotEntry(const WIN32_FIND_DATA& entry) {
  const CString name = entry.cFileName;
  return name == _T(".") || name == _T("..");
}

bool IsFolder(const WIN32_FIND_DATA& entry) { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Calls visit for every entry that the pattern finds, "." and ".." left out,
// until visit answers false; the search is closed on every way out.
void ForEachEntry(const CString& pattern, const std::function<bool(const WIN32_FIND_DATA&)>& visit) {
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(pattern, &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!IsDotEntry(entry) && !visit(entry)) break;
  } while (FindNextFile(search, &entry));
  FindClose(search);
}

// The text after the last dot; empty (and hasDot false) without a dot.
CString ExtensionOf(const CString& name, bool& hasDot) {
  const int dot = name.ReverseFind(_T('.'));
  hasDot = dot >= 0;
  return hasDot ? name.Mid(dot + 1) : CString();
}

bool IsDigits(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] < _T('0') || text[i] > _T('9')) return false;
  }
  return true;
}

// "Session.dat" or one of its continuation pieces "Session<n>.dat".
bool IsRecordingFile(const CString& name) {
  CString lower = name;
  lower.MakeLower();
  if (lower.Left(7) != _T("session") || lower.Right(4) != _T(".dat")) return false;
  const CString piece = lower.Mid(7, lower.GetLength() - 11);
  return piece.IsEmpty() || IsDigits(piece);
}

struct SessionFolderContents {
  bool complete = false;      // an archive or "Settings.dat"
  bool hasRecording = false;  // "Session.dat" or a piece of it
};

SessionFolderContents ScanSessionFolder(const CString& folder) {
  SessionFolderContents contents;
  ForEachEntry(folder + _T("\\*.*"), [&](const WIN32_FIND_DATA& entry) {
    const CString name = entry.cFileName;
    bool hasDot = false;
    if (ExtensionOf(name, hasDot).CompareNoCase(_T("cab")) == 0 && hasDot) contents.complete = true;
    if (name.CompareNoCase(_T("Settings.dat")) == 0) contents.complete = true;
    if (IsRecordingFile(name)) contents.hasRecording = true;
    return true;
  });
  return contents;
}

// Deletes every entry of an unfinished session folder, then the folder.
// False when an entry could not be deleted (reported with text 595).
bool RemoveUnfinishedSessionFolder(const CString& folder, HWND owner) {
  bool deleted = true;
  ForEachEntry(folder + _T("\\*.*"), [&](const WIN32_FIND_DATA& entry) {
    const CString path = folder + _T("\\") + entry.cFileName;
    if (DeleteFile(path)) return true;
    ShowSessionWarningFormatted(owner, 595, path);
    deleted = false;
    return false;
  });
  if (deleted) RemoveDirectory(folder);
  return deleted;
}

// Cleans the session folders of one client folder; false when the clean-up
// has to end.
bool CleanClientFolder(const CString& clientFolder, HWND owner) {
  bool goOn = true;
  ForEachEntry(clientFolder + _T("\\*.*"), [&](const WIN32_FIND_DATA& entry) {
    // Only session folders are the program's to remove: a folder of any
    // other name is the user's.
    if (!IsFolder(entry) || SessionNumberOfFolderName(entry.cFileName) <= 0) return true;
    const CString folder = clientFolder + _T("\\") + entry.cFileName;
    const SessionFolderContents contents = ScanSessionFolder(folder);
    // A discarded session's folder is removed when it is discarded; one that
    // still holds a recording was kept by a save that failed half-way, or by
    // a program that ended during the session, and is the only copy of it.
    if (contents.complete || contents.hasRecording) return true;
    goOn = RemoveUnfinishedSessionFolder(folder, owner);
    return goOn;
  });
  return goOn;
}

}  // namespace

CString ClientFolderName(int clientId) {
  CString name;
  name.Format(_T("\\%d"), clientId);
  return name;
}

CString ClientFolderPath(int clientId) { return g_strDataRoot + _T("\\Clients") + ClientFolderName(clientId); }

CString SessionFolderName(int sessionNumber) {
  CString name;
  name.Format(_T("\\Sess%04d"), sessionNumber);
  return name;
}

CString CurrentSessionFolder() {
  return g_strDataRoot + _T("\\Clients") + ClientFolderName(g_nCurrentClientID) + SessionFolderName(g_nCurrentSessionID);
}

int SessionNumberOfFolderName(const CString& name) {
  if (name.GetLength() <= 4 || name.Left(4).CompareNoCase(_T("Sess")) != 0) return 0;
  const CString digits = name.Mid(4);
  if (!IsDigits(digits) || digits.GetLength() > 10) return 0;
  long long number = 0;
  for (int i = 0; i < digits.GetLength(); ++i) number = number * 10 + (digits[i] - _T('0'));
  return number > INT_MAX ? 0 : static_cast<int>(number);
}

CString SessionCabName(const CString& sessionFolder) {
  return sessionFolder.Mid(sessionFolder.ReverseFind(_T('\\')) + 1) + _T(".cab");
}

int GetLastSessionNumber(int clientId) {
  int last = 0;
  ForEachEntry(g_strDataRoot + _T("\\Clients") + ClientFolderName(clientId) + _T("\\Sess*"),
               [&](const WIN32_FIND_DATA& entry) {
                 if (IsFolder(entry)) {
                   const int number = SessionNumberOfFolderName(entry.cFileName);
                   if (number > last) last = number;
                 }
                 return true;
               });
  return last;
}

bool CopySessionFolderFiles(const CString& source, const CString& target, HWND owner) {
  CreateDirectory(target, nullptr);
  bool copied = true;
  ForEachEntry(source + _T("\\*.*"), [&](const WIN32_FIND_DATA& entry) {
    if (IsFolder(entry)) return true;
    const CString name = entry.cFileName;
    bool hasDot = false;
    const CString extension = ExtensionOf(name, hasDot);
    if (!hasDot) {
      copied = false;
      return false;
    }
    // Only the archive the packer wrote (lower case) takes the target's name.
    const CString stored = extension == _T("cab") ? SessionCabName(target) : name;
    const CString from = source + _T("\\") + name;
    const CString to = target + _T("\\") + stored;
    if (!CopyFile(from, to, FALSE)) {
      ShowSessionWarningFormatted(owner, 596, from);
      copied = false;
      return false;
    }
    SetFileAttributes(to, FILE_ATTRIBUTE_NORMAL);
    return true;
  });
  return copied;
}

void CleanIncompleteSessionFolders(HWND owner) {
  const CString clients = g_strDataRoot + _T("\\Clients");
  bool goOn = true;
  ForEachEntry(clients + _T("\\*.*"), [&](const WIN32_FIND_DATA& entry) {
    if (!IsFolder(entry)) return true;
    goOn = CleanClientFolder(clients + _T("\\") + entry.cFileName, owner);
    return goOn;
  });
  if (!goOn) return;
  ForEachEntry(g_strDataRoot + _T("\\vtmp*.tmp"), [&](const WIN32_FIND_DATA& entry) {
    DeleteFile(g_strDataRoot + _T("\\") + entry.cFileName);
    return true;
  });
}

bool SessionFolderHoldsWork(const CString& folder) {
  const SessionFolderContents contents = ScanSessionFolder(folder);
  return contents.complete || contents.hasRecording;
}

void DeleteNonCabFiles(const CString& folder) {
  ForEachEntry(folder + _T("\\*.*"), [&](const WIN32_FIND_DATA& entry) {
    const CString name = entry.cFileName;
    bool hasDot = false;
    CString extension = ExtensionOf(name, hasDot);
    if (hasDot && extension.MakeLower() != _T("cab")) DeleteFile(folder + _T("\\") + name);
    return true;
  });
}
