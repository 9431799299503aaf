// The battery level dialog over a stand-in for the bridge's battery reading.
#include <gtest/gtest.h>

#include <fstream>

#include "DialogTestSupport.h"
#include "RecordingOpener.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/CBatteryLevel.h"

namespace {

using namespace dialogtest;

float g_levels[4] = {};
float ReadLevel(int32_t handle) { return g_levels[handle]; }

class BatteryLevel : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    acq::Acquisition().m_deviceFunctions.GetBatteryLevel = &ReadLevel;
    acq::AcquisitionValues& session = acq::Acquisition().m_values;
    session.connectedEncoderNames = {_T("BP000001"), _T("BF000002"), _T("BP000003"), _T("BE000004")};
  }
  void TearDown() override {
    acq::Acquisition().m_deviceFunctions.GetBatteryLevel = nullptr;
    acq::Acquisition().m_values.sessionEncoderCount = 1;
    ChannelSetFilesTest::TearDown();
  }
  void Run(int encoders, const std::function<void(HWND)>& drive) {
    acq::Acquisition().m_values.sessionEncoderCount = uint8_t(encoders);
    CBatteryLevel dialog(nullptr);
    responder.OnDialog(CBatteryLevel::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      Click(hwnd, IDCANCEL);
      return std::nullopt;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  static void Tick(HWND hwnd) { ::SendMessage(hwnd, WM_TIMER, CBatteryLevel::kRefreshTimer, 0); }
};

TEST_F(BatteryLevel, LevelsTakeTheirColours) {
  const float levels[4] = {26.0f, 25.9f, 10.0f, 9.0f};
  std::copy(levels, levels + 4, g_levels);
  const COLORREF green = RGB(0, 143, 0), amber = RGB(255, 210, 0), red = RGB(255, 0, 0);
  const COLORREF expected[4] = {green, amber, amber, red};
  Run(4, [&](HWND hwnd) {
    Tick(hwnd);
    Tick(hwnd);
    Picture picture(hwnd, "dialogs_BatteryLevel");
    const char16_t* percents[4] = {u"26%", u"25%", u"10%", u"9%"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(DialogItemText(hwnd, CBatteryLevel::kNameIds[i]).substr(0, 2), i == 1 ? u"BF" : i == 3 ? u"BE" : u"BP");
      EXPECT_EQ(DialogItemText(hwnd, CBatteryLevel::kPercentIds[i]), percents[i]);
      EXPECT_EQ(picture.InItem(CBatteryLevel::kBarIds[i], 4, 6), expected[i]) << i;
      // Past the level the bar stays empty.
      EXPECT_NE(picture.InItem(CBatteryLevel::kBarIds[i], 170, 6), expected[i]) << i;
    }
  });
}

TEST_F(BatteryLevel, OnlyTheSessionsEncodersHaveRows) {
  g_levels[0] = -1.0f;  // no reading
  Run(1, [&](HWND hwnd) {
    Tick(hwnd);
    EXPECT_TRUE(Visible(hwnd, CBatteryLevel::kBarIds[0]));
    EXPECT_EQ(DialogItemText(hwnd, CBatteryLevel::kPercentIds[0]), u"");
    EXPECT_EQ(::SendDlgItemMessage(hwnd, CBatteryLevel::kBarIds[0], PBM_GETPOS, 0, 0), 0);
    for (int i = 1; i < 4; ++i) {
      EXPECT_FALSE(Visible(hwnd, CBatteryLevel::kBarIds[i])) << i;
      EXPECT_FALSE(Visible(hwnd, CBatteryLevel::kNameIds[i])) << i;
    }
    EXPECT_EQ(DialogItemText(hwnd, CBatteryLevel::kAdviceId), Text(327));
    EXPECT_FALSE(Visible(hwnd, CBatteryLevel::kAdviceId));
  });
}

// F1 asks for the program's help file; the desktop opens the file itself.
TEST_F(BatteryLevel, AHelpRequestOpensTheProgramsHelpFile) {
  RecordingOpener opener;
  const std::filesystem::path help = opener.Folder().path() / "SomnexaAurelonHelp.chm";
  std::ofstream(help) << "help";
  g_strHelpFilePath = opener.Folder().File("SomnexaAurelonHelp.chm").c_str();
  Run(1, [&](HWND hwnd) {
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, CBatteryLevel::IDD, hwnd, 0, {}};
    EXPECT_EQ(::SendMessage(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
  });
  g_strHelpFilePath.Empty();
  EXPECT_EQ(opener.Arguments(), help.string() + "\n");
}

}  // namespace
