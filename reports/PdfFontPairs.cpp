/*
 * Picks the regular and bold font files a PDF report is set in. ChooseFontPair walks the table of
 * pairs in order, has the locator it is given look up both faces, and weighs the pair's code pages
 * against those the text needs. LocateSystemFont is such a locator: it asks fontconfig and refuses
 * the answer unless it is the face requested. Because the locator is a parameter, the choice
 * itself does not depend on fontconfig.
 */
#include "reports/PdfFontPairs.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "gdi/FontConfiguration.h"

namespace QZRReports {
namespace {

// An empty list of needed pages is served by every pair, so the first located pair wins then.
bool Serves(const FontPairDef& pair, const std::vector<int>& codePages) {
  return std::all_of(codePages.begin(), codePages.end(), [&](int page) {
    return std::find(pair.codePages.begin(), pair.codePages.end(), page) != pair.codePages.end();
  });
}

std::optional<FontPair> Located(const FontPairDef& pair, const FontLocator& locate) {
  std::optional<FontFace> regular = locate(pair.family, false);
  std::optional<FontFace> bold = locate(pair.family, true);
  if (!regular) return std::nullopt;
  // A family without a bold face sets bold text in its regular face.
  return FontPair{pair.name, *regular, bold ? *bold : *regular};
}

}  // namespace

const std::vector<FontPairDef>& FontPairDefs() {
  static const std::vector<FontPairDef> pairs = {
      {"msyh", "WenQuanYi Micro Hei", {1250, 1251, 1252, 1253, 1254, 936}},
      {"times", "FreeSerif", {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 869, 866, 865, 864, 863, 862, 861,
                              860, 857, 855, 852, 775, 737, 708, 850, 437}},
  };
  return pairs;
}

// With pages 1252 and 1255, msyh lacks 1255 and is kept as the fallback, then times serves both
// and is returned; were the regular face of times missing, msyh would be returned.
std::optional<FontPair> ChooseFontPair(const std::vector<int>& codePages, const FontLocator& locate) {
  std::optional<FontPair> fallback;
  for (const FontPairDef& def : FontPairDefs()) {
    std::optional<FontPair> pair = Located(def, locate);
    if (!pair) continue;
    if (Serves(def, codePages)) return pair;
    if (!fallback) fallback = pair;
  }
  return fallback;
}

std::optional<FontFace> LocateSystemFont(const std::string& family, bool bold) {
  if (!gdi::LoadFontConfiguration()) return std::nullopt;
  std::unique_ptr<FcPattern, void (*)(FcPattern*)> pattern(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must come before the match: they apply the configured rules and fill in the
  // properties left unset, which FcFontMatch relies on.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, void (*)(FcPattern*)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                         FcPatternDestroy);
  if (!match) return std::nullopt;
  FcChar8* matchedFamily = nullptr;
  FcChar8* file = nullptr;
  FcChar8* format = nullptr;
  int weight = 0;
  int index = 0;
  // fontconfig answers its nearest face for any request: only the family
  // itself, in TrueType outlines and the asked weight, counts.
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily) != FcResultMatch ||
      family != reinterpret_cast<const char*>(matchedFamily) ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FONTFORMAT, 0, &format) != FcResultMatch ||
      std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0)
    return std::nullopt;
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  // A threshold decides: a demibold face (180) lies below FC_WEIGHT_BOLD (200), so it passes as
  // regular and is refused as bold.
  if (bold != (weight >= FC_WEIGHT_BOLD)) return std::nullopt;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  // The strings read from the match belong to it, so the path is copied before the match is
  // destroyed on return.
  const std::string path = reinterpret_cast<const char*>(file);
  const bool collection = path.size() > 4 && (path.ends_with(".ttc") || path.ends_with(".TTC"));
  return FontFace{path, index, collection};
}

}  // namespace QZRReports
