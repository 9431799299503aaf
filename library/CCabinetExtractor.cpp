/*
 * Splits a cabinet's path, checks the disk and hands the unpacking to cabinet::CabinetReader,
 * passing its progress on to a window. The constructor fixes the folders; Extract then checks in
 * turn the cabinet and the free space, the destination and the read access, and stops at the first
 * failure. Failures go through Fail, which keeps the code in m_nError for GetErrorText and returns
 * false.
 */
#include "library/CCabinetExtractor.h"

#include <fcntl.h>
#include <unistd.h>

#include "cabinet/Cabinet.h"
#include "datafiles/LanguageTexts.h"
#include "win32/FileApi.h"
#include "win32/Path.h"

namespace {

constexpr int kNoErrorText = 890;
constexpr int kFirstReadErrorText = 901;  // codes 1 to 11 have texts 902 to 912
constexpr int kNoSpaceText = 913;
constexpr int kNoDestinationText = 914;
constexpr uint64_t kAmpleExtractSpace = uint64_t{1} << 32;

bool CanRead(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

CCabinetExtractor::CCabinetExtractor(const CString& cabinetPath, const CString& destinationFolder) {
  SplitCabinetPath(cabinetPath);
  // Needs the split above done first: an empty destination falls back on the cabinet's own folder.
  m_strDestination = destinationFolder.IsEmpty() ? m_strCabinetFolder : AbsoluteFolder(destinationFolder);
}

void CCabinetExtractor::SplitCabinetPath(const CString& path) {
  // Without a backslash slash is -1, so slash + 1 is 0 and the whole path becomes the name.
  const int slash = path.ReverseFind(_T('\\'));
  m_strCabinetFolder = AbsoluteFolder(slash >= 0 ? path.Left(slash + 1) : CString());
  m_strCabinetName = path.Mid(slash + 1);
}

bool CCabinetExtractor::Fail(int32_t code) {
  m_nError = code;
  return false;
}

// A cabinet of session files unpacks to about four times its size. From
// 4 GiB free on, the check lets every cabinet through. The cabinet's whole
// size counts: its low 32 bits alone would let a larger file pass as a
// small one.
bool CCabinetExtractor::CheckExtractSpace() {
  const CString cabinetPath = m_strCabinetFolder + m_strCabinetName;
  WIN32_FILE_ATTRIBUTE_DATA information;
  if (!GetFileAttributesEx(cabinetPath, GetFileExInfoStandard, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return Fail(kCabinetMissing);
  const uint64_t size = uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow;
  uint64_t free = 0;
  // Dividing the free space avoids the overflow that size * 4 could have. With 400 MB free, a 100
  // MB cabinet passes and one of 101 MB fails. A failed reading of the space blocks nothing.
  if (m_freeSpace(m_strDestination, &free) && free < kAmpleExtractSpace && free / 4 < size) return Fail(kNoSpace);
  return true;
}

bool CCabinetExtractor::Extract(HWND progressWindow) {
  m_nError = 0;
  if (!CheckExtractSpace()) return false;
  if (GetFileAttributes(m_strDestination) == INVALID_FILE_ATTRIBUTES) return Fail(kNoDestination);
  const std::string cabinetPath = NativeCabinetPath(m_strCabinetFolder + m_strCabinetName);
  if (!CanRead(cabinetPath)) return Fail(kCannotOpen);
  cabinet::CabinetReader reader(cabinetPath);
  if (!reader.Open()) return Fail(static_cast<int32_t>(reader.Error()));
  const bool extracted = reader.Extract(NativeCabinetPath(m_strDestination), [progressWindow](uint64_t read, uint64_t size) {
    SendCabinetProgress(progressWindow, CabinetPercent(read, size), kCabinetUnpacked);
  });
  if (!extracted) return Fail(static_cast<int32_t>(reader.Error()));
  return true;
}

CString CCabinetExtractor::GetErrorText() const { return ErrorText(m_nError); }

CString CCabinetExtractor::ErrorText(int32_t code) {
  if (code == 0) return LoadLangString(kNoErrorText);
  // The extractor's own codes 1 and 8 lie in the reader's range and share its texts, 902 and 909.
  // Code 0 is taken out above because its text is 890, not 901.
  if (code >= 1 && code <= static_cast<int32_t>(cabinet::ReadError::aborted))
    return LoadLangString(kFirstReadErrorText + code);
  if (code == kNoDestination) return LoadLangString(kNoDestinationText);
  if (code == kNoSpace) return LoadLangString(kNoSpaceText);
  return LoadLangString(kCabinetUnknownErrorText);
}
