#include "DownloadFileName.h"

#include <string>
#include <string_view>

#include "win32/FileApi.h"
#include "win32/KernelObject.h"
#include "win32/WinError.h"
#include "win32/Utf.h"

namespace {

constexpr int kFirstNumber = 1000;
constexpr int kNumbers = 9000;
constexpr std::u16string_view kExtension = u".ZSW";

bool Unsafe(char16_t ch) {
  if (ch < 0x20 || ch == 0x7F) return true;
  return std::u16string_view(u"\\/:*?\"<>|").find(ch) != std::u16string_view::npos;
}

std::u16string Sanitised(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'.' && i + 1 < text.size() && text[i + 1] == u'.') {
      out.push_back(u'_');
      ++i;
      continue;
    }
    out.push_back(Unsafe(text[i]) ? u'_' : text[i]);
  }
  return out;
}

std::u16string Name(int number, std::u16string_view patient, std::u16string_view start) {
  std::u16string name = win32::FromUtf8(std::to_string(number));
  name.append(u"_").append(patient).append(u"_").append(start).append(kExtension);
  return name;
}

// Drops whole characters from the end of the patient part until the name
// fits; a surrogate pair goes as one.
std::u16string FittingPatient(std::u16string patient, std::u16string_view start) {
  while (!patient.empty() && win32::ToUtf8(Name(kFirstNumber, patient, start)).size() > kMaxDownloadFileName) {
    const bool pair = patient.size() >= 2 && patient.back() >= 0xDC00 && patient.back() <= 0xDFFF;
    patient.resize(patient.size() - (pair ? 2 : 1));
  }
  return patient;
}

}  // namespace

CString DownloadNamePart(const CString& text) {
  return CString(Sanitised(std::u16string_view(text.GetString(), text.GetLength())).c_str());
}

std::optional<CString> MakeDownloadPath(const CString& folder, const CString& patient, const CString& startText,
                                        std::mt19937& random) {
  CString start = DownloadNamePart(startText);
  start.Replace(u' ', u'_');
  const std::u16string_view startView(start.GetString(), start.GetLength());
  const CString safePatient = DownloadNamePart(patient);
  const std::u16string fitted =
      FittingPatient(std::u16string(safePatient.GetString(), safePatient.GetLength()), startView);
  std::uniform_int_distribution<int> draw(0, kNumbers - 1);
  // Every number is tried at most a few times over before giving up, so a
  // folder holding all 9000 names cannot keep the queue drawing for ever.
  for (int attempt = 0; attempt < kNumbers * 4; ++attempt) {
    CString path = folder;
    if (!path.IsEmpty() && path.Right(1) != u"\\" && path.Right(1) != u"/") path += u'\\';
    path += Name(kFirstNumber + draw(random), fitted, startView).c_str();
    // Made here, exclusively, so that no other download (of this or another
    // program) can take the name between the choice and the download.
    const HANDLE made = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made != INVALID_HANDLE_VALUE) {
      CloseHandle(made);
      return path;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}
