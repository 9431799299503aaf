#include "win32/ShellLink.h"

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "win32/Path.h"
#include "win32/Process.h"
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

// One argument of an Exec line, quoted so that a launcher gives it back
// whole: inside the quotes a quote, backquote, dollar sign and backslash are
// escaped with a backslash, and a percent sign is doubled (the format's
// field codes begin with one).
std::string ExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c == '%' ? "%%" : std::string(1, c);
  }
  return quoted + "\"";
}

// The Exec value: the program and the arguments the link's argument text
// gives when split as a Windows program splits its command line, each
// quoted; then written as any value of the format, whose own escape
// doubles every backslash.
std::string ExecValue(const std::string& program, std::u16string_view arguments) {
  std::string exec = ExecArgument(program);
  const std::vector<std::u16string> split = SplitCommandLine(u"program " + std::u16string(arguments));
  for (size_t i = 1; i < split.size(); ++i) exec += " " + ExecArgument(EntryValue(split[i]));
  std::string value;
  for (char c : exec) value += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return value;
}

// A desktop entry is listed under its Name: the link file's name without
// its extension, as a link is shown where it lies.
std::string EntryName(std::u16string_view path) {
  const size_t slash = path.find_last_of(u"\\/");
  std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind(u'.');
  return EntryValue(dot == std::u16string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

// The program a link starts: "x.exe" is the program "x" here, as when a
// process is started by that name.
std::string LinkProgramPath(std::u16string_view target) {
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
  file << kGroup << "\n"
       << "Type=Application\n"
       << "Name=" << EntryName(path) << "\n"
       << "Comment=" << EntryValue(link.description) << "\n"
       << "Exec=" << ExecValue(LinkProgramPath(link.target), link.arguments) << "\n"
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
