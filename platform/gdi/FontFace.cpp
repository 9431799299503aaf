#include "gdi/FontFace.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <unordered_map>

#include "gdi/NumberGlyphs.h"
#include "gdi/ThreadFontMap.h"
#include "win32/Utf.h"

namespace gdi {
namespace {

constexpr double kDefaultCellHeight = 16;  // what a height of 0 asks for

PangoContext* ContextFor(bool antialias) { return ThreadFontMap::Current().Context(antialias); }

std::string Lower(std::u16string_view text) {
  std::string out = win32::ToUtf8(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Cell height (ascent + descent) per pixel of em size, per family.
double CellPerEm(const std::string& family, PangoWeight weight, PangoStyle style) {
  static std::mutex mutex;
  static std::map<std::string, double> ratios;
  const std::string key = family + '/' + std::to_string(weight) + '/' + std::to_string(style);
  std::lock_guard lock(mutex);
  if (auto found = ratios.find(key); found != ratios.end()) return found->second;
  PangoFontDescription* description = pango_font_description_from_string(family.c_str());
  pango_font_description_set_weight(description, weight);
  pango_font_description_set_style(description, style);
  pango_font_description_set_absolute_size(description, 1000.0 * PANGO_SCALE);
  PangoFontMetrics* metrics = pango_context_get_metrics(ContextFor(true), description, nullptr);
  const double cell = (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
                      (1000.0 * PANGO_SCALE);
  pango_font_metrics_unref(metrics);
  pango_font_description_free(description);
  const double ratio = cell > 0.5 ? cell : 1.15;
  ratios.emplace(key, ratio);
  return ratio;
}

// The em size a face is drawn at, per pixel of the em asked for.
//
// The dialogs were laid out for MS Sans Serif at 8 points: 13 pixels high,
// its alphabet averaging just under 6 pixels (dialog base units 6 x 13).
// Liberation Sans at the 11-pixel em that 8 points make averages 6.42, 7 %
// wider, and cut the templates' texts. Of the installed faces, Liberation
// Sans at a 10-pixel em matches best: alphabet average 5.94, cell 13 pixels
// (DejaVu Sans Condensed at 10.5 pixels averages 5.83, further from 6;
// FreeSans at 10 pixels has a 10-pixel cell). So the MS Sans Serif names are
// drawn at ten elevenths of their em, at every size.
double EmScaleOf(const std::string& lowerFace) {
  static const std::map<std::string, double> kNarrower = {
      {"ms sans serif", 10.0 / 11.0},
      {"ms shell dlg", 10.0 / 11.0},
      {"microsoft sans serif", 10.0 / 11.0},
  };
  const auto found = kNarrower.find(lowerFace);
  return found == kNarrower.end() ? 1.0 : found->second;
}

// A logical font as a key: every field that the face depends on, the face
// name without what lies past its end.
struct FaceKey {
  LOGFONT font;
  double pixelsPerUnit;
  bool operator<(const FaceKey& other) const {
    if (pixelsPerUnit != other.pixelsPerUnit) return pixelsPerUnit < other.pixelsPerUnit;
    return std::memcmp(&font, &other.font, sizeof font) < 0;
  }
};

FaceKey KeyOf(const LOGFONT& font, double pixelsPerUnit) {
  FaceKey key{};
  std::memset(&key.font, 0, sizeof key.font);
  key.font.lfHeight = font.lfHeight;
  key.font.lfWidth = font.lfWidth;
  key.font.lfEscapement = font.lfEscapement;
  key.font.lfOrientation = font.lfOrientation;
  key.font.lfWeight = font.lfWeight;
  key.font.lfItalic = font.lfItalic;
  key.font.lfUnderline = font.lfUnderline;
  key.font.lfStrikeOut = font.lfStrikeOut;
  key.font.lfCharSet = font.lfCharSet;
  key.font.lfOutPrecision = font.lfOutPrecision;
  key.font.lfClipPrecision = font.lfClipPrecision;
  key.font.lfQuality = font.lfQuality;
  key.font.lfPitchAndFamily = font.lfPitchAndFamily;
  for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i]; ++i) key.font.lfFaceName[i] = font.lfFaceName[i];
  key.pixelsPerUnit = pixelsPerUnit;
  return key;
}

// Faces in use stay; the table forgets them all when it grows past this
// (a program asks for a few dozen fonts).
constexpr size_t kSharedFaces = 256;

// Laid out lines of the calling thread, by face and text. Looked up with
// the text as it is, without copying it. Texts that change every block
// (numbers, times) would grow it without end, so it keeps two generations:
// when the young one is full it becomes the old one, and a line found in
// the old one moves back to the young one. Labels in use stay laid out; a
// number shown once goes. The old generation is let go one line for each
// line kept (it is empty by the time the young one is full again), never
// all at once: dropping two thousand layouts together took a block's
// repaint from 4 ms to 10.
}  // namespace

// A laid out line and, once measured, its advance width.
struct KeptLine {
  PangoLayout* layout = nullptr;
  int width = -1;
};

namespace {

class LayoutCache {
 public:
  ~LayoutCache() {
    Clear(young_);
    Clear(old_);
  }

  // The line stays where it is until a later Find or Keep.
  KeptLine* Find(std::uint64_t face, std::u16string_view text) {
    if (const auto found = young_.find(Probe{face, text}); found != young_.end()) return &found->second;
    const auto found = old_.find(Probe{face, text});
    if (found == old_.end()) return nullptr;
    auto node = old_.extract(found);
    Age();
    return &young_.insert(std::move(node)).position->second;
  }
  KeptLine& Keep(std::uint64_t face, std::u16string_view text, PangoLayout* layout) {
    Age();
    if (!old_.empty()) {
      g_object_unref(old_.begin()->second.layout);
      old_.erase(old_.begin());
    }
    return young_.emplace(Key{face, std::u16string(text)}, KeptLine{layout}).first->second;
  }

 private:
  static constexpr size_t kGeneration = 2048;
  struct Key {
    std::uint64_t face;
    std::u16string text;
  };
  struct Probe {
    std::uint64_t face;
    std::u16string_view text;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const Key& key) const { return Of(key.face, key.text); }
    size_t operator()(const Probe& probe) const { return Of(probe.face, probe.text); }
    static size_t Of(std::uint64_t face, std::u16string_view text) {
      return std::hash<std::u16string_view>()(text) ^ (face * 0x9E3779B97F4A7C15ull);
    }
  };
  struct Equal {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.face == b.face && std::u16string_view(a.text) == std::u16string_view(b.text);
    }
  };
  using Table = std::unordered_map<Key, KeptLine, Hash, Equal>;

  void Age() {
    if (young_.size() < kGeneration) return;
    Clear(old_);
    old_.swap(young_);
  }
  static void Clear(Table& table) {
    for (auto& [key, line] : table) g_object_unref(line.layout);
    table.clear();
  }

  Table young_, old_;
};

LayoutCache& ThreadLayouts() {
  ThreadFontMap::Current();  // first, to outlive the layouts made in its contexts
  thread_local LayoutCache cache;
  return cache;
}

// The number glyphs of the calling thread's faces, by face. Faces come
// and go with the shared table; this forgets all when it has grown past it.
class ThreadNumbers {
 public:
  NumberGlyphs& Of(std::uint64_t face, PangoContext* context, const PangoFontDescription* description) {
    auto& kept = byFace_[face];
    if (!kept) {
      if (byFace_.size() > kSharedFaces) {
        byFace_.clear();
        return Of(face, context, description);
      }
      kept = std::make_unique<NumberGlyphs>(context, description);
    }
    return *kept;
  }
  // Room for the glyphs of a text, kept from text to text.
  PangoGlyphString* Buffer() { return buffer_; }
  ~ThreadNumbers() { pango_glyph_string_free(buffer_); }

 private:
  std::unordered_map<std::uint64_t, std::unique_ptr<NumberGlyphs>> byFace_;
  PangoGlyphString* buffer_ = pango_glyph_string_new();
};

ThreadNumbers& TheThreadNumbers() {
  ThreadFontMap::Current();  // first, to outlive the fonts the glyphs hold
  thread_local ThreadNumbers numbers;
  return numbers;
}

thread_local bool t_numbersPutTogether = true;

// Pango units to whole pixels, as a layout's extents are read.
int ToPixels(int units) { return static_cast<int>(std::lround(units / double(PANGO_SCALE))); }

std::uint64_t NextFaceSerial() {
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}

}  // namespace

std::shared_ptr<const FontFace> FontFace::Shared(const LOGFONT& font, double pixelsPerUnit) {
  static std::mutex mutex;
  static std::map<FaceKey, std::shared_ptr<const FontFace>> faces;
  const FaceKey key = KeyOf(font, pixelsPerUnit);
  {
    std::lock_guard lock(mutex);
    if (const auto found = faces.find(key); found != faces.end()) return found->second;
  }
  // Made outside the lock: resolving a face asks fontconfig, which is slow.
  auto face = std::make_shared<const FontFace>(font, pixelsPerUnit);
  std::lock_guard lock(mutex);
  if (faces.size() >= kSharedFaces) faces.clear();
  return faces.emplace(key, std::move(face)).first->second;
}

std::string FontFace::MapFamily(std::u16string_view face, BYTE pitchAndFamily) {
  static const std::map<std::string, std::string> kFaces = {
      {"ms sans serif", "Liberation Sans"},  {"ms shell dlg", "Liberation Sans"},
      {"ms shell dlg 2", "Liberation Sans"}, {"microsoft sans serif", "Liberation Sans"},
      {"tahoma", "Liberation Sans"},         {"arial", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},      {"verdana", "Liberation Sans"},
      {"segoe ui", "Liberation Sans"},       {"system", "Liberation Sans"},
      {"small fonts", "Liberation Sans"},    {"arial narrow", "Liberation Sans Narrow"},
      {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
      {"ms serif", "Liberation Serif"},      {"georgia", "Liberation Serif"},
      {"courier new", "Liberation Mono"},    {"courier", "Liberation Mono"},
      {"lucida console", "Liberation Mono"}, {"consolas", "Liberation Mono"},
      {"fixedsys", "Liberation Mono"},       {"terminal", "Liberation Mono"},
  };
  static const std::map<std::string, std::string> kFallbacks = {
      {"Liberation Sans", "DejaVu Sans"},
      {"Liberation Sans Narrow", "DejaVu Sans Condensed"},
      {"Liberation Serif", "DejaVu Serif"},
      {"Liberation Mono", "DejaVu Sans Mono"},
  };
  std::string family;
  const std::string name = Lower(face);
  if (auto found = kFaces.find(name); found != kFaces.end()) {
    family = found->second;
  } else if (!name.empty()) {
    return win32::ToUtf8(face) + ",Liberation Sans,DejaVu Sans";
  } else if ((pitchAndFamily & 0x3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) {
    family = "Liberation Mono";
  } else if ((pitchAndFamily & 0xF0) == FF_ROMAN) {
    family = "Liberation Serif";
  } else {
    family = "Liberation Sans";
  }
  return family + "," + kFallbacks.at(family);
}

FontFace::FontFace(const LOGFONT& font, double pixelsPerUnit)
    : underline_(font.lfUnderline != 0),
      strikeOut_(font.lfStrikeOut != 0),
      antialias_(font.lfQuality != NONANTIALIASED_QUALITY),
      angle_(font.lfEscapement * std::numbers::pi / 1800.0),
      serial_(NextFaceSerial()) {
  const std::u16string_view face(font.lfFaceName,
                                 std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0') - font.lfFaceName);
  family_ = MapFamily(face, font.lfPitchAndFamily);
  const PangoWeight weight = static_cast<PangoWeight>(font.lfWeight > 0 ? std::clamp<LONG>(font.lfWeight, 100, 1000) : 400);
  const PangoStyle style = font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL;

  // Negative heights ask for the em size, positive ones for the cell
  // (ascent plus descent).
  const double cellPerEm = CellPerEm(family_, weight, style);
  double em;
  if (font.lfHeight < 0) {
    em = -font.lfHeight * pixelsPerUnit;
  } else {
    const double cell = font.lfHeight > 0 ? font.lfHeight * pixelsPerUnit : kDefaultCellHeight;
    em = cell / cellPerEm;
  }
  em = std::max(1.0, std::round(em * EmScaleOf(Lower(face)) * 8) / 8);

  description_ = pango_font_description_from_string(family_.c_str());
  pango_font_description_set_weight(description_, weight);
  pango_font_description_set_style(description_, style);
  pango_font_description_set_absolute_size(description_, em * PANGO_SCALE);

  PangoFontMetrics* metrics = pango_context_get_metrics(ContextFor(antialias_), description_, nullptr);
  const double ascent = pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE);
  const double descent = pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE);
  const double average = pango_font_metrics_get_approximate_char_width(metrics) / double(PANGO_SCALE);
  pango_font_metrics_unref(metrics);

  TEXTMETRIC& tm = metrics_;
  tm.tmAscent = static_cast<LONG>(std::ceil(ascent - 0.01));
  tm.tmDescent = static_cast<LONG>(std::ceil(descent - 0.01));
  if (font.lfHeight > 0) {
    const LONG cell = std::max<LONG>(1, std::lround(font.lfHeight * pixelsPerUnit));
    tm.tmAscent = std::min<LONG>(cell, std::lround(ascent));
    tm.tmDescent = cell - tm.tmAscent;
  }
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - std::lround(em));
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = std::max<LONG>(1, std::lround(average));
  tm.tmMaxCharWidth = std::max<LONG>(tm.tmAveCharWidth, Measure(u"W"));
  tm.tmWeight = weight;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = font.lfItalic ? 1 : 0;
  tm.tmUnderlined = underline_ ? 1 : 0;
  tm.tmStruckOut = strikeOut_ ? 1 : 0;
  const bool fixed = family_.starts_with("Liberation Mono");
  // Windows sets the low bit for variable pitch (the name says otherwise).
  tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? FF_MODERN : FF_SWISS) | TMPF_TRUETYPE | TMPF_VECTOR |
                                          (fixed ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = font.lfCharSet;
}

FontFace::~FontFace() { pango_font_description_free(description_); }

PangoLayout* FontFace::MakeLayout(std::u16string_view text) const {
  PangoLayout* layout = pango_layout_new(ContextFor(antialias_));
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_font_description(layout, description_);
  const std::string utf8 = win32::ToUtf8(text);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  if (underline_ || strikeOut_) {
    PangoAttrList* attributes = pango_attr_list_new();
    if (underline_) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (strikeOut_) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  return layout;
}

KeptLine& FontFace::LineOf(std::u16string_view text) const {
  LayoutCache& cache = ThreadLayouts();
  if (KeptLine* kept = cache.Find(serial_, text)) return *kept;
  return cache.Keep(serial_, text, MakeLayout(text));
}

PangoLayout* FontFace::LayoutOf(std::u16string_view text) const { return LineOf(text).layout; }

void FontFace::PutNumbersTogether(bool on) { t_numbersPutTogether = on; }

NumberGlyphs* FontFace::NumbersOf() const {
  if (underline_ || strikeOut_ || !t_numbersPutTogether) return nullptr;
  return &TheThreadNumbers().Of(serial_, ContextFor(antialias_), description_);
}

int FontFace::Measure(std::u16string_view text) const {
  if (text.empty()) return 0;
  if (NumberGlyphs* numbers = NumbersOf()) {
    PangoGlyphString* glyphs = TheThreadNumbers().Buffer();
    if (numbers->Shape(text, glyphs)) return ToPixels(pango_glyph_string_get_width(glyphs));
  }
  // A painted text is measured again and again (alignment, clipping): its
  // width is kept with its line.
  KeptLine& line = LineOf(text);
  if (line.width < 0) {
    PangoRectangle logical;
    pango_layout_get_extents(line.layout, nullptr, &logical);
    line.width = ToPixels(logical.width);
  }
  return line.width;
}

void FontFace::Draw(cairo_t* cr, double x, double y, double left, double top, std::u16string_view text,
                    COLORREF color) const {
  if (text.empty()) return;
  NumberGlyphs* numbers = NumbersOf();
  PangoGlyphString* glyphs = TheThreadNumbers().Buffer();
  const bool number = numbers && numbers->Shape(text, glyphs);
  PangoLayout* layout = number ? nullptr : LayoutOf(text);
  // The matrix alone is put back (the caller sets its colour before each
  // drawing): a save on a new Cairo context allocates.
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  cairo_translate(cr, x, y);
  if (angle_ != 0) cairo_rotate(cr, -angle_);
  const double baseline = (number ? numbers->Baseline() : pango_layout_get_baseline(layout)) / double(PANGO_SCALE);
  // The line's top, from which a layout puts its baseline: the glyphs are
  // drawn at that same point, to the bit.
  const double lineTop = top + metrics_.tmAscent - baseline;
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
  if (number) {
    cairo_move_to(cr, left, lineTop + baseline);
    numbers->Show(cr, glyphs);
  } else {
    cairo_move_to(cr, left, lineTop);
    pango_cairo_show_layout(cr, layout);
  }
  cairo_set_matrix(cr, &matrix);
}

}  // namespace gdi
