// The picture instrument drawn headless: fitted to its frame with its
// proportions, or at its own size in the middle of the background.
#include <gtest/gtest.h>

#include <filesystem>

#include "BmpFile.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "instruments/CPictureInstrument.h"

namespace picture_instrument_test {

class PictureInstrument : public ScreenFileTest {
 protected:
  CPictureInstrument& Load(bool stretch, const char16_t* file = u"flag.bmp") {
    std::filesystem::create_directories(dir.path() / "Pictures");
    // A 40 x 20 red picture.
    EXPECT_TRUE(testbmp::WriteBmp((dir.path() / "Pictures" / "flag.bmp").string(), 40, 20, {},
                                  [](int, int) { return 0xFF0000u; }));
    AddControl(9, CPictureInstrument::kType, 0, 0, 200, 100);
    AddRow<CRecPictureInstrument>(screenPath, [&](CRecPictureInstrument& r) {
      r.ControlID = 9;
      r.Picture = file;
      r.Stretch = stretch;
      r.BackgroundColor = RGB(255, 255, 255);
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    auto* picture = dynamic_cast<CPictureInstrument*>(screen.FindInstrument(-1, 9, true));
    EXPECT_NE(picture, nullptr);
    return *picture;
  }
};

TEST_F(PictureInstrument, DrawsFittedOrAtItsOwnSizeOnTheBackground) {
  struct Case {
    bool stretch;
    const char16_t* file;
    COLORREF centre, nearLeft;
  } cases[] = {
      {true, u"flag.bmp", RGB(255, 0, 0), RGB(255, 0, 0)},    // fitted: 200 x 100
      {false, u"flag.bmp", RGB(255, 0, 0), RGB(255, 255, 255)},  // 40 x 20 in the middle
      {true, u"missing.bmp", RGB(255, 255, 255), RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    CPictureInstrument& picture = Load(c.stretch, c.file);
    CRect client;
    picture.GetClientRect(&client);
    RenderProbe probe(picture.m_hWnd, "picture_instrument");
    EXPECT_EQ(probe.At(client.Width() / 2, client.Height() / 2), c.centre) << c.stretch;
    EXPECT_EQ(probe.At(10, client.Height() / 2), c.nearLeft) << c.stretch;
    // The next case on a screen of its own.
    TearDown();
    host = nullptr;
    SetUp();
  }
}

}  // namespace picture_instrument_test
