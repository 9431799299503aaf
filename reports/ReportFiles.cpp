/*
 * Makes the working folders of reports on disk and formats their small texts. A new folder comes
 * about in two stages: the base path is created level by level, then random numbers are drawn
 * until a name is free. An empty text tells the caller that this failed, after the user has seen a
 * message. Date texts pass through one strftime step, and the COM start is remembered per thread.
 */
#include "reports/ReportFiles.h"

#include <cstdlib>

#include "com/Activation.h"
#include "datafiles/FileLog.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/Locale.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

constexpr int kTextCannotCreateFile = 3334;
// Draws before giving up: the numbers 1 to 1000 of one second are nearly
// all taken by then.
constexpr int kMostDraws = 4000;
constexpr size_t kLongestTimeText = 128;

// CreateDirectory makes one level at a time, so each part that ends before a backslash is made in
// turn: for C:\a\b it tries C:, then C:\a, then the whole path. Results are ignored, because a
// level that already exists fails too.
void CreateFolders(const CString& base) {
  for (int at = base.Find(_T('\\'), 1); at > 0; at = base.Find(_T('\\'), at + 1)) CreateDirectory(base.Left(at), nullptr);
  CreateDirectory(base, nullptr);
}

CString FolderName(const CString& base, const CString& prefix, time_t seconds, int number) {
  CString folder;
  folder.Format(_T("%s\\%s%llu_%d\\"), base.GetString(), prefix.GetString(), static_cast<unsigned long long>(seconds),
                number);
  return folder;
}

}  // namespace

CString CreateUniqueFolder(const CString& base, const CString& prefix) {
  CreateFolders(base);
  const time_t now = CTime::GetCurrentTime().GetTime();
  std::srand(static_cast<unsigned>(now));
  CString folder;
  // All draws share one second and differ only by number. A taken name costs a draw; a free name
  // that cannot be made ends the loop at once, and the message then names that folder.
  for (int draw = 0; draw < kMostDraws; ++draw) {
    folder = FolderName(base, prefix, now, std::rand() % 1000 + 1);
    if (GetFileAttributes(folder) != INVALID_FILE_ATTRIBUTES) continue;
    if (CreateDirectory(folder, nullptr)) return folder;
    break;
  }
  CString message;
  message.Format(LoadLangString(kTextCannotCreateFile).GetString(), folder.GetString());
  ShowAppMessage(nullptr, message, MB_OK | MB_ICONEXCLAMATION);
  return CString();
}

void DeleteFilesWithExtension(const CString& folder, const CString& extension) {
  WIN32_FIND_DATA found{};
  HANDLE search = FindFirstFile(folder + _T("*.") + extension, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const CString path = folder + found.cFileName;
    if (!DeleteFile(path)) {
      FILE_LOG(logWARNING) << "The report file " << path << " could not be deleted";
    }
  } while (FindNextFile(search, &found));
  FindClose(search);
}

CString FormatInteger(int value) {
  CString text;
  text.Format(_T("%d"), value);
  return text;
}

CString FormatCTime(const CTime& time, const char* pattern) {
  if (!pattern) return CString();
  const CString text = time.Format(CString(win32::FromUtf8(pattern).c_str()));
  // The length must stay below the limit, so 127 characters is the longest text that passes.
  return static_cast<size_t>(text.GetLength()) < kLongestTimeText ? text : CString();
}

void EnsureOleInitialized() {
  // COM is initialized per thread, hence the thread_local flag. S_FALSE, the answer when COM
  // already runs on the thread, counts as success; a failure leaves the flag false, so the next
  // call tries again.
  thread_local bool initialized = false;
  if (initialized) return;
  initialized = SUCCEEDED(CoInitialize(nullptr));
}

CString FormatReportDate(const CTime& time) { return FormatCTime(time, "%d/%m/%Y %I:%M:%S %p"); }

void ShowReportNotOpened(HWND owner, const CString& path) {
  constexpr int kTextNoAssociatedProgram = 6191;
  // The path as the user finds it on disk.
  const CString onDisk(win32::FromUtf8(win32::NativePath(path.GetString())).c_str());
  ShowAppMessage(owner, LoadLangString(kTextNoAssociatedProgram) + _T("\n") + onDisk, MB_OK | MB_ICONWARNING);
}
