// Recorded sessions end to end: the bridge loaded by name drives the real
// session manager control, served from its COM library, on a built card.
#include <gtest/gtest.h>

#include <filesystem>

#include "com/ServerFolder.h"
#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "win32/Path.h"

namespace {

using bridge_test::LoadedBridge;
using bridge_test::PrivateFolders;

// The call order matters: servers are registered before the bridge creates the session manager, a
// root is set before sessions are counted, and a session is selected before its details are read.
// The same entries then run on the copy the bridge wrote.
TEST(SessionManagerPath, ACardIsListedDescribedAndCopied) {
  PrivateFolders folders;
  ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
  const std::filesystem::path root = folders.Dir().path();
  // The two sessions differ in length, and the second is given the events 5 and 9, so the later
  // checks show which one is selected.
  sim::WriteFileBytes((root / "card.msf").string(),
                      sim::MasterSessionFile({sim::TypicalSession(64), sim::TypicalSession(126, {5, 9})}));
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  ASSERT_TRUE(bridge.table.CreateSessionManager());
  ASSERT_TRUE(bridge.table.SetRecordedSessionRoot(win32::WindowsPath((root / "card.msf").string()).c_str()));
  EXPECT_EQ(bridge.table.GetRecordedSessionCount(), 2);
  ASSERT_TRUE(bridge.table.SelectRecordedSession(1));
  EXPECT_EQ(bridge.table.GetRecordedChannelCount(), 4);
  EXPECT_EQ(bridge.table.GetRecordedSensorConnected(2), 1);
  EXPECT_EQ(bridge.table.GetRecordedSensorConnected(3), 0);
  EXPECT_EQ(bridge.table.GetRecordedEncoderModelType(), 5);
  EXPECT_EQ(bridge.table.GetRecordedSensorStatus(), 5);
  // 504 / 4 = 126, the figure given to the second session, and 126 / 256 = 0.492 s.
  EXPECT_FLOAT_EQ(bridge.table.GetRecordedSessionDuration(), (512.0f - 8) / 4 / 256);
  char16_t serial[9] = {};
  bridge.table.GetRecordedSerialNumber(serial, 9);
  EXPECT_EQ(std::u16string(serial), u"AB12-34?");
  EXPECT_EQ(bridge.table.GetRecordedTupleFloat(14, 0), 256.0f);

  const std::u16string copy = win32::WindowsPath((root / "copy.ssf").string());
  // Copies the session selected above, index 1. The root then moves from the card file to its
  // folder, where card.msf still lies, yet only the copy is counted.
  ASSERT_TRUE(bridge.table.TranscribeRecordedSession(copy.c_str()));
  ASSERT_TRUE(bridge.table.SetRecordedSessionRoot(win32::WindowsPath(root.string()).c_str()));
  EXPECT_EQ(bridge.table.GetRecordedSessionCount(), 1);
  ASSERT_TRUE(bridge.table.SelectRecordedSession(0));
  EXPECT_EQ(bridge.table.GetRecordedTupleLong(12, 0), 2) << "the copy counts its user events";
  EXPECT_EQ(bridge.table.GetRecordedTupleLong(13, 1), 9);
  bridge.table.ReleaseSessionManager();
}

}  // namespace
