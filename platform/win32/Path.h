// Windows-style paths on a POSIX file system.
//
// Suite code builds paths the Windows way: backslashes, a drive letter,
// whatever case the author typed. The file functions turn such a path into
// the real Linux path through NativePath, which matches each component
// without regard to case, as a Windows user expects of the file system.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// The Linux path (UTF-8, absolute) for a path written the Windows way.
// - '\' and '/' both separate; repeated separators count as one.
// - A leading drive ("C:\", "C:") and a leading separator mean the root.
// - A relative path is taken from the current directory.
// - "." and ".." are resolved on the text, before the file system is asked.
// - A component that does not exist as written is matched without case
//   against the entries of its folder; when nothing matches it is kept as
//   written, so the path of a file about to be created still gets the real
//   spelling of its folders.
// The empty path stays empty (and so fails to open, as on Windows).
std::string NativePath(std::u16string_view windowsPath);
// The same path with its components as written, nothing looked up: what
// NativePath gives whenever the path is spelled as on disk. For callers
// that try it first and resolve only when it is not found.
std::string LiteralNativePath(std::u16string_view windowsPath);

// A Linux path as the suite sees it: '/' becomes '\\', so code that splits a
// path at its last backslash finds the folder, and NativePath takes it back.
std::u16string WindowsPath(std::string_view nativePath);

// Simple Unicode case folding of each code point (so "SESIÓN" and "sesión"
// fold alike); the key for case-insensitive maps and comparisons.
std::u16string FoldCase(std::u16string_view text);

// Case-insensitive equality, as the file system compares names.
bool EqualNoCase(std::u16string_view a, std::u16string_view b);

// Whether a file name matches a search pattern with '*' (any run) and '?'
// (any one character), without case, with the old DOS rules that Windows
// keeps: "*.*" matches every name, with or without a dot, "name.*" also
// matches "name", and a trailing "." ("*.") matches only names without one.
bool MatchWildcard(std::u16string_view pattern, std::u16string_view name);

}  // namespace win32
