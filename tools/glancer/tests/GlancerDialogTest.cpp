// The main dialog on the scripted live control: first-start defaults and
// settings kept over a restart, the connection and its displays, the live
// table's values, the control's notifications and the mended edges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CImpChckDlg.h"
#include "DialogDriving.h"
#include "GlancerTestSupport.h"
#include "TempDir.h"
#include "win32/DialogCommon.h"
#include "win32/KnownFolders.h"
#include "win32/Path.h"
#include "win32/UserMonitors.h"
#include "win32/Utf.h"

namespace {

using glancertest::AddEncoder;
using glancertest::GlancerFixture;

enum { kState = 0, kUnit, kId, kRaw, kMean, kRms, kP2P, kRmsMax, kP2PMax };

class GlancerDialog : public GlancerFixture {};

TEST_F(GlancerDialog, FirstStartDefaultsAndSettingsKeptOverARestart) {
  Open();
  EXPECT_EQ(Item(CGlancerDlg::kConnectionType), u"USB:0");
  EXPECT_EQ(Item(CGlancerDlg::kPlaybackSpeed), u"1");
  EXPECT_EQ(Item(CGlancerDlg::kPlaybackMode), u"LOOP");
  EXPECT_EQ(Item(CGlancerDlg::kBufferingTime), u"1");
  EXPECT_EQ(Item(CGlancerDlg::kRefreshTime), u"0.1");
  EXPECT_EQ(Item(CGlancerDlg::kUnits), u"COUNTS");
  EXPECT_EQ(Item(CGlancerDlg::kVersion), u"01.02.0003");
  CString impedance;
  Dlg().Impedance().GetDlgItemText(CImpChckDlg::kCalculation, impedance);
  EXPECT_EQ(std::u16string(impedance.GetString()), u"RESISTIVE");
  // The recordings' default place is the user's documents, in the form the
  // user's system spells it.
  char16_t documents[MAX_PATH + 1] = {};
  ASSERT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, documents), S_OK);
  EXPECT_EQ(win32::ToUtf8(Item(CGlancerDlg::kRecordName)),
            (std::filesystem::path(win32::NativePath(documents)) / "GlancerRecSession").string());
  EXPECT_EQ(live->clientThread, static_cast<LONG>(GetCurrentThreadId()));

  SetItem(CGlancerDlg::kConnectionType, u"COM5");
  SetItem(CGlancerDlg::kPlaybackSpeed, u"2.5");
  Select(CGlancerDlg::kBufferingTime, 3);
  Select(CGlancerDlg::kRefreshTime, 4);
  Select(CGlancerDlg::kUnits, 1);
  Select(CGlancerDlg::kPlaybackMode, 0);
  Dlg().Impedance().SetCalculation(1);
  Close();
  EXPECT_EQ(live->Calls("CloseConnections"), 1) << "closing while disconnected still closes the connections";
  Open();
  EXPECT_EQ(Item(CGlancerDlg::kConnectionType), u"COM5");
  EXPECT_EQ(Item(CGlancerDlg::kPlaybackSpeed), u"2.5");
  EXPECT_EQ(Item(CGlancerDlg::kBufferingTime), u"8");
  EXPECT_EQ(Item(CGlancerDlg::kRefreshTime), u"0.75");
  EXPECT_EQ(Item(CGlancerDlg::kUnits), u"ENCODER VOLTS");
  EXPECT_EQ(Item(CGlancerDlg::kPlaybackMode), u"ONCE");
  EXPECT_EQ(Dlg().Impedance().Calculation(), 1);
}

// The Window menu sits above the client area: the channel table at the
// bottom shows whole.
TEST_F(GlancerDialog, TheMenuBarLeavesTheChannelTableWhole) {
  Open();
  EXPECT_NE(::GetMenu(Hwnd()), nullptr);
  EXPECT_EQ(testsupport::ControlsCutOffAtTheBottom(Hwnd()), std::vector<int>{});
}

TEST_F(GlancerDialog, AnUnknownConnectionFails) {
  AddEncoder(*live, 1);
  Open();
  SetItem(CGlancerDlg::kConnectionType, u"COM8");
  EXPECT_FALSE(Connect());
  EXPECT_EQ(Item(CGlancerDlg::kStatus), u"Connection failed.");
  EXPECT_EQ(Dlg().IsDlgButtonChecked(CGlancerDlg::kConnect), static_cast<UINT>(BST_UNCHECKED));
}

// A session file the control cannot open fails as any other connection
// does, missing or damaged alike.
TEST_F(GlancerDialog, ASessionFileThatCannotBeOpenedFailsTheConnection) {
  TempDir files;
  const std::filesystem::path damaged = files.path() / "damaged.ssf";
  std::ofstream(damaged) << "not a session";
  AddEncoder(*live, 1);
  Open();
  for (const std::filesystem::path& path : {files.path() / "missing.ssf", damaged}) {
    SetItem(CGlancerDlg::kConnectionType, win32::FromUtf8(path.string()).c_str());
    EXPECT_FALSE(Connect());
    EXPECT_EQ(Item(CGlancerDlg::kStatus), u"Connection failed.") << path;
    EXPECT_EQ(Dlg().IsDlgButtonChecked(CGlancerDlg::kConnect), static_cast<UINT>(BST_UNCHECKED)) << path;
  }
}

// The file chosen with "..." becomes the connection: the box shows its
// path, as the user would have typed it.
TEST_F(GlancerDialog, TheSessionFileChooserFillsTheConnectionTypeBox) {
  TempDir files;
  const std::filesystem::path session = files.path() / "chosen.ssf";
  std::ofstream(session) << "session";
  const std::u16string path = win32::FromUtf8(session.string());
  Open();
  win32::ScriptedResponder chooser;
  chooser.OnCommonDialog(win32::kOpenDialogName, [&](HWND dialog) -> win32::ModalAnswer {
    ::SetDlgItemText(dialog, edt1, path.c_str());
    return IDOK;
  });
  Click(CGlancerDlg::kChooseSession);
  EXPECT_EQ(Item(CGlancerDlg::kConnectionType), path);
}

TEST_F(GlancerDialog, AFailingCallShowsTheErrorAndStaysDisconnected) {
  AddEncoder(*live, 1);
  live->failing = "AutoSetupChannels";
  Open();
  EXPECT_FALSE(Connect());
  EXPECT_EQ(Item(CGlancerDlg::kStatus).rfind(u"Error: ", 0), 0u) << win32::ToUtf8(Item(CGlancerDlg::kStatus));
  EXPECT_FALSE(Dlg().IsConnected());
}

TEST_F(GlancerDialog, ConnectionShowsTheEncodersProperties) {
  AddEncoder(*live, 2);
  live->encoders[0].serial = u"CB004711";
  live->encoders[0].playbackPosition = 4096;
  Open();
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Item(CGlancerDlg::kStatus), u"Connection opened.");
  EXPECT_EQ(Item(CGlancerDlg::kEncoderType), u"Quorvel5 Aurelon") << "a CB serial";
  EXPECT_EQ(Item(CGlancerDlg::kSerialNumber), u"CB004711");
  EXPECT_EQ(Item(CGlancerDlg::kFirmware), u"02.03.0004");
  EXPECT_EQ(Item(CGlancerDlg::kHardware), u"01.02");
  EXPECT_EQ(Item(CGlancerDlg::kProtocol), u"Quorvel Aurelon");
  EXPECT_EQ(Item(CGlancerDlg::kEncoderState), u"On line");
  EXPECT_EQ(Item(CGlancerDlg::kEncoderId), u"1");
  EXPECT_EQ(Item(CGlancerDlg::kBatteryVolt), u"2.500000");
  EXPECT_EQ(Item(CGlancerDlg::kEncoderTime), u"2008-Jun-30, 09:05:00");
  EXPECT_EQ(Item(CGlancerDlg::kPlaybackPosition), u"2.00");
  EXPECT_EQ(live->notificationMask, 0xF40);
  EXPECT_EQ(live->encoders[0].playbackMode, 2) << "LOOP";
  EXPECT_FLOAT_EQ(live->encoders[0].playbackSpeed, 1.0f);
  EXPECT_TRUE(live->started);
  EXPECT_EQ(Cell(kId, 1), u"") << "the statistics reset clears the table";
  Dlg().OnLiveTimer();
  EXPECT_EQ(Cell(kUnit, 0), u"count");
  EXPECT_EQ(Cell(kId, 1), u"EEG (2)");
  EXPECT_EQ(Cell(kState, 0), u"Norm.");
  EXPECT_FALSE(Dlg().GetDlgItem(CGlancerDlg::kBufferingTime)->IsWindowEnabled());
  EXPECT_TRUE(Dlg().GetDlgItem(CGlancerDlg::kFirstRecordButton + 1)->IsWindowEnabled());
  EXPECT_FALSE(Dlg().GetDlgItem(CGlancerDlg::kFirstRecordButton + 2)->IsWindowEnabled());
  CString caption;
  Dlg().Plot(1).GetWindowText(caption);
  EXPECT_EQ(std::u16string(caption.GetString()), u"Channel B");

  Toggle(CGlancerDlg::kConnect, false);
  EXPECT_FALSE(Dlg().IsConnected());
  EXPECT_EQ(Item(CGlancerDlg::kStatus), u"Connection closed.");
  EXPECT_EQ(Item(CGlancerDlg::kSerialNumber), u"");
  EXPECT_TRUE(Dlg().GetDlgItem(CGlancerDlg::kBufferingTime)->IsWindowEnabled());
}

TEST_F(GlancerDialog, TimerPeriodAndBufferLengths) {
  AddEncoder(*live, 3);
  live->channels[0].rate = 200.0f;
  live->channels[1].rate = 2048.0f;
  live->channels[2].rate = 20.0f;
  Open();
  Select(CGlancerDlg::kBufferingTime, 1);  // 2 s
  Select(CGlancerDlg::kRefreshTime, 6);    // 2 s
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Dlg().TimerPeriod(), 1000u);
  EXPECT_EQ(Dlg().BufferLength(0), 512.0f);
  EXPECT_EQ(Dlg().BufferLength(1), 4096.0f);
  EXPECT_EQ(Dlg().BufferLength(2), 64.0f);
  Toggle(CGlancerDlg::kConnect, false);
  Select(CGlancerDlg::kBufferingTime, 0);  // 1 s
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Dlg().TimerPeriod(), 500u) << "refresh limited to the buffering time";
}

// A new refresh time chosen while connected restarts the timer at its
// period, and the next tick reads blocks of the new size.
TEST_F(GlancerDialog, ARefreshTimeChosenWhileConnectedSizesTheNextBlocks) {
  AddEncoder(*live, 1);
  Open();
  ASSERT_TRUE(Connect());  // 0.1 s: blocks of 25 at 256 per second
  Queue(0, 64, 1.0f);
  Select(CGlancerDlg::kRefreshTime, 2);  // 0.25 s
  Dlg().SendMessage(WM_COMMAND, MAKEWPARAM(CGlancerDlg::kRefreshTime, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(Dlg().GetDlgItem(CGlancerDlg::kRefreshTime)->m_hWnd));
  EXPECT_EQ(Dlg().TimerPeriod(), 125u);
  Dlg().OnLiveTimer();
  EXPECT_TRUE(live->channels[0].raw.empty()) << "one block of 64 (256 x 0.25) read";
}

TEST_F(GlancerDialog, BlocksValuesAndFormatsInTheTable) {
  AddEncoder(*live, 1);
  Open();
  ASSERT_TRUE(Connect());
  // 256 per second, refresh 0.1 s: blocks of 25 (25.6 truncated), read once
  // 25.6 are waiting; the buffer holds 256.
  Queue(0, 25, 1.0f);
  Dlg().OnLiveTimer();
  EXPECT_EQ(live->channels[0].raw.size(), 25u) << "fewer than 25.6 waiting: nothing read";
  Queue(0, 1, 1.0f);
  Dlg().OnLiveTimer();
  EXPECT_EQ(live->channels[0].raw.size(), 1u);
  EXPECT_EQ(Cell(kRaw, 0), u" 1") << "counts without decimals";
  EXPECT_EQ(Cell(kRms, 0), u"1.00");
  // Mean and P2P come once the buffer is full: 230 more values after the
  // one left, and a last block cut to the 6 left in the buffer (a full
  // block must be waiting).
  const std::u16string before = Cell(kP2P, 0);
  for (int i = 0; i < 230; ++i) live->channels[0].raw.push_back(i % 2 ? 4.0f : -2.0f);
  Queue(0, 20, 1.0f);
  for (int tick = 0; tick < 9; ++tick) Dlg().OnLiveTimer();
  EXPECT_EQ(Cell(kP2P, 0), before) << "not before the buffer is full";
  Dlg().OnLiveTimer();
  EXPECT_EQ(live->channels[0].raw.size(), 20u);
  EXPECT_EQ(Cell(kP2P, 0), u" 6");
  EXPECT_EQ(Cell(kP2PMax, 0), u" 6");
  const double mean = (26.0 + 115 * 4.0 + 115 * -2.0) / 256.0;
  CString expected;
  expected.Format(u"%2.2f", mean);
  EXPECT_EQ(Cell(kMean, 0), std::u16string(expected.GetString()));
  EXPECT_EQ(Cell(kUnit, 0), u"count");
}

TEST_F(GlancerDialog, UnitsWithoutAFormatShowTheirValues) {
  AddEncoder(*live, 2);
  // SENSOR UNIT: an EEG input gets uV (13); a force sensor keeps the unit
  // the control chose, here one without a format.
  live->channels[1].sensorId = 14;
  live->channels[1].unitType = 25;
  Open();
  Select(CGlancerDlg::kUnits, 2);
  ASSERT_TRUE(Connect());
  EXPECT_EQ(live->channels[0].unitType, 13);
  Queue(0, 26, 1.5f);
  Queue(1, 26, 1.5f);
  Dlg().OnLiveTimer();
  EXPECT_EQ(Cell(kUnit, 0), u"uV");
  EXPECT_EQ(Cell(kRaw, 0), u"1.500");
  EXPECT_EQ(Cell(kUnit, 1), u"Err");
  EXPECT_EQ(Cell(kRaw, 1), u"1.50");
}

TEST_F(GlancerDialog, NotificationsCountErrorsMarkPlotsAndResetLater) {
  AddEncoder(*live, 2);
  Open();
  ASSERT_TRUE(Connect());
  Notify(32873, 1);
  EXPECT_EQ(Item(CGlancerDlg::kErrorCount), u"1");
  CString text;
  Dlg().Plot(1).GetDlgItemText(CPlotChanDlg::kLastError, text);
  EXPECT_EQ(std::u16string(text.GetString()).rfind(u"Last Error: Data overflow", 0), 0u);
  Dlg().Plot(0).GetDlgItemText(CPlotChanDlg::kLastError, text);
  EXPECT_TRUE(text.IsEmpty());
  Notify(32874, 0);
  EXPECT_EQ(Item(CGlancerDlg::kErrorCount), u"2");
  for (int k = 0; k < CGlancerDlg::kSlots; ++k) EXPECT_EQ(Dlg().Plot(k).TimeGraph().ValueMarkers().size(), k == 1 ? 2u : 1u) << k;
  Notify(32873, 57);  // no such slot: counted, no window touched
  EXPECT_EQ(Item(CGlancerDlg::kErrorCount), u"3");
  Notify(QZRAPI_WM_ON_SENSOR_STATE_CHANGE, 99);
  EXPECT_EQ(live->Calls("SensorState") > 0, true);

  // A sensor plugged in: statistics reset now and again after 6 ticks per
  // buffering second.
  live->channels[0].sensorState = 1;
  Notify(QZRAPI_WM_ON_SENSOR_STATE_CHANGE, 0);
  EXPECT_EQ(Item(CGlancerDlg::kErrorCount), u"0");
  EXPECT_TRUE(Dlg().ResetPending());
  Notify(32875, 0);
  for (int tick = 0; tick < 5; ++tick) Dlg().OnLiveTimer();
  EXPECT_EQ(Item(CGlancerDlg::kErrorCount), u"1");
  EXPECT_TRUE(Dlg().ResetPending());
  Dlg().OnLiveTimer();
  EXPECT_FALSE(Dlg().ResetPending());
  EXPECT_EQ(Item(CGlancerDlg::kErrorCount), u"0");
}

// A sensor plugged into an input becomes the channel's sensor type in every
// units mode, not only in "SENSOR UNIT".
TEST_F(GlancerDialog, APluggedSensorBecomesTheChannelsTypeInEveryUnitsMode) {
  AddEncoder(*live, 1);
  Open();
  for (int units : {0, 1, 2}) {
    Select(CGlancerDlg::kUnits, units);
    ASSERT_TRUE(Connect());
    live->channels[0].sensorId = 6;
    live->channels[0].sensorState = 1;
    Notify(QZRAPI_WM_ON_SENSOR_STATE_CHANGE, 0);
    EXPECT_EQ(live->channels[0].sensorType, 6) << "units " << units;
    Toggle(CGlancerDlg::kConnect, false);
    live->channels[0].sensorId = 2;
  }
}

TEST_F(GlancerDialog, AnUnpluggedSensorTurnsItsRecordButtonOff) {
  AddEncoder(*live, 2);
  Open();
  ASSERT_TRUE(Connect());
  CButton* record = static_cast<CButton*>(Dlg().GetDlgItem(CGlancerDlg::kFirstRecordButton + 1));
  record->SetCheck(BST_CHECKED);
  live->channels[1].connected = 0;
  Dlg().OnLiveTimer();
  EXPECT_EQ(record->GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(Cell(kRaw, 1), u"");
  live->channels[1].forced = 1;
  record->SetCheck(BST_CHECKED);
  Dlg().OnLiveTimer();
  EXPECT_EQ(record->GetCheck(), BST_CHECKED) << "a forced channel is active";
}

// Force Channels, Auto Zero and Reset Offsets reach every channel of the
// control, and only while connected; Connect applies the two boxes as they
// stand. A forced channel without its sensor keeps showing its values.
TEST_F(GlancerDialog, TheChannelCommandsReachEveryChannelWhileConnected) {
  AddEncoder(*live, 3);
  Open();
  Toggle(CGlancerDlg::kForceChannels, true);
  Toggle(CGlancerDlg::kAutoZero, true);
  for (const auto& channel : live->channels) {
    EXPECT_EQ(channel.forced, 0) << "nothing reaches the control before Connect";
    EXPECT_EQ(channel.autoZero, 0.0f);
  }
  ASSERT_TRUE(Connect());
  for (const auto& channel : live->channels) {
    EXPECT_EQ(channel.forced, 1) << "channel " << channel.handle;
    EXPECT_EQ(channel.autoZero, 1.0f) << "channel " << channel.handle;
  }
  live->channels[2].connected = 0;
  Queue(2, 26, 3.0f);
  Dlg().OnLiveTimer();
  EXPECT_EQ(Cell(kRaw, 2), u" 3") << "a forced channel keeps its values";

  Toggle(CGlancerDlg::kForceChannels, false);
  Toggle(CGlancerDlg::kAutoZero, false);
  for (const auto& channel : live->channels) {
    EXPECT_EQ(channel.forced, 0) << "channel " << channel.handle;
    EXPECT_EQ(channel.autoZero, 0.0f) << "channel " << channel.handle;
  }
  Queue(2, 26, 3.0f);
  Dlg().OnLiveTimer();
  EXPECT_EQ(Cell(kRaw, 2), u"") << "an unforced channel without its sensor shows nothing";

  for (auto& channel : live->channels) channel.offset = 5.0f;
  Click(CGlancerDlg::kResetOffsets);
  for (const auto& channel : live->channels) EXPECT_EQ(channel.offset, 0.0f) << "channel " << channel.handle;
}

TEST_F(GlancerDialog, TheHiddenImpedanceWindowCallsNothing) {
  AddEncoder(*live, 2);
  live->channels[1].impedance[0] = 5.25f;
  live->channels[1].impedance[1] = 7.5f;
  live->channels[1].impedanceAge = 3.0f;
  Open();
  ASSERT_TRUE(Connect());
  Dlg().OnLiveTimer();
  EXPECT_EQ(live->Calls("ImpCheckAge"), 0);
  EXPECT_EQ(live->Calls("ImpCheckResults"), 0);
  Dlg().SendMessage(WM_COMMAND, CGlancerDlg::kImpedanceCommand);
  Dlg().OnLiveTimer();
  CString text;
  Dlg().Impedance().GetDlgItemText(CImpChckDlg::FieldId(3, 1), text);
  EXPECT_EQ(std::u16string(text.GetString()), u"5.25") << "E+ is result 0";
  Dlg().Impedance().GetDlgItemText(CImpChckDlg::FieldId(2, 1), text);
  EXPECT_EQ(std::u16string(text.GetString()), u"7.50") << "E- is result 1";
  Dlg().Impedance().GetDlgItemText(CImpChckDlg::FieldId(1, 1), text);
  EXPECT_EQ(std::u16string(text.GetString()), u" 3");
  Dlg().Impedance().GetDlgItemText(CImpChckDlg::FieldId(0, 4), text);
  EXPECT_TRUE(text.IsEmpty()) << "rows beyond the channels stay cleared";
  Dlg().Impedance().SetCalculation(1);
  Dlg().Impedance().SendMessage(WM_COMMAND, MAKEWPARAM(CImpChckDlg::kCalculation, CBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(Dlg().Impedance().GetDlgItem(CImpChckDlg::kCalculation)->m_hWnd));
  EXPECT_EQ(live->impCheckType, 1) << "TOTAL";
  Dlg().Impedance().ShowWindow(SW_HIDE);
  Dlg().OnLiveTimer();
  EXPECT_EQ(live->Calls("ImpCheckAge"), 2) << "hidden again: no more calls";
}

// The plot windows stand on the side of the dialog with more room, judged by
// half the full-screen width (the work area's): a dialog centred right of
// it has them on its left. A screen 1600 wide whose work area ends at 1200
// tells that from half the screen's width.
TEST_F(GlancerDialog, PlotWindowsStandBesideTheDialogOnTheSideWithRoom) {
  win32::SetMonitorLayout({win32::Monitor{RECT{0, 0, 1600, 1000}, RECT{0, 0, 1200, 1000}}});
  Open();
  const struct {
    int centre;
    bool left;
  } cases[] = {{500, false}, {700, true}, {900, true}};
  for (const auto& c : cases) {
    CRect dialog;
    Dlg().GetWindowRect(&dialog);
    Dlg().SetWindowPos(nullptr, c.centre - dialog.Width() / 2, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Dlg().GetWindowRect(&dialog);
    Dlg().SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    CRect plot;
    Dlg().Plot(3).GetWindowRect(&plot);
    if (c.left) EXPECT_EQ(plot.right, dialog.left - 2) << "centre " << c.centre;
    else EXPECT_EQ(plot.left, dialog.right + 2) << "centre " << c.centre;
    EXPECT_EQ(plot.top, dialog.top) << "centre " << c.centre;
    Dlg().SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  }
  win32::SetMonitorLayout({});
}

TEST_F(GlancerDialog, MoreThanTenChannelsFillTheTenSlots) {
  AddEncoder(*live, 12);
  Open();
  Select(CGlancerDlg::kConnectionType, 12);  // AUTO
  ASSERT_TRUE(Connect());
  EXPECT_EQ(live->Calls("OpenConnections"), 1);
  EXPECT_EQ(Dlg().ChannelCount(), 10);
  for (int k = 0; k < 12; ++k) Queue(k, 26, 2.0f);
  Dlg().OnLiveTimer();
  EXPECT_EQ(live->channels[9].raw.size(), 1u);
  EXPECT_EQ(live->channels[10].raw.size(), 26u) << "no slot reads past the ten";
}

TEST_F(GlancerDialog, AChannelWithoutARateShowsNoStatistics) {
  AddEncoder(*live, 1, 0.0f);
  Open();
  ASSERT_TRUE(Connect());
  Queue(0, 30, 1.0f);
  Dlg().OnLiveTimer();
  EXPECT_EQ(Cell(kMean, 0), u"");
  EXPECT_EQ(Cell(kRaw, 0), u"");
  EXPECT_EQ(live->channels[0].raw.size(), 30u);
}

TEST_F(GlancerDialog, AFastChannelIsReadInBlocksThatFitTheReadBuffer) {
  AddEncoder(*live, 1, 400000.0f);  // 40,000 samples a 0.1 s block
  Open();
  ASSERT_TRUE(Connect());
  Queue(0, 40000, 1.0f);
  Dlg().OnLiveTimer();
  EXPECT_EQ(live->channels[0].raw.size(), 40000u - CGlancerDlg::kReadBufferSize);
  EXPECT_EQ(Dlg().Plot(0).Received(), CGlancerDlg::kReadBufferSize);
}

}  // namespace
