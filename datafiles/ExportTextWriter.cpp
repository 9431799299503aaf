#include "datafiles/ExportTextWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/CSaveFileDialog.h"
#include "datafiles/Folders.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "mfc/Exceptions.h"
#include "win32/CodePage.h"
#include "win32/FileApi.h"
#include "win32/KnownFolders.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

int g_nExportCodePage = 0;
bool g_bExportHeader = false;

namespace {

bool CreateOwnerOnlyFile(const std::string& nativePath) {
  const int fd = ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool IsOwnerOnlyFile(int fd) {
  struct stat st;
  return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

constexpr int kUtf16LittleEndian = 1200;
constexpr int kUtf16BigEndian = 1201;

void WriteBytes(const void* bytes, size_t count) {
  if (count > 0) ExportFile().Write(bytes, static_cast<UINT>(count));
}

void WriteUtf16(std::u16string_view text, bool bigEndian) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    const auto low = static_cast<uint8_t>(unit & 0xFF);
    const auto high = static_cast<uint8_t>(unit >> 8);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  WriteBytes(bytes.data(), bytes.size());
}

// A conversion the system cannot make (an unknown code page) writes
// nothing rather than a buffer it never filled. UTF-8, the exports' usual
// page, is encoded here, as the system would, without a conversion
// descriptor for every text.
void WriteConverted(std::u16string_view text, int codePage) {
  text = text.substr(0, text.find(u'\0'));
  if (codePage == CP_UTF8) {
    const std::string bytes = win32::ToUtf8(text);
    WriteBytes(bytes.data(), bytes.size());
    return;
  }
  std::vector<char> bytes(text.size() * 4);
  const int converted = WideCharToMultiByte(static_cast<UINT>(codePage), 0, text.data(), static_cast<int>(text.size()),
                                            bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  if (converted <= 0) return;
  WriteBytes(bytes.data(), static_cast<size_t>(converted));
}

std::u16string WithCarriageReturns(const CString& text) {
  const std::u16string_view in(text.GetString(), static_cast<size_t>(text.GetLength()));
  std::u16string out;
  out.reserve(in.size() + 8);
  for (const char16_t unit : in) {
    if (unit == u'\n') out += u'\r';
    out += unit;
  }
  return out;
}

CString ExportFolderOf(const CString& path) {
  const int separator = path.ReverseFind(_T('\\'));
  return separator < 0 ? CString() : path.Left(separator);
}

// The chosen name with everything from the first dot of its file part on
// replaced by ".txt"; empty when that file part has no dot or starts with
// one.
CString AsTextFileName(const CString& chosen) {
  const int separator = chosen.ReverseFind(_T('\\'));
  const int dot = chosen.Find(_T('.'), separator + 1);
  if (dot < 0 || dot == separator + 1) return CString();
  return chosen.Left(dot) + _T(".txt");
}

bool ConfirmReplace(HWND owner, const CString& path) {
  g_strMessage.Format(LoadLangString(768).GetString(), path.GetString());
  return ShowAppMessage(owner, g_strMessage, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void StoreExportFolder(CRecSettings& settings, const CString& path) {
  if (settings.IsEOF()) return;
  settings.Edit();
  settings.ExportPath = ExportFolderOf(path);
  settings.Update();
}

// The folder of the last export while it is there. Without one (no export
// yet, or the folder is gone) the dialog starts in the user's documents:
// the system's own dialog falls back to a default folder by itself, the
// display's chooser needs a folder that is there.
CString ExportStartFolder(const CString& lastFolder) {
  const bool chosen = !lastFolder.IsEmpty();
  const DWORD attributes = chosen ? GetFileAttributes(lastFolder) : INVALID_FILE_ATTRIBUTES;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return lastFolder;
  char16_t documents[MAX_PATH + 1] = {};
  if (FAILED(SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents))) return lastFolder;
  return CString(documents);
}

}  // namespace

CFile& ExportFile() { return Program().m_fileTextExport; }

bool OpenExportFile(HWND owner, const CString& path) {
  CFileException error;
  if (ExportFile().Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error)) return true;
  ShowAppMessage(owner, LoadLangString(189) + path, MB_OK | MB_ICONWARNING);
  return false;
}

bool OpenOwnerOnlyExportFile(HWND owner, const CString& path) {
  const std::string native = win32::NativePath(path.GetString());
  // The old file goes first: whoever holds it open keeps only what it had.
  const bool made = (::DeleteFile(path) || GetLastError() == ERROR_FILE_NOT_FOUND) && CreateOwnerOnlyFile(native);
  if (made && OpenExportFile(owner, path)) {
    if (IsOwnerOnlyFile(win32::FileDescriptorOf(ExportFile().m_hFile))) return true;
    ExportFile().Abort();  // another file took the name in between
  } else if (made) {
    return false;  // OpenExportFile told the user
  }
  ShowAppMessage(owner, LoadLangString(189) + path, MB_OK | MB_ICONWARNING);
  return false;
}

ExportFileCloser::~ExportFileCloser() { ExportFile().Abort(); }

void WriteExportText(CString text) {
  const std::u16string lines = WithCarriageReturns(text);
  if (lines.empty()) return;
  switch (g_nExportCodePage) {
    case kUtf16LittleEndian:
      WriteUtf16(lines, false);
      return;
    case kUtf16BigEndian:
      WriteUtf16(lines, true);
      return;
    default:
      WriteConverted(lines, g_nExportCodePage);
  }
}

void WriteExportByteOrderMark() {
  if (g_nExportCodePage == kUtf16LittleEndian || g_nExportCodePage == kUtf16BigEndian || g_nExportCodePage == CP_UTF8)
    WriteExportText(CString(_T("\xFEFF")));
}

CString QuoteCsvField(const CString& text) {
  CString quoted = text;
  quoted.Replace(_T("\""), _T("\"\""));
  return _T("\"") + quoted + _T("\"");
}

CString ExportValueText(float value) {
  constexpr int kLeastDecimals = 3;
  char digits[64];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  int decimals = kLeastDecimals;
  if (written.ec == std::errc()) {
    const std::string_view text(digits, static_cast<size_t>(written.ptr - digits));
    const size_t point = text.find('.');
    if (point != std::string_view::npos) decimals = std::max(decimals, static_cast<int>(text.size() - point - 1));
  }
  CString formatted;
  formatted.Format(_T("%.*f"), decimals, static_cast<double>(value));
  return formatted;
}

bool AskTextExportFileName(HWND owner, CString& path, const CString& proposedName) {
  const CString filter =
      LoadLangString(481) + _T(" (*.*)|*.*|") + LoadLangString(692) + _T(" (*.txt)|*.txt||");
  CRecSettings settings(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return false;
  const CString proposed = proposedName.IsEmpty() ? CString() : proposedName + _T(".txt");
  CSaveFileDialog dialog(_T("txt"), ExportStartFolder(settings.ExportPath) + _T("\\") + proposed,
                         OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER, filter, owner);
  for (;;) {
    if (dialog.DoModal() != IDOK) {
      SetCurrentDirectory(g_strAppFolder);
      settings.Close();
      return false;
    }
    path = AsTextFileName(dialog.GetPathName());
    if (path.IsEmpty()) continue;
    if (FileExists(path) && !ConfirmReplace(owner, path)) continue;
    break;
  }
  StoreExportFolder(settings, path);
  settings.Close();
  SetCurrentDirectory(g_strAppFolder);
  return true;
}
