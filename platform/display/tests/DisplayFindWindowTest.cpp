// FindWindow across processes: a second suite process's window is found
// by class and caption while that process lives, and not after it is
// killed outright; of two processes starting as one instance together,
// one wins; a process ending with its window shown ends cleanly and leaves
// no entry.
#include <algorithm>
#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "PeerProcess.h"
#include "win32/PlainWindowClass.h"

namespace {

using displaytest::PeerProcess;

TEST(DisplayFindWindow, FindsAnotherProcesssWindowUntilItIsKilled) {
  PeerProcess peer({"window", "Focusline"});
  ASSERT_TRUE(peer.Ready());
  EXPECT_NE(FindWindow(u"FocuslinePeer", u"Focusline"), nullptr);
  EXPECT_NE(FindWindow(u"focuslinepeer", nullptr), nullptr);
  EXPECT_EQ(FindWindow(u"FocuslinePeer", u"Panelsmith"), nullptr);
  peer.Kill();
  EXPECT_EQ(FindWindow(u"FocuslinePeer", u"Focusline"), nullptr);
}

TEST(DisplayFindWindow, OwnWindowComesBeforeAnotherProcesss) {
  PeerProcess peer({"window", "Mine"});
  ASSERT_TRUE(peer.Ready());
  win32::RegisterPlainWindowClass(u"FocuslinePeer", DefWindowProc);
  HWND own = CreateWindowEx(0, u"FocuslinePeer", u"Mine", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                            nullptr, nullptr);
  EXPECT_EQ(FindWindow(u"FocuslinePeer", u"Mine"), own);
  DestroyWindow(own);
  // The other process's window remains to be found.
  const HWND foreign = FindWindow(u"FocuslinePeer", u"Mine");
  EXPECT_NE(foreign, nullptr);
  EXPECT_FALSE(IsWindow(foreign));
}

TEST(DisplayFindWindow, OfTwoStartsTogetherOneRunsAndTheOtherFindsIt) {
  PeerProcess one({"single", "Together"});
  PeerProcess two({"single", "Together"});
  std::vector<std::string> said{one.Line(), two.Line()};
  std::sort(said.begin(), said.end());
  EXPECT_EQ(said, (std::vector<std::string>{"first", "second"}));
}

TEST(DisplayFindWindow, AProcessEndingWithTheHostRunningEndsCleanlyAndLeavesNoWindow) {
  PeerProcess peer({"leave", "Left running"});
  EXPECT_EQ(peer.Ended(), 0);
  EXPECT_EQ(FindWindow(u"FocuslinePeer", u"Left running"), nullptr);
}

}  // namespace
