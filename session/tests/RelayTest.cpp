// The application object's relay of device thread messages.
#include <gtest/gtest.h>

#include "devices/live/IQZRLive.h"
#include "session/CFocuslineApp.h"

namespace {

// The test creates no window and only compares these handles, so the two values need only differ
// from each other and from null.
HWND const kSession = reinterpret_cast<HWND>(0x1000);
HWND const kImpWindow = reinterpret_cast<HWND>(0x2000);

struct RelayCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
  // only letters, digits and underscores.
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool sessionOpen;
  bool impedanceOpen;
  unsigned encoders;
  // Rows that expect a drop end here; aggregate initialization zeroes the fields below, and the
  // test returns before it reads them.
  bool relayed;
  HWND target;
  UINT outgoing;
  WPARAM outWParam;
  LPARAM outLParam;
};

// Encoder indexes count from 0, so an index equal to the encoder count is dropped. A state change
// for encoder 0 goes out with wParam 1, while the gap and wireless rows keep their index. A gap
// packs the encoder above bit 24 and the start below it: (1 << 24) | 100 goes out as wParam 1 and
// lParam 100, and the incoming 55 is not passed on.
const RelayCase kCases[] = {
    {"StateOfEncoder0WithOne", QZRAPI_WM_ON_ENCODER_STATE_CHANGE, 0, 7, true, false, 1, true, kSession, 32773, 1, 7},
    {"StateOfEncoder1WithOneIsDropped", QZRAPI_WM_ON_ENCODER_STATE_CHANGE, 1, 7, true, false, 1, false},
    {"StateWithoutSessionIsDropped", QZRAPI_WM_ON_ENCODER_STATE_CHANGE, 0, 7, false, true, 1, false},
    {"SwitchWithOneEncoderIsASpace", QZRAPI_WM_ON_EVENT_SWITCH, 5, 5, true, false, 1, true, kSession, 34138, 0x20, 0},
    {"SwitchWithTwoEncodersIsDropped", QZRAPI_WM_ON_EVENT_SWITCH, 0, 0, true, false, 2, false},
    {"DataErrorCarriesNothing", QZRAPI_WM_ON_DATA_ERROR, 3, 4, true, false, 1, true, kSession, 32772, 0, 0},
    {"DataErrorWithoutSessionIsDropped", QZRAPI_WM_ON_DATA_ERROR, 3, 4, false, false, 1, false},
    {"GapUnpacksEncoderAndStart", QZRAPI_WM_ON_DATA_GAP, (1u << 24) | 100u, 55, true, false, 2, true, kSession, 32776, 1,
     100},
    {"GapOfAMissingEncoderIsDropped", QZRAPI_WM_ON_DATA_GAP, (2u << 24) | 100u, 55, true, false, 2, false},
    {"ImpedanceWithoutSessionReachesTheDialog", QZRAPI_WM_ON_IMP_CHECK_RESULTS, 9, 8, false, true, 0, true, kImpWindow,
     32774, 9, 8},
    {"ImpedanceWithoutDialogIsDropped", QZRAPI_WM_ON_IMP_CHECK_RESULTS, 9, 8, true, false, 1, false},
    {"WirelessStateBelowTheCount", 32882, 1, -1, true, false, 2, true, kSession, 32806, 1, -1},
    {"WirelessStateAtTheCountIsDropped", 32882, 2, 2, true, false, 2, false},
    {"OtherMessagesPass", QZRAPI_WM_ON_CHANNEL_DATA, 0, 0, true, true, 1, false},
};

class Relay : public ::testing::TestWithParam<RelayCase> {};

TEST_P(Relay, FollowsTheTable) {
  const RelayCase& c = GetParam();
  MSG msg{};
  msg.message = c.message;
  msg.wParam = c.wParam;
  msg.lParam = c.lParam;
  // A null handle stands for a window that is not open.
  const TRelayTargets targets{c.sessionOpen ? kSession : nullptr, c.impedanceOpen ? kImpWindow : nullptr, c.encoders};
  const auto relayed = RelayDeviceMessage(msg, targets);
  // Must be an ASSERT: going on after a mismatch could dereference an empty optional below.
  ASSERT_EQ(relayed.has_value(), c.relayed);
  if (!c.relayed) return;
  EXPECT_EQ(relayed->target, c.target);
  EXPECT_EQ(relayed->message, c.outgoing);
  EXPECT_EQ(relayed->wParam, c.outWParam);
  EXPECT_EQ(relayed->lParam, c.outLParam);
}

INSTANTIATE_TEST_SUITE_P(Messages, Relay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RelayCase>& info) { return std::string(info.param.name); });

}  // namespace
