// The spectrum on a real X display (a private Xvfb), the canvas built in
// the test's process with its start-up timer held: the user arms the
// spectrum on the tool bar and clicks it onto the canvas, picks its first
// channel in the channel dialog and, for the second, first one of another
// time window, which the dialog refuses, then one that fits; in the band
// dialog the user types a cut-off, which snaps onto the frequency grid as
// the field is left. The screenshot shows the preview's bands in their
// colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DisplayDesignerTest.h"
#include "XvfbServer.h"
#include "db/ChannelSetRecords.h"
#include "designer/design_time/CFFTInstrument.h"
#include "designer/settings/CFrequencySetting.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "mfc/CWinThread.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

constexpr UINT kSpectrumTool = 32782;
constexpr COLORREF kFirstBand = RGB(255, 0, 0);
constexpr COLORREF kSecondBand = RGB(0, 200, 0);

// The visible windows of the title, as xdotool finds them (waiting at most
// a few seconds for the first).
std::vector<std::string> WindowsNamed(const std::string& title) {
  FILE* pipe = ::popen(("timeout 10 xdotool search --sync --onlyvisible --name '^" + title + "$' 2>/dev/null").c_str(), "r");
  std::vector<std::string> ids;
  if (!pipe) return ids;
  char line[64];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string id(line);
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    if (!id.empty()) ids.push_back(id);
  }
  ::pclose(pipe);
  return ids;
}

// A window of the title that is none of `known`; empty when none comes.
std::string NewWindowNamed(const std::string& title, const std::vector<std::string>& known) {
  for (int look = 0; look < 3; ++look)
    for (const std::string& id : WindowsNamed(title))
      if (std::find(known.begin(), known.end(), id) == known.end()) return id;
  return {};
}

// Keys typed into the window, which takes the keyboard first.
bool TypeInto(const std::string& window, const std::string& keys) {
  return !window.empty() && testx::Xdo("windowfocus --sync " + window) && testx::Xdo("key --delay 60 " + keys);
}

class DisplayDesignerSpectra : public DisplayDesignerTest {
 protected:
  void AddSpectralChannels() {
    struct Channel {
      int number, option;
      const char16_t* name;
    } channels[] = {{121, 0, u"Alpha spectrum"}, {122, 0, u"Beta spectrum"}, {123, 2, u"Slow spectrum"}};
    for (const Channel& c : channels) {
      AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
        r.VChannelNumber = short(c.number);
        r.AlgorithmID = 1;
        r.OutputType = 2;
        r.Input1 = 1;
        r.InputSamplingRate = 256;
        r.Description = c.name;
      });
      AddRow<CRecAlgSettings>(SuitePath(root.ChannelSet()), [&](CRecAlgSettings& r) {
        r.VChannelNumber = short(c.number);
        r.Option = BYTE(c.option);
      });
    }
  }

  DataRoot root;
};

TEST_F(DisplayDesignerSpectra, ASpectrumIsPlacedWithTwoChannelsAndItsCutoffSnapsInTheBandDialog) {
  root.AddScreen("Spectra.scr", {100, 100, 900, 700});
  AddSpectralChannels();
  HeldRun run(u"Spectra.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const HWND window = canvas->m_hWnd;
  ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
  canvas->m_defaultInstrumentColor = RGB(255, 255, 255);

  CToolBar& bar = canvas->InstrumentToolBar();
  CRect tool;
  bar.GetItemRect(bar.CommandToIndex(kSpectrumTool), &tool);
  bar.ClientToScreen(&tool);
  CPoint drop(60, 60);
  canvas->ClientWindow()->ClientToScreen(&drop);
  const std::string channelTitle = win32::ToUtf8(PanelsmithText(165));
  const std::string appTitle = win32::ToUtf8(PanelsmithText(118));
  const std::vector<std::string> appWindows = WindowsNamed(appTitle);
  // The spectrum armed on the tool bar.
  std::thread arming([&] { testx::Xdo("mousemove " + At(tool.CenterPoint()) + " click 1"); });
  const bool armed = PumpUntil([&] { return canvas->PendingInstrumentType() == ::CFFTInstrument::kType; });
  arming.join();
  ASSERT_TRUE(armed) << canvas->PendingInstrumentType();
  std::vector<std::string> steps;
  // A user who gives up closes what is still open: the drop runs the
  // dialogs modally inside the test's pump, which cannot end before they do.
  const auto giveUp = [&](const char* why) {
    steps.push_back(why);
    for (const std::string& title : {appTitle, channelTitle})
      for (const std::string& id : WindowsNamed(title))
        if (std::find(appWindows.begin(), appWindows.end(), id) == appWindows.end()) TypeInto(id, "Escape");
  };
  std::thread user([&] {
    testx::Xdo("mousemove " + At(drop) + " click 1");
    // The first channel: the list's first row.
    const std::string first = NewWindowNamed(channelTitle, {});
    if (!TypeInto(first, "Down Return")) return giveUp("no first channel dialog");
    // The second: the third row, of the 64-second window, refused; then
    // the second row.
    const std::string second = NewWindowNamed(channelTitle, {first});
    if (!TypeInto(second, "Down Down Down Return")) return giveUp("no second channel dialog");
    const std::string refusal = NewWindowNamed(appTitle, appWindows);
    if (!TypeInto(refusal, "Return")) return giveUp("no refusal");
    steps.push_back("refused");
    if (!TypeInto(second, "Up Return")) return giveUp("the second dialog went");
  });
  design::CFFTInstrument* spectrum = nullptr;
  EXPECT_TRUE(PumpUntil([&] {
    if (canvas->Instruments().empty()) return false;
    spectrum = dynamic_cast<design::CFFTInstrument*>(canvas->Instruments().back());
    return spectrum != nullptr;
  }));
  user.join();
  EXPECT_EQ(steps, std::vector<std::string>{"refused"});
  ASSERT_NE(spectrum, nullptr);
  EXPECT_EQ(spectrum->m_channel[0], 121);
  EXPECT_EQ(spectrum->m_channel[1], 122) << "the channel of the same window";
  EXPECT_TRUE(spectrum->m_twoChannels);
  EXPECT_EQ(spectrum->m_maximumFrequency, 64.0);

  // Two bands: the first cut-off typed, snapped as the field is left.
  CFrequencySetting bands(spectrum, CFrequencySetting::kFrequencyMode);
  bands.m_nBandCount = 2;
  bands.m_Resolution = spectrum->m_frequencyStep;
  bands.m_Bounds[0] = spectrum->m_xMin;
  bands.m_Bounds[1] = 32;
  bands.m_Bounds[2] = spectrum->m_xMax;
  std::u16string lowerShown;
  std::thread typist([&] {
    const std::string dialog = NewWindowNamed(win32::ToUtf8(PanelsmithText(257)), {});
    TypeInto(dialog, "End BackSpace BackSpace BackSpace 2 0 period 7 Tab");
    TypeInto(dialog, "Return");
  });
  EXPECT_EQ(bands.DoModal(), IDOK);
  typist.join();
  EXPECT_EQ(bands.m_Bounds[1], 20.0) << "20.7 snapped down onto the 1 Hz grid";
  spectrum->m_bands = 2;
  spectrum->m_bandTop[0] = bands.m_Bounds[1];
  spectrum->m_bandTop[1] = bands.m_Bounds[2];
  spectrum->m_bandColor[0] = kFirstBand;
  spectrum->m_bandColor[1] = kSecondBand;
  spectrum->m_yMax = 50;
  spectrum->m_yMin = -50;
  spectrum->MoveWindow(40, 40, 420, 300, TRUE);
  spectrum->Relayout();

  // The preview's bands in their colours, above and below the axis.
  CRect area;
  spectrum->GetWindowRect(&area);
  int first = 0, second = 0;
  ASSERT_TRUE(PumpUntil([&] {
    display::FlushDisplay();
    const display::ScreenCapture shot = display::ScreenCapture::Take();
    first = second = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        first += shot.At(x, y) == kFirstBand;
        second += shot.At(x, y) == kSecondBand;
      }
    return first > 50 && second > 50;
  })) << first << " red, " << second << " green";
  fs::create_directories(AURELON_RENDER_DIR);
  display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / "DisplayDesignerSpectra.png");
  run.RunToEnd();
}

}  // namespace
