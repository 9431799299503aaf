/*
 * Checks font metrics, text output and DrawText by comparing what the calls measure with the ink
 * they leave on a canvas. Glyph shapes depend on the font found, so many checks use tolerances or
 * compare two results instead of fixed pixels. A font has to be selected before anything is
 * measured, as extents and metrics come from the DC's current font. Tests that look at the glyphs'
 * own ink set a transparent background or keep it white like the paper; with a coloured opaque one
 * the whole text cell counts as ink. The last two tests draw the same texts again among others, to
 * show that reused layouts do not change the result.
 */
#include <cmath>

#include "gdi/tests/Canvas.h"
#include "win32/Utf.h"

namespace {

// Passes the height on with its sign: negative asks for a character height, positive for a cell
// height. Each call makes a font anew, which lets a test ask for the same one twice.
HFONT Arial(int height, int weight = FW_NORMAL) {
  return CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Arial");
}

}  // namespace

TEST(Fonts, NegativeHeightIsTheCharacterHeightPositiveTheCell) {
  Canvas canvas(10, 10);
  for (int height : {11, 13, 20, 32}) {
    Selected font(canvas.dc(), Arial(-height));
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    // The cell less its internal leading is the character height; one pixel is allowed for
    // rounding, so -20 may give 19 to 21.
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, height, 1) << height;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
  }
  for (int height : {12, 16, 25}) {
    Selected font(canvas.dc(), Arial(height));
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc(), &tm);
    // A positive height is met exactly: 16 gives a cell of 16, leading included.
    EXPECT_EQ(tm.tmHeight, height);
  }
}

TEST(Fonts, CapitalsAreAboutTheCharacterHeightTall) {
  Canvas canvas(100, 60);
  Selected font(canvas.dc(), Arial(-40));
  // An opaque background would ink the whole cell, and the box below would measure that instead of
  // the letter.
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOut(canvas.dc(), 10, 5, u"H", 1);
  const RECT ink = canvas.Inked();
  // A capital of Arial-like faces is about 0.72 of the em.
  EXPECT_NEAR(ink.bottom - ink.top, 29, 2);
  TEXTMETRIC tm{};
  GetTextMetrics(canvas.dc(), &tm);
  // With the default alignment y 5 is the top of the cell, so the baseline lies one ascent lower.
  // The box's bottom is one past the last inked row, which is where the baseline falls for a
  // letter without a descender.
  EXPECT_NEAR(ink.bottom, 5 + tm.tmAscent, 1);  // sits on the baseline
}

TEST(Fonts, WindowsFacesMapToMetricCompatibleFonts) {
  Canvas canvas(10, 10);
  SIZE arial{}, times{}, courier{}, tahoma{};
  const char16_t* text = u"Measure me, please";
  // The font is selected just for the length of one call, so each face is measured by itself. The
  // length -1 measures up to the terminating zero.
  auto measure = [&](const char16_t* face, SIZE& size) {
    Selected font(canvas.dc(), CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face));
    GetTextExtentPoint32(canvas.dc(), text, -1, &size);
  };
  measure(u"Arial", arial);
  measure(u"Times New Roman", times);
  measure(u"Courier New", courier);
  measure(u"MS Shell Dlg", tahoma);
  EXPECT_NE(arial.cx, times.cx);
  // Courier is monospaced: every one of the 18 characters is as wide.
  SIZE one{};
  {
    Selected font(canvas.dc(), CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Courier New"));
    GetTextExtentPoint32(canvas.dc(), u"i", 1, &one);
  }
  EXPECT_EQ(courier.cx, one.cx * 18);
  // A loose range for 18 characters at height 16, about 5.6 to 8.9 pixels each, which a much wider
  // or narrower substitute would miss.
  EXPECT_GT(arial.cx, 100);
  EXPECT_LT(arial.cx, 160);
}

TEST(Text, OpaqueTextOutFillsTheCellWithTheBackground) {
  Canvas canvas(120, 40);
  Selected font(canvas.dc(), Arial(-14));
  SetBkColor(canvas.dc(), kBlue);
  SetTextColor(canvas.dc(), kRed);
  TextOut(canvas.dc(), 10, 10, u"Hello", 5);
  SIZE size{};
  GetTextExtentPoint32(canvas.dc(), u"Hello", 5, &size);
  // The background mode is opaque by default, so the ink is the full cell: the measured width and
  // height from the point given.
  EXPECT_EQ(canvas.Inked(), (RECT{10, 10, 10 + size.cx, 10 + size.cy}));
  EXPECT_EQ(canvas.At(10, 10), kBlue);
}

TEST(Text, AlignmentMovesTheReferencePoint) {
  Canvas canvas(200, 60);
  Selected font(canvas.dc(), Arial(-14));
  SIZE size{};
  GetTextExtentPoint32(canvas.dc(), u"Right", 5, &size);
  TEXTMETRIC tm{};
  GetTextMetrics(canvas.dc(), &tm);
  SetBkColor(canvas.dc(), kBlue);
  SetTextAlign(canvas.dc(), TA_RIGHT | TA_BASELINE);
  TextOut(canvas.dc(), 150, 40, u"Right", 5);
  // The point (150,40) is the right end of the baseline. The cell therefore ends at x 150 and
  // starts one ascent above y 40.
  EXPECT_EQ(canvas.Inked(), (RECT{150 - size.cx, 40 - tm.tmAscent, 150, 40 - tm.tmAscent + tm.tmHeight}));
  // The first cell has to go, or the ink box would span both texts.
  canvas.Clear(kWhite);
  SetTextAlign(canvas.dc(), TA_CENTER | TA_BOTTOM);
  TextOut(canvas.dc(), 100, 50, u"Right", 5);
  const RECT ink = canvas.Inked();
  EXPECT_EQ(ink.bottom, 50);
  // An odd width has no middle pixel, hence the tolerance of one.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 1);
}

TEST(Text, ExtTextOutOpaqueRectangleAndClipping) {
  Canvas canvas(100, 30);
  Selected font(canvas.dc(), Arial(-14));
  SetBkColor(canvas.dc(), kGreen);
  // ETO_OPAQUE fills the rectangle even in transparent mode, which governs just the cell behind
  // the text.
  SetBkMode(canvas.dc(), TRANSPARENT);
  RECT box{5, 5, 25, 25};
  ExtTextOut(canvas.dc(), 5, 5, ETO_OPAQUE | ETO_CLIPPED, &box, u"Clipped text", 12, nullptr);
  // The text is wider than the 20 pixel box, so ink that ends exactly at the box shows both the
  // fill and the clipping.
  EXPECT_EQ(canvas.Inked(), box);
  EXPECT_EQ(canvas.At(5, 24), kGreen);
}

// Ink from the text itself: what is neither the paper nor the background.
RECT TextInk(const Canvas& canvas) { return canvas.Inked(kWhite); }

// One text with its DrawText flags. The width is the room offered for measuring, an upper bound
// and not the expected result.
struct DrawTextCase {
  const char16_t* text;
  UINT format;
  int width;
};

TEST(DrawText, CalcRectMeasuresWhatItThenDraws) {
  const DrawTextCase cases[] = {
      {u"Single line", DT_SINGLELINE, 400},
      {u"Several words that will have to wrap onto more lines", DT_WORDBREAK, 120},
      {u"First line\nSecond, longer line\r\nThird", 0, 400},
      {u"&File and &&more", DT_SINGLELINE, 400},
      {u"Centred words that wrap around", DT_WORDBREAK | DT_CENTER, 90},
  };
  for (const DrawTextCase& c : cases) {
    Canvas canvas(420, 200);
    Selected font(canvas.dc(), Arial(-13));
    SetBkMode(canvas.dc(), TRANSPARENT);
    // Starts with no height: DT_CALCRECT sets the bottom from the lines it lays out and fits the
    // right side to the text.
    RECT measured{10, 10, 10 + c.width, 10};
    const int height = DrawText(canvas.dc(), c.text, -1, &measured, c.format | DT_CALCRECT);
    EXPECT_EQ(height, measured.bottom - measured.top);
    EXPECT_LE(measured.right - measured.left, c.width);
    EXPECT_EQ(canvas.Inked(), (RECT{0, 0, 0, 0})) << "DT_CALCRECT draws nothing";
    // Draws into the rectangle just measured. DT_NOCLIP matters: with clipping, text that outgrew
    // the rectangle would be cut off and the checks below could not notice.
    DrawText(canvas.dc(), c.text, -1, &measured, c.format | DT_NOCLIP);
    const RECT ink = TextInk(canvas);
    EXPECT_GE(ink.left, measured.left) << std::u16string(c.text).size();
    EXPECT_GE(ink.top, measured.top);
    EXPECT_LE(ink.right, measured.right);
    EXPECT_LE(ink.bottom, measured.bottom);
    // Guards the other way, against a measured width far larger than the text.
    EXPECT_GT(ink.right - ink.left, (measured.right - measured.left) / 2);
  }
}

TEST(DrawText, WordBreakMakesLinesOfTheFontHeight) {
  Canvas canvas(10, 10);
  Selected font(canvas.dc(), Arial(-13));
  TEXTMETRIC tm{};
  GetTextMetrics(canvas.dc(), &tm);
  SIZE word{};
  GetTextExtentPoint32(canvas.dc(), u"word", 4, &word);
  // Two pixels more than one word leaves no room for a second, so three words make three lines.
  RECT r{0, 0, word.cx + 2, 0};
  EXPECT_EQ(DrawText(canvas.dc(), u"word word word", -1, &r, DT_WORDBREAK | DT_CALCRECT), 3 * tm.tmHeight);
  // The rectangle shrinks from the offered width to the widest line, and the space at a break does
  // not count.
  EXPECT_EQ(r.right, word.cx);
  RECT single{0, 0, word.cx + 2, 0};
  EXPECT_EQ(DrawText(canvas.dc(), u"word word word", -1, &single, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
  // A single line ignores the offered width and grows past it: three words and the two spaces
  // between them.
  EXPECT_GT(single.right, 3 * word.cx);
}

TEST(DrawText, HorizontalAndVerticalPlacement) {
  Canvas canvas(200, 60);
  Selected font(canvas.dc(), Arial(-13));
  SetBkMode(canvas.dc(), TRANSPARENT);
  SIZE size{};
  GetTextExtentPoint32(canvas.dc(), u"Mid", 3, &size);
  RECT box{0, 0, 200, 60};
  DrawText(canvas.dc(), u"Mid", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  RECT ink = TextInk(canvas);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 2);
  // The cell is centred, not the ink, and the letters do not fill the cell evenly above and below;
  // hence the wider tolerance.
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 4);
  canvas.Clear(kWhite);
  DrawText(canvas.dc(), u"Mid", -1, &box, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  ink = TextInk(canvas);
  EXPECT_LE(ink.right, 200);
  // The text may start no further left than its own width from the right edge.
  EXPECT_GE(ink.left, 200 - size.cx);
  EXPECT_GT(ink.bottom, 50);
}

TEST(DrawText, EllipsesKeepTheTextInsideTheBox) {
  Canvas canvas(300, 30);
  Selected font(canvas.dc(), Arial(-13));
  SetBkMode(canvas.dc(), TRANSPARENT);
  for (UINT ellipsis : {DT_END_ELLIPSIS, DT_PATH_ELLIPSIS, DT_WORD_ELLIPSIS}) {
    canvas.Clear(kWhite);
    RECT box{10, 5, 110, 25};
    // The path is far wider than the 100 pixel box, and DT_NOCLIP would let it run on, so only the
    // shortening can keep the ink left of x 110.
    DrawText(canvas.dc(), u"C:\\Program Files\\Somewhere deep\\inside\\file name.txt", -1, &box,
             DT_SINGLELINE | DT_NOCLIP | ellipsis);
    const RECT ink = TextInk(canvas);
    EXPECT_LE(ink.right, 110) << ellipsis;
    // At least half the box is used, so the text was not shortened to almost nothing.
    EXPECT_GT(ink.right, 60) << ellipsis;
  }
}

// DT_MODIFYSTRING hands back the shortened line, in a buffer four
// characters longer than the text; a path keeps its file name whole.
TEST(DrawText, ModifyStringGivesBackTheShortenedLine) {
  Canvas canvas(300, 30);
  Selected font(canvas.dc(), Arial(-13));
  const std::u16string path = u"C:\\Program Files\\Somewhere deep\\inside\\file name.txt";
  struct Case {
    UINT format;
    int width;
    std::u16string ending;
  } cases[] = {
      {DT_PATH_ELLIPSIS | DT_MODIFYSTRING, 140, u"...\\file name.txt"},
      {DT_END_ELLIPSIS | DT_MODIFYSTRING, 140, u"..."},
      {DT_PATH_ELLIPSIS | DT_MODIFYSTRING, 600, u"inside\\file name.txt"},  // fits: as it was
      {DT_PATH_ELLIPSIS, 140, u"inside\\file name.txt"},                    // left alone
  };
  for (const Case& c : cases) {
    // The four zeros are the spare room for the dots. The length passed to DrawText leaves them
    // out, and they also end the string where the text was not shortened.
    std::u16string buffer = path + std::u16string(4, u'\0');
    RECT box{0, 0, c.width, 20};
    DrawText(canvas.dc(), buffer.data(), static_cast<int>(path.size()), &box, DT_SINGLELINE | DT_NOPREFIX | c.format);
    // Reads up to the first zero, so a shortened line is seen without what is left of the old text
    // behind it.
    const std::u16string shown = buffer.c_str();
    EXPECT_TRUE(shown.ends_with(c.ending)) << win32::ToUtf8(shown);
    SIZE size{};
    GetTextExtentPoint32(canvas.dc(), shown.c_str(), static_cast<int>(shown.size()), &size);
    // Without DT_MODIFYSTRING the buffer still holds the full path, which is wider than 140, so
    // its width is not checked.
    if (c.format & DT_MODIFYSTRING) EXPECT_LE(size.cx, c.width) << win32::ToUtf8(shown);
  }
}

TEST(DrawText, PrefixUnderlinesTheMarkedCharacterOnly) {
  Canvas plain(120, 30), prefixed(120, 30);
  for (Canvas* canvas : {&plain, &prefixed}) SelectObject(canvas->dc(), GetStockObject(DEFAULT_GUI_FONT));
  RECT box{0, 0, 120, 30};
  DrawText(plain.dc(), u"File", -1, &box, DT_SINGLELINE);
  DrawText(prefixed.dc(), u"&File", -1, &box, DT_SINGLELINE);
  int differing = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) differing += plain.At(x, y) != prefixed.At(x, y);
  // Both canvases hold the same four letters in the same font, so the pixels that differ are the
  // underline.
  EXPECT_GT(differing, 2);
  const RECT plainInk = plain.Inked(), prefixedInk = prefixed.Inked();
  // The & takes no room: the first letter starts at the same place.
  EXPECT_EQ(plainInk.left, prefixedInk.left);
  EXPECT_GT(prefixedInk.bottom, plainInk.bottom - 1);
  RECT noPrefix = box;
  // With DT_NOPREFIX the & is an ordinary character. The box starts at x 0, so its right side is
  // the width of all five.
  DrawText(plain.dc(), u"&File", -1, &noPrefix, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  SIZE literal{};
  GetTextExtentPoint32(plain.dc(), u"&File", 5, &literal);
  EXPECT_EQ(noPrefix.right, literal.cx);
}

// Faces are shared between fonts and laid out lines are kept: a font made
// again with another size, weight or underline, and another text in the
// same place, must show as themselves and not as what was drawn before.
TEST(Fonts, KeptFacesAndLayoutsFollowTheFontAndTheText) {
  Canvas canvas(200, 60);
  SetBkMode(canvas.dc(), TRANSPARENT);
  // Draws one text on a cleared canvas and returns its ink box and measured width. The font is
  // selected for that call alone, so calls can be compared whatever came before.
  auto inkOf = [&](HFONT font, const char16_t* text) {
    canvas.Clear(RGB(255, 255, 255));
    Selected selected(canvas.dc(), font);
    TextOut(canvas.dc(), 4, 4, text, static_cast<int>(std::char_traits<char16_t>::length(text)));
    SIZE size{};
    GetTextExtentPoint32(canvas.dc(), text, -1, &size);
    return std::pair{canvas.Inked(), size.cx};
  };
  const auto [small, smallWidth] = inkOf(Arial(-12), u"1111");
  // The same font and text asked for again must give the same result, whether laid out anew or
  // reused.
  const auto [again, againWidth] = inkOf(Arial(-12), u"1111");
  EXPECT_EQ(again, small);
  EXPECT_EQ(againWidth, smallWidth);
  // Same face and text at twice the height: a layout kept without regard to size would show here.
  const auto [large, largeWidth] = inkOf(Arial(-24), u"1111");
  EXPECT_GT(large.bottom - large.top, small.bottom - small.top + 4);
  EXPECT_GT(largeWidth, smallWidth + 10);
  // Narrow letters widen in bold (digits keep their width).
  const auto [thin, thinWidth] = inkOf(Arial(-24), u"iiii");
  const auto [bold, boldWidth] = inkOf(Arial(-24, FW_BOLD), u"iiii");
  EXPECT_GT(boldWidth, thinWidth);
  // Same font, place and number of characters as the first text, so the text alone makes the
  // difference.
  const auto [wide, wideWidth] = inkOf(Arial(-12), u"WWWW");
  EXPECT_GT(wideWidth, smallWidth);
  EXPECT_GT(wide.right, small.right);
  HFONT underlined = CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Arial");
  const auto [line, lineWidth] = inkOf(underlined, u"1111");
  // The underline reaches below the digits but adds nothing to the width.
  EXPECT_GT(line.bottom, small.bottom);
  EXPECT_EQ(lineWidth, smallWidth);
}

// Numbers that change every time age the kept lines out, a few at a time:
// a label and a number drawn between thousands of others show and measure
// as they did.
TEST(Fonts, KeptLayoutsAgeWithoutLosingWhatIsDrawn) {
  Canvas canvas(200, 40);
  SetBkMode(canvas.dc(), TRANSPARENT);
  Selected selected(canvas.dc(), Arial(-14));
  // Returns the ink box and the width, so later results are compared by both.
  auto draw = [&](const std::u16string& text) {
    canvas.Clear(RGB(255, 255, 255));
    TextOut(canvas.dc(), 4, 4, text.data(), static_cast<int>(text.size()));
    SIZE size{};
    GetTextExtentPoint32(canvas.dc(), text.data(), static_cast<int>(text.size()), &size);
    return std::pair{canvas.Inked(), size.cx};
  };
  const auto label = draw(u"Heart rate");
  const auto number = draw(u"1234.56");
  // The values run from 100000 to 105999 without a repeat, so no measurement can be answered by an
  // earlier one.
  for (int i = 0; i < 6000; ++i) {
    const std::u16string value = win32::FromUtf8(std::to_string(100000 + i));
    SIZE size{};
    GetTextExtentPoint32(canvas.dc(), value.data(), static_cast<int>(value.size()), &size);
    // The label comes back every 500 numbers, 12 times in all, and so stays in use while the
    // others pass.
    if (i % 500 == 0) EXPECT_EQ(draw(u"Heart rate"), label) << "after " << i << " numbers";
  }
  // Unlike the label, this number was not drawn during the loop, so it is asked for again after
  // 6000 others.
  EXPECT_EQ(draw(u"1234.56"), number);
}
