#include "RunbridgeList.h"

#include "win32/CodePage.h"

namespace {

bool EndsExactlyWith(const CString& text, LPCTSTR tail) {
  const int length = CString(tail).GetLength();
  return text.GetLength() >= length && text.Right(length) == tail;
}

bool StaysInProgramFolder(const CString& name) {
  return name.Find(_T('\\')) < 0 && name.Find(_T('/')) < 0 && name.Find(_T("..")) < 0;
}

// The text ends with a zero character: a last byte without its partner is
// read together with that zero.
CString Utf16(const std::string& bytes, size_t start, bool bigEndian) {
  std::u16string text;
  for (size_t i = start; i < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return CString(text.c_str());
}

CString Narrow(const std::string& bytes, size_t start, UINT codePage) {
  const char* data = bytes.data() + start;
  const int length = static_cast<int>(bytes.size() - start);
  if (length == 0) return CString();
  const int wide = MultiByteToWideChar(codePage, 0, data, length, nullptr, 0);
  std::u16string text(static_cast<size_t>(wide), u'\0');
  MultiByteToWideChar(codePage, 0, data, length, text.data(), wide);
  return CString(text.c_str());
}

bool StartsWith(const std::string& bytes, const char* mark) { return bytes.rfind(mark, 0) == 0; }

}  // namespace

RunbridgeCommand ParseRunbridgeCommandLine(const CString& commandLine) {
  RunbridgeCommand command;
  const int length = commandLine.GetLength();
  const bool letterFirst = length >= 2 && commandLine[1] == _T(' ');
  if (letterFirst) command.passC = commandLine[0] == _T('C') || commandLine[0] == _T('c');
  if (length < 3) return command;
  const int start = letterFirst ? 2 : 0;
  const int blank = commandLine.Find(_T(' '), start);
  const CString piece = commandLine.Mid(start, blank < 0 ? length - start : blank - start);
  if (EndsExactlyWith(piece, _T(".dat")) && StaysInProgramFolder(piece)) command.listName = piece;
  return command;
}

CString DecodeRunbridgeList(const std::string& bytes) {
  CString text;
  if (StartsWith(bytes, "\xFF\xFE")) text = Utf16(bytes, 2, false);
  else if (StartsWith(bytes, "\xFE\xFF")) text = Utf16(bytes, 2, true);
  else if (StartsWith(bytes, "\xEF\xBB\xBF")) text = Narrow(bytes, 3, CP_UTF8);
  else text = Narrow(bytes, 0, CP_ACP);
  text.Replace(_T("\r\n"), _T("\n"));
  return text;
}

std::vector<CString> ListedPrograms(const CString& text) {
  std::vector<CString> names;
  for (int start = 0; start <= text.GetLength();) {
    int blank = text.Find(_T(' '), start);
    if (blank < 0) blank = text.GetLength();
    const CString piece = text.Mid(start, blank - start);
    if (EndsExactlyWith(piece, _T(".exe")) && StaysInProgramFolder(piece)) names.push_back(piece);
    start = blank + 1;
  }
  return names;
}
