// Packs every file of a folder into one cabinet named after the folder and
// placed inside it ("...\Sess0003\*.*" gives "...\Sess0003\Sess0003.cab").
// Session folders are archived this way. Progress goes to a window as
// WM_PROGRESS_UPDATE (the progress box's message): stage 1 while the files
// are packed, with percentages of kind 3, then stage 2 as the cabinet is
// completed. A failure keeps an error code that GetErrorText words.
//
// Paths are made absolute when the object is built and the current folder
// is never changed, so archives may be made on any thread: the current
// folder belongs to the whole process, and changing it under other threads
// would send the files they open by relative name elsewhere. One object
// serves one Compress.
#pragma once

#include <cstdint>
#include <vector>

#include "library/CabinetCommon.h"
#include "mfc/CString.h"

class CCabinetArchive {
 public:
  // Error codes beyond the cabinet writer's own (0 to 8).
  enum : int32_t { kNoTemporarySpace = 20, kNoDestinationSpace = 21 };

  explicit CCabinetArchive(const CString& path);

  bool Compress(HWND progressWindow);
  int32_t GetErrorCode() const { return m_nError; }
  CString GetErrorText() const;
  static CString ErrorText(int32_t code);

  const CString& GetArchiveFolder() const { return m_strFolder; }
  const CString& GetArchiveName() const { return m_strArchiveName; }
  // Tests stand in for the file systems' free space.
  void SetFreeSpaceReader(FreeSpaceReader reader) { m_freeSpace = std::move(reader); }

 private:
  bool SetFolder(const CString& path);
  bool SetArchiveName(const CString& path);
  bool CollectFiles();
  bool CheckTemporarySpace();
  bool CheckDestinationSpace();
  bool Fail(int32_t code);

  CString m_strFolder;       // absolute, ending with a backslash
  CString m_strArchiveName;  // the base name + ".cab"
  std::vector<CString> m_files;
  uint64_t m_totalSize = 0;
  int32_t m_nError = 0;
  FreeSpaceReader m_freeSpace = ReadFreeSpace;
};
