// Unpacks a cabinet made by CCabinetArchive into a folder (its own folder
// when none is given). Progress goes to a window as WM_PROGRESS_UPDATE of
// kind 4 with the percentage read. A failure keeps an error code that
// GetErrorText words; files unpacked before it stay.
//
// Paths are made absolute when the object is built and the current folder
// is never changed: it belongs to the whole process, and changing it under
// other threads would send the files they open by relative name elsewhere.
// One object serves one Extract.
#pragma once

#include <cstdint>

#include "library/CabinetCommon.h"
#include "mfc/CString.h"

class CCabinetExtractor {
 public:
  // Error codes beyond the cabinet reader's own (0 to 11).
  enum : int32_t { kCabinetMissing = 1, kCannotOpen = 8, kNoDestination = 22, kNoSpace = 23 };

  CCabinetExtractor(const CString& cabinetPath, const CString& destinationFolder);

  bool Extract(HWND progressWindow);
  int32_t GetErrorCode() const { return m_nError; }
  CString GetErrorText() const;
  static CString ErrorText(int32_t code);

  const CString& GetCabinetFolder() const { return m_strCabinetFolder; }
  const CString& GetCabinetName() const { return m_strCabinetName; }
  const CString& GetDestination() const { return m_strDestination; }
  void SetFreeSpaceReader(FreeSpaceReader reader) { m_freeSpace = std::move(reader); }

 private:
  void SplitCabinetPath(const CString& path);
  bool CheckExtractSpace();
  bool Fail(int32_t code);

  CString m_strCabinetFolder;  // absolute, ending with a backslash
  CString m_strCabinetName;
  CString m_strDestination;    // absolute, ending with a backslash
  int32_t m_nError = 0;
  FreeSpaceReader m_freeSpace = ReadFreeSpace;
};
