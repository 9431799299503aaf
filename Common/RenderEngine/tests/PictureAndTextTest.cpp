/*
 * Checks the engine's colour, picture, text and audio-device helpers against fixed inputs and
 * worked results. The picture tests build a one-colour frame with SolidFrame, load it into a
 * CFreeImage and read single pixels back through PixelAt, while the colour test unpacks its packed
 * result with Split. Where scaling or JPEG coding may shift a value, the tests use thresholds
 * instead of exact colours.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderEngine/AudioProbes.h"
#include "ScopedEnvironment.h"
#include "RenderEngine/CFreeImage.h"
#include "RenderEngine/TextConversion.h"
#include "datafiles/Base64.h"

namespace {

const GUID kNullGuid{};

struct Rgb {
  int r, g, b;
};

// Red sits in the lowest byte: 0xFF006A splits into 106, 0, 255.
Rgb Split(uint32_t colour) { return {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)}; }

TEST(SpectrumColor, KnownWavelengths) {
  struct Case {
    double fraction;
    Rgb expected;
  };
  // Both ends are pinned beside their neighbours: exactly 1 gives black, while 255/256 still gives
  // a colour.
  const Case cases[] = {
      {0, {97, 0, 97}},      {0.1, {106, 0, 255}},         {0.5, {255, 255, 146}}, {0.9, {181, 0, 104}},
      {1, {0, 0, 0}},        {255.0 / 256, {101, 0, 58}}, {1.0 / 256, {102, 0, 104}},
  };
  for (const Case& c : cases) {
    const Rgb got = Split(SpectrumColor(c.fraction));
    EXPECT_EQ(got.r, c.expected.r) << c.fraction;
    EXPECT_EQ(got.g, c.expected.g) << c.fraction;
    EXPECT_EQ(got.b, c.expected.b) << c.fraction;
  }
}

// A frame of one colour, 32 bits per pixel in blue, green, red, alpha order.
std::vector<uint8_t> SolidFrame(unsigned width, unsigned height, uint8_t red, uint8_t green, uint8_t blue) {
  // Widening the width first keeps the product from wrapping in 32-bit unsigned arithmetic.
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = blue;
    pixels[i + 1] = green;
    pixels[i + 2] = red;
    pixels[i + 3] = 255;
  }
  return pixels;
}

// The colour FreeImage holds at (x, y) counted from the top row.
Rgb PixelAt(const CFreeImage& picture, unsigned x, unsigned y) {
  RGBQUAD colour{};
  // FreeImage counts rows from the bottom, so y is mirrored: in a picture 109 high, row 0 here is
  // its row 108.
  FreeImage_GetPixelColor(picture.Bitmap(), x, picture.GetHeight() - 1 - y, &colour);
  return {colour.rgbRed, colour.rgbGreen, colour.rgbBlue};
}

TEST(CFreeImage, LetterboxesIntoTheThumbnailBox) {
  struct Case {
    unsigned width, height;
    unsigned scaledWidth, scaledHeight, left;
  };
  // For 640x480 the height limits the fit: 109 * 640 / 480 is 145.3, cut to 145, and half of the
  // remaining 51 columns rounds up to 26. The checks then find black at column 25, red at 27 and
  // 169, and black again at 172.
  const Case cases[] = {{1920, 1080, 193, 109, 2}, {640, 480, 145, 109, 26}, {100, 100, 109, 109, 44}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> frame = SolidFrame(c.width, c.height, 200, 40, 10);
    CFreeImage picture;
    ASSERT_TRUE(picture.SetFromPixelsFitted(frame.data(), c.width, c.height, 196, 109));
    EXPECT_EQ(picture.GetWidth(), 196u);
    EXPECT_EQ(picture.GetHeight(), 109u);
    const unsigned middle = 54;
    if (c.left > 0) EXPECT_EQ(PixelAt(picture, c.left - 1, middle).r, 0) << c.width;
    EXPECT_GT(PixelAt(picture, c.left + 1, middle).r, 150) << c.width;
    EXPECT_GT(PixelAt(picture, c.left + c.scaledWidth - 2, middle).r, 150) << c.width;
    EXPECT_EQ(PixelAt(picture, c.left + c.scaledWidth + 1, middle).r, 0) << c.width;
  }
}

TEST(CFreeImage, FrameCopiesKeepOrScaleTheirSize) {
  const std::vector<uint8_t> frame = SolidFrame(320, 180, 0, 0, 255);
  struct Case {
    unsigned targetWidth, targetHeight, width, height;
  };
  // A pair of zeros keeps the source size; a zero height alone follows the width, 160 * 180 / 320
  // = 90.
  for (const Case& c : {Case{196, 109, 196, 109}, Case{0, 0, 320, 180}, Case{160, 0, 160, 90}}) {
    CFreeImage picture;
    ASSERT_TRUE(picture.SetFromFrame(frame.data(), 320, 180, c.targetWidth, c.targetHeight));
    EXPECT_EQ(picture.GetWidth(), c.width);
    EXPECT_EQ(picture.GetHeight(), c.height);
    EXPECT_EQ(FreeImage_GetBPP(picture.Bitmap()), 24u);
    EXPECT_GT(PixelAt(picture, 2, 2).b, 240);
  }
}

TEST(CFreeImage, Base64ThumbnailRoundTrip) {
  Base64 serializer;
  CFreeImage empty;
  empty.SetSerializer(&serializer);
  EXPECT_EQ(empty.SaveToText("JPEG"), "");
  EXPECT_EQ(empty.GetBits(), nullptr);
  EXPECT_EQ(empty.GetWidth(), 0u);

  const std::vector<uint8_t> frame = SolidFrame(64, 36, 20, 220, 30);
  CFreeImage picture;
  picture.SetSerializer(&serializer);
  ASSERT_TRUE(picture.SetFromPixelsFitted(frame.data(), 64, 36, 196, 109));
  EXPECT_EQ(picture.SaveToText("NOSUCHFORMAT"), "");
  const std::string text = picture.SaveToText("JPEG");
  ASSERT_FALSE(text.empty());

  CFreeImage loaded;
  loaded.SetSerializer(&serializer);
  loaded.LoadFromText(text);
  EXPECT_EQ(loaded.GetWidth(), 196u);
  EXPECT_EQ(loaded.GetHeight(), 109u);
  EXPECT_GT(PixelAt(loaded, 98, 54).g, 180);
  loaded.LoadFromText("");
  EXPECT_EQ(loaded.GetBits(), nullptr);
}

TEST(TextConversion, EuroSignAndEmbeddedNul) {
  EXPECT_EQ(Utf8ToWide("\xE2\x82\xAC"), std::u16string(1, char16_t(0x20AC)));
  EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0x20AC))), "\xE2\x82\xAC");
  // The directions treat a NUL differently: WideToUtf8 stops at it, Utf8ToWide carries it through.
  // The explicit lengths are needed, as a string built from the bare literal would end at the NUL.
  EXPECT_EQ(WideToUtf8(std::u16string(u"ab\0cd", 5)), "ab");
  EXPECT_EQ(Utf8ToWide(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
  // The byte 0xFF never occurs in valid UTF-8 and becomes the replacement character U+FFFD.
  EXPECT_EQ(Utf8ToWide("\xFF"), std::u16string(1, char16_t(0xFFFD)));
  EXPECT_EQ(Utf8ToWide(""), u"");
}

TEST(AudioProbes, CodecNameRule) {
  struct Case {
    const char16_t* name;
    bool matches;
  };
  // The match is case-sensitive, may lie inside a longer name and includes the space after CODEC.
  const Case cases[] = {{u"Speakers (USB Audio CODEC )", true},
                        {u"USB Audio CODEC ", true},
                        {u"USB Audio CODEC", false},
                        {u"USB audio codec ", false},
                        {u"Built-in Audio", false}};
  for (const Case& c : cases) EXPECT_EQ(IsUsbAudioCodecName(c.name), c.matches);
}

TEST(AudioProbes, FirstMatchingDeviceAndNullGuid) {
  const GUID none = FindUsbAudioCodecIn({"Built-in Audio", "HDMI"});
  EXPECT_EQ(memcmp(&none, &kNullGuid, sizeof none), 0);
  // The last two names both match, and the earlier one must win.
  const GUID first = FindUsbAudioCodecIn({"HDMI", "Sensor (USB Audio CODEC )", "Other USB Audio CODEC  2"});
  const GUID expected = AudioDeviceGuid("Sensor (USB Audio CODEC )");
  EXPECT_EQ(memcmp(&first, &expected, sizeof first), 0);
  // SDL's dummy driver lists no such sensor.
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  EXPECT_FALSE(IsUsbAudioCodecPresent());
  EXPECT_FALSE(IsUsbAudioCodecDefaultPlayback());
}

}  // namespace
