#include "session/RecordingPieceMerge.h"

#include <memory>
#include <vector>

#include "datafiles/MessageBoxes.h"
#include "win32/FileApi.h"
#include "win32/KernelObject.h"

namespace {

constexpr DWORD kCopyUnit = 1u << 20;

// Closes a file handle when it goes out of scope.
struct FileHandle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  explicit FileHandle(HANDLE h) : handle(h) {}
  ~FileHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
};

void ReportUnopenable(HWND owner, const CString& path) {
  ShowAppMessage(owner, LoadLangString(189) + path, MB_OK | MB_ICONERROR);
}

void ReportUndeletable(HWND owner, const CString& path) {
  CString text;
  text.Format(LoadLangString(595), static_cast<LPCTSTR>(path));
  ShowAppMessage(owner, text, MB_OK | MB_ICONERROR);
}

// Copies the whole of the piece to the end of target; false at the first
// read or write that fails or comes up short.
bool AppendWhole(HANDLE piece, HANDLE target, std::vector<uint8_t>& buffer) {
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(piece, buffer.data(), kCopyUnit, &read, nullptr)) return false;
    if (read == 0) return true;
    DWORD written = 0;
    if (!WriteFile(target, buffer.data(), read, &written, nullptr) || written != read) return false;
  }
}

bool CutBack(HANDLE target, LONGLONG length) {
  LARGE_INTEGER end;
  end.QuadPart = length;
  return SetFilePointerEx(target, end, nullptr, FILE_BEGIN) && SetEndOfFile(target) && FlushFileBuffers(target);
}

bool EndOf(HANDLE file, LONGLONG& length) {
  LARGE_INTEGER size{};
  LARGE_INTEGER zero{};
  if (!GetFileSizeEx(file, &size) || !SetFilePointerEx(file, zero, nullptr, FILE_END)) return false;
  length = size.QuadPart;
  return true;
}

}  // namespace

CString RecordingPiecePath(const CString& sessionFolder, int piece) {
  CString path;
  path.Format(_T("%s\\Session%d.dat"), static_cast<LPCTSTR>(sessionFolder), piece);
  return path;
}

bool MergeRecordingPieces(HWND owner, const CString& sessionFolder, int pieceCount) {
  if (pieceCount <= 1) return true;
  const CString targetPath = sessionFolder + _T("\\Session.dat");
  FileHandle target(CreateFile(targetPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  LONGLONG merged = 0;
  if (!target.IsOpen() || !EndOf(target.handle, merged)) {
    ReportUnopenable(owner, targetPath);
    return false;
  }
  std::vector<uint8_t> buffer(kCopyUnit);
  for (int number = 1; number < pieceCount; ++number) {
    const CString piecePath = RecordingPiecePath(sessionFolder, number);
    {
      FileHandle piece(CreateFile(piecePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!piece.IsOpen()) {
        ReportUnopenable(owner, piecePath);
        return false;
      }
      if (!AppendWhole(piece.handle, target.handle, buffer) || !FlushFileBuffers(target.handle)) {
        CutBack(target.handle, merged);
        ReportUnopenable(owner, targetPath);
        return false;
      }
    }
    // The piece is in "Session.dat" and on disk: only now may it go. When
    // it cannot, it is taken out of "Session.dat" again, so that no sample
    // is there twice.
    if (!DeleteFile(piecePath)) {
      CutBack(target.handle, merged);
      ReportUndeletable(owner, piecePath);
      return false;
    }
    EndOf(target.handle, merged);
  }
  return true;
}
