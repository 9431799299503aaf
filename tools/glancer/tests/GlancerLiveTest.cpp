// The main dialog on the real live encoder control, created by class id from
// the program folder's servers, against the simulator of the older
// eight-channel encoder (Somnexa stream) behind a pseudo-terminal that the
// program knows as COM3: the encoder's properties, its channels' values and
// a recording come from the device.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "GlancerTestSupport.h"
#include "win32/Utf.h"
#include "com/ServerFolder.h"
#include "devices/simulators/MultiplexedStream.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/Message.h"
#include "win32/Path.h"

namespace {

// Wires the dialog to a simulated device. The constructor and SetUp prepare the environment before
// the application and dialog exist, and the tests then drive the dialog through Toggle and RunFor.
class GlancerLive : public ::testing::Test {
 protected:
  GlancerLive() {
    environment_.Set("AURELON_REGISTRY_DIR", registry_.path().string());
    environment_.Set("SDL_AUDIODRIVER", "dummy");
    responder_.OnMessageBox(u"", IDOK);
  }
  void SetUp() override {
    // The server has to be started first, because the port mapping below needs its SlavePath().
    ASSERT_TRUE(server_.Start());
    environment_.Set("AURELON_COM_PORTS", "COM3=" + server_.SlavePath());
    ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
    // The application is made before the dialog and, in TearDown, destroyed after it.
    app_ = std::make_unique<CWinApp>(u"Glancer");
    app_->SetRegistryKey(u"Veltrane Ltd");
    dialog_ = std::make_unique<CGlancerDlg>();
    ASSERT_TRUE(dialog_->Create(CGlancerDlg::IDD));
  }
  void TearDown() override {
    // Cancel lets the dialog close by its own route first. DestroyWindow is the fallback for a
    // window that still exists afterwards.
    if (dialog_ && dialog_->m_hWnd) dialog_->SendMessage(WM_COMMAND, IDCANCEL);
    if (dialog_ && dialog_->m_hWnd) dialog_->DestroyWindow();
    dialog_.reset();
    app_.reset();
  }
  // Runs the live timer by hand for a while, with the thread's messages
  // (the control's notifications among them) dispatched.
  void RunFor(std::chrono::milliseconds span) {
    // The time is tested only between rounds, so a run can last slightly longer than asked. With a
    // 50 ms sleep in each round, 1500 ms gives at most about 30 ticks.
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      MSG msg{};
      // The queue is emptied before each tick. As in a normal MFC message loop, a message that
      // PreTranslateMessage handles is not dispatched again.
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!dialog_->PreTranslateMessage(&msg)) DispatchMessage(&msg);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      dialog_->OnLiveTimer();
    }
  }
  std::u16string Item(int id) {
    CString text;
    dialog_->GetDlgItemText(id, text);
    return std::u16string(text.GetString());
  }
  void Toggle(int id, bool on) {
    // CheckDlgButton changes the box without sending a click, so the command is sent by hand,
    // after the new state is set for the handler to read.
    dialog_->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
    dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog_->GetDlgItem(id)->m_hWnd));
  }

  TempDir registry_, files_;
  ScopedEnvironment environment_;
  win32::ScriptedResponder responder_;
  // These members are built in order, each from the one before, so the declarations must not be
  // rearranged. The number 321 comes back in the serial number the first test expects, PC+00321.
  sim::LegacySettings settings_{321};
  sim::MultiplexedStream stream_{sim::MultiplexedModel::Somnexa, settings_};
  sim::PtyEncoderServer server_{stream_};
  std::unique_ptr<CWinApp> app_;
  std::unique_ptr<CGlancerDlg> dialog_;
};

// Binary mode keeps the "\r\n" line ends that the tests search for. A file that cannot be opened
// gives an empty string.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(GlancerLive, TheSimulatedEncodersValuesReachTheTableAndTheRecording) {
  EXPECT_NE(Item(CGlancerDlg::kVersion), u"00.00.0000");
  dialog_->SetDlgItemText(CGlancerDlg::kConnectionType, u"COM3");
  dialog_->SetDlgItemText(CGlancerDlg::kRecordName, files_.File("Live").c_str());
  Toggle(CGlancerDlg::kConnect, true);
  ASSERT_TRUE(dialog_->IsConnected()) << win32::ToUtf8(Item(CGlancerDlg::kStatus));
  const std::string serial = win32::ToUtf8(Item(CGlancerDlg::kSerialNumber));
  EXPECT_EQ(serial, "PC+00321");
  EXPECT_EQ(Item(CGlancerDlg::kProtocol), u"Somnexa");
  EXPECT_EQ(dialog_->ChannelCount(), 8);
  EXPECT_GT(dialog_->BufferLength(0), 0.0f);
  // The channel buttons are set before Record is turned on. Slots 0 and 1 lead to the CHA and CHB
  // files checked below.
  for (int k : {0, 1}) static_cast<CButton*>(dialog_->GetDlgItem(CGlancerDlg::kFirstRecordButton + k))->SetCheck(BST_CHECKED);
  Toggle(CGlancerDlg::kRecord, true);
  ASSERT_TRUE(dialog_->IsRecording());
  RunFor(std::chrono::milliseconds(1500));
  Toggle(CGlancerDlg::kRecord, false);
  // The first number is the row and the second the column, where channel A is column 1 and channel
  // C column 3.
  EXPECT_FALSE(dialog_->TableText(3, 1).IsEmpty()) << "a raw value of channel A";
  EXPECT_FALSE(dialog_->TableText(5, 3).IsEmpty()) << "an RMS of channel C";
  EXPECT_EQ(std::u16string(dialog_->TableText(1, 1).GetString()), u"count");

  const std::string a = FileText(files_.path() / "Live_CHA.csv");
  EXPECT_NE(a.find("Serial Number:," + serial + "\r\n"), std::string::npos) << a.substr(0, 400);
  const size_t rateAt = a.find("Sample Rate:,");
  ASSERT_NE(rateAt, std::string::npos);
  // "Sample Rate:," is 13 characters long, so the number starts right behind it; stod stops at the
  // end of the line.
  const double rate = std::stod(a.substr(rateAt + 13));
  EXPECT_GT(rate, 100.0);
  // The samples start after the last rule of 67 underscores. With its two line end characters the
  // rule takes 69.
  const size_t body = a.rfind(std::string(67, '_') + "\r\n") + 69;
  std::istringstream lines(a.substr(body));
  int count = 0, distinct = 0;
  std::string line, previous;
  while (std::getline(lines, line)) {
    ++count;
    // Counts changes from one line to the next, not unique values: 1, 1, 2, 1 would count as 3.
    distinct += line != previous;
    previous = line;
  }
  // Recording ran for 1.5 seconds but only more than one second's worth of lines is required,
  // which leaves room for samples not yet read when it stops.
  EXPECT_GT(count, rate) << "about a second and a half of samples";
  EXPECT_GT(distinct, 10) << "the simulator's ramp moves";
  EXPECT_TRUE(std::filesystem::exists(files_.path() / "Live_CHB.csv"));
  Toggle(CGlancerDlg::kConnect, false);
  EXPECT_EQ(Item(CGlancerDlg::kStatus), u"Connection closed.");
}

// A recorded session file typed as the connection name plays back as an
// encoder: its position advances, and its channels keep their physical
// inputs (A and C) in the table and the record files.
TEST_F(GlancerLive, ASessionFilePlaysBackByItsPath) {
  const std::filesystem::path session = files_.path() / "recorded.ssf";
  sim::RecordedSession recorded = sim::TypicalSession(256 * 30);
  // The size repeats the number given to TypicalSession, so the two have to be changed together.
  recorded.tuples.Add<uint32_t>(QZR_TID_DW_G_SESSION_SIZE, 256 * 30);
  ASSERT_TRUE(sim::WriteFileBytes(session.string(), sim::SessionBytes(recorded, 0)));
  dialog_->SetDlgItemText(CGlancerDlg::kConnectionType, win32::FromUtf8(session.string()).c_str());
  dialog_->SetDlgItemText(CGlancerDlg::kRecordName, files_.File("Played").c_str());
  Toggle(CGlancerDlg::kConnect, true);
  ASSERT_TRUE(dialog_->IsConnected()) << win32::ToUtf8(Item(CGlancerDlg::kStatus));
  EXPECT_EQ(dialog_->ChannelCount(), 2);
  EXPECT_EQ(win32::ToUtf8(Item(CGlancerDlg::kSerialNumber)), "AB12-34?");
  // The button goes by slot, so the second channel is index 1, while the record file is named
  // after the physical input and ends in CHC, not CHB.
  static_cast<CButton*>(dialog_->GetDlgItem(CGlancerDlg::kFirstRecordButton + 1))->SetCheck(BST_CHECKED);
  Toggle(CGlancerDlg::kRecord, true);
  // The short first run lets a position appear in the field before it is read, since stod throws
  // on text without a number.
  RunFor(std::chrono::milliseconds(300));
  const double early = std::stod(win32::ToUtf8(Item(CGlancerDlg::kPlaybackPosition)));
  RunFor(std::chrono::milliseconds(1200));
  const double later = std::stod(win32::ToUtf8(Item(CGlancerDlg::kPlaybackPosition)));
  // The second run lasts 1.2 seconds, but an advance of more than 0.5 is enough, so a slow machine
  // has some slack.
  EXPECT_GT(later, early + 0.5) << "the position advances at the recorded pace";
  Toggle(CGlancerDlg::kRecord, false);
  EXPECT_TRUE(std::filesystem::exists(files_.path() / "Played_CHC.csv")) << "the second channel is input C";
  EXPECT_NE(FileText(files_.path() / "Played_CHC.csv").find("Sample Rate:,128.000000"), std::string::npos);
}

}  // namespace
