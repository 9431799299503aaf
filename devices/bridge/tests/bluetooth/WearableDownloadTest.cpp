// The download dialogs' entries of the bridge on the real link library,
// with a recorder behind a fake Bluetooth source: its name, its stored
// sessions, a download with its notifications, and the export of the file.
// The link library scans Bluetooth here: these tests run without the
// emulator switch, in a program of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/simulators/WearableSessionFile.h"
#include "devices/wearable/tests/FakeBluetooth.h"
#include "devices/wearable/tests/OrvoTestSupport.h"
#include "win32/Message.h"
#include "win32/PlainWindowClass.h"

namespace {

using bridge_test::LoadedBridge;
using bridge_test::PrivateFolders;

constexpr UINT kBase = WM_APP + 40;

LRESULT CALLBACK Quiet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WearableBridge, TheDownloadEntriesListDownloadAndExportARecordersSessions) {
  orvotest::FastClock clock;
  TempDir folder;
  PrivateFolders folders;
  orvotest::FakeBluetooth bluetooth;
  const std::vector<uint8_t> stored = sim::WearableSessionFile::Simple(600).Bytes();
  bluetooth.SetStoredSessions({stored});
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());

  ASSERT_EQ(bridge.table.InitWearableLink(), 0);
  ASSERT_EQ(bridge.table.ScanWearableDevices(), 1) << "the paired recorder, not the speaker";
  char name[16] = {};
  EXPECT_EQ(bridge.table.GetWearableDeviceName(0, name, 16), 0);
  EXPECT_STREQ(name, "BT0001") << "the name after \"Tessaly_\"";
  EXPECT_EQ(bridge.table.GetWearableStoredSessionCount(), -1) << "no device opened yet";
  ASSERT_EQ(bridge.table.OpenWearableDevice(0), 0);
  EXPECT_EQ(bridge.table.GetWearableStoredSessionCount(), 1);
  WearableSessionRecord record{};
  ASSERT_EQ(bridge.table.GetWearableStoredSessionInfo(0, &record), 0);
  EXPECT_EQ(record.sensorA, 1000);
  EXPECT_EQ(record.sensorB, 1001);
  EXPECT_EQ(std::u16string(record.text36), u"P-001");

  static const char16_t* const className = win32::RegisterPlainWindowClass(u"WearableDownloadWindow", Quiet);
  HWND window = CreateWindowEx(0, className, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const auto file = folder.path() / "stored.zsw";
  const std::u16string wide = win32::FromUtf8(file.string());
  EXPECT_EQ(bridge.table.DownloadWearableStoredSession(0, 0, wide.c_str()), -1) << "no window to tell yet";
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_EQ(bridge.table.SetWearableDownloadNotify(window, kBase, 7), 0);
  ASSERT_EQ(bridge.table.DownloadWearableStoredSession(0, 0, wide.c_str()), 0);
  // Progress comes as the base message with the percent; the end as base + 3.
  bool complete = false;
  LPARAM lastPercent = -1;
  for (int i = 0; i < 1000 && !complete; ++i) {
    MSG msg{};
    while (PeekMessage(&msg, window, 0, 0, PM_REMOVE)) {
      EXPECT_EQ(msg.wParam, 7u);
      if (msg.message == kBase) lastPercent = msg.lParam;
      if (msg.message == kBase + 3) complete = true;
    }
    if (!complete) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(complete);
  EXPECT_EQ(lastPercent, 100);
  EXPECT_EQ(ReadAll(file), stored);

  int32_t exported = -1;
  EXPECT_TRUE(bridge.table.ExportWearableSession2(wide.c_str(), win32::FromUtf8((folder.path() / "out.dat").string()).c_str(),
                                                  0, nullptr, nullptr, 1000, 1001, &exported));
  EXPECT_EQ(exported, 512);
  EXPECT_EQ(bridge.table.CloseWearableDevice(), 0);
  bridge.table.EndWearableLink();
  DestroyWindow(window);
}

}  // namespace
