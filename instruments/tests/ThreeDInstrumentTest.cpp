// The 3-D spectrum instrument: rows per time window, the visible bins, the
// load rules of its row, rows scrolling through the window, the view turned
// by the mouse and the surface in a rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "KeyHost.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "instruments/C3DInstrument.h"
#include "vcl/TPrivateData4.h"

namespace {

TEST(ThreeDRows, TheTimeWindowSetsRowsDecimationAndRowPeriod) {
  // In every case rows times period gives back the window: the row count stops at 40 and the
  // decimation takes up the rest. Ten seconds at 8 spectra per second is 80 spectra, so every 2
  // make one row and the period is 2 / 8 = 0.25 s. Two seconds need just 16 rows, so nothing is
  // decimated.
  struct Case {
    double seconds;
    int spectra, rows, decimation;
    double period;
  } cases[] = {{5, 8, 40, 1, 0.125}, {10, 8, 40, 2, 0.25}, {30, 8, 40, 6, 0.75}, {2, 8, 16, 1, 0.125},
               {5, 16, 40, 2, 0.125}};
  for (const Case& c : cases) {
    const C3DInstrument::RowLayout layout = C3DInstrument::RowsForWindow(c.seconds, c.spectra);
    EXPECT_EQ(layout.rows, c.rows) << c.seconds;
    EXPECT_EQ(layout.decimation, c.decimation) << c.seconds;
    EXPECT_DOUBLE_EQ(layout.period, c.period) << c.seconds;
  }
}

// Defaults form a valid row that loads unchanged; a test overrides just the fields it is about.
struct ThreeDRow {
  int option = 1;
  double zMax = 50, yMinVisible = 4, yMaxVisible = 12;
  bool autoScaling = false;
};

class ThreeDInstrumentTest : public ScreenFileTest {
 protected:
  // Settings in TheReviewState() belong before this call, or need RefreshFromSettings()
  // afterwards. The result is null unless exactly one instrument was loaded, so callers assert on
  // it first. Host lets a test put its own screen class in place.
  template <class Host = CTestHost>
  C3DInstrument* Load(const ThreeDRow& r = ThreeDRow{}) {
    AddVirtual(101, 28, 2, 1, 0, u"Spectrum");
    AddControl(1, C3DInstrument::kType, 0, 0, 260, 200);
    AddRow<CRec3DSpectrum>(screenPath, [&](CRec3DSpectrum& row) {
      row.ControlID = 1;
      row.ChannelNumber = 101;
      row.ChannelDescription = u"Spectrum";
      row.BackgroundColor = RGB(255, 255, 255);
      row.ZMax = r.zMax;
      row.YMax = 30;
      row.YMin = 1;
      row.Option = BYTE(r.option);
      row.YMinVisible = r.yMinVisible;
      row.YMaxVisible = r.yMaxVisible;
      row.Elevation = 334;
      row.Rotation = 327;
      row.Zoom = 70;
      row.AutoScaling = r.autoScaling;
    });
    Host& screen = OpenScreen<Host>();
    screen.LoadScreenInstruments(false, true);
    if (screen.Instruments().size() != 1) return nullptr;
    // The unchecked cast holds because the one control added above has type kType.
    auto* surface = static_cast<C3DInstrument*>(screen.Instruments()[0]);
    // No session is started here, so the flag is set by hand before any spectrum arrives.
    surface->m_running = true;
    return surface;
  }
  // Spectra whose bins rise to 39 times `gain`.
  void Deliver(C3DInstrument& d, int blocks, float gain = 1) {
    // The block info carries a pointer to this state, so it is a fixture member that outlives the
    // call.
    state.binCount = 64;
    state.binWidth = 0.5f;
    std::vector<float> spectrum(64);
    // The ramp starts again at bin 40, so bins 40 to 63 hold 0 to 23 times the gain.
    for (int i = 0; i < 64; ++i) spectrum[i] = float(i % 40) * gain;
    InputDescriptor input;
    // Input 0 takes the spectra. A failed assertion leaves this helper only, not the test that
    // called it.
    ASSERT_TRUE(d.GetDataInput(0, input));
    ConsumerBlockInfo info;
    info.privateData = &state;
    for (int b = 0; b < blocks; ++b) input.callback(spectrum.data(), &info, 64, input.context);
  }
  TPrivateData4 state;
};

TEST_F(ThreeDInstrumentTest, VisibleBinsAndTheRowRulesFollowTheStoredRange) {
  C3DInstrument* d = Load();
  ASSERT_NE(d, nullptr);
  // At 0.5 per bin, 4 / 0.5 = 8 and 12 / 0.5 = 24; both ends count, which makes 17 bins.
  EXPECT_EQ(d->m_firstBin, 8);
  EXPECT_EQ(d->m_lastBin, 24);
  EXPECT_EQ(d->m_binsShown, 17);
  EXPECT_FALSE(d->m_bModified);
  // The second row needs a fresh screen within the same test. The old pointer must not be used
  // from here until Load() replaces it, and the framework's own final TearDown() pairs with this
  // SetUp().
  TearDown();
  host = nullptr;
  SetUp();
  // A zero maximum becomes 100, and an empty visible range starts again at the row's YMin of 1.
  // The instrument is then marked modified, because it no longer matches its stored row.
  d = Load(ThreeDRow{.zMax = 0, .yMinVisible = 12, .yMaxVisible = 12});
  ASSERT_NE(d, nullptr);
  EXPECT_DOUBLE_EQ(d->m_zMax, 100.0);
  EXPECT_DOUBLE_EQ(d->m_yMinVisible, 1.0);
  EXPECT_TRUE(d->m_bModified);
}

TEST_F(ThreeDInstrumentTest, RowsScrollThroughTheWindowDroppingTheOldestOrPage) {
  TheReviewState().blocksPerSecond = 8;
  TheReviewState().displayMode = 0;
  C3DInstrument* d = Load();
  ASSERT_NE(d, nullptr);
  Deliver(*d, 40);
  const charts::TSeries& surface = d->m_chart.GetChart()->Series(C3DInstrument::kSurface);
  EXPECT_EQ(surface.points.size(), 40u * 17u);
  // The first point is bin 8 of the oldest row, 8 * 0.5 = 4.0. Row times count from zero, so the
  // 40th row stands at 39 * 0.125.
  EXPECT_DOUBLE_EQ(surface.points.front().x, 4.0);
  EXPECT_DOUBLE_EQ(surface.points.back().z, 39 * 0.125);
  Deliver(*d, 2);
  EXPECT_EQ(surface.points.size(), 40u * 17u);
  // With 42 spectra in a 40-row window the two oldest rows are gone, so surface and axis both
  // begin at 2 * 0.125 = 0.25.
  EXPECT_DOUBLE_EQ(surface.points.front().z, 0.25);
  const charts::TAxis& time = d->m_chart.GetChart()->Axis(charts::TAxisId::Depth);
  EXPECT_DOUBLE_EQ(time.minimum, 0.25);
  // Paging starts an empty window once one is full.
  TheReviewState().displayMode = 1;
  // The new display mode is taken up here. The 40 spectra that follow fill 0 to 5 s exactly, so
  // the page turns at once: no points yet, and an axis from 5.0.
  d->RefreshFromSettings();
  Deliver(*d, 40);
  EXPECT_TRUE(surface.points.empty());
  EXPECT_DOUBLE_EQ(time.minimum, 5.0);
}

// A channel whose first spectrum comes only after the first time window has
// gone by (the window moved on without it) still fills the surface.
TEST_F(ThreeDInstrumentTest, SpectraThatStartAfterTheFirstWindowStillReachTheSurface) {
  TheReviewState().blocksPerSecond = 8;
  TheReviewState().displayMode = 0;
  C3DInstrument* d = Load();
  ASSERT_NE(d, nullptr);
  InputDescriptor clock;
  // Input 1 is the clock on channel 0. Its 48 ticks carry a time but no samples and reach 6 s,
  // past the 5 s window.
  ASSERT_TRUE(d->GetDataInput(1, clock));
  ASSERT_EQ(clock.channel, 0);
  ConsumerBlockInfo tick;
  for (int k = 1; k <= 48; ++k) {
    tick.time = k * 0.125;
    clock.callback(nullptr, &tick, 0, clock.context);
  }
  Deliver(*d, 41);
  const charts::TSeries& surface = d->m_chart.GetChart()->Series(C3DInstrument::kSurface);
  // One row of 17 bins must be left, and its time has to lie inside the axis range to be seen. The
  // assertion also guards the front() calls below.
  ASSERT_EQ(surface.points.size(), 17u);
  const charts::TAxis& time = d->m_chart.GetChart()->Axis(charts::TAxisId::Depth);
  EXPECT_GE(surface.points.front().z, time.minimum);
  EXPECT_LE(surface.points.front().z, time.maximum);
}

TEST_F(ThreeDInstrumentTest, InReviewTheMarkerPlaneRisesWithAnAutoScaledMaximum) {
  TheReviewState().sessionMode = kSessionReview;
  TheReviewState().blocksPerSecond = 8;
  TheReviewState().reviewTime = 1.0;
  C3DInstrument* d = Load(ThreeDRow{.autoScaling = true});
  ASSERT_NE(d, nullptr);
  d->RefreshValue();
  const charts::TSeries& marker = d->m_chart.GetChart()->Series(C3DInstrument::kMarker);
  // Reads the marker points afresh at each call, so it sees the plane before and after the
  // delivery.
  auto top = [&] {
    double highest = 0;
    for (const charts::TPoint& p : marker.points) highest = std::max(highest, p.y);
    return highest;
  };
  ASSERT_EQ(marker.points.size(), 4u);
  EXPECT_DOUBLE_EQ(top(), 50.0);
  // Bin 39 reaches 390 but lies outside the visible range, so it must not raise the maximum: 24 *
  // 10 = 240 is expected.
  Deliver(*d, 4, 10);  // the shown bins 8..24 rise to 240
  EXPECT_DOUBLE_EQ(d->m_zMax, 240.0);
  EXPECT_DOUBLE_EQ(top(), 240.0) << "the plane stands as tall as the new maximum";
  for (const charts::TPoint& p : marker.points) EXPECT_DOUBLE_EQ(p.z, 1.0) << "at the review time";
}

TEST_F(ThreeDInstrumentTest, TheMouseShiftsZoomsAndTurnsTheView) {
  C3DInstrument* d = Load();
  ASSERT_NE(d, nullptr);
  d->OnChartMouseDown(1, 2, 100, 100);
  // Ten pixels to the right with button value 2 take the zoom from 70 to 60.
  d->OnChartMouseMove(1, 2, 110, 100);
  d->OnChartMouseUp(1, 2, 110, 100);
  EXPECT_EQ(d->m_zoom, 60);
  d->OnChartMouseDown(1, 4, 100, 100);
  // With button value 4, 5 pixels left add 5 to the elevation (334 to 339) and 10 pixels up add 10
  // to the rotation (327 to 337).
  d->OnChartMouseMove(1, 4, 95, 90);
  d->OnChartMouseUp(1, 4, 95, 90);
  EXPECT_EQ(d->m_elevation, 339);
  EXPECT_EQ(d->m_rotation, 337);
  d->OnCommand(C3DInstrument::kRestoreView);
  EXPECT_EQ(d->m_zoom, 70);
}

TEST_F(ThreeDInstrumentTest, TheSurfaceShowsInSpectrumColours) {
  TheReviewState().blocksPerSecond = 8;
  TheReviewState().displayMode = 0;
  C3DInstrument* d = Load();
  ASSERT_NE(d, nullptr);
  // One spectrum short of the 40-row window, so no row has scrolled out yet.
  Deliver(*d, 39);
  RenderProbe probe(d->m_hWnd, "surface");
  CRect client;
  d->GetClientRect(&client);
  std::set<COLORREF> colours;
  for (int y = 0; y < client.Height(); y += 2)
    for (int x = 0; x < client.Width(); x += 2) colours.insert(probe.At(x, y));
  EXPECT_GT(colours.size(), 20u);  // many palette steps, not a blank panel
}

class ThreeDChartKeys : public ThreeDInstrumentTest, public ::testing::WithParamInterface<int> {};

// Outside a review, a key pressed on the 3-D chart reaches the screen's
// shortcuts; in review the chart keeps its keys.
TEST_P(ThreeDChartKeys, AKeyOnTheChartReachesTheScreenOutsideAReview) {
  const bool review = GetParam() == kSessionReview;
  TheReviewState().sessionMode = GetParam();
  // The host must be a KeyHost, as the cast at the end of this test depends on it.
  C3DInstrument* d = Load<KeyHost>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->m_chart.SendMessage(WM_GETDLGCODE) == DLGC_WANTALLKEYS, !review);
  // SendMessage returns after the key has been handled, so the recorded keys can be compared
  // straight away.
  d->m_chart.SendMessage(WM_KEYDOWN, VK_F5, 1);
  EXPECT_EQ(static_cast<KeyHost*>(host)->keys, review ? std::vector<UINT>{} : std::vector<UINT>{VK_F5});
}

// Replay counts as outside a review, so it expects the same key forwarding as live.
INSTANTIATE_TEST_SUITE_P(Modes, ThreeDChartKeys, ::testing::Values(kSessionLive, kSessionReplay, kSessionReview));

}  // namespace
