#include "ExtractVideoId.h"

#include <cctype>
#include <string>
#include <string_view>

#include "win32/CodePage.h"

namespace {

constexpr std::string_view kSiteAddress = "https://www.youtube.com";

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool StartsNoCase(std::string_view text, size_t at, std::string_view marker) {
  if (text.size() - at < marker.size()) return false;
  for (size_t i = 0; i < marker.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != marker[i]) return false;
  return true;
}

// The length of the marker that starts at this place, 0 when none does.
size_t MarkerAt(std::string_view text, size_t at) {
  for (std::string_view marker : {"youtu.be/", "v/", "vi/", "embed/", "shorts/", "v=", "vi="})
    if (StartsNoCase(text, at, marker)) return marker.size();
  if (StartsNoCase(text, at, "u/") && text.size() - at >= 4 && IsWordCharacter(text[at + 2]) && text[at + 3] == '/')
    return 4;
  return 0;
}

}  // namespace

// Parsed by hand in one backward scan, so that long texts cost no more than
// their length (a regular-expression engine recurses on them).
CString ExtractVideoId(const CString& link) {
  const std::string text = win32::ToCodePage(std::u16string_view(link.GetString(), link.GetLength()), CP_ACP);
  if (text.find(kSiteAddress) == std::string::npos) return CString();
  for (size_t at = text.size(); at-- > 0;) {
    const size_t marker = MarkerAt(text, at);
    if (marker == 0) continue;
    const size_t start = at + marker;
    const size_t end = text.find_first_of("#&?", start);
    const std::string id = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return CString(win32::FromCodePage(id, CP_ACP));
  }
  return CString();
}
