// The dialogs that work the device's EMG inputs: which inputs are listed
// with which device index; zeroing (the stored offsets shown only for this
// channel set, a zero run that settles the inputs and keeps the offsets the
// device reports); watching the removed offset until the sensors are back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

#include "DialogTestSupport.h"
#include "HelpKeys.h"
#include "ScrollRepaint.h"
#include "SteppedClock.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "com/ComError.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/CTesting.h"
#include "dialogs/CZeroCheck.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

using namespace dialogtest;

// What the zero run asked of the device.
struct DeviceLog {
  std::vector<std::pair<int, float>> autoZero;
  std::vector<DWORD> waits;  // between the zeroing steps of a run
  int deliveryTicks = 0;     // a live session's timer on the same thread
  int started = 0, stopped = 0;
};
DeviceLog g_log;

class DeviceInputs : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = u"set.chs";
    ClearReplacedInputs();
    g_log = DeviceLog{};
    g_nCurrentEncoderProtocol = 2;  // no sensor kind check at closing
    g_nNumberOfEncoders = 1;
    DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
    saved = device;
    device.StartChannels = [] { ++g_log.started; };
    device.StopChannels = [] { return ++g_log.stopped, int32_t(0); };
    device.SetAutoZero = [](int32_t index, float seconds) {
      g_log.autoZero.emplace_back(index, seconds);
      return int32_t(0);
    };
    device.GetChannelOffset = [](int32_t index) { return 1.5f + float(index); };
  }
  void TearDown() override {
    g_nNeededInputMask[0] = 0;
    g_nCurrentEncoderProtocol = 0;
    g_nNumberOfEncoders = 0;
    acq::Acquisition().m_deviceFunctions = saved;
    ClearReplacedInputs();
    ChannelSetFilesTest::TearDown();
  }

  // 1A and 1C EMG, 1B a temperature input, 5A (channel 41) EMG beyond the
  // file's room.
  void MakeSet() {
    AddPhysical(1, 1, 1);
    AddPhysical(2, 1, 6);
    AddPhysical(3, 1, 2);
    AddPhysical(41, 5, 1);
    StampFiles();
  }
  std::filesystem::path OffsetFile() const { return dir.path() / "ChannelOffset.dat"; }
  // The record, cut short by `missing` bytes.
  void WriteOffsets(const char16_t* setName, float first, size_t missing = 0) {
    TChannelOffsetRecord record{};
    std::copy_n(setName, std::char_traits<char16_t>::length(setName), record.channelSet);
    record.offsets[0] = first;
    std::ofstream(OffsetFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(&record), std::streamsize(sizeof(record) - missing));
  }

  // Runs the dialog; one left open is ended with Cancel. Keeps the
  // message boxes shown.
  template <class Dialog>
  INT_PTR Run(Dialog& dialog, const std::function<void(HWND)>& drive) {
    responder.OnMessageBox(u"", IDOK);
    // The rule answers this run's dialog only: rules outlive the run.
    responder.OnDialog(
        Dialog::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          drive(hwnd);
          // A zero run left going is taken through its steps at once.
          if constexpr (std::is_same_v<Dialog, CZeroCheck>) {
            while (dialog.ZeroRunning()) ::SendMessage(hwnd, WM_TIMER, CZeroCheck::kZeroTimer, 0);
          }
          if (dialog.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
          return std::nullopt;
        },
        1);
    const size_t before = responder.Requests().size();
    const INT_PTR result = dialog.DoModal();
    boxes.clear();
    for (size_t i = before; i < responder.Requests().size(); ++i)
      if (responder.Requests()[i].kind == win32::ModalKind::MessageBox) boxes.push_back(responder.Requests()[i].text);
    return result;
  }
  INT_PTR Run(const std::function<void(HWND)>& drive) {
    CZeroCheck dialog(nullptr);
    return Run(dialog, drive);
  }
  static std::vector<std::u16string> Column(HWND hwnd, int list, int column) {
    std::vector<std::u16string> cells;
    const int rows = int(::SendDlgItemMessage(hwnd, list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) cells.push_back(RowText(hwnd, list, row, column));
    return cells;
  }
  static std::vector<std::u16string> Column(HWND hwnd, int column) { return Column(hwnd, CZeroCheck::kListId, column); }

  std::vector<std::u16string> boxes;

  DeviceFunctionTable saved{};
};

// Inputs replaced by constants are not on the device's list, so they move
// the device index of the inputs behind them.
TEST_F(DeviceInputs, ListsTheEmgInputsWithTheirDeviceIndexes) {
  MakeSet();
  struct Case {
    int replaced;  // 0: none
    std::vector<std::u16string> labels;
    std::vector<int> indexes;
  } cases[] = {
      {0, {u"1A ", u"1C "}, {0, 2}},
      {2, {u"1A ", u"1C "}, {0, 1}},
      {3, {u"1A "}, {0}},
  };
  for (const Case& c : cases) {
    ClearReplacedInputs();
    if (c.replaced) g_ReplacedInputs[0] = TReplacedInput{c.replaced, 0.0f, 32};
    g_log = DeviceLog{};
    Run([&](HWND hwnd) {
      EXPECT_EQ(Column(hwnd, 0), c.labels) << c.replaced;
      Click(hwnd, CZeroCheck::kZeroId);
    });
    std::vector<int> indexes;
    for (size_t i = 0; i < c.labels.size(); ++i) indexes.push_back(g_log.autoZero[i].first);
    EXPECT_EQ(indexes, c.indexes) << c.replaced;
  }
}

// A file a byte short of the record holds none.
TEST_F(DeviceInputs, ShowsStoredOffsetsOnlyForThisChannelSet) {
  MakeSet();
  const struct {
    const char16_t* file;
    size_t missing;
    std::u16string shown;
  } cases[] = {{u"set.chs", 0, u"0.75"}, {u"SET.chs", 0, u""}, {u"other.chs", 0, u""}, {u"set.chs", 1, u""}};
  for (const auto& c : cases) {
    WriteOffsets(c.file, 0.75f, c.missing);
    Run([&](HWND hwnd) { EXPECT_EQ(Column(hwnd, 2).front(), c.shown) << win32::ToUtf8(c.file) << " " << c.missing; });
  }
}

// The run goes on from the dialog's timer: the clock is stepped as a
// session's delivery timer would see it, and that timer keeps firing.
TEST_F(DeviceInputs, AZeroRunSettlesHoldsAndKeepsTheReportedOffsets) {
  MakeSet();
  WriteOffsets(u"other.chs", 9.0f);
  testsupport::SteppedClock clock;
  Run([&](HWND hwnd) {
    const UINT_PTR delivery = ::SetTimer(nullptr, 0, 125, [](HWND, UINT, UINT_PTR, DWORD) { ++g_log.deliveryTicks; });
    Click(hwnd, CZeroCheck::kZeroId);
    EXPECT_FALSE(Enabled(hwnd, CZeroCheck::kZeroId));
    EXPECT_FALSE(Enabled(hwnd, IDOK));
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);  // Escape waits for the run's end
    size_t seen = g_log.autoZero.size();
    DWORD since = 0;
    for (DWORD elapsed = 0; elapsed < 4000 && g_log.stopped == 0; elapsed += 125) {
      clock.Advance(std::chrono::milliseconds(125));
      MSG msg;
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
      if (g_log.autoZero.size() != seen) {
        g_log.waits.push_back(elapsed + 125 - since);
        since = elapsed + 125;
        seen = g_log.autoZero.size();
      }
    }
    ::KillTimer(nullptr, delivery);
    EXPECT_GE(g_log.deliveryTicks, 20) << "the thread kept delivering";
    EXPECT_EQ(Column(hwnd, 2), (std::vector<std::u16string>{u"1.50", u"3.50"}));
    EXPECT_EQ(DialogItemText(hwnd, CZeroCheck::kInstructionId), Text(343));
    EXPECT_TRUE(Enabled(hwnd, IDOK));
  });
  EXPECT_EQ(g_log.started, 1);
  EXPECT_EQ(g_log.stopped, 1);
  EXPECT_EQ(g_log.waits, (std::vector<DWORD>{500, 2500}));
  const std::vector<std::pair<int, float>> expected = {{0, 0.1f}, {2, 0.1f}, {0, 0.5f}, {2, 0.5f}, {0, -1.0f}, {2, -1.0f}};
  EXPECT_EQ(g_log.autoZero, expected);
  TChannelOffsetRecord stored;
  ASSERT_TRUE(ReadChannelOffsets(win32::WindowsPath(OffsetFile().string()).c_str(), u"set.chs", stored));
  EXPECT_EQ(stored.offsets[0], 1.5f);
  EXPECT_EQ(stored.offsets[1], 0.0f);  // not EMG
  EXPECT_EQ(stored.offsets[2], 3.5f);
}

// A run the device fails keeps the last good offsets of this channel set
// in the file and tells the user they were not kept.
TEST_F(DeviceInputs, AFailedZeroRunLeavesTheStoredOffsetsAsTheyWere) {
  MakeSet();
  const std::pair<const char*, std::function<void(DeviceFunctionTable&)>> cases[] = {
      {"no offset function", [](DeviceFunctionTable& d) { d.GetChannelOffset = nullptr; }},
      {"start fails", [](DeviceFunctionTable& d) { d.StartChannels = [] { throw _com_error(E_FAIL); }; }},
      {"second read fails",
       [](DeviceFunctionTable& d) {
         d.GetChannelOffset = [](int32_t index) { return index ? throw _com_error(E_FAIL) : 1.5f; };
       }},
  };
  DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  const DeviceFunctionTable working = device;
  for (const auto& [name, fail] : cases) {
    device = working;
    WriteOffsets(u"set.chs", 0.75f);
    std::ifstream in(OffsetFile(), std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    fail(device);
    Run([&](HWND hwnd) { Click(hwnd, CZeroCheck::kZeroId); });
    std::ifstream after(OffsetFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before) << name;
    EXPECT_EQ(boxes, std::vector<std::u16string>{Text(476)}) << name;
  }
}

// An offsets file that cannot be read is reported before the list is
// filled, also when no input is left to list.
TEST_F(DeviceInputs, AnUnreadableOffsetsFileIsReportedBeforeAnEmptyList) {
  MakeSet();
  std::filesystem::create_directory(OffsetFile());
  const std::pair<std::vector<int>, std::vector<int>> cases[] = {{{}, {476}}, {{1, 3}, {476, 817}}};
  for (const auto& [replaced, texts] : cases) {
    ClearReplacedInputs();
    for (size_t i = 0; i < replaced.size(); ++i) g_ReplacedInputs[i] = TReplacedInput{replaced[i], 0.0f, 32};
    Run([](HWND) {});
    std::vector<std::u16string> expected;
    for (int text : texts) expected.push_back(Text(text));
    EXPECT_EQ(boxes, expected) << replaced.size();
  }
}

TEST_F(DeviceInputs, EndsAtOnceWithoutEmgInputs) {
  AddPhysical(2, 1, 6);
  StampFiles();
  bool shown = false;
  EXPECT_EQ(Run([&](HWND) { shown = true; }), IDCANCEL);
  EXPECT_FALSE(shown);
}

// 1A temperature, 1B and 1C EMG of the kinds whose offset is watched.
TEST_F(DeviceInputs, TheOffsetTestShowsEveryInputsOffsetUntilTheSensorsAreBack) {
  AddPhysical(1, 1, 6);
  AddPhysical(2, 1, 0);
  AddPhysical(3, 1, 19);
  StampFiles();
  CTesting dialog(nullptr);
  const INT_PTR result = Run(dialog, [&](HWND hwnd) {
    EXPECT_EQ(Column(hwnd, CTesting::kListId, 0), (std::vector<std::u16string>{u"1B ", u"1C "}));
    EXPECT_EQ(g_log.started, 1);
    const std::vector<std::pair<int, float>> zeroing = {{1, 1.0f}, {2, 1.0f}};
    EXPECT_EQ(g_log.autoZero, zeroing);
    ::SendMessage(hwnd, WM_TIMER, CTesting::kRefreshTimer, 0);
    EXPECT_EQ(Column(hwnd, CTesting::kListId, 2), (std::vector<std::u16string>{u"2.50", u"3.50"}));
    // Input A is needed and has no sensor: closing is refused.
    g_nNeededInputMask[0] = 1;
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(dialog.ContinueModal());
    EXPECT_EQ(g_log.stopped, 0);
    g_nNeededInputMask[0] = 0;
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(g_log.stopped, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(Text(751).substr(0, 10)), std::u16string::npos);
}

// Stale rows never stay: the list is drawn anew at once as it scrolls.
TEST_F(DeviceInputs, TheOffsetTestsListIsRedrawnAtOnceAsItScrolls) {
  for (int channel = 1; channel <= 10; ++channel) AddPhysical(channel, 1, 0);
  for (int channel = 11; channel <= 20; ++channel) AddPhysical(channel, 2, 19);
  StampFiles();
  g_nNumberOfEncoders = 2;
  CTesting dialog(nullptr);
  Run(dialog, [&](HWND hwnd) {
    HWND list = ::GetDlgItem(hwnd, CTesting::kListId);
    RECT rows{};
    ::GetClientRect(list, &rows);
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(list, list, POINT{rows.right / 2, rows.bottom - 4}));
  });
}

// The zeroing list is drawn anew at once as it scrolls, and a help request
// opens the zeroing topic.
TEST_F(DeviceInputs, TheZeroCheckIsRedrawnAtOnceAsItScrollsAndOpensItsHelp) {
  for (int channel = 1; channel <= 20; ++channel) AddPhysical(channel, (channel - 1) / 10 + 1, 1);
  StampFiles();
  g_nNumberOfEncoders = 2;
  testsupport::HelpRequests help;
  Run([&](HWND hwnd) {
    HWND list = ::GetDlgItem(hwnd, CZeroCheck::kListId);
    RECT rows{};
    ::GetClientRect(list, &rows);
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(list, list, POINT{rows.right / 2, rows.bottom - 4}));
    HELPINFO request{};
    request.cbSize = sizeof request;
    request.iContextType = HELPINFO_WINDOW;
    EXPECT_EQ(::SendMessage(hwnd, WM_HELP, 0, LPARAM(&request)), TRUE);
  });
  ASSERT_EQ(help.seen.size(), 1u);
  EXPECT_EQ(help.seen[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
  EXPECT_EQ(help.seen[0].data, 11u);
}

TEST_F(DeviceInputs, TheOffsetTestEndsWhenEveryWatchedInputIsReplaced) {
  AddPhysical(2, 1, 0);
  StampFiles();
  g_ReplacedInputs[0] = TReplacedInput{2, 0.0f, 32};
  CTesting dialog(nullptr);
  bool shown = false;
  EXPECT_EQ(Run(dialog, [&](HWND) { shown = true; }), IDCANCEL);
  EXPECT_FALSE(shown);
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(817)});
}

}  // namespace
