// Numbers are put together from glyphs shaped once per face: every number
// must draw and measure exactly as Pango's own layout of it does, in every
// kind of face, and texts that are not numbers are laid out as before.
#include <string>
#include <vector>

#include "gdi/FontFace.h"
#include "gdi/tests/Canvas.h"

namespace {

struct Face {
  const char16_t* name;
  int height;
  int weight;
  BYTE quality;
  int escapement;
};

// What a text draws (every pixel of the canvas) and how wide it measures.
struct Drawn {
  std::vector<COLORREF> pixels;
  LONG width = 0;
};

Drawn Draw(const Face& face, std::u16string_view text, bool putTogether) {
  gdi::FontFace::PutNumbersTogether(putTogether);
  Canvas canvas(160, 90);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), RGB(20, 40, 160));
  Drawn drawn;
  {
    Selected font(canvas.dc(), CreateFont(face.height, 0, face.escapement, face.escapement, face.weight, FALSE, FALSE,
                                          FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, face.quality,
                                          VARIABLE_PITCH | FF_SWISS, face.name));
    TextOut(canvas.dc(), 8, 60, text.data(), static_cast<int>(text.size()));
    SIZE size{};
    GetTextExtentPoint32(canvas.dc(), text.data(), static_cast<int>(text.size()), &size);
    drawn.width = size.cx;
  }
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) drawn.pixels.push_back(canvas.At(x, y));
  gdi::FontFace::PutNumbersTogether(true);
  return drawn;
}

size_t Differing(const Drawn& a, const Drawn& b) {
  size_t count = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return count;
}

}  // namespace

TEST(NumberGlyphs, NumbersDrawAndMeasureAsTheirLayouts) {
  const Face faces[] = {
      {u"Arial", -12, FW_NORMAL, DEFAULT_QUALITY, 0},       {u"MS Shell Dlg", -11, FW_BOLD, DEFAULT_QUALITY, 0},
      {u"Arial", -14, FW_NORMAL, DEFAULT_QUALITY, 0},       {u"Courier New", -13, FW_BOLD, DEFAULT_QUALITY, 0},
      {u"Times New Roman", 19, FW_NORMAL, DEFAULT_QUALITY, 0}, {u"Arial", -17, FW_NORMAL, NONANTIALIASED_QUALITY, 0},
      {u"Arial", -15, FW_NORMAL, DEFAULT_QUALITY, 300},     {u"", 0, 0, DEFAULT_QUALITY, 0},
  };
  const std::u16string_view texts[] = {u"0",    u"1234.56", u"-0.001", u"11",   u"+12:34",
                                       u"99 %", u"7,5",     u"1111111", u"  42", u"10.10.10"};
  for (const Face& face : faces)
    for (std::u16string_view text : texts) {
      const Drawn together = Draw(face, text, true);
      const Drawn laidOut = Draw(face, text, false);
      SCOPED_TRACE(testing::Message() << "face " << std::string(face.name, face.name + std::char_traits<char16_t>::length(face.name))
                                      << " " << face.height << ", text " << std::string(text.begin(), text.end()));
      EXPECT_EQ(together.width, laidOut.width);
      EXPECT_EQ(Differing(together, laidOut), 0u);
      // Something was drawn at all.
      EXPECT_GT(Differing(together, Draw(face, u"", true)), 0u);
    }
}

// A text with a character that is not put together, or a number next to
// one, is laid out whole and shows as itself.
TEST(NumberGlyphs, OtherTextsAreLaidOutWhole) {
  const Face arial{u"Arial", -14, FW_NORMAL, DEFAULT_QUALITY, 0};
  for (std::u16string_view text : {u"12 mV", u"AV", u"1.5e3", u"x1"}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    const Drawn drawn = Draw(arial, text, true);
    EXPECT_EQ(Differing(drawn, Draw(arial, text, false)), 0u);
    EXPECT_EQ(drawn.width, Draw(arial, text, false).width);
  }
  // A number and the same number with a unit differ where the unit is.
  EXPECT_GT(Draw(arial, u"12 mV", true).width, Draw(arial, u"12", true).width);
}
