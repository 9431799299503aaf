// The event-average instrument: channels with different event windows,
// the time axis's decimals, waveforms into their series with the shadows
// of earlier ones, and the report's look.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "MenuProbe.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "datafiles/TVirtChannelSettings.h"
#include "instruments/CSEAInstrument.h"
#include "vcl/TPrivateData6.h"

namespace {

// The tests write event-average instruments and their channels into a screen file, load it through
// a host that answers from plain fields, and check the charts, menus and renderings that result.
// Rows and event windows must be set up before Load, which copies the windows into the host and
// then creates the instruments. Waveforms arrive in two ways: live ones are pushed straight into
// an instrument's input callback, and replayed ones are fetched by the instrument from the host's
// recorded block.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kEventShadow = RGB(200, 200, 200);

class CWindowsHost : public CTestHost {
 public:
  // A channel missing from `windows` has no settings, which the instrument is told by false. The
  // pair holds the seconds before the event, then those after it.
  bool GetVirtChannelSettings(int channel, void* block, int&, bool, float&) override {
    const auto found = windows.find(channel);
    if (found == windows.end()) return false;
    auto* settings = static_cast<TVirtChannelSettings*>(block);
    settings->Coefficient1 = found->second.first;
    settings->Coefficient2 = found->second.second;
    return true;
  }
  // The recording's block at any time: one sample before a waveform of the
  // frames' length.
  const float* GetChannelBlock(int, double, double, int& count, BlockHeader& header, int, float&) override {
    // The header gets the pointer itself, so the frames object has to outlive the refresh that
    // reads it.
    header.privateData = frames;
    count = static_cast<int>(recorded.size());
    // With nothing recorded the answer is null with a count of 0.
    return recorded.empty() ? nullptr : recorded.data();
  }
  std::map<int, std::pair<float, float>> windows;
  std::vector<float> recorded;
  TPrivateData6* frames = nullptr;
};

class SEAInstrument : public ScreenFileTest {
 protected:
  // Takes at most eight channels, the number of fields in a row. `color` is the first channel's
  // line colour; the second is always green.
  void AddSEA(int id, std::vector<int> channels, int shadowMode = 0, COLORREF color = RGB(0, 0, 200)) {
    for (int c : channels) AddVirtual(c, 60, 4, 1, 0, u"average");
    AddControl(id, CSEAInstrument::kType, 0, 0, 320, 200);
    AddRow<CRecSEAInstrument>(screenPath, [&](CRecSEAInstrument& r) {
      r.ControlID = short(id);
      // Gathers the row's separately named fields so that the list's order becomes the channels'
      // order in the instrument.
      short* numbers[8] = {&r.ChannelNumber,  &r.ChannelNumber2, &r.ChannelNumber3, &r.ChannelNumber4,
                           &r.ChannelNumber5, &r.ChannelNumber6, &r.ChannelNumber7, &r.ChannelNumber8};
      for (size_t i = 0; i < channels.size(); ++i) *numbers[i] = short(channels[i]);
      r.ChannelDescription = r.ChannelDescription2 = u"average";
      r.BackgroundColor = static_cast<int>(RGB(0, 0, 0));
      r.ForeColor = static_cast<int>(color);
      r.ForeColor2 = static_cast<int>(RGB(0, 160, 0));
      r.LineWidth = r.LineWidth2 = 2;
      r.ShadowColor = static_cast<int>(kEventShadow);
      r.ShadowMode = short(shadowMode);
      r.YMin = -10;
      r.YMax = 10;
      r.Grid = TRUE;
    });
  }
  // The windows go in before the instruments load, because loading is when they are compared and
  // refused. Later changes to the fixture's map do not reach the screen.
  CWindowsHost& Load() {
    auto& screen = OpenScreen<CWindowsHost>();
    screen.windows = windows;
    screen.LoadScreenInstruments(false, true);
    return screen;
  }
  static CSEAInstrument* Find(CScreen& screen, int id) {
    return static_cast<CSEAInstrument*>(screen.FindInstrument(CSEAInstrument::kType, id, true));
  }
  // `input` counts from 1 and `n` is the points in one waveform, which may differ from the block's
  // length to test a mismatch. A failed assertion here ends only this helper, not the calling
  // test.
  void Deliver(CSEAInstrument& s, int input, std::vector<float> block, int n) {
    frames.outputSize = n;
    ConsumerBlockInfo info;
    info.privateData = &frames;
    InputDescriptor descriptor;
    ASSERT_TRUE(s.GetDataInput(input - 1, descriptor));
    ASSERT_NE(descriptor.callback, nullptr);
    descriptor.callback(block.data(), &info, static_cast<int>(block.size()), descriptor.context);
  }
  std::map<int, std::pair<float, float>> windows;
  TPrivateData6 frames;
};

TEST_F(SEAInstrument, ChannelsWithDifferentEventWindowsAreRefusedByName) {
  AddSEA(1, {105, 106});
  windows[105] = {2.0f, 1.0f};
  // Only the time before the event differs, 2 against 1, and that is enough for a refusal.
  windows[106] = {1.0f, 1.0f};
  CWindowsHost& screen = Load();
  EXPECT_EQ(Find(screen, 1), nullptr);
  CString expected;
  expected.Format(LoadLangString(1234), u"V 5, V 6");
  bool told = false;
  // Other messages may appear as well; one with the expected text is enough.
  for (const auto& request : responder.Requests()) told |= CString(request.text.c_str()) == expected;
  EXPECT_TRUE(told);
}

TEST_F(SEAInstrument, TheTimeAxisTakesDecimalsByItsSpan) {
  // The spans are 0.09375, 0.25, 1 and 5 seconds, for 3, 2, 1 and 0 decimals.
  struct Case {
    float before, after;
    int decimals;
  } cases[] = {{0.046875f, 0.046875f, 3}, {0.125f, 0.125f, 2}, {0.5f, 0.5f, 1}, {2.0f, 3.0f, 0}};
  int id = 1;
  for (const Case& c : cases) {
    // Each instrument has a channel of its own, so the windows cannot clash: case i becomes
    // instrument i + 1 on channel 101 + i.
    AddSEA(id, {100 + id});
    windows[100 + id] = {c.before, c.after};
    ++id;
  }
  CWindowsHost& screen = Load();
  for (int i = 0; i < int(std::size(cases)); ++i) {
    CSEAInstrument* s = Find(screen, i + 1);
    ASSERT_NE(s, nullptr);
    const charts::ChartAxis& x = s->m_chart.GetChart()->Axis(charts::AxisId::X);
    // The event lies at zero, so the time before it is the negative end of the axis.
    EXPECT_FLOAT_EQ(static_cast<float>(x.minimum), -cases[i].before);
    EXPECT_FLOAT_EQ(static_cast<float>(x.maximum), cases[i].after);
    EXPECT_EQ(x.labelDecimals, cases[i].decimals) << cases[i].before + cases[i].after;
  }
}

// Mode 1 swaps two series: level 1 goes to series 1, level 5 to series 2 and level 3 back to
// series 1, leaving 5 as the shadow. Mode 2 adds a series for each waveform, so the newest is the
// last.
TEST_F(SEAInstrument, ShadowsKeepThePreviousOrEveryEarlierWaveform) {
  AddSEA(1, {101}, 1);
  AddSEA(2, {102}, 2);
  windows[101] = windows[102] = {1.0f, 1.0f};
  CWindowsHost& screen = Load();
  CSEAInstrument* one = Find(screen, 1);
  CSEAInstrument* every = Find(screen, 2);
  ASSERT_TRUE(one && every);
  for (CSEAInstrument* s : {one, every}) {
    s->m_running = true;
    s->AutoScaling = TRUE;
    for (float level : {1.0f, 5.0f, 3.0f}) Deliver(*s, 1, {level, -level, level}, 3);
  }
  charts::Chart2D& a = *one->m_chart.GetChart();
  EXPECT_EQ(a.Data(1).SeriesCount(), 2);
  EXPECT_FALSE(one->NewestInSeries2) << "the third waveform is back in series 1";
  EXPECT_EQ(a.Data(1).Y(1, 1), 3.0);
  EXPECT_EQ(a.Style(1, 1).color, RGB(0, 0, 200));
  EXPECT_EQ(a.Style(1, 2).color, kEventShadow);
  // The row asks for a width of 2; a shadow is drawn thinner.
  EXPECT_EQ(a.Style(1, 2).lineWidth, 1);
  EXPECT_EQ(one->YMax, 5.0) << "the previous waveform stays in view";
  charts::Chart2D& b = *every->m_chart.GetChart();
  EXPECT_EQ(b.Data(1).SeriesCount(), 3);
  EXPECT_EQ(b.Style(1, 1).color, kEventShadow);
  EXPECT_EQ(b.Style(1, 3).color, RGB(0, 0, 200));
  // Three points over the window -1 .. 1 lie at -1, 0 and 1.
  EXPECT_EQ(b.Data(1).X(3, 3), 1.0);
  // The newest waveform alone reaches only -3; the -5 comes from the second.
  EXPECT_EQ(every->YMin, -5.0) << "the range only widens";
  Deliver(*every, 1, {1.0f}, 3);  // shorter than a waveform
  Deliver(*every, 1, {9.0f}, 1);  // one point has no spacing
  EXPECT_EQ(b.Data(1).SeriesCount(), 3);
  EXPECT_EQ(every->YMax, 5.0);
  // Refreshing from the settings drops the collected shadows.
  every->RefreshFromSettings();
  EXPECT_EQ(b.Data(1).SeriesCount(), 1);
}

TEST_F(SEAInstrument, AReplayJustAfterTheSeekPositionDrawsNoWaveform) {
  AddSEA(1, {101});
  windows[101] = {1.0f, 1.0f};
  TheReviewState().sessionMode = kSessionReview;
  CWindowsHost& screen = Load();
  CSEAInstrument* s = Find(screen, 1);
  ASSERT_NE(s, nullptr);
  frames.outputSize = 3;
  screen.frames = &frames;
  // Four values for a waveform of three: the leading 9 is the extra sample and must not be drawn.
  screen.recorded = {9.0f, 4.0f, -4.0f, 4.0f};
  const charts::ChartData& data = s->m_chart.GetChart()->Data(1);
  // Compared with the count before the refresh, so the test does not depend on what an undrawn
  // chart holds.
  const int before = data.Points(1);
  TheReviewState().reviewTime = 12.5;
  // The window starts a millisecond before the review position; moving on to 13.0 puts half a
  // second between them, and the waveform is drawn.
  screen.m_reviewWindowStart = TheReviewState().reviewTime - 0.001;
  s->RefreshValue();
  EXPECT_EQ(data.Points(1), before) << "the channel set has only just moved there";
  TheReviewState().reviewTime = 13.0;
  s->RefreshValue();
  ASSERT_EQ(data.Points(1), 3);
  EXPECT_EQ(data.Y(1, 1), 4.0) << "the block's first sample is skipped";
  EXPECT_EQ(data.Y(1, 2), -4.0);
}

TEST_F(SEAInstrument, TheReportLookDrawsWhiteLinesBlackOnWhite) {
  AddSEA(1, {101, 102}, 0, kWhite);
  windows[101] = windows[102] = {1.0f, 1.0f};
  CWindowsHost& screen = Load();
  CSEAInstrument* s = Find(screen, 1);
  ASSERT_NE(s, nullptr);
  s->m_running = true;
  std::vector<float> wave(64);
  // Climbs from -8 to 7.5, then falls from 8 to -7.5, which stays inside the row's range of -10 ..
  // 10 and crosses most of the plot.
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = i < 32 ? -8.0f + i * 0.5f : 8.0f - (i - 32) * 0.5f;
  Deliver(*s, 1, wave, 64);
  const auto count = [s](const char* name, COLORREF color) {
    // A probe holds one rendering, so each count makes a new one to see the current look.
    const RenderProbe render(s->m_hWnd, name);
    int pixels = 0;
    for (int x = 0; x < 320; ++x)
      for (int y = 0; y < 200; ++y) pixels += render.At(x, y) == color;
    return pixels;
  };
  EXPECT_GT(count("sea_screen", kWhite), 30) << "a white line on black";
  // 0 switches the report look on and 1 switches it off again, giving both channels their own
  // colours back.
  s->SetReportLook(0);
  EXPECT_EQ(s->m_chart.GetChart()->Style(1, 1).color, RGB(0, 0, 0));
  EXPECT_GT(count("sea_report", RGB(0, 0, 0)), 30) << "black on white";
  s->SetReportLook(1);
  EXPECT_EQ(s->m_chart.GetChart()->Style(1, 1).color, kWhite);
  EXPECT_EQ(s->m_chart.GetChart()->Style(1, 2).color, RGB(0, 160, 0));
}

TEST_F(SEAInstrument, TheChannelsSettingsAreOfferedWhileTheSessionIsSettled) {
  AddSEA(1, {101, 102});
  windows[101] = windows[102] = {1.0f, 1.0f};
  CWindowsHost& screen = Load();
  CSEAInstrument* s = Find(screen, 1);
  ASSERT_NE(s, nullptr);
  struct Case {
    const char* name;
    bool running, paused;
    Item all, first;
  } cases[] = {
      {"stopped", false, false, Item::Absent, Item::Enabled},
      {"running", true, false, Item::Greyed, Item::Absent},
      {"paused", true, true, Item::Absent, Item::Enabled},
  };
  for (const Case& c : cases) {
    TheReviewState().running = c.running;
    TheReviewState().paused = c.paused;
    EXPECT_TRUE(s->TakeVirtualChannels([](int) { return std::optional<VirtualChannelRecord>{{0, 5}}; }));
    CMenu menu;
    const HMENU popup = s->BuildContextMenu(menu);
    EXPECT_EQ(ItemOf(popup, CSEAInstrument::kEditVirtualSettings), c.all) << c.name;
    EXPECT_EQ(ItemOf(popup, CSEAInstrument::kFirstChannelSettings), c.first) << c.name;
    // Two channels use the first two ids, so a third must not be listed.
    EXPECT_EQ(ItemOf(popup, CSEAInstrument::kFirstChannelSettings + 2), Item::Absent) << c.name;
  }
}

// A channel the session's channel set keeps no record of is listed greyed;
// with none recorded the whole entry is greyed.
TEST_F(SEAInstrument, AChannelWithoutARecordInTheChannelSetIsGreyed) {
  AddSEA(1, {101, 102});
  windows[101] = windows[102] = {1.0f, 1.0f};
  CWindowsHost& screen = Load();
  CSEAInstrument* s = Find(screen, 1);
  ASSERT_NE(s, nullptr);
  TheReviewState().running = false;
  const struct {
    const char* name;
    std::vector<int> recorded;
    Item all, first, second;
  } cases[] = {
      {"both recorded", {101, 102}, Item::Absent, Item::Enabled, Item::Enabled},
      {"only 102 recorded", {102}, Item::Absent, Item::Greyed, Item::Enabled},
      {"none recorded", {}, Item::Greyed, Item::Absent, Item::Absent},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(s->TakeVirtualChannels([&](int channel) -> std::optional<VirtualChannelRecord> {
      // No record, rather than an empty one, is what marks a channel as missing.
      if (std::find(c.recorded.begin(), c.recorded.end(), channel) == c.recorded.end()) return std::nullopt;
      return VirtualChannelRecord{0, 5};
    })) << c.name;
    CMenu menu;
    const HMENU popup = s->BuildContextMenu(menu);
    EXPECT_EQ(ItemOf(popup, CSEAInstrument::kEditVirtualSettings), c.all) << c.name;
    EXPECT_EQ(ItemOf(popup, CSEAInstrument::kFirstChannelSettings), c.first) << c.name;
    // Ids follow the channel's position in the instrument, so 102 keeps the second id even when
    // 101 is greyed.
    EXPECT_EQ(ItemOf(popup, CSEAInstrument::kFirstChannelSettings + 1), c.second) << c.name;
  }
}

}  // namespace

