#include "win32/ShellLink.h"

#include <sys/stat.h>

#include <fstream>

#include "win32/Path.h"
#include "win32/Utf.h"

namespace win32 {
namespace {

constexpr char kGroup[] = "[Desktop Entry]";

// A desktop entry's value: line breaks would start a new key.
std::string EntryValue(std::u16string_view text) {
  std::string value = ToUtf8(text);
  for (char& c : value)
    if (c == '\n' || c == '\r') c = ' ';
  return value;
}

// A path inside an Exec line is quoted so that blanks stay in it; quotes,
// backslashes and the characters the format reserves are escaped.
std::string QuotedExecPath(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The program a link starts: "x.exe" is the program "x" here, as when a
// process is started by that name.
std::string ProgramPath(std::u16string_view target) {
  const std::string path = NativePath(target);
  struct stat info {};
  const bool exe = target.size() > 4 && EqualNoCase(target.substr(target.size() - 4), u".exe");
  if (stat(path.c_str(), &info) == 0 || !exe) return path;
  return NativePath(target.substr(0, target.size() - 4));
}

std::string Key(const std::string& line, const char* name) {
  const std::string prefix = std::string(name) + "=";
  return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : std::string();
}

}  // namespace

bool SaveShellLink(const ShellLink& link, std::u16string_view path) {
  std::ofstream file(NativePath(path), std::ios::binary | std::ios::trunc);
  if (!file) return false;
  const std::string exec = QuotedExecPath(ProgramPath(link.target));
  file << kGroup << "\n"
       << "Type=Application\n"
       << "Name=" << EntryValue(link.description.empty() ? link.arguments : link.description) << "\n"
       << "Comment=" << EntryValue(link.description) << "\n"
       << "Exec=" << exec << (link.arguments.empty() ? "" : " ") << EntryValue(link.arguments) << "\n"
       << "Path=" << NativePath(link.workingFolder) << "\n"
       << "Icon=" << NativePath(link.iconPath) << "\n"
       << "X-Aurelon-Target=" << EntryValue(link.target) << "\n"
       << "X-Aurelon-Arguments=" << EntryValue(link.arguments) << "\n"
       << "X-Aurelon-WorkingFolder=" << EntryValue(link.workingFolder) << "\n"
       << "X-Aurelon-IconLocation=" << EntryValue(link.iconPath) << "," << link.iconIndex << "\n";
  return static_cast<bool>(file.flush());
}

bool LoadShellLink(std::u16string_view path, ShellLink& link) {
  std::ifstream file(NativePath(path), std::ios::binary);
  std::string line;
  if (!std::getline(file, line) || line != kGroup) return false;
  link = ShellLink();
  while (std::getline(file, line)) {
    if (const std::string v = Key(line, "Comment"); !v.empty()) link.description = FromUtf8(v);
    if (const std::string v = Key(line, "X-Aurelon-Target"); !v.empty()) link.target = FromUtf8(v);
    if (const std::string v = Key(line, "X-Aurelon-Arguments"); !v.empty()) link.arguments = FromUtf8(v);
    if (const std::string v = Key(line, "X-Aurelon-WorkingFolder"); !v.empty()) link.workingFolder = FromUtf8(v);
    if (const std::string v = Key(line, "X-Aurelon-IconLocation"); !v.empty()) {
      const size_t comma = v.rfind(',');
      link.iconPath = FromUtf8(v.substr(0, comma));
      link.iconIndex = comma == std::string::npos ? 0 : std::atoi(v.c_str() + comma + 1);
    }
  }
  return true;
}

}  // namespace win32
