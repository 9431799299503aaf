#include "db/DatabaseMaintenance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "ado/Database.h"
#include "ado/JetFile.h"
#include "win32/FileApi.h"
#include "win32/HResult.h"
#include "win32/OpenDatabases.h"
#include "win32/Path.h"

namespace {

const TCHAR* const kTemporaryNames[] = {
    _T("\\MainSettingsTemp.mdb"), _T("\\ClientsTemp.mdb"), _T("\\ChannelSetTemp.mdb"), _T("\\ScreenTemp.mdb"),
    _T("\\ScriptTemp.mdb"),       _T("\\SessionSettingsTemp.mdb"), _T("\\SessionScriptTemp.mdb"),
    _T("\\PresetTemp.mdb")};

constexpr int kMoveAttempts = 10;
constexpr auto kMovePause = std::chrono::milliseconds(50);

bool FileExists(LPCTSTR path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// The compacted file takes the permissions of the file it replaces, so
// whoever could open the database still can.
void KeepPermissions(LPCTSTR from, LPCTSTR to) {
  struct stat info {};
  if (::stat(win32::NativePath(from).c_str(), &info) == 0)
    ::chmod(win32::NativePath(to).c_str(), info.st_mode & 07777);
}

bool MoveOver(LPCTSTR from, LPCTSTR to) {
  for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
    if (MoveFileEx(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    std::this_thread::sleep_for(kMovePause);
  }
  return false;
}

// Claims the file for its replacement, giving a process that has it open
// the time the move would give it to let go.
void ClaimForReplacement(std::optional<win32::ReplacementClaim>& claim, LPCTSTR path) {
  for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
    claim.emplace(win32::NativePath(path));
    if (claim->Held()) return;
    std::this_thread::sleep_for(kMovePause);
  }
}

std::vector<char> ReadAll(LPCTSTR path) {
  std::ifstream in(win32::NativePath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the suite appended behind a database in Jet's own format: a block
// that starts with a tag and its own length, however many pages it spans,
// or else whatever lies behind the last whole page. Every page Jet writes
// has 1 as its second byte, which tells a page from such a block.
std::vector<char> BytesBehindPages(const std::vector<char>& file) {
  constexpr size_t kVersionAt = 0x14, kLengthAt = 4, kBlocksSpanned = 3;
  if (file.size() <= kVersionAt) return {};
  const size_t page = file[kVersionAt] == 0 ? 2048 : 4096;
  const size_t whole = file.size() / page * page;
  for (size_t k = 0; k < kBlocksSpanned && whole >= (k + 3) * page; ++k) {
    const size_t start = whole - k * page;
    if (start + kLengthAt + 4 > file.size() || file[start + 1] == 1) continue;
    uint32_t length = 0;
    std::memcpy(&length, file.data() + start + kLengthAt, sizeof length);
    if (length == file.size() - start) return {file.begin() + start, file.end()};
  }
  return {file.begin() + whole, file.end()};
}

// A temporary name of this process alone: two processes converting files
// in the same folder never share one.
CString PrivateTemporary(LPCTSTR folder) {
  static std::atomic<int> serial{0};
  CString name;
  name.Format(_T("%s\\JetImport-%d-%d.tmp"), folder, static_cast<int>(::getpid()), ++serial);
  return name;
}

}  // namespace

HRESULT JetCompactDatabase(LPCTSTR source, LPCTSTR destination) {
  if (!source || !destination) return E_POINTER;
  return ado::CompactDatabase(source, destination);
}

namespace {

// Holds the folder's exclusive advisory lock: the temporary files of the
// kinds have fixed names, and two processes compacting at once (the main
// program and a utility) would otherwise take each other's.
class FolderLock {
 public:
  explicit FolderLock(LPCTSTR folder)
      : fd_(::open(win32::NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace

bool CompactDatabaseFile(LPCTSTR databasePath, LPCTSTR folder, int kind) {
  if (kind < 0 || kind > 7) return false;
  const FolderLock lock(folder);
  const CString temporary = CString(folder) + kTemporaryNames[kind];
  if (FileExists(temporary) && !DeleteFile(temporary)) return false;
  // Claimed before the compaction reads it, until the compacted file is in
  // its place: rows another process wrote in between would be lost with
  // the file.
  std::optional<win32::ReplacementClaim> claim;
  ClaimForReplacement(claim, databasePath);
  if (!claim->Held()) return false;
  if (FAILED(JetCompactDatabase(databasePath, temporary))) {
    DeleteFile(temporary);
    return false;
  }
  KeepPermissions(databasePath, temporary);
  const bool moved = MoveOver(temporary, databasePath);
  DeleteFile(temporary);
  return moved;
}

int GetJetEngineType(LPCTSTR path, bool& needsConversion) {
  if (!path) return 0;
  return ado::GetEngineType(path, needsConversion);
}

bool IsJet4DatabaseFile(LPCTSTR path) {
  bool needsConversion = false;
  return GetJetEngineType(path, needsConversion) == 5 && !needsConversion;
}

bool IsJetFormatFile(LPCTSTR path) { return path && ado::JetFile::HasJetSignature(path); }

bool ImportJetDatabaseFile(LPCTSTR path, LPCTSTR folder) {
  if (!IsJetFormatFile(path) || !folder) return false;
  // Claimed before it is read, until the converted file is in its place: a
  // process that opens it meanwhile waits and then opens the converted file,
  // and a conversion another process made first, with rows written to it
  // since, is never replaced by a second one.
  std::optional<win32::ReplacementClaim> claim;
  ClaimForReplacement(claim, path);
  if (!claim->Held()) return false;
  if (!IsJetFormatFile(path)) return true;
  const std::vector<char> behind = BytesBehindPages(ReadAll(path));
  const CString temporary = PrivateTemporary(folder);
  if (FAILED(JetCompactDatabase(path, temporary))) {
    DeleteFile(temporary);
    return false;
  }
  bool appended = false;
  {
    std::ofstream out(win32::NativePath(temporary.GetString()), std::ios::binary | std::ios::app);
    out.write(behind.data(), static_cast<std::streamsize>(behind.size()));
    out.flush();
    appended = static_cast<bool>(out);
  }
  KeepPermissions(path, temporary);
  const bool moved = appended && MoveOver(temporary, path);
  DeleteFile(temporary);
  return moved;
}
