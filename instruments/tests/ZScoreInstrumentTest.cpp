// The z-score table: which frame of a block is shown, how values are
// coloured, the grid of two and four sites, the review position and the
// stored colour bands.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "instruments/CShowConnectedChannels.h"
#include "instruments/CZScoreInstrument.h"
#include "instruments/ReviewState.h"
#include "instruments/InstrumentRows.h"

namespace {

using acq::kNoData;
// The fixture's row stores these as its colour and feedback colour, so they tell whether a value
// was judged inside or outside the thresholds.
constexpr COLORREF kInside = RGB(0, 200, 0);
constexpr COLORREF kOutside = RGB(255, 0, 0);

// Stands in for recorded data in review: it returns buffer whatever time is asked, reports
// position as the count, and notes the time. position counts floats, not frames, so frame n of 76
// values starts at n * 76. An empty buffer gives null.
class CZScoreReviewHost : public CTestHost {
 public:
  const float* GetChannelBlock(int, double time, double, int& count, BlockHeader&, int, float&) override {
    asked = time;
    count = position;
    return buffer.empty() ? nullptr : buffer.data();
  }
  std::vector<float> buffer;
  int position = 0;
  // Stays at -1 until a block has been asked for.
  double asked = -1.0;
};

// ZScoreTwoSiteMode is a global, so Load sets it before the instrument is made and TearDown puts
// it back to false; otherwise one test's layout would carry over to the next.
class ZScoreInstrument : public ScreenFileTest {
 protected:
  void TearDown() override {
    ScreenFileTest::TearDown();
    ZScoreTwoSiteMode = false;
  }
  // Loads control 1 on channel 101 with thresholds of -10 and 10. tune runs after the defaults and
  // can replace any of them. The mode has to be set before the screen loads, since the number of
  // sites follows from it.
  CZScoreInstrument* Load(bool twoSites, int width = 240, int height = 400,
                          const std::function<void(CRecZScore&)>& tune = {}) {
    ZScoreTwoSiteMode = twoSites;
    AddVirtual(101, 57, 8, 1, 2, u"z-scores");
    // The cells lay out on a client area of width x height, inside the
    // instrument's thin run-time border.
    const int border = ::GetSystemMetrics(SM_CXBORDER);
    AddControl(1, CZScoreInstrument::kType, 0, 0, width + 2 * border, height + 2 * border);
    AddRow<CRecZScore>(screenPath, [&](CRecZScore& r) {
      r.ControlID = 1;
      r.ChannelNumber = 101;
      r.ChannelDescription = u"z-scores";
      r.Color = static_cast<int>(kInside);
      r.FeedbackColor = static_cast<int>(kOutside);
      r.ThresholdMinValue = -10.0;
      r.ThresholdMaxValue = 10.0;
      r.NumberOfBands = 2;
      r.LogfonHeight = -11;
      r.LogfonFaceName = u"DejaVu Sans";
      if (tune) tune(r);
    });
    auto& screen = OpenScreen<CZScoreReviewHost>();
    screen.LoadScreenInstruments(false, true);
    review = &screen;
    return static_cast<CZScoreInstrument*>(screen.FindInstrument(CZScoreInstrument::kType, 1, true));
  }
  static CString Text(CWnd& cell) {
    CString text;
    cell.GetWindowText(text);
    return text;
  }
  // Sends a block through the input descriptor the instrument itself hands out, with the context
  // that belongs to its callback. A failed ASSERT here leaves only this function, not the calling
  // test.
  static void Deliver(CZScoreInstrument& z, std::vector<float> block) {
    InputDescriptor input;
    ASSERT_TRUE(z.GetDataInput(0, input));
    EXPECT_EQ(input.channel, 101);
    ConsumerBlockInfo info;
    input.callback(block.data(), &info, static_cast<int>(block.size()), input.context);
  }
  // Frames whose every value is the frame's number.
  static std::vector<float> Frames(int frames, unsigned length) {
    // The integer division gives the frame number: with a length of 76, index 75 yields 0 and
    // index 76 yields 1.
    std::vector<float> block(frames * length);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<float>(i / length);
    return block;
  }
  CZScoreReviewHost* review = nullptr;
};

// The 760 floats are ten frames of 76. The tenth starts at 9 * 76 = 684 and holds 9; the ninth
// starts at 608 and holds 8. Marking a frame's first value as missing rejects that whole frame,
// and the search steps back to the one before it.
TEST_F(ZScoreInstrument, ABlockShowsItsNewestFrameWithAPresentFirstValue) {
  CZScoreInstrument* z = Load(true);
  ASSERT_NE(z, nullptr);
  CZSControl& first = z->Channels[0].Bands[0][1];
  struct Case {
    const char* name;
    size_t floats;
    std::vector<size_t> missing;
    const char16_t* shown;
  };
  const Case cases[] = {
      {"760 floats show the tenth frame", 760, {}, u"9.00"},
      {"its first value missing shows the ninth", 760, {684}, u"8.00"},
      {"the ninth missing too shows the eighth", 760, {684, 608}, u"7.00"},
      {"75 floats show nothing", 75, {}, u"0.00"},
      {"77 floats show nothing", 77, {}, u"0.00"},
  };
  for (const Case& c : cases) {
    // Refreshes the cells between cases, so a number left by the previous block is not mistaken
    // for this one's.
    z->RefreshFromSettings();
    std::vector<float> block = Frames(10, 76);
    block.resize(c.floats, 1.0f);
    for (size_t i : c.missing) block[i] = kNoData;
    Deliver(*z, block);
    EXPECT_EQ(Text(first), c.shown) << c.name;
  }
  // A missing value leaves its cell alone; the others take the frame.
  std::vector<float> frame(76, 3.0f);
  // Index 75 is the last float of a two-site frame and belongs to the last band in the third
  // column of the pair. Its neighbour at 74 still takes the 3.
  frame[75] = kNoData;
  Deliver(*z, frame);
  EXPECT_EQ(Text(z->Pairs[0].Bands[7][2]), u"0.00");
  EXPECT_EQ(Text(z->Pairs[0].Bands[6][2]), u"3.00");
}

// Each float equals its own index, so a cell's text tells which place of the frame it shows. For
// four sites, 0 to 31 fill the first value column, 32 to 63 the second, 64 to 103 the ten ratios
// of each site and 104 to 247 the three columns of the six pairs. Within a column the band runs
// fastest: site 3, band 7 is 3 * 8 + 7 = 31.
TEST_F(ZScoreInstrument, EachRunOfAFrameReachesItsCells) {
  CZScoreInstrument* z = Load(false, 800, 600);
  ASSERT_NE(z, nullptr);
  std::vector<float> frame(248);
  std::iota(frame.begin(), frame.end(), 0.0f);
  Deliver(*z, frame);
  struct Case {
    CZSControl& cell;
    const char16_t* text;
  } cases[] = {
      {z->Channels[0].Bands[0][1], u"0.00"},    {z->Channels[3].Bands[7][1], u"31.00"},
      {z->Channels[0].Bands[0][2], u"32.00"},   {z->Channels[1].RatioValues[0], u"74.00"},
      {z->Channels[3].RatioValues[9], u"103.00"}, {z->Pairs[0].Bands[0][0], u"104.00"},
      {z->Pairs[5].Bands[7][0], u"151.00"},     {z->Pairs[0].Bands[0][1], u"152.00"},
      {z->Pairs[5].Bands[7][2], u"247.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.cell), c.text);
  // Values above the range in the feedback colour on the black background.
  const RenderProbe render(z->m_hWnd, "zscore_four_sites");
  CRect cell;
  // Window rectangles come in screen coordinates, while the probe is read in those of the
  // instrument, hence the conversion.
  z->Pairs[5].Bands[7][2].GetWindowRect(&cell);
  z->ScreenToClient(&cell);
  int red = 0;
  for (int x = cell.left; x < cell.right; ++x)
    for (int y = cell.top; y < cell.bottom; ++y) {
      const COLORREF c = render.At(x, y);  // smoothed text: reddish is enough
      // Each comparison adds 1 or 0, so red counts the reddish pixels. The cell shows 247, far
      // above the limit of 10.
      red += GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100;
    }
  EXPECT_GT(red, 5);
  EXPECT_EQ(render.At(cell.left + 1, cell.top + 1), RGB(0, 0, 0));
}

// The places between the blocks show the instrument's own background, not
// the screen's default instrument colour.
TEST_F(ZScoreInstrument, TheGapsBetweenTheBlocksShowTheInstrumentsBackground) {
  constexpr COLORREF kNavy = RGB(0, 0, 128);
  CZScoreInstrument* z = Load(true, 240, 400, [](CRecZScore& r) { r.BackgroundColor = static_cast<int>(kNavy); });
  ASSERT_NE(z, nullptr);
  // If the default colour were navy as well, the pixels below could not tell which of the two was
  // painted.
  ASSERT_NE(review->m_defaultInstrumentColor, kNavy);
  const RenderProbe render(z->m_hWnd, "zscore_gaps");
  // Two sites on 12 x 20 cells of 20 x 20: below the pair block, right of
  // the second site, lies no cell.
  EXPECT_EQ(render.At(10 * 20, 15 * 20), kNavy);
  EXPECT_EQ(render.At(8 * 20 + 10, 5 * 20), kNavy);  // between the site and the pair
}

TEST_F(ZScoreInstrument, TheConnectedChannelsNameTheChannelOnce) {
  CZScoreInstrument* z = Load(true);
  ASSERT_NE(z, nullptr);
  // SendMessage returns only after the command has been handled, so the window can be looked up at
  // once.
  z->SendMessage(WM_COMMAND, CZScoreInstrument::kShowConnections);
  auto* shown = static_cast<CShowConnectedChannels*>(TheReviewState().connectedChannelsWindow);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Text(), LoadLangString(1055) + u"V1 z-scores\n");
}

// Both thresholds count as inside: 10 keeps the normal colour and 10.01 takes the feedback colour.
// With Option 1 the bands decide instead. For tops of 0, 2 and 4, a value of 1 lies above the
// first top and below the second and takes the second colour; 5 lies above them all and keeps the
// last colour.
TEST_F(ZScoreInstrument, ValuesAreColouredByTheRangeOrByTheBands) {
  CZScoreInstrument* z = Load(true);
  ASSERT_NE(z, nullptr);
  const struct {
    float value;
    COLORREF color;
  } range[] = {{-10.0f, kInside}, {10.0f, kInside}, {10.01f, kOutside}, {-10.01f, kOutside}};
  for (const auto& c : range) EXPECT_EQ(z->ValueColor(c.value), c.color) << c.value;
  CZSControl& cell = z->Channels[0].Bands[0][1];
  // Sets the text, with two decimals, and the colour of the cell in one call.
  z->SetCellValue(cell, 10.01f);
  EXPECT_EQ(cell.TextColor, kOutside);
  EXPECT_EQ(Text(cell), u"10.01");

  z->Option = 1;
  z->NumberOfBands = 3;
  z->BandTop = {0, 2, 4};
  z->BandColor = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)};
  const struct {
    float value;
    COLORREF color;
  } bands[] = {{-1.0f, RGB(1, 0, 0)}, {1.0f, RGB(2, 0, 0)}, {3.0f, RGB(3, 0, 0)}, {5.0f, RGB(3, 0, 0)}};
  for (const auto& c : bands) EXPECT_EQ(z->ValueColor(c.value), c.color) << c.value;
}

// Stored counts are brought into the range 1 to 12: 0 becomes 1 and 200 becomes 12, while 3 is
// kept.
TEST_F(ZScoreInstrument, AStoredBandCountOutsideTheTableIsLimited) {
  const std::pair<int, int> cases[] = {{0, 1}, {3, 3}, {200, 12}};
  for (const auto& [count, used] : cases) {
    const int stored = count;  // clang 14 lets no lambda capture a structured binding
    // Gives each case a new screen file. The framework has already run SetUp once, so the teardown
    // comes first, and the framework's own teardown then matches the last SetUp.
    TearDown();
    SetUp();
    CZScoreInstrument* z = Load(true, 240, 400, [stored](CRecZScore& r) {
      r.Option = 1;
      r.NumberOfBands = BYTE(stored);
    });
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->NumberOfBands, used) << stored;
    z->ValueColor(100.0f);  // reads no band past the table
  }
}

// Cells of 20 x 20 put the second site 10 rows down, at 200. A pair block is shifted by a further
// two thirds of a cell, cut to whole pixels: 13 for a width of 20, 10 for 15. In the 60 x 60 case
// the lower limits take over, so the second site lies at 10 * 10 = 100, outside the client area.
TEST_F(ZScoreInstrument, TwoAndFourSitesLieOnTheirGrids) {
  struct Case {
    bool twoSites;
    int width, height;
    int sites, pairs;
    CPoint secondSite, lastPair;
  } cases[] = {
      {true, 240, 400, 2, 1, {0, 200}, {9 * 20 + 13, 0}},
      {false, 400, 800, 4, 6, {0, 200}, {17 * 20 + 13, 400}},
      {true, 60, 60, 2, 1, {0, 100}, {9 * 15 + 10, 0}},  // cells no smaller than 15 × 10
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    CZScoreInstrument* z = Load(c.twoSites, c.width, c.height);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->ChannelCount, c.sites);
    EXPECT_EQ(z->PairCount(), c.pairs);
    // A site takes 2 * 8 band values and 10 ratios, 26 in all, and a pair takes 3 * 8 = 24. Two
    // sites with one pair need 52 + 24 = 76; four sites with six pairs need 104 + 144 = 248.
    EXPECT_EQ(z->FrameLength(), c.twoSites ? 76u : 248u);
    const auto at = [z](CWnd& cell) {
      CRect rect;
      cell.GetWindowRect(&rect);
      z->ScreenToClient(&rect);
      return rect.TopLeft();
    };
    EXPECT_EQ(at(z->Channels[1].Label), c.secondSite);
    EXPECT_EQ(at(z->Pairs[c.pairs - 1].Label), c.lastPair);
    // Four sites use all six pairs, so in that case there is no further pair to look at.
    if (c.pairs < 6) EXPECT_EQ(z->Pairs[c.pairs].Label.m_hWnd, nullptr) << "pairs beyond the sites are not made";
    EXPECT_EQ(Text(z->Pairs[0].Headers[1]), LoadLangString(6175));
  }
}

// In review the frame comes from the host's buffer at the reported position, 2 * 76 = 152, and not
// from the callback. The time asked for is 1 ms before the review time, cut down to the 1/256 s
// grid: 1.999 * 256 = 511.744, and 511 / 256 = 1.99609375.
TEST_F(ZScoreInstrument, ReviewShowsTheFrameAtThePositionOrZeros) {
  CZScoreInstrument* z = Load(true);
  ASSERT_NE(z, nullptr);
  TheReviewState().sessionMode = kSessionReview;
  review->buffer = Frames(4, 76);
  review->position = 2 * 76;  // the third frame is at the position
  TheReviewState().reviewTime = 2.0;
  z->RefreshValue();
  EXPECT_EQ(Text(z->Channels[0].Bands[0][1]), u"2.00");
  EXPECT_DOUBLE_EQ(review->asked, 1.99609375);  // 1.999 s down to whole 1/256 s
  // The newest frame of this block holds 1, so the cell would change to 1.00 if review accepted
  // it.
  Deliver(*z, Frames(2, 76));
  EXPECT_EQ(Text(z->Channels[0].Bands[0][1]), u"2.00") << "review takes no delivered frames";
  // Missing values in review set the cell to zero, unlike live delivery, where a missing value
  // leaves its cell alone.
  for (float& v : review->buffer) v = kNoData;
  z->RefreshValue();
  EXPECT_EQ(Text(z->Channels[0].Bands[0][1]), u"0.00");
}

TEST_F(ZScoreInstrument, SavingAllSettingsWritesTheWholeRowThatLoadingReads) {
  CZScoreInstrument* z = Load(true);
  ASSERT_NE(z, nullptr);
  // Counts the stored rows through a recordset of its own, to tell an updated row from an added
  // one.
  const auto rows = [this] {
    CRecZScore row(&host->ScreenDatabase());
    row.OpenTable(CADORecordset::openTable, true);
    return row.GetRecordCount();
  };
  z->m_name = u"Table";
  z->ChannelDescription = u"renamed";
  z->m_backgroundColor = RGB(10, 20, 30);
  z->Color = RGB(1, 2, 3);
  z->FeedbackColor = RGB(4, 5, 6);
  z->m_threshold1 = -2.5;
  z->m_threshold2 = 3.5;
  z->Option = 1;
  z->NumberOfBands = 12;
  // Every band gets a different colour, so bands stored in the wrong order would be noticed. The
  // tops run from -5 to 5 and the twelfth repeats 5.
  for (int i = 0; i < CZScoreInstrument::kBandCount; ++i) {
    z->BandTop[i] = i < 11 ? i - 5.0 : 5.0;
    z->BandColor[i] = RGB(i, 0, 100);
  }
  LOGFONT font{};
  font.lfHeight = -14;
  font.lfWeight = FW_BOLD;
  font.lfItalic = 1;
  // 16 characters and the terminating null.
  std::copy_n(u"DejaVu Sans Mono", 17, font.lfFaceName);
  // The font object has to release its old font before a new one can be created in it.
  z->CellFont.DeleteObject();
  z->CellFont.CreateFontIndirect(&font);
  ASSERT_TRUE(z->SaveAllSettings());
  EXPECT_EQ(rows(), 1) << "the loaded row is written, no other added";

  // Loads the row into a second instrument, so the comparison covers what was stored and not what
  // z still has in memory. copy refers to this object and must not be used after DestroyWindow.
  auto* loaded = new CZScoreInstrument(host);  // deleted with its window
  ASSERT_EQ(loaded->LoadFromDatabase(1), CInstrument::kLoaded);
  const CZScoreInstrument& copy = *loaded;
  EXPECT_EQ(copy.m_name, u"Table");
  EXPECT_EQ(copy.ChannelDescription, u"renamed");
  EXPECT_EQ(copy.m_backgroundColor, RGB(10, 20, 30));
  EXPECT_EQ(copy.Color, RGB(1, 2, 3));
  EXPECT_EQ(copy.FeedbackColor, RGB(4, 5, 6));
  EXPECT_EQ(copy.m_threshold1, -2.5);
  EXPECT_EQ(copy.m_threshold2, 3.5);
  EXPECT_EQ(copy.Option, 1);
  EXPECT_EQ(copy.NumberOfBands, 12);
  EXPECT_EQ(copy.BandTop, z->BandTop);
  EXPECT_EQ(copy.BandColor, z->BandColor);
  LOGFONT read{};
  copy.CellFont.GetLogFont(&read);
  EXPECT_EQ(read.lfHeight, -14);
  EXPECT_EQ(read.lfWeight, FW_BOLD);
  EXPECT_EQ(read.lfItalic, 1);
  EXPECT_EQ(CString(read.lfFaceName), u"DejaVu Sans Mono");
  loaded->DestroyWindow();

  // One made on the screen rather than loaded adds its row once.
  CZScoreInstrument made(host);
  made.m_controlId = 2;
  made.Channel = 101;
  ASSERT_TRUE(made.SaveAllSettings());
  // The second save must find the row the first one added. Together with the loaded instrument's
  // row that makes two.
  ASSERT_TRUE(made.SaveAllSettings());
  EXPECT_EQ(rows(), 2);
  loaded = new CZScoreInstrument(host);
  ASSERT_EQ(loaded->LoadFromDatabase(2), CInstrument::kLoaded);
  EXPECT_EQ(loaded->Channel, 101);
  loaded->DestroyWindow();
}

TEST_F(ZScoreInstrument, ClearingEmptiesTheValueCellsAndKeepsTheLabels) {
  CZScoreInstrument* z = Load(true);
  ASSERT_NE(z, nullptr);
  Deliver(*z, std::vector<float>(76, 1.5f));
  z->ClearValues();
  // Samples the first and last band cells of the sites, a last ratio and the last pair cell, so
  // each kind of value cell is covered.
  for (CZSControl* cell : {&z->Channels[0].Bands[0][1], &z->Channels[1].Bands[7][2], &z->Channels[1].RatioValues[9],
                           &z->Pairs[0].Bands[7][2]})
    EXPECT_EQ(Text(*cell), u"");
  EXPECT_EQ(Text(z->Channels[0].Bands[0][0]), LoadLangString(6166)) << "the band names stay";
  EXPECT_EQ(Text(z->Pairs[0].Label), u"1-2");
  Deliver(*z, std::vector<float>(76, 2.0f));
  EXPECT_EQ(Text(z->Pairs[0].Bands[7][2]), u"2.00") << "the next frame fills them again";
}

}  // namespace
