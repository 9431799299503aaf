// The live control's hidden control panel: made with the control, opened by
// the tray notification's double click, hidden (never destroyed) by OK,
// Cancel and closing, its check box holding the program-wide switch, and
// the sample-delay commands listing every channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTextFit.h"
#include "LiveControlSettings.h"
#include "SteppedClock.h"
#include "devices/live/CQZRLiveConfigDlg.h"
#include "devices/live/CQZRLiveControl.h"
#include "devices/live/LiveTrayPictures.h"
#include "devices/live/QZRBaseHelpers.h"
#include "devices/live/tests/LiveControlSupport.h"
#include "devices/simulators/EncoderServers.h"
#include "gdi/Icons.h"
#include "win32/Input.h"
#include "win32/ShellNotifyIcon.h"
#include "win32/Utf.h"

namespace {

using live_test::RegistryScope;
using live_test::TempDir;
using Panel = CQZRLiveConfigDlg;

// Drives the control's panel the way a user and the shell would, through tray messages, clicks and
// commands, and checks what its controls, the program-wide settings and the notification area hold
// afterwards. The fixture initializes a control on a private registry, so the panel window exists,
// hidden, before a test body runs. Posted messages act only once the test pumps the queue, while
// sent ones are handled before the call returns, and several checks depend on that difference. The
// command tests press a button and compare the whole output list line by line. The tray icon tests
// do without the fixture because their setting must be in the registry before the control is
// initialized.
std::u16string TextOf(HWND hwnd) {
  char16_t text[256] = {};
  GetWindowText(hwnd, text, 256);
  return text;
}

// Reads the lines in list order, one message per line. An empty list gives an empty vector, and so
// does a failed count, since LB_ERR is negative and the loop is not entered. LB_GETTEXT takes no
// buffer size, so a line must fit 256 characters with its terminating zero.
std::vector<std::u16string> ListLines(HWND list) {
  std::vector<std::u16string> lines;
  const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t text[256] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

class LivePanel : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use the panel handle
  // without checking it again.
  void SetUp() override {
    ASSERT_EQ(control.Initialize(), S_OK);
    panel = control.NotificationWindow();
    ASSERT_TRUE(IsWindow(panel));
  }

  // Imitates the shell, which puts the mouse message in lParam. The message is posted, so the
  // panel does not react until the queue is pumped, and a visibility check is only meaningful
  // after that.
  void Open() {
    PostMessage(panel, Panel::TrayNotificationMessage(), 0, WM_LBUTTONDBLCLK);
    win32::test::PumpMessages();
  }

  HWND Item(int id) const { return GetDlgItem(panel, id); }

  // One eight-input encoder from a raw file, with channels on inputs A, C
  // and F under the handles 4, 7 and 9.
  void OpenThreeChannels() {
    sim::AurelonSettings settings;
    settings.model = sim::AurelonModel::Pro8;
    sim::AurelonStream stream(settings);
    const std::string path = (dir.Path() / "encoder.RAW").string();
    ASSERT_TRUE(sim::WriteRawFile(path, stream, 2048 * 10));
    int32_t encoder = -1;
    ASSERT_EQ(control.OpenConnection(win32::FromUtf8(path).c_str(), 100, &encoder), S_OK);
    for (const auto& [input, handle] : std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {2, 7}, {5, 9}}) {
      // The variable goes in holding the wanted handle. Inputs count from zero, so input 2 under
      // handle 7 is the channel the panel later lists as C and 07.
      int32_t channel = handle;
      ASSERT_EQ(control.AddChannel(encoder, input, &channel), S_OK);
    }
  }

  // Returns everything the list holds after the click, not just what the command added, so lines
  // left by an earlier command would make a comparison fail.
  std::vector<std::u16string> Press(int button) {
    win32::test::Click(Item(button));
    return ListLines(Item(Panel::kOutputId));
  }

  // The order of these members matters: the registry is redirected before the control is
  // constructed, and since members are destroyed in reverse, the registry and the folder outlast
  // the control.
  RegistryScope registry;
  TempDir dir;
  CQZRLiveControl control;
  HWND panel = nullptr;
};

TEST_F(LivePanel, MadeHiddenWithoutOwnerShowingVersionAndChoices) {
  EXPECT_FALSE(IsWindowVisible(panel));
  EXPECT_EQ(GetWindow(panel, GW_OWNER), nullptr);
  EXPECT_EQ(TextOf(panel), u"QZRLiveCtrl Control Panel");

  // The expected text is built from the module's own version, so a new version number needs no
  // change here.
  DWORD packed = 0;
  WORD parts[4] = {};
  ASSERT_EQ(GetModuleVersion(CLSID_QZRLive, IID_IQZRLive, &packed, parts), S_OK);
  const std::string version = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
                              std::to_string(parts[2]) + "." + std::to_string(parts[3]);
  EXPECT_EQ(TextOf(Item(Panel::kVersionId)), win32::FromUtf8(version));

  const HWND priorities = Item(Panel::kPriorityId);
  // The panel drives its controls through objects of their own class.
  EXPECT_NE(dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(priorities)), nullptr);
  // A handle with no permanent object gives null, and so does an object of another class, so one
  // check covers both cases.
  EXPECT_NE(dynamic_cast<CListBox*>(CWnd::FromHandlePermanent(Item(Panel::kOutputId))), nullptr);
  // Fatal on a wrong count, because index 6 is read below as the last entry.
  ASSERT_EQ(SendMessage(priorities, CB_GETCOUNT, 0, 0), 7);
  EXPECT_EQ(SendMessage(priorities, CB_GETCURSEL, 0, 0), 0);
  char16_t first[64] = {};
  SendMessage(priorities, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_EQ(std::u16string(first), u"THREAD_PRIORITY_ABOVE_NORMAL");
  char16_t last[64] = {};
  SendMessage(priorities, CB_GETLBTEXT, 6, reinterpret_cast<LPARAM>(last));
  EXPECT_EQ(std::u16string(last), u"THREAD_PRIORITY_TIME_CRITICAL");

  EXPECT_EQ(IsDlgButtonChecked(panel, Panel::kInitSdaFiltersId), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(panel, Panel::kShowTrayIconId), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(LivePanel, EveryTextOfTheOpenedPanelShowsWhole) {
  Open();
  ASSERT_TRUE(IsWindowVisible(panel));
  EXPECT_EQ(textfit::ClippedTexts(panel, "live control panel"), "") << "texts that do not fit their controls";
}

TEST_F(LivePanel, OpensOnTheTrayDoubleClickOnly) {
  // The single press is pumped too; otherwise the panel would stay hidden only because the message
  // was still waiting. The double click that follows uses the same message number and does open
  // the panel, so the first check can't pass on a number the panel ignores.
  PostMessage(panel, Panel::TrayNotificationMessage(), 0, WM_LBUTTONDOWN);
  win32::test::PumpMessages();
  EXPECT_FALSE(IsWindowVisible(panel));
  Open();
  EXPECT_TRUE(IsWindowVisible(panel));
}

TEST_F(LivePanel, EveryWayOutHidesButKeepsThePanel) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {
      {"OK", WM_COMMAND, IDOK},
      {"Cancel", WM_COMMAND, IDCANCEL},
      {"close", WM_CLOSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round opens the panel again, which also shows that a panel hidden by the round before
    // can still be reopened under the same handle.
    Open();
    ASSERT_TRUE(IsWindowVisible(panel));
    // Sent, not posted, so the panel has handled the message when the visibility is read and no
    // pumping is needed.
    SendMessage(panel, c.message, c.wParam, 0);
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_TRUE(IsWindow(panel));
    EXPECT_EQ(control.NotificationWindow(), panel);
  }
}

TEST_F(LivePanel, CheckBoxHoldsTheProgramWideSwitchUntilTheNextCreation) {
  Open();
  // The box starts checked, so the first click switches the setting off.
  win32::test::Click(Item(Panel::kInitSdaFiltersId));
  EXPECT_FALSE(QZRLiveGlobalSettings().initSdaFiltersWithFirstSample);
  // Hiding the panel takes nothing back: the click itself was the change.
  SendMessage(panel, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(QZRLiveGlobalSettings().initSdaFiltersWithFirstSample);
  win32::test::Click(Item(Panel::kInitSdaFiltersId));
  EXPECT_TRUE(QZRLiveGlobalSettings().initSdaFiltersWithFirstSample);

  // Leaves the switch off on purpose: were it still on, the check after the second control's
  // creation would prove nothing.
  win32::test::Click(Item(Panel::kInitSdaFiltersId));
  ASSERT_FALSE(QZRLiveGlobalSettings().initSdaFiltersWithFirstSample);
  CQZRLiveControl second;
  ASSERT_EQ(second.Initialize(), S_OK);
  EXPECT_TRUE(QZRLiveGlobalSettings().initSdaFiltersWithFirstSample) << "every creation sets it on again";
  EXPECT_EQ(IsDlgButtonChecked(second.NotificationWindow(), Panel::kInitSdaFiltersId),
            static_cast<UINT>(BST_CHECKED));
}

TEST_F(LivePanel, SampleDelayCommandsListEveryChannelByInputLetterAndHandle) {
  OpenThreeChannels();
  Open();
  // Handles are shown with two digits, 4 as 04. The wording is compared exactly and differs by
  // command: this query answers "Active" with a capital, switching on answers "active".
  EXPECT_EQ(Press(Panel::kGetSdaStateId), (std::vector<std::u16string>{
                                              u"Channel A ---( 04 ) SDA is Inactive",
                                              u"Channel C ---( 07 ) SDA is Inactive",
                                              u"Channel F ---( 09 ) SDA is Inactive",
                                          }));
  // Without a bank set, switching on fails for each channel with its code.
  int32_t status = 0;
  // No file of that name was written to the folder, so the load fails, and afterwards there is no
  // bank set. The code in the lines below, 0x80004005, is E_FAIL.
  EXPECT_EQ(control.LoadFilterBank((dir.Path() / "none.mat").u16string().c_str(), &status), E_FAIL);
  EXPECT_EQ(Press(Panel::kActivateSdaId), (std::vector<std::u16string>{
                                              u"Channel A ---( 04 ) Activate SDA failed (hr=0x80004005)",
                                              u"Channel C ---( 07 ) Activate SDA failed (hr=0x80004005)",
                                              u"Channel F ---( 09 ) Activate SDA failed (hr=0x80004005)",
                                          }));
  // Once this load succeeds the same command works on the same channels, so the failures above
  // came from the missing banks and not from the channels.
  ASSERT_EQ(control.LoadFilterBank(u""), S_OK);
  EXPECT_EQ(Press(Panel::kActivateSdaId), (std::vector<std::u16string>{
                                              u"Channel A ---( 04 ) SDA is active",
                                              u"Channel C ---( 07 ) SDA is active",
                                              u"Channel F ---( 09 ) SDA is active",
                                          }));
  // Asks again instead of relying on the answer of the command before, which shows that the
  // channels really changed state.
  EXPECT_EQ(Press(Panel::kGetSdaStateId), (std::vector<std::u16string>{
                                              u"Channel A ---( 04 ) SDA is Active",
                                              u"Channel C ---( 07 ) SDA is Active",
                                              u"Channel F ---( 09 ) SDA is Active",
                                          }));
  EXPECT_EQ(Press(Panel::kDeactivateSdaId), (std::vector<std::u16string>{
                                                u"Channel A ---( 04 ) SDA is set inactive",
                                                u"Channel C ---( 07 ) SDA is set inactive",
                                                u"Channel F ---( 09 ) SDA is set inactive",
                                            }));
  // The list still holds three lines from the last command. With no channels left nothing new is
  // added, so it can only be empty if the command clears it.
  ASSERT_EQ(control.DropChannels(), S_OK);
  EXPECT_TRUE(Press(Panel::kGetSdaStateId).empty()) << "the list is cleared first";
}

// A new control brings the built-in bank set with it: switching on works
// with no bank file loaded by the client.
TEST_F(LivePanel, ANewControlSwitchesSampleDelayOnWithItsBuiltInBanks) {
  OpenThreeChannels();
  Open();
  ASSERT_EQ(control.LoadFilterBank((dir.Path() / "none.mat").u16string().c_str()), E_FAIL);
  // The pressed panel and its channels belong to the first control, whose load has just failed.
  // Only this second control's creation lies between that failure and the success below, so the
  // bank set is shared by the controls of the program.
  CQZRLiveControl fresh;
  ASSERT_EQ(fresh.Initialize(), S_OK);
  EXPECT_EQ(Press(Panel::kActivateSdaId), (std::vector<std::u16string>{
                                              u"Channel A ---( 04 ) SDA is active",
                                              u"Channel C ---( 07 ) SDA is active",
                                              u"Channel F ---( 09 ) SDA is active",
                                          }));
}

// The panel hands its icon to the notification area only when the settings
// say exactly 1, before its first state with the lamp-out picture.
TEST(LivePanelTrayIcon, IsInTheNotificationAreaOnlyForShowTrayIconOne) {
  const struct {
    uint32_t setting;
    bool shown;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    RegistryScope registry;
    // Written before the control exists, because the panel decides about its icon while the
    // control is initialized.
    testsupport::WriteLiveSetting(u"ShowTrayIcon", c.setting);
    // Declared outside the block so that the handle can still be looked up after the control is
    // gone.
    HWND panel = nullptr;
    {
      CQZRLiveControl control;
      ASSERT_EQ(control.Initialize(), S_OK);
      panel = control.NotificationWindow();
      const auto icon = win32::FindNotifyIcon(panel, 1699);
      ASSERT_EQ(icon.has_value(), c.shown);
      // For the settings 0 and 2 the round ends here, as there is no icon to look at or to see
      // removed.
      if (!icon) continue;
      EXPECT_EQ(icon->callbackMessage, Panel::TrayNotificationMessage());
      // LoadIcon returns the same shared handle for the same resource, so comparing handles is
      // enough to compare pictures.
      EXPECT_EQ(icon->icon, LoadIcon(livetray::ResourceInstance(), MAKEINTRESOURCE(1701)));
    }
    EXPECT_FALSE(win32::FindNotifyIcon(panel, 1699)) << "the icon goes with its control";
  }
}

// A taskbar made again gets the icon again, which goes on following the
// control's state.
TEST(LivePanelTrayIcon, ComesBackWithANewTaskbarAndGoesOnAnimating) {
  RegistryScope registry;
  testsupport::WriteLiveSetting(u"ShowTrayIcon", 1);
  // Declared before the control, so the stepped clock is in place when the control starts and is
  // still there when it is destroyed.
  testsupport::SteppedClock clock;
  CQZRLiveControl control;
  ASSERT_EQ(control.Initialize(), S_OK);
  const HWND panel = control.NotificationWindow();
  // The icon was already added at creation, so a size of one also shows that announcing a new
  // taskbar makes no second entry.
  SendMessage(panel, CQZRTrayIcon::TaskbarCreatedMessage(), 0, 0);
  ASSERT_EQ(win32::NotifyIcons().size(), 1u);
  ASSERT_EQ(control.StartChannels(), S_OK);
  const HICON acquiring = LoadIcon(livetray::ResourceInstance(), MAKEINTRESOURCE(1703));
  // The animation's timer may begin its wait after a step of the clock and
  // then wait a whole period from there: the clock moves a frame period at
  // a time, each tick showing one frame, until the first frame shows.
  EXPECT_TRUE(live_test::Eventually([&] {
    clock.Advance(std::chrono::milliseconds(250));
    win32::test::PumpMessages();
    const auto icon = win32::FindNotifyIcon(panel, 1699);
    return icon && icon->icon == acquiring;
  })) << "the acquisition's first frame";
}

TEST_F(LivePanel, PostedNotificationsBecomeEventsOnThePanelThread) {
  std::vector<std::pair<int32_t, std::vector<int32_t>>> events;
  control.SetEventHandler(
      [&](int32_t id, const std::vector<int32_t>& arguments) { events.emplace_back(id, arguments); });
  // Notifications are masked out unless their bits are set. No client thread is registered here,
  // so they go through the panel's queue and come out as events.
  control.SetNotificationMask(QZRAPI_MASK_ACTIVE_BITS);
  control.DataGap(3, 1000, 16);
  control.TicksAheadUpdate(2, 77);
  EXPECT_TRUE(events.empty()) << "posted, not sent";
  win32::test::PumpMessages();
  using Event = std::pair<int32_t, std::vector<int32_t>>;
  // The events keep the order of the calls. The 77 given to TicksAheadUpdate is missing because
  // that event carries the encoder handle alone.
  EXPECT_EQ(events, (std::vector<Event>{{kQZREventDataGap, {3, 1000, 16}}, {kQZREventTicksAheadUpdate, {2}}}));
}

}  // namespace
