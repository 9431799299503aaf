// The font pairs (regular and bold) the PDF builder may set a report in,
// in the order they are tried: the first whose faces are on the system and
// that serves every code page the report's text needs. Faces are TrueType
// outlines only (the PDF library embeds no other kind), found through
// fontconfig: "msyh", a CJK face holding the Western, Central European,
// Cyrillic, Greek, Turkish and Chinese pages, and "times", a serif face
// holding the pages of Western, Central and Eastern Europe, Greek, Turkish,
// Hebrew, Arabic, Baltic, Vietnamese and the DOS pages.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QZRReports {

struct FontFace {
  std::string file;
  int index = 0;  // the face within a collection
  bool collection = false;
};

struct FontPairDef {
  const char* name;
  const char* family;
  std::vector<int> codePages;
};

struct FontPair {
  const char* name = nullptr;
  FontFace regular;
  FontFace bold;
};

// Where a face of the family lies (bold or regular), nothing when the
// system has no TrueType face of that family.
using FontLocator = std::function<std::optional<FontFace>(const std::string& family, bool bold)>;

const std::vector<FontPairDef>& FontPairDefs();
// The first pair whose faces exist and which serves all the code pages;
// the first pair whose faces exist when none serves them all (the text it
// lacks then shows as the face's missing-glyph box); nothing when no pair's
// faces exist.
std::optional<FontPair> ChooseFontPair(const std::vector<int>& codePages, const FontLocator& locate);
// The faces of the system, through fontconfig.
std::optional<FontFace> LocateSystemFont(const std::string& family, bool bold);

}  // namespace QZRReports
