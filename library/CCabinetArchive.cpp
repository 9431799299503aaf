#include "library/CCabinetArchive.h"

#include "cabinet/Cabinet.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

constexpr int kFirstWriteErrorText = 890;  // codes 0 to 8 have texts 890 to 898
constexpr int kTemporarySpaceText = 899;
constexpr int kDestinationSpaceText = 900;
constexpr int32_t kNothingToPack = 1;

}  // namespace

CCabinetArchive::CCabinetArchive(const CString& path) {
  if (SetFolder(path)) SetArchiveName(path);
}

// The folder is the path up to its last backslash; a bare name lies in the
// application folder.
bool CCabinetArchive::SetFolder(const CString& path) {
  const int slash = path.ReverseFind(_T('\\'));
  if (slash >= 0) {
    m_strFolder = AbsoluteFolder(path.Left(slash + 1));
    return true;
  }
  const CString program = GetProgramFolderText();
  if (program.IsEmpty()) return false;
  m_strFolder = AbsoluteFolder(program);
  return true;
}

// "<folder>\*.*" names the folder's own archive; "<folder>\name.ext" gives
// "name.cab".
bool CCabinetArchive::SetArchiveName(const CString& path) {
  // The dot must be the file name's: "D:\x.y\notes" has no extension.
  const int dot = path.ReverseFind(_T('.'));
  if (dot < 0 || dot < path.ReverseFind(_T('\\'))) return false;
  CString base;
  if (dot > 0 && path[dot - 1] == _T('*')) {
    const int slash = path.ReverseFind(_T('\\'));
    if (slash < 0) return false;
    const CString folder = path.Left(slash);
    base = folder.Mid(folder.ReverseFind(_T('\\')) + 1);
  } else {
    base = path.Mid(path.ReverseFind(_T('\\')) + 1);
    base = base.Left(base.ReverseFind(_T('.')));
  }
  m_strArchiveName = base + _T(".cab");
  return true;
}

bool CCabinetArchive::Fail(int32_t code) {
  m_nError = code;
  return false;
}

// Every file (not folder) of the archive folder, with their whole size: a
// sum of the sizes' low 32 bits would let a file of 4 GiB or more pass the
// space checks as a small one.
bool CCabinetArchive::CollectFiles() {
  m_files.clear();
  m_totalSize = 0;
  WIN32_FIND_DATA found;
  HANDLE search = FindFirstFile(m_strFolder + _T("*.*"), &found);
  if (search == INVALID_HANDLE_VALUE) return Fail(kNothingToPack);
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    m_files.emplace_back(found.cFileName);
    m_totalSize += uint64_t{found.nFileSizeHigh} << 32 | found.nFileSizeLow;
  } while (FindNextFile(search, &found));
  FindClose(search);
  return true;
}

bool CCabinetArchive::CheckTemporarySpace() {
  TCHAR temporary[MAX_PATH];
  if (GetTempPath(MAX_PATH, temporary) == 0) return true;
  uint64_t free = 0;
  if (m_freeSpace(temporary, &free) && free < m_totalSize) return Fail(kNoTemporarySpace);
  return true;
}

// A cabinet of session files packs to about a third of their size.
bool CCabinetArchive::CheckDestinationSpace() {
  uint64_t free = 0;
  if (m_freeSpace(m_strFolder, &free) && free <= m_totalSize / 3) return Fail(kNoDestinationSpace);
  return true;
}

bool CCabinetArchive::Compress(HWND progressWindow) {
  m_nError = 0;
  if (m_strArchiveName.IsEmpty()) return Fail(kNothingToPack);
  if (!CollectFiles() || !CheckTemporarySpace() || !CheckDestinationSpace()) return false;

  SendCabinetProgress(progressWindow, 0, kCabinetFilesStage);
  cabinet::CabinetWriter writer;
  for (const CString& name : m_files) writer.AddFile(NativeCabinetPath(m_strFolder + name), win32::ToUtf8(name.GetString()));
  const uint64_t total = m_totalSize;
  // The box turns to the folder stage once the files are packed, while the
  // cabinet is still being completed.
  const bool written = writer.Write(
      NativeCabinetPath(m_strFolder + m_strArchiveName),
      [progressWindow, total](uint64_t packed) {
        SendCabinetProgress(progressWindow, CabinetPercent(packed, total), kCabinetPacked);
      },
      [progressWindow] { SendCabinetProgress(progressWindow, 0, kCabinetFolderStage); });
  if (!written) return Fail(static_cast<int32_t>(writer.Error()));
  return true;
}

CString CCabinetArchive::GetErrorText() const { return ErrorText(m_nError); }

CString CCabinetArchive::ErrorText(int32_t code) {
  if (code >= 0 && code <= static_cast<int32_t>(cabinet::WriteError::compressionFailed))
    return LoadLangString(kFirstWriteErrorText + code);
  if (code == kNoTemporarySpace) return LoadLangString(kTemporarySpaceText);
  if (code == kNoDestinationSpace) return LoadLangString(kDestinationSpaceText);
  return LoadLangString(kCabinetUnknownErrorText);
}
