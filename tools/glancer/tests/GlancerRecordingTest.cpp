// Recording channels to their text files: the header block and sample lines
// byte for byte, the files named by physical input, a second recording
// appended and an unopenable file leaving its channel out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChannelRecording.h"
#include "GlancerTestSupport.h"
#include "win32/Path.h"

namespace {

using glancertest::AddEncoder;
using glancertest::GlancerFixture;

// Binary mode keeps each "\r\n" as written. A file that cannot be opened gives an empty string, so
// the searches in it fail rather than throw.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The line of 67 underscores that opens and closes a header block.
const std::string kRule(67, '_');

TEST(GlancerRecordFormat, HeaderAndSampleLines) {
  glancer::RecordHeader header;
  // SYSTEMTIME holds the day of the week between month and day: the 1 is Monday, the 30 is the
  // day.
  header.start = SYSTEMTIME{2008, 6, 1, 30, 9, 5, 0, 0};
  header.serial = u"BP000123";
  // The version splits into its high byte, the next byte and the low 16 bits: 02, 03 and 0004.
  header.firmware = 0x02030004;
  header.protocol = 6;
  header.battery = 2.5f;
  header.rate = 256.0f;
  header.unit = 9;
  EXPECT_EQ(glancer::RecordHeaderText(header),
            kRule + "\r\nDATE:,2008/06/30 09:05:00\r\nSerial Number:,BP000123\r\nFirmware Version:,02.03.0004\r\n"
                    "Protocol:,Quorvel Aurelon\r\nBattery Level:,2.500000\r\nSample Rate:,256.000000\r\nUnit:,count\r\n" +
                kRule + "\r\n");
  // The flag chooses whole numbers, padded to two characters, so 3 gets a leading blank and 512
  // none. Without it a value has three decimals.
  EXPECT_EQ(glancer::SampleLine(512.0, true), "512\r\n");
  EXPECT_EQ(glancer::SampleLine(3.0, true), " 3\r\n");
  EXPECT_EQ(glancer::SampleLine(0.1234, false), "0.123\r\n");
  // The zero-based input index becomes a letter: 2 gives C.
  EXPECT_EQ(std::u16string(glancer::RecordFileName(u"C:\\Data\\GlancerRecSession", 2).GetString()),
            u"C:\\Data\\GlancerRecSession_CHC.csv");
}

class GlancerRecording : public GlancerFixture {
 protected:
  // Channels on inputs A, B and C; A and C chosen.
  void StartWithAAndC() {
    AddEncoder(*live, 3);
    Open();
    SetItem(CGlancerDlg::kRecordName, files_.File("Session").c_str());
    ASSERT_TRUE(Connect());
    // The record buttons have consecutive ids, one for each input. They are set after connecting,
    // and before the record button, because a start without a chosen channel is refused.
    for (int k : {0, 2}) static_cast<CButton*>(Dlg().GetDlgItem(CGlancerDlg::kFirstRecordButton + k))->SetCheck(BST_CHECKED);
    Toggle(CGlancerDlg::kRecord, true);
    ASSERT_TRUE(Dlg().IsRecording());
  }
  void Record(float a, float c) {
    // A block of 25 is read once 25.6 samples wait; the one left over is
    // dropped so that the next recording starts from its own values.
    Queue(0, 26, a);
    // B has samples waiting too, so the absence of its file comes from its not being chosen and
    // not from a lack of data.
    Queue(1, 26, 9.0f);
    Queue(2, 26, c);
    // The timer's handler is called directly, which keeps the test free of real waiting.
    Dlg().OnLiveTimer();
    for (auto& channel : live->channels) channel.raw.clear();
  }
  std::filesystem::path FileOf(char letter) {
    return files_.path() / (std::string("Session_CH") + letter + ".csv");
  }
};

TEST_F(GlancerRecording, ChosenChannelsGoToTheirFilesAndASecondRecordingAppends) {
  StartWithAAndC();
  CString caption;
  Dlg().GetWindowText(caption);
  EXPECT_EQ(std::u16string(caption.GetString()), u"Glancer") << "a recording leaves the caption as it is";
  Record(512.0f, 3.0f);
  Toggle(CGlancerDlg::kRecord, false);
  EXPECT_FALSE(Dlg().IsRecording());
  Dlg().GetWindowText(caption);
  EXPECT_EQ(std::u16string(caption.GetString()), u"Glancer");
  EXPECT_FALSE(std::filesystem::exists(FileOf('B')));
  const std::string a = Contents(FileOf('A'));
  // Only the start of the header is compared here; the later lines are covered by the format test
  // and by the search in C's file.
  const std::string header = kRule + "\r\nDATE:,2008/06/30 09:05:00\r\nSerial Number:,BP000123\r\n";
  // rfind from position 0 can match only at the very start, so this is a "starts with" test.
  ASSERT_EQ(a.rfind(header, 0), 0u) << a;
  std::string samples;
  // 26 samples were queued, but one block of 25 is what reaches the file.
  for (int i = 0; i < 25; ++i) samples += "512\r\n";
  EXPECT_EQ(a.substr(a.size() - samples.size()), samples);
  EXPECT_NE(Contents(FileOf('C')).find("Sample Rate:,256.000000\r\nUnit:,count\r\n"), std::string::npos);

  // Again, in encoder volts: a new header block after the first recording.
  Toggle(CGlancerDlg::kConnect, false);
  // Entry 1 selects encoder volts, so the samples change from whole numbers to three decimals.
  Select(CGlancerDlg::kUnits, 1);
  ASSERT_TRUE(Connect());
  for (int k : {0, 2}) static_cast<CButton*>(Dlg().GetDlgItem(CGlancerDlg::kFirstRecordButton + k))->SetCheck(BST_CHECKED);
  Toggle(CGlancerDlg::kRecord, true);
  Record(0.1234f, 0.5f);
  Toggle(CGlancerDlg::kRecord, false);
  const std::string again = Contents(FileOf('A'));
  EXPECT_EQ(again.rfind(a, 0), 0u) << "the first recording stays";
  // The search begins where the first recording ended, so only the new block can match. It also
  // shows that the first sample directly follows the closing rule.
  EXPECT_NE(again.find("Unit:,V (enc)\r\n" + kRule + "\r\n0.123\r\n", a.size()), std::string::npos);
}

TEST_F(GlancerRecording, AnUnopenableFileLeavesThatChannelOut) {
  // Opening a directory for writing fails. StartWithAAndC still expects the recording to run,
  // since C's file can be opened.
  std::filesystem::create_directory(files_.path() / "Session_CHA.csv");  // a folder where the file would be
  StartWithAAndC();
  Record(1.0f, 2.0f);
  Toggle(CGlancerDlg::kRecord, false);
  EXPECT_NE(Contents(FileOf('C')).find(" 2\r\n"), std::string::npos);
}

TEST_F(GlancerRecording, NothingIsRecordedWithoutAChosenChannelOrAConnection) {
  AddEncoder(*live, 2);
  Open();
  // First refusal: there is no connection. The click has already checked the button, so the
  // refused start has to uncheck it.
  Toggle(CGlancerDlg::kRecord, true);
  EXPECT_FALSE(Dlg().IsRecording());
  EXPECT_EQ(Dlg().IsDlgButtonChecked(CGlancerDlg::kRecord), static_cast<UINT>(BST_UNCHECKED));
  ASSERT_TRUE(Connect());
  // Second refusal: connected now, but with no record button checked.
  Toggle(CGlancerDlg::kRecord, true);
  EXPECT_FALSE(Dlg().IsRecording()) << "no channel chosen";
  EXPECT_EQ(Dlg().IsDlgButtonChecked(CGlancerDlg::kRecord), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(GlancerRecording, AFailingControlEndsTheStartAndTheRecordButtonSpringsBack) {
  AddEncoder(*live, 1);
  Open();
  SetItem(CGlancerDlg::kRecordName, files_.File("Failed").c_str());
  ASSERT_TRUE(Connect());
  // Set only after the connection has succeeded, so the failure strikes at the start of the
  // recording, whose header needs the firmware version.
  live->failing = "FirmwareVersion";
  static_cast<CButton*>(Dlg().GetDlgItem(CGlancerDlg::kFirstRecordButton))->SetCheck(BST_CHECKED);
  Toggle(CGlancerDlg::kRecord, true);
  EXPECT_FALSE(Dlg().IsRecording());
  EXPECT_EQ(Dlg().IsDlgButtonChecked(CGlancerDlg::kRecord), static_cast<UINT>(BST_UNCHECKED));
  // A failed start must not leave the units locked.
  EXPECT_TRUE(Dlg().GetDlgItem(CGlancerDlg::kUnits)->IsWindowEnabled());
}

TEST_F(GlancerRecording, ARecordingEndsWithItsConnection) {
  StartWithAAndC();
  Record(7.0f, 8.0f);
  // Disconnecting without stopping the recording first has to end it and release its files.
  Toggle(CGlancerDlg::kConnect, false);
  EXPECT_FALSE(Dlg().IsRecording());
  EXPECT_EQ(Dlg().IsDlgButtonChecked(CGlancerDlg::kRecord), static_cast<UINT>(BST_UNCHECKED));
  // Index 0 is channel A's file, one of the two that the recording had open.
  glancer::RecordFile again;
  EXPECT_TRUE(again.Open(glancer::RecordFileName(files_.File("Session").c_str(), 0))) << "the file was closed";
}

}  // namespace
