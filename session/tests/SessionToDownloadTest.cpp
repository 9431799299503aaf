// The recorder session download dialog: the wearable record read from
// outside bytes, wearable session files and devices listed through a
// stand-in bridge that answers the records the test gives, and the card
// road through the real bridge over a card the test builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DialogDriving.h"
#include "SessionEnvironment.h"
#include "acquisition/AcquisitionValues.h"
#include "com/ServerFolder.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SettingTexts.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "dialogs/CInputString.h"
#include "gdi/WindowDc.h"
#include "datafiles/SessionValues.h"
#include "mfc/CListCtrl.h"
#include "review/CSelectChannelSet.h"
#include "mfc/COleDateTime.h"
#include "dialogs/CPreScript.h"
#include "session/CSaveSession.h"
#include "session/CSelectScriptForDownloadSession.h"
#include "session/CSelectClient.h"
#include "session/CTessalyDownloading.h"
#include "session/MainSettingsFile.h"
#include "session/CSelectSessionToDownload.h"
#include "session/FileDownloadedSession.h"
#include "session/RecorderSessionItem.h"
#include "session/SessionDevices.h"
#include "win32/Drives.h"
#include "win32/Module.h"
#include "win32/Profile.h"
#include "win32/ShellBrowse.h"
#include "win32/Path.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ScrollRepaint.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;
using DownloadDlg = CSelectSessionToDownload;

using testsupport::Text;

// A record as the bridge fills it.
struct RecordSpec {
  // The folder test lists sessions of kind 1 and leaves out one of kind 2.
  int32_t kind = 1;
  // Matches the default cycle fields below: 10 cycles of 20 s and 40 s make 600 s. A test that
  // changes one of them alone makes the record inconsistent.
  float duration = 600.0f;
  // 1 marks an open session, one without a script. Its cycle fields are then not held against its
  // duration.
  uint8_t open = 0;
  uint8_t excluded = 0;
  // One bit for each input: 1 is the first input, 2 the second, 3 both and 0 none. A record with 7
  // is refused when read.
  int16_t mask = 3;
  // The sensor codes of the two inputs. Tests that clear an input's mask bit give it the code 255.
  int32_t first = 1000;
  int32_t second = 1001;
  // Seconds counted from the start of 1970; a value of 0 is listed as that moment.
  int32_t start = 1300000000;
  uint8_t error = 0;
  int32_t cycles = 10;
  int32_t phase1 = 20;
  int32_t phase2 = 40;
  // At most 10 characters of the device text and 32 of the client name reach the record.
  std::u16string device = u"Tessaly";
  std::u16string client = u"Ana";
};

// Lays the spec out in the record's own fields. The buffer starts as zeros, so a text shorter than
// its field is ended by the zeros behind it, while one that fills the field has no end mark.
TWearableRecordBuffer MakeRecord(const RecordSpec& spec) {
  TWearableRecordBuffer buffer{};
  WearableSessionRecord& r = buffer.head;
  r.headerWord16 = spec.kind;
  r.durationSeconds = spec.duration;
  r.noTime = spec.open;
  r.flagged = spec.excluded;
  r.ownSensorBits = static_cast<uint16_t>(spec.mask);
  r.sensorA = spec.first;
  r.sensorB = spec.second;
  r.headerWord168 = spec.start;
  r.headerByte172 = spec.error;
  r.timeWords[0] = spec.cycles;
  r.timeWords[1] = spec.phase1;
  r.timeWords[2] = spec.phase2;
  std::copy_n(spec.device.begin(), std::min<size_t>(spec.device.size(), 10), r.text173);
  std::copy_n(spec.client.begin(), std::min<size_t>(spec.client.size(), 32), r.text36);
  return buffer;
}

// The span refers to the caller's buffer and does not keep it alive. Passing a temporary from
// MakeRecord works as long as the span is used within the same full expression. A smaller size
// presents the record as cut short.
std::span<const uint8_t> Bytes(const TWearableRecordBuffer& buffer, size_t size = sizeof(TWearableRecordBuffer)) {
  return {reinterpret_cast<const uint8_t*>(&buffer), size};
}

TEST(WearableSessionRecordTest, WholeRecordsAreReadAndShortOrDamagedOnesRefused) {
  const auto typical = ReadWearableSessionRecord(Bytes(MakeRecord({})));
  ASSERT_TRUE(typical);
  EXPECT_EQ(typical->clientName, CString(_T("Ana")));
  EXPECT_EQ(typical->deviceText, CString(_T("Tessaly")));
  EXPECT_EQ(typical->cycles, 10);
  // The buffer behind the span is still complete; the shorter size alone has to lead to the
  // refusal.
  EXPECT_FALSE(ReadWearableSessionRecord(Bytes(MakeRecord({}), sizeof(WearableSessionRecord) - 1)))
      << "one byte short";
  struct Damaged {
    const char* what;
    RecordSpec spec;
  };
  // Each spec keeps the readable defaults and spoils one field, so a refusal can be put down to
  // that field.
  RecordSpec mask7, negativeCycles, nan, negative;
  mask7.mask = 7;
  negativeCycles.cycles = -1;
  // NaN needs a case of its own because every ordering comparison with it is false: a bare
  // "duration < 0" would let it through.
  nan.duration = std::nanf("");
  negative.duration = -1;
  for (const Damaged& c : {Damaged{"mask 7", mask7}, Damaged{"negative cycles", negativeCycles},
                           Damaged{"NaN duration", nan}, Damaged{"negative duration", negative}})
    EXPECT_FALSE(ReadWearableSessionRecord(Bytes(MakeRecord(c.spec)))) << c.what;
}

TEST(WearableSessionRecordTest, TextsStopAtTheirFieldsWithoutAnEnd) {
  TWearableRecordBuffer buffer = MakeRecord({});
  std::fill(std::begin(buffer.head.text173), std::end(buffer.head.text173), u'D');
  std::fill(std::begin(buffer.head.text36), std::end(buffer.head.text36), u'C');
  buffer.tail[0] = 'X';  // what follows the client name is not read into it
  const auto facts = ReadWearableSessionRecord(Bytes(buffer));
  ASSERT_TRUE(facts);
  // The field holds 10 characters and no zero, so the length must come from the field's size and
  // not from a search for an end.
  EXPECT_EQ(facts->deviceText.GetLength(), 10);
  EXPECT_EQ(facts->clientName, CString(std::u16string(32, u'C').c_str()));
}

// The default cycles need 10 * (20 + 40) = 600 s. The other two durations lie 1/16 s to either
// side, a fraction a float holds exactly, so the test shows that no tolerance is allowed.
TEST(WearableSessionRecordTest, CyclesMustFillTheDurationExactly) {
  struct Case {
    float duration;
    bool fills;
  };
  for (const Case& c : {Case{600.0f, true}, Case{599.9375f, false}, Case{600.0625f, false}}) {
    RecordSpec spec;
    spec.duration = c.duration;
    EXPECT_EQ(CyclesFillDuration(*ReadWearableSessionRecord(Bytes(MakeRecord(spec)))), c.fills) << c.duration;
  }
}

// Five cycles of 30 s + 10 s make 200 s. The second phase comes first: 10 s is split into 1 + 9
// and 30 s into 1 + 29, which gives the steps 1, 9, 1, 29 of a single cycle.
TEST(WearableSessionRecordTest, ADownloadedScriptSessionBecomesOneActivityOfFourSteps) {
  RecorderSessionItem item;
  item.cycles = 5;
  item.phaseLength1 = 30;
  item.phaseLength2 = 10;
  TDownloadOutline outline;
  BuildDownloadedOutline(item, outline);
  ASSERT_EQ(outline.Activities.size(), 1u);
  EXPECT_EQ(outline.Activities[0].NumberOfCycles, 5);
  EXPECT_FLOAT_EQ(outline.Activities[0].Duration, 200.0f);
  EXPECT_FLOAT_EQ(outline.TotalDuration, 200.0f);
  std::vector<float> steps;
  for (const TDownloadStep& step : outline.Steps) steps.push_back(step.Duration);
  EXPECT_EQ(steps, (std::vector<float>{1, 9, 1, 29}));
  EXPECT_EQ(outline.StepCount, 4);
}

// ---- The dialog over the stand-in bridge ----

struct FakeWearable {
  // What OpenDevices answers; false plays a computer without the device interface.
  bool openDevices = true;
  // The names of the devices switched on. A device's place here is the index it is opened by.
  std::vector<std::u16string> devices;
  std::map<std::u16string, TWearableRecordBuffer> files;  // by file name
  std::vector<TWearableRecordBuffer> stored;               // on the open device
  // The calls in the order the dialog made them. Not every entry writes here, so comparing the
  // whole list says nothing of those that do not.
  std::vector<std::string> calls;
  // The window that asked for download messages; the played download posts to it.
  HWND notified = nullptr;
  // The device download: the file it starts writing and the messages it
  // posts (message, lParam); a message 0 stands for the user's Cancel.
  std::vector<std::pair<UINT, LPARAM>> downloadMessages;
  bool downloadFileSeen = false;
};
// Global because the bridge table takes plain function pointers: its lambdas can capture nothing
// and reach the test's data through this object.
FakeWearable g_wearable;

// Accepts both kinds of slash. Without one, find_last_of gives npos, npos + 1 wraps to 0, and the
// whole text is the name.
std::u16string FileName(const char16_t* path) {
  const std::u16string full(path);
  return full.substr(full.find_last_of(u"\\/") + 1);
}

// The table is emptied first, so each entry not filled here is null. A dialog path that needs
// another bridge function needs an entry here as well.
void FillWearableTable(DeviceFunctionTable& t) {
  t = DeviceFunctionTable{};
  t.OpenDevices = [](int32_t family) {
    g_wearable.calls.push_back("OpenDevices " + std::to_string(family));
    return g_wearable.openDevices;
  };
  t.GetDeviceCount = [] { return int32_t(g_wearable.devices.size()); };
  t.ListDevices = [](int32_t max, int32_t, int32_t* matchCount, int32_t* otherCount, int32_t* indexes,
                     char16_t** names, int32_t nameSize, char16_t**) {
    *matchCount = std::min<int32_t>(int32_t(g_wearable.devices.size()), max);
    *otherCount = 0;
    // Fills the caller's arrays with the names and with indexes equal to their places. The copy
    // takes size() + 1 characters so that the ending zero goes along, bounded by the caller's name
    // size.
    for (int i = 0; i < *matchCount; ++i) {
      indexes[i] = i;
      const std::u16string& name = g_wearable.devices[size_t(i)];
      std::copy_n(name.c_str(), std::min<size_t>(name.size() + 1, size_t(nameSize)), names[i]);
    }
  };
  t.InitWearableLink = [] {
    g_wearable.calls.push_back("InitWearableLink");
    return int32_t(0);
  };
  t.EndWearableLink = [] { g_wearable.calls.push_back("EndWearableLink"); };
  t.OpenWearableDevice = [](int32_t index) {
    g_wearable.calls.push_back("OpenWearableDevice " + std::to_string(index));
    return int32_t(0);
  };
  t.CloseWearableDevice = [] {
    g_wearable.calls.push_back("CloseWearableDevice");
    return int32_t(0);
  };
  t.CancelWearableDownload = [] { g_wearable.calls.push_back("CancelWearableDownload"); };
  t.SetWearableDownloadNotify = [](HWND window, UINT, WPARAM) {
    g_wearable.notified = window;
    return int32_t(0);
  };
  t.GetWearableStoredSessionCount = [] { return int32_t(g_wearable.stored.size()); };
  // Copies the head of the stored record. at() throws for an index outside the stored sessions
  // instead of reading past them.
  t.GetWearableStoredSessionInfo = [](int32_t index, WearableSessionRecord* out) {
    *out = g_wearable.stored.at(size_t(index)).head;
    return int32_t(0);
  };
  // Plays a download from inside the call: the file is started, then the messages are queued. They
  // are posted, not sent, so the dialog handles them after this function has returned and not in
  // the middle of it.
  t.DownloadWearableStoredSession = [](int32_t, int32_t, const char16_t* file) {
    g_wearable.calls.push_back("DownloadWearableStoredSession");
    const fs::path path = win32::NativePath(file);
    fs::create_directories(path.parent_path());
    // Leaves a begun file on disk, so that a cancelled download has something to clear away.
    sessiontest::WriteFile(path, "part of a session");
    for (const auto& [message, value] : g_wearable.downloadMessages)
      message == 0 ? ::PostMessage(g_wearable.notified, WM_COMMAND, IDCANCEL, 0)
                   : ::PostMessage(g_wearable.notified, message, 0, value);
    return int32_t(0);
  };
  // Creates the recording file and reports one exported session, which is what the filing needs in
  // order to go on.
  t.ExportWearableSession2 = [](const char16_t*, const char16_t* recording, int32_t, WearableExportProgress,
                                void*, int32_t, int32_t, int32_t* exported) {
    sessiontest::WriteFile(win32::NativePath(recording), "recording");
    *exported = 1;
    return true;
  };
  t.GetWearableSessionFileInfo = [](const char16_t* file, WearableSessionRecord* out) {
    const auto found = g_wearable.files.find(FileName(file));
    // For a name the test has not given, the caller's record stays as it was.
    if (found != g_wearable.files.end()) *out = found->second.head;
  };
}

// One line of the session list: the five columns in order, and whether the row carries item data.
// Error rows carry none.
struct ListedRow {
  std::u16string start, duration, error, inputA, inputB;
  bool hasItem;
};

class SessionToDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    // A new object drops the devices, records and call log of the test before.
    g_wearable = FakeWearable{};
    TheSessionDeviceState() = SessionDeviceState{};
    const fs::path folder = sessiontest::DataRoot() / "program";
    fs::create_directories(folder);
    fs::create_symlink(AURELON_FAKE_DEVBRIDGE, folder / "libDevbridge.so");
    // Beside it the program folder's templates and unit database.
    for (const auto& entry : fs::directory_iterator(sessiontest::AppFolder()))
      if (entry.path().filename() != "libDevbridge.so") fs::create_symlink(entry.path(), folder / entry.path().filename());
    // Kept so that TearDown can point the program back to the shared folder.
    savedAppFolder_ = g_strAppFolder;
    g_strAppFolder = sessiontest::SuitePath(folder);
    fake_ = LoadLibrary(DeviceBridgePath());
    ASSERT_NE(fake_, nullptr);
    const auto table = reinterpret_cast<DeviceFunctionTable* (*)()>(GetProcAddress(fake_, "FakeSessionBridgeTable"));
    ASSERT_NE(table, nullptr);
    // The table inside the library is filled in place, before a dialog is opened on it.
    FillWearableTable(*table());
    g_nCurrentClientID = 12;
    sessionFolder_ = sessiontest::DataRoot() / "download";
    fs::create_directories(sessionFolder_);
  }
  void TearDown() override {
    if (fake_ != nullptr) FreeLibrary(fake_);
    g_strAppFolder = savedAppFolder_;
  }

  // Two halves under one name: a file on disk for the folder search to find, and the record that
  // the bridge answers for that file. The name is widened character by character, so it has to be
  // plain ASCII.
  void AddFile(const std::string& name, const RecordSpec& spec) {
    sessiontest::WriteFile(sessionFolder_ / name, "session");
    g_wearable.files[std::u16string(name.begin(), name.end())] = MakeRecord(spec);
  }

  // Opens the dialog, reads its session list, lets `then` act on it, and
  // closes it.
  std::vector<ListedRow> Open(int source, const std::function<void(HWND)>& then = {}) {
    std::vector<ListedRow> rows;
    responder.OnDialog(DownloadDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
      CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, DownloadDlg::kSessionListId)));
      // The rows are read before `then` runs. The returned list therefore shows what opening the
      // dialog produced, not what the test's actions made of it.
      for (int row = 0; row < list.GetItemCount(); ++row)
        rows.push_back({list.GetItemText(row, 0).GetString(), list.GetItemText(row, 1).GetString(),
                        list.GetItemText(row, 2).GetString(), list.GetItemText(row, 3).GetString(),
                        list.GetItemText(row, 4).GetString(), list.GetItemData(row) != 0});
      if (then) then(window);
      ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
      // The dialog was closed by the Cancel command sent above, so no further answer is given.
      return std::nullopt;
    }, 1);
    DownloadDlg dialog(nullptr, source);
    // Must be set before DoModal, since a folder's sessions are listed while the dialog opens.
    dialog.m_strSessionFolder = sessiontest::SuitePath(sessionFolder_);
    // Each run ends by Cancel, also after an OK sent by `then`: with these sources OK does not end
    // the dialog by itself.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    return rows;
  }

  // Counts the message boxes whose text contains the given one. Callers can so pass the beginning
  // of a long text or a part made by formatting.
  int Count(const std::u16string& text) const {
    int count = 0;
    for (const auto& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox && request.text.find(text) != std::u16string::npos) ++count;
    return count;
  }

  win32::ScriptedResponder responder;
  fs::path sessionFolder_;
  CString savedAppFolder_;
  // Stays null when the library could not be loaded, which TearDown checks before freeing it.
  HMODULE fake_ = nullptr;
};

// Uses the program's own formatter, so the expected durations follow whatever form the list uses.
std::u16string Hms(float seconds) { return FormatSecondsHMS(seconds).GetString(); }

// Whether every shown control, OK and Cancel among them, lies wholly inside
// the dialog's client area, below whatever menu bar it has.
bool ButtonsShownWhole(HWND window) { return testsupport::ControlsCutOffAtTheBottom(window).empty(); }

std::u16string MenuText(HMENU menu, int position) {
  char16_t text[128] = {};
  ::GetMenuString(menu, UINT(position), text, 128, MF_BYPOSITION);
  return text;
}

TEST_F(SessionToDownloadTest, AFolderListsWholeSessionsOfKindOneWithSensorsAndWarnsOnceOfCyclesThatDoNotFit) {
  RecordSpec fits, shortBy, kind2, noSensor, error;
  fits.duration = 600.0f;
  // The cycles need 600 s and the record holds 599.9375 s, so the session is not listed and leads
  // to the warning.
  shortBy.duration = 599.9375f;
  kind2.kind = 2;
  noSensor.mask = 0;
  noSensor.duration = 300.0f;
  error.error = 1;
  error.open = 1;
  error.duration = 90.0f;
  AddFile("fits.zsw", fits);
  AddFile("short1.zsw", shortBy);
  AddFile("short2.ZSW", shortBy);
  AddFile("kind2.zsw", kind2);
  AddFile("nosensor.zsw", noSensor);
  AddFile("error.zsw", error);
  // Carries the same good record as fits.zsw; its extension is what keeps it out.
  AddFile("other.txt", fits);
  responder.OnMessageBox(Text(2764), IDOK);
  const std::vector<ListedRow> rows = Open(DownloadDlg::kFolderSource);

  ASSERT_EQ(rows.size(), 2u);
  // The rows are told apart by their durations, 90 s and 600 s, so the test does not depend on the
  // order in which the folder is read.
  const auto& errorRow = rows[0].duration == Hms(90) ? rows[0] : rows[1];
  const auto& fitsRow = rows[0].duration == Hms(600) ? rows[0] : rows[1];
  EXPECT_EQ(fitsRow.duration, Hms(600));
  EXPECT_EQ(fitsRow.error, u"");
  EXPECT_TRUE(fitsRow.hasItem);
  EXPECT_EQ(errorRow.error, Text(504));
  EXPECT_FALSE(errorRow.hasItem) << "an error row has no item of its own";
  EXPECT_EQ(Count(Text(2764)), 1) << "one warning for both sessions whose cycles do not fill them";
  // Closing the dialog ends the link even for a folder, and that is the one call recorded.
  EXPECT_EQ(g_wearable.calls, (std::vector<std::string>{"EndWearableLink"})) << "a folder opens no device";
}

TEST_F(SessionToDownloadTest, MaskTwoMarksTheFirstInputAndStartZeroIsTheEpochInAnyTimeZone) {
  RecordSpec open;
  open.open = 1;
  open.mask = 2;
  open.first = 255;
  open.second = 1001;
  open.start = 0;
  open.cycles = 3;  // an open session is listed whatever its cycle fields hold
  AddFile("open.zsw", open);
  const char* savedZone = std::getenv("TZ");
  // The value is copied at once, because setenv may invalidate the pointer from getenv. Afterwards
  // the pointer serves just to tell an unset variable from an empty one.
  const std::string saved = savedZone ? savedZone : "";
  ::setenv("TZ", "America/Caracas", 1);
  ::tzset();
  const std::vector<ListedRow> rows = Open(DownloadDlg::kFolderSource);
  // The zone is put back before the first ASSERT, so that a failing test cannot leave it changed
  // for those that follow.
  savedZone ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
  ::tzset();

  ASSERT_EQ(rows.size(), 1u);
  // Mask 2 has the bit of the second input alone, so the first shows dashes although its sensor
  // code field is filled.
  EXPECT_EQ(rows[0].inputA, u"---");
  EXPECT_EQ(rows[0].inputB, std::u16string(GetSensorTypeName(1001).GetString()));
  COleDateTime epoch;
  // Caracas lies west of Greenwich, so a start turned into local time would show the last evening
  // of 1969 and fail here.
  epoch.SetDateTime(1970, 1, 1, 0, 0, 0);
  EXPECT_EQ(rows[0].start, std::u16string(epoch.Format(DWORD{0}).GetString()));
}

TEST_F(SessionToDownloadTest, SelectingARowTellsTheRecordedClientAndAnErrorRowTellsNothing) {
  RecordSpec named, error;
  named.client = u"Berta";
  error.error = 1;
  error.duration = 10;
  AddFile("a.zsw", named);
  AddFile("b.zsw", error);
  responder.OnMessageBox(u"", IDOK);
  std::map<bool, std::u16string> information;  // by whether the row has an item
  Open(DownloadDlg::kFolderSource, [&](HWND window) {
    CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, DownloadDlg::kSessionListId)));
    for (int row = 0; row < list.GetItemCount(); ++row) {
      // Selecting a row notifies the dialog before the call returns, so its information text can
      // be read on the next lines.
      list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      TCHAR text[256] = {};
      ::GetDlgItemText(window, DownloadDlg::kInformationId, text, 256);
      information[list.GetItemData(row) != 0] = text;
      // The row is let go before the next is selected, so each text belongs to one selected row.
      list.SetItemState(row, 0, LVIS_SELECTED);
    }
  });
  CString expected;
  expected.Format(LoadLangString(2751), _T("Berta"));
  EXPECT_EQ(information[true], std::u16string(expected.GetString()));
  EXPECT_EQ(information[false], u"");
}

TEST_F(SessionToDownloadTest, TheOnlyDeviceSwitchedOnHasItsSessionsListedWithoutAClick) {
  g_wearable.devices = {u"TESSALY-01"};
  RecordSpec listed, excluded;
  // An excluded record is otherwise a good one, so the flag alone decides that it is not listed.
  excluded.excluded = 1;
  g_wearable.stored = {MakeRecord(listed), MakeRecord(excluded)};
  std::u16string deviceRow;
  const std::vector<ListedRow> rows = Open(DownloadDlg::kWearableSource, [&](HWND window) {
    CListCtrl& devices = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, DownloadDlg::kDeviceListId)));
    deviceRow = devices.GetItemText(0, 0).GetString();
    // The dialog has to register itself as the receiver, as a download reports to that window.
    EXPECT_EQ(g_wearable.notified, window);
    fs::create_directories(AURELON_RENDER_DIR);
    RenderWindowToPng(window, fs::path(AURELON_RENDER_DIR) / "SelectSessionToDownload.png");
  });
  EXPECT_EQ(deviceRow, u"TESSALY-01");
  EXPECT_EQ(rows.size(), 1u) << "the device's excluded session is left out";
  EXPECT_EQ(TheSessionDeviceState().encodersFound, 1);
  EXPECT_EQ(TheSessionDeviceState().deviceSerials[0], CString(_T("TESSALY-01")));
  // front() and back() pin the two ends of the link's life: the devices are opened before all
  // other recorded calls, and the link is ended after them.
  EXPECT_EQ(g_wearable.calls.front(), "OpenDevices 12");
  EXPECT_NE(std::find(g_wearable.calls.begin(), g_wearable.calls.end(), "OpenWearableDevice 0"), g_wearable.calls.end());
  EXPECT_EQ(g_wearable.calls.back(), "EndWearableLink") << "the link ends when the dialog closes";
}

// Of two devices none is chosen for the user; choosing one lists its
// sessions, letting it go empties the list, and the update button ends the
// link, reloads the bridge and lists the devices afresh.
TEST_F(SessionToDownloadTest, ADeviceRowListsItsSessionsAndTheUpdateButtonListsTheDevicesAgain) {
  g_wearable.devices = {u"T1", u"T2"};
  g_wearable.stored = {MakeRecord({}), MakeRecord({})};
  // The row counts at three moments: before a device is chosen, with the second one chosen, and
  // after it is let go. They are expected to be 0, 2 and 0.
  std::vector<int> sessionRows;
  int devicesAfterUpdate = -1;
  Open(DownloadDlg::kWearableSource, [&](HWND window) {
    CListCtrl& devices = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, DownloadDlg::kDeviceListId)));
    CListCtrl& sessions = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, DownloadDlg::kSessionListId)));
    sessionRows.push_back(sessions.GetItemCount());
    devices.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    sessionRows.push_back(sessions.GetItemCount());
    devices.SetItemState(1, 0, LVIS_SELECTED);
    sessionRows.push_back(sessions.GetItemCount());
    // The log is emptied before the button is pressed, so places 0 to 2 are the first three calls
    // of the update.
    g_wearable.calls.clear();
    g_wearable.devices = {u"T3"};
    ::SendMessage(window, WM_COMMAND, MAKEWPARAM(DownloadDlg::kUpdateId, BN_CLICKED), 0);
    devicesAfterUpdate = devices.GetItemCount();
  });
  EXPECT_EQ(sessionRows, (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(devicesAfterUpdate, 1);
  // Guards the three indexed reads that follow.
  ASSERT_GE(g_wearable.calls.size(), 3u);
  EXPECT_EQ(g_wearable.calls[0], "EndWearableLink");
  EXPECT_EQ(g_wearable.calls[1], "OpenDevices 12");
  EXPECT_EQ(g_wearable.calls[2], "InitWearableLink");
  EXPECT_NE(std::find(g_wearable.calls.begin(), g_wearable.calls.end(), "OpenWearableDevice 0"), g_wearable.calls.end())
      << "the only device found by the update is opened";
}

// The session list redraws the dialog at once as it scrolls; the device
// list scrolls without redrawing it.
TEST_F(SessionToDownloadTest, OnlyTheSessionListRedrawsTheDialogAsItScrolls) {
  g_wearable.devices = {u"T1", u"T2"};
  Open(DownloadDlg::kWearableSource, [&](HWND window) {
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(window, ::GetDlgItem(window, DownloadDlg::kSessionListId), POINT{2, 2}));
    EXPECT_FALSE(testsupport::ScrollRepaintsAtOnce(window, ::GetDlgItem(window, DownloadDlg::kDeviceListId), POINT{2, 2}));
  });
}

// Without the device interface the opening stops at text 474, before the
// header names the client; with the interface but no device it goes on.
TEST_F(SessionToDownloadTest, NoDeviceInterfaceOrNoDeviceIsToldAndListsNothing) {
  std::u16string header;
  // Reads the header while the dialog is open; after DoModal the control is gone.
  const auto readHeader = [&](HWND window) { header = testsupport::DialogItemText(window, DownloadDlg::kHeaderId); };
  g_wearable.openDevices = false;
  responder.OnMessageBox(Text(474).substr(0, 20), IDOK, 1);
  EXPECT_TRUE(Open(DownloadDlg::kWearableSource, readHeader).empty());
  EXPECT_EQ(Count(Text(474).substr(0, 20)), 1);
  // The opening stopped before it wrote the header, which is still empty.
  EXPECT_EQ(header, u"");

  g_wearable.openDevices = true;
  CString noDevice;
  // Text 2760 has a place for another text, here 2759, so the expected box is put together the way
  // the dialog does it.
  noDevice.Format(LoadLangString(2760), static_cast<LPCTSTR>(LoadLangString(2759)));
  responder.OnMessageBox(noDevice.GetString(), IDOK, 1);
  EXPECT_TRUE(Open(DownloadDlg::kWearableSource, readHeader).empty());
  EXPECT_EQ(Count(noDevice.GetString()), 1);
  // rfind with position 0 can match at the very start alone, which makes this a test of how the
  // header begins.
  EXPECT_EQ(header.rfind(Text(870), 0), 0u) << win32::ToUtf8(header);
}

// The folder and the device keep the dialog's menu bar, emptied of its
// only popup; the buttons stay whole below it.
TEST_F(SessionToDownloadTest, TheMenuBarIsEmptyForTheWearableSources) {
  g_wearable.devices = {u"T1"};
  for (const int source : {DownloadDlg::kFolderSource, DownloadDlg::kWearableSource}) {
    HMENU bar = nullptr;
    // -1 stands for a dialog without a menu bar, so that it is not taken for a bar with no items.
    int items = -1;
    bool whole = false;
    Open(source, [&](HWND window) {
      bar = ::GetMenu(window);
      items = bar ? ::GetMenuItemCount(bar) : -1;
      whole = ButtonsShownWhole(window);
    });
    EXPECT_NE(bar, nullptr) << source;
    EXPECT_EQ(items, 0) << source;
    EXPECT_TRUE(whole) << source;
  }
}

TEST_F(SessionToDownloadTest, DownloadMessagesMoveTheStateAndTheBar) {
  g_wearable.devices = {u"T1"};
  int state = -1;
  int position = -1;
  Open(DownloadDlg::kWearableSource, [&](HWND window) {
    ::SendMessage(window, DownloadDlg::kDownloadFirstBlock, 0, 0);
    ::SendMessage(window, DownloadDlg::kDownloadProgress, 0, 40);
    // The two messages were sent, so the dialog has handled them by now. The progress message
    // carries the position, 40, in its lParam.
    position = int(::SendDlgItemMessage(window, DownloadDlg::kProgressId, PBM_GETPOS, 0, 0));
    state = static_cast<DownloadDlg*>(CWnd::FromHandle(window))->m_nDownloadState;
  });
  EXPECT_EQ(position, 40);
  // The first block moves the dialog into the receiving state, and the progress message after it
  // leaves that state alone.
  EXPECT_EQ(state, DownloadDlg::kDownloadReceiving);
}

// ---- The card road through the real bridge ----

namespace cardtest {

struct CardSpec {
  // Years before 2002 make the dialog ask for the date, so the default of 2011 passes without a
  // question.
  uint16_t year = 2011;
  uint8_t protocol = 9;
  // Any value other than the default changes what the row offers: with 4 the session is listed but
  // OK refuses it.
  uint16_t statusChanged = 0;
  // Equal to the current client set by the fixture. Another number makes the dialog ask before it
  // takes the session.
  uint16_t clientNumber = 12;
};

// A session of a small recorder (sensors 7 and 9 on inputs A and C, no
// comment), the client's number and initials when its protocol carries them.
sim::RecordedSession CardSession(const CardSpec& spec) {
  // Starts from the builder's own defaults, so whatever is not set here, the initials JP for one,
  // comes from SessionShape.
  sim::SessionShape shape;
  shape.ticks = 512;
  shape.recordedYear = spec.year;
  shape.comment.clear();
  shape.protocol = spec.protocol;
  shape.statusChanged = spec.statusChanged;
  shape.clientNumber = spec.clientNumber;
  return sim::ShapedSession(shape);
}

}  // namespace cardtest

// Runs the dialog over the real bridge and a card file on disk. SetUp loads the bridge, UseCard
// writes a card and points the bridge at it, and TakeFirst then opens the dialog and presses OK on
// the first row. UseCard has to come before the dialog, which lists the card while it opens.
class CardDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    // Maps drive C: to the root of the file system, so the card's path can be handed to the bridge
    // in Windows form.
    win32::SetDriveTable(std::vector<win32::DriveEntry>{{u'C', "/", DRIVE_FIXED, u"\\Device\\HarddiskVolume1"}});
    // The servers are registered before the bridge is loaded below.
    ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
    const fs::path bridge = sessiontest::AppFolder() / "libDevbridge.so";
    // The program folder is shared by the tests, so the link may be there from an earlier one, and
    // creating it twice would throw.
    if (!fs::exists(bridge)) fs::create_symlink(AURELON_REAL_DEVBRIDGE, bridge);
    ASSERT_TRUE(LoadDeviceBridge(nullptr, false));
    // Set after the load has succeeded, so TearDown unloads the bridge just when it was loaded.
    bridgeLoaded_ = true;
    g_nCurrentClientID = 12;
  }
  void TearDown() override {
    if (bridgeLoaded_) UnloadDeviceBridge();
    win32::SetDriveTable(std::nullopt);
  }

  // Writes the sessions into one master file and makes that the bridge's card. A later call
  // replaces the card for dialogs opened afterwards.
  void UseCard(const std::vector<sim::RecordedSession>& sessions) {
    const fs::path card = sessiontest::DataRoot() / "card" / "Flash.msf";
    fs::create_directories(card.parent_path());
    ASSERT_TRUE(sim::WriteFileBytes(card.string(), sim::MasterSessionFile(sessions)));
    const std::u16string path = u"C:" + win32::WindowsPath(card.string());
    ASSERT_TRUE(acq::Acquisition().m_deviceFunctions.SetRecordedSessionRoot(path.c_str()));
  }

  // Selects the first session and presses OK; the dialog is then closed
  // with Cancel when OK left it open.
  INT_PTR TakeFirst(DownloadDlg& dialog, std::u16string* rowText = nullptr) {
    // Selects and accepts inside the dialog's own run. The result tells the caller whether OK was
    // taken: IDOK when it ended the dialog, IDCANCEL when the dialog stayed open and the posted
    // Cancel closed it.
    responder.OnDialog(DownloadDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
      CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, DownloadDlg::kSessionListId)));
      list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      ::SendMessage(window, WM_COMMAND, IDOK, 0);
      // Read after OK, because entering a new date changes the row's text.
      if (rowText) *rowText = list.GetItemText(0, 0).GetString();
      // Waits behind an OK that ended the dialog; closes one that OK left open.
      ::PostMessage(window, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    }, 1);
    return dialog.DoModal();
  }

  int Count(const std::u16string& text) const {
    int count = 0;
    for (const auto& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox && request.text.find(text) != std::u16string::npos) ++count;
    return count;
  }

  win32::ScriptedResponder responder;
  bool bridgeLoaded_ = false;
};

TEST_F(CardDownloadTest, ASessionOfTheCurrentClientIsTakenWithoutAQuestion) {
  UseCard({cardtest::CardSession({})});
  DownloadDlg dialog(nullptr, DownloadDlg::kCardSource);
  ASSERT_EQ(TakeFirst(dialog), IDOK);
  // The single request is the download dialog itself; a question about the client would make it
  // two.
  EXPECT_TRUE(responder.Requests().size() == 1) << "no box besides the dialog";
  EXPECT_EQ(dialog.m_nRecordedProtocolType, 9);
  EXPECT_EQ(dialog.m_nCardClientNumber, 12);
  EXPECT_EQ(dialog.m_strCardClientInitials, CString(_T("JP")));
  EXPECT_EQ(dialog.m_strSerialNumber, CString(_T("AB12-34?")));
  // 5 is 1 + 4, the bits of inputs A and C, the two that carry sensors in this session.
  EXPECT_EQ(dialog.m_nSensorMask, 5);
  // The inputs with a sensor carry the bridge's code for it, the others -1.
  const DeviceFunctionTable& bridge = acq::Acquisition().m_deviceFunctions;
  // The session has to be selected in the bridge first: the sensor codes asked for below are those
  // of the selected session.
  ASSERT_TRUE(bridge.SelectRecordedSession(0));
  EXPECT_EQ(dialog.m_nInputSensorCodes[0], bridge.GetRecordedSensorCode(0));
  EXPECT_EQ(dialog.m_nInputSensorCodes[1], -1);
  EXPECT_EQ(dialog.m_nInputSensorCodes[2], bridge.GetRecordedSensorCode(2));
  // Without this line the comparison for input A would also hold if both sides were -1.
  EXPECT_NE(dialog.m_nInputSensorCodes[0], -1);
  COleDateTime recorded;
  recorded.SetDateTime(2011, 6, 15, 13, 5, 9);
  // Dates count in days, so 1/86400 allows a difference of one second.
  EXPECT_NEAR(dialog.m_dtCardSessionDate, DATE(recorded), 1.0 / 86400);
  EXPECT_GT(dialog.m_fCardSessionDuration, 0);
}

// The card's dialog offers the session manager's version in its Help
// menu, and its buttons stay whole below the bar.
TEST_F(CardDownloadTest, TheHelpMenuOffersTheManagersVersionAboveWholeButtons) {
  UseCard({cardtest::CardSession({})});
  std::vector<std::u16string> texts;
  bool whole = false;
  responder.OnDialog(DownloadDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    const HMENU bar = ::GetMenu(window);
    // The texts are read when the bar has exactly one popup. Otherwise the vector stays empty and
    // the comparison below fails.
    if (bar != nullptr && ::GetMenuItemCount(bar) == 1)
      texts = {MenuText(bar, 0), MenuText(::GetSubMenu(bar, 0), 0)};
    whole = ButtonsShownWhole(window);
    return IDCANCEL;
  }, 1);
  DownloadDlg dialog(nullptr, DownloadDlg::kCardSource);
  dialog.DoModal();
  EXPECT_EQ(texts, (std::vector<std::u16string>{Text(105), Text(3022)}));
  EXPECT_TRUE(whole);
}

TEST_F(CardDownloadTest, AnotherClientsSessionIsAskedAboutAndNoKeepsTheDialogOpen) {
  cardtest::CardSpec other;
  other.clientNumber = 40;
  UseCard({cardtest::CardSession(other)});
  // The box names the card's client by initials and number, which shows that the question is about
  // client 40 and not the current client 12.
  const std::u16string cardClient = u"JP - 40";
  responder.OnMessageBox(cardClient, IDNO, 1);
  DownloadDlg dialog(nullptr, DownloadDlg::kCardSource);
  // After No the dialog is still open, and the Cancel posted by TakeFirst ends it.
  EXPECT_EQ(TakeFirst(dialog), IDCANCEL);
  EXPECT_EQ(Count(cardClient), 1);
}

TEST_F(CardDownloadTest, AChangedSensorStatusMarksTheRowAndOkRefusesIt) {
  cardtest::CardSpec changed;
  changed.statusChanged = 4;
  UseCard({cardtest::CardSession(changed)});
  responder.OnMessageBox(Text(551), IDOK, 1);
  DownloadDlg dialog(nullptr, DownloadDlg::kCardSource);
  // OK shows the refusal and leaves the dialog open, so again the posted Cancel gives the result.
  EXPECT_EQ(TakeFirst(dialog), IDCANCEL);
  EXPECT_EQ(Count(Text(551)), 1);
}

// The card's choice opened without a device bridge (whose table then holds
// no card entries) lists no session and answers Delete All and the version
// command (with the session manager's own version, or 0 without it) instead
// of calling an entry that is not there.
TEST(CardDownloadWithoutBridgeTest, TheChoiceListsNothingAndStillAnswersItsCommands) {
  sessiontest::FreshDataRoot();
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  // The table belongs to the one acquisition object of the program. It is copied, emptied for this
  // test and put back after the dialog.
  const DeviceFunctionTable kept = table;
  table = DeviceFunctionTable{};
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  // Starts at -1, so a dialog that never opened is not mistaken for an empty list.
  int rows = -1;
  responder.OnDialog(DownloadDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
    rows = int(::SendDlgItemMessage(window, DownloadDlg::kSessionListId, LVM_GETITEMCOUNT, 0, 0));
    ::SendMessage(window, WM_COMMAND, MAKEWPARAM(DownloadDlg::kDeleteAllId, BN_CLICKED), 0);
    ::SendMessage(window, WM_COMMAND, DownloadDlg::kVersionCommand, 0);
    return IDCANCEL;
  }, 1);
  DownloadDlg dialog(nullptr, DownloadDlg::kCardSource);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Restored before the first expectation, so the other tests get the table back whatever the
  // result here.
  table = kept;
  EXPECT_EQ(rows, 0);
  int versionBoxes = 0;
  for (const auto& request : responder.Requests())
    versionBoxes += request.kind == win32::ModalKind::MessageBox && request.text.find(Text(2315)) != std::u16string::npos;
  EXPECT_EQ(versionBoxes, 1) << "the version box is shown";
}

// Delete All Sessions asks first; No keeps the card's sessions, Yes empties
// the card and the list.
TEST_F(CardDownloadTest, DeleteAllSessionsEmptiesTheCardOnlyAfterYes) {
  UseCard({cardtest::CardSession({}), cardtest::CardSession({})});
  // Both answers meet the same card, and the order matters: No has to leave two sessions behind
  // for Yes to delete.
  for (const INT_PTR answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    responder.OnMessageBox(Text(554), answer, 1);
    int rows = -1;
    responder.OnDialog(DownloadDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
      ::SendMessage(window, WM_COMMAND, MAKEWPARAM(DownloadDlg::kDeleteAllId, BN_CLICKED), 0);
      // The delete command was sent, so the question has been answered and the list filled anew
      // when the rows are counted.
      rows = int(::SendDlgItemMessage(window, DownloadDlg::kSessionListId, LVM_GETITEMCOUNT, 0, 0));
      return IDCANCEL;
    }, 1);
    DownloadDlg dialog(nullptr, DownloadDlg::kCardSource);
    dialog.DoModal();
    EXPECT_EQ(rows, answer == IDYES ? 0 : 2);
    // Asks the bridge as well as the list, since an emptied list alone would not show what became
    // of the card.
    EXPECT_EQ(acq::Acquisition().m_deviceFunctions.GetRecordedSessionCount(), answer == IDYES ? 0 : 2);
  }
}

// A card date before 2002 is entered again; an entry that is no date is
// asked for again instead of being stored as the zero date, and a cancelled
// entry keeps the dialog open with nothing returned.
TEST_F(CardDownloadTest, AnImplausibleCardDateIsEnteredAgainUntilItReads) {
  cardtest::CardSpec old;
  old.year = 2001;
  UseCard({cardtest::CardSession(old)});
  COleDateTime entered;
  entered.SetDateTime(2012, 2, 1, 10, 0, 0);
  // Written in the default form, the one the dialog reads entries in and shows them in the row.
  const std::u16string enteredText = entered.Format(DWORD{0}).GetString();
  responder.OnMessageBox(Text(693).substr(0, 40), IDOK);
  int refused = 0;
  // Counts the boxes that refuse an entry; the comma lets one expression raise the count and give
  // the answer.
  responder.OnMessageBox(u"", [&] { return ++refused, INT_PTR(IDOK); });
  // Both entries go into one and the same input box: the first OK is refused and leaves it open,
  // the second is accepted and closes it.
  responder.OnDialog(CInputString::IDD, [&](HWND box) -> win32::ModalAnswer {
    for (const std::u16string& text : {std::u16string(u"not a date"), enteredText}) {
      ::SetDlgItemText(box, CInputString::kEditId, text.c_str());
      ::SendMessage(box, WM_COMMAND, IDOK, 0);
    }
    return std::nullopt;
  }, 1);
  // Serves the second dialog further down, where the user gives up entering a date.
  responder.OnDialog(CInputString::IDD, IDCANCEL, 1);
  DownloadDlg dialog(nullptr, DownloadDlg::kCardSource);
  std::u16string rowText;
  ASSERT_EQ(TakeFirst(dialog, &rowText), IDOK);
  EXPECT_EQ(refused, 1) << "the unreadable entry was refused and asked again";
  EXPECT_NEAR(dialog.m_dtCardSessionDate, DATE(entered), 1.0 / 86400);
  EXPECT_EQ(rowText, enteredText);

  // The card still holds the year 2001, so a new dialog asks again; the date entered before was
  // not written back to it.
  DownloadDlg cancelled(nullptr, DownloadDlg::kCardSource);
  EXPECT_EQ(TakeFirst(cancelled), IDCANCEL);
  // 0.0 is the date member's untouched value: a cancelled entry hands the caller nothing.
  EXPECT_EQ(cancelled.m_dtCardSessionDate, 0.0);
}

// A channel set of the wearable recorder with a sensor on its first input.
void MakeWearableChannelSet(int sensor) {
  const fs::path path = sessiontest::DataRoot() / "Channels" / "Wear.chs";
  fs::create_directories(path.parent_path());
  // Overwrites an existing file, so a test may make the set again with another sensor.
  fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", path, fs::copy_options::overwrite_existing);
  const CString file = sessiontest::SuitePath(path);
  fixture::AddRow<CRecChannelSetInfo>(file, [](CRecChannelSetInfo& r) {
    r.Description = _T("Wear");
    r.ProtocolID = 7;
    r.NumberOfEncoders = 1;
    r.EncoderID = 7;
    // The same bit form as a record's mask: 1 says that the first input alone has a sensor. The
    // sensor row below belongs to that input.
    r.Encoder1PhysChanStatus = 1;
  }, true);
  fixture::AddRow<CRecPhysChan>(file, [&](CRecPhysChan& r) {
    r.PChannelNumber = 1;
    r.EncoderNumber = 1;
    r.SensorType = short(sensor);
  });
  // Repeats the values of the row above. The two must be changed together, or the trailer
  // describes another channel set than the file holds.
  TChannelSetFileInfo info;
  info.Description = _T("Wear");
  info.ProtocolID = 7;
  info.NumberOfEncoders = 1;
  info.EncoderID = 7;
  info.EncoderPhysChanStatus[0] = 1;
  ASSERT_TRUE(WriteChannelSetTrailer(info, file, true));
}

// Chooses the first channel set the channel-set choice lists.
win32::ModalAnswer ChooseFirstChannelSet(HWND choice) {
  CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(choice, CSelectChannelSet::kListId)));
  // The wearable set is the single one made by the test, so row 0 is sure to be it.
  EXPECT_EQ(list.GetItemCount(), 1);
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  ::SendMessage(choice, WM_COMMAND, IDOK, 0);
  return std::nullopt;
}

// A device download cancelled at 40 % leaves no download file, no session
// folder and no row, and the dialog ready for another session; the input
// without a sensor was marked as replaced by a constant.
TEST_F(SessionToDownloadTest, ADownloadCancelledHalfwayLeavesNothingBehind) {
  g_wearable.devices = {u"T1"};
  RecordSpec open;
  open.open = 1;
  // A sensor on the first input alone. The channel set made below has the same sensor, code 1000,
  // on that input, so the set fits the recording.
  open.mask = 1;
  open.second = 255;
  g_wearable.stored = {MakeRecord(open)};
  // Played in this order once the download starts: first block, 40 %, then the user's Cancel,
  // which an entry with message 0 stands for.
  g_wearable.downloadMessages = {{DownloadDlg::kDownloadFirstBlock, 0}, {DownloadDlg::kDownloadProgress, 40}, {0, 0}};
  responder.OnMessageBox(Text(2756), IDYES, 1);
  MakeWearableChannelSet(1000);
  responder.OnDialog(CSelectChannelSet::IDD, &ChooseFirstChannelSet, 1);
  std::u16string cancelText;
  bool okEnabled = false;
  int stateAfter = -1;
  Open(DownloadDlg::kWearableSource, [&](HWND window) {
    CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, DownloadDlg::kSessionListId)));
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ::SendMessage(window, WM_COMMAND, IDOK, 0);
    // Read straight after the OK that was sent. The expected idle state therefore means that the
    // download's messages, Cancel among them, were handled inside that command.
    TCHAR text[128] = {};
    ::GetDlgItemText(window, IDCANCEL, text, 128);
    cancelText = text;
    okEnabled = ::IsWindowEnabled(::GetDlgItem(window, IDOK));
    stateAfter = static_cast<DownloadDlg*>(CWnd::FromHandle(window))->m_nDownloadState;
  });
  // Shows that a download was begun, and with it the file written. Without this the missing file
  // below would prove nothing.
  EXPECT_NE(std::find(g_wearable.calls.begin(), g_wearable.calls.end(), "DownloadWearableStoredSession"),
            g_wearable.calls.end());
  EXPECT_FALSE(fs::exists(sessiontest::DataRoot() / "Temp" / "Sess.zsw"));
  EXPECT_FALSE(fs::exists(sessiontest::DataRoot() / "Clients" / "12")) << "no session folder";
  EXPECT_EQ(cancelText, Text(1004));
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ(stateAfter, DownloadDlg::kDownloadIdle);
  // The chosen channel set stays the current one although the download was given up.
  EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("Wear.chs")));
  // -1 marks an input that is not replaced. The index counts inputs from 0, while nChannel holds
  // the channel number, 2 for the second input.
  EXPECT_EQ(g_ReplacedInputs[0].nChannel, -1);
  EXPECT_EQ(g_ReplacedInputs[1].nChannel, 2) << "input 1B is replaced by a constant";
  EXPECT_FLOAT_EQ(g_ReplacedInputs[1].fValue, 1.0f);
  EXPECT_EQ(g_ReplacedInputs[1].nRate, 2048);
}

// An open session from a folder is filed after the client's last session
// folder under the chosen channel set: its folder with the recording and
// the settings (no script copy), its row, and the client's last session;
// compressed saving leaves only the folder's cabinet.
class FilingTest : public SessionToDownloadTest {
 protected:
  // The client database is closed before the base gives up the program folder and the bridge.
  void TearDown() override {
    Program().m_dbClients.Close();
    SessionToDownloadTest::TearDown();
  }
  void FileOpenSession(bool compressed);
  void FileScriptSession();
};

// Runs one filing from the list to the saved session and then reads the result from three places:
// the files in the session folder, the session rows of the shared database and the client's own,
// and the client's last session number. The flag picks the button in the save dialog and with it
// the files to expect.
void FilingTest::FileOpenSession(bool compressed) {
  {
    ASSERT_NO_FATAL_FAILURE(sessiontest::OpenClientDatabaseWith(12, _T("Ruiz")));
    // The folder alone gives the last number: there is no session row for 7, and the new session
    // must still become 8.
    fs::create_directories(sessiontest::DataRoot() / "Clients" / "12" / "Sess0007");
    MakeWearableChannelSet(1000);
    RecordSpec open;
    open.open = 1;
    open.mask = 1;
    open.second = 255;
    open.duration = 120.0f;
    AddFile("open.zsw", open);
    win32::ScriptedResponder filing;
    filing.OnMessageBox(Text(2756), IDYES, 1);
    filing.OnDialog(CSelectChannelSet::IDD, &ChooseFirstChannelSet, 1);
    filing.OnDialog(CSaveSession::IDD, [&](HWND save) -> win32::ModalAnswer {
      ::SendDlgItemMessage(save, compressed ? CSaveSession::kSecondId : CSaveSession::kFirstId, BM_CLICK, 0, 0);
      return std::nullopt;
    }, 1);
    filing.OnMessageBox(Text(780), IDOK, 1);
    // OK files the session but leaves the list open, so Cancel follows to end it.
    filing.OnDialog(DownloadDlg::IDD, [&](HWND window) -> win32::ModalAnswer {
      CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, DownloadDlg::kSessionListId)));
      list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      ::SendMessage(window, WM_COMMAND, IDOK, 0);
      ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    }, 1);
    DownloadDlg dialog(nullptr, DownloadDlg::kFolderSource);
    dialog.m_strSessionFolder = sessiontest::SuitePath(sessionFolder_);
    dialog.DoModal();

    const fs::path folder = sessiontest::DataRoot() / "Clients" / "12" / "Sess0008";
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted before the
    // comparison.
    std::sort(files.begin(), files.end());
    const std::vector<std::string> expected =
        compressed ? std::vector<std::string>{"Sess0008.cab"} : std::vector<std::string>{"Session.dat", "Settings.dat"};
    EXPECT_EQ(files, expected);
    CRecSessions sessions(&Program().m_dbClients);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&sessions, true));
    ASSERT_EQ(sessions.GetRecordCount(), 1);
    EXPECT_EQ(sessions.SessionID, 8);
    EXPECT_EQ(sessions.FileName, CString(_T("Wear.chs")));
    EXPECT_TRUE(sessions.OpenSession);
    // The stored flag is the opposite of compressed saving.
    EXPECT_EQ(bool(sessions.FullSaving), !compressed);
    EXPECT_FLOAT_EQ(sessions.Duration, 120.0f);
    sessions.Close();
    // The client's own session database in its folder holds the row too.
    CADODatabase own;
    ASSERT_TRUE(own.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "Clients" / "12" / "ClSn.dat")));
    CRecSessions ownSessions(&own);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&ownSessions, true));
    ASSERT_EQ(ownSessions.GetRecordCount(), 1);
    EXPECT_EQ(ownSessions.ClientID, 12);
    EXPECT_EQ(ownSessions.SessionID, 8);
    EXPECT_EQ(ownSessions.FileName, CString(_T("Wear.chs")));
    EXPECT_EQ(bool(ownSessions.FullSaving), !compressed);
    ownSessions.Close();
    CRecClients client(&Program().m_dbClients, false);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&client, true));
    EXPECT_EQ(client.LastSessionID, 8);
    client.Close();
  }
}

TEST_F(FilingTest, AnOpenSessionFromAFolderIsFiledAfterTheLastSessionFolder) { FileOpenSession(false); }

TEST_F(FilingTest, CompressedSavingLeavesOnlyTheSessionsCabinet) { FileOpenSession(true); }

// The wearable download dialog: a cancelled folder chooser leaves it open
// with its folder; a chosen folder is kept in "Focusline.ini" and for the
// caller even when the client choice is then cancelled, which also leaves
// the dialog open until Cancel.
TEST_F(FilingTest, TheImportFolderIsKeptEvenWhenTheClientChoiceIsCancelled) {
  ASSERT_NO_FATAL_FAILURE(sessiontest::OpenClientDatabaseWith(12, _T("Ruiz")));
  const std::u16string chosen = win32::WindowsPath(sessionFolder_.string());
  int browsed = 0;
  // The first opening is cancelled; the second picks the test's folder and accepts it. The count
  // of openings decides, so both button presses must come in that order.
  responder.OnCommonDialog(win32::kBrowseForFolderName, [&](HWND browser) -> win32::ModalAnswer {
    if (++browsed == 1) return IDCANCEL;
    EXPECT_TRUE(win32::BrowseSelectFolder(browser, chosen.c_str()));
    return IDOK;
  });
  int clientChoices = 0;
  // Cancelling here after a folder was chosen is the point of the test: the folder must be kept
  // all the same.
  responder.OnDialog(CSelectClient::IDD, [&](HWND) -> win32::ModalAnswer {
    ++clientChoices;
    return IDCANCEL;
  });
  bool openAfterFirst = false;
  bool openAfterSecond = false;
  std::u16string instruction;
  responder.OnDialog(CTessalyDownloading::IDD, [&](HWND window) -> win32::ModalAnswer {
    instruction = testsupport::DialogItemText(window, CTessalyDownloading::kInstructionId);
    ::SendMessage(window, WM_COMMAND, MAKEWPARAM(CTessalyDownloading::kFolderImportId, BN_CLICKED), 0);
    // A window that still shows after the command tells that the cancelled chooser did not end the
    // dialog.
    openAfterFirst = ::IsWindowVisible(window);
    ::SendMessage(window, WM_COMMAND, MAKEWPARAM(CTessalyDownloading::kFolderImportId, BN_CLICKED), 0);
    openAfterSecond = ::IsWindowVisible(window);
    ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  }, 1);
  CTessalyDownloading downloading(nullptr);
  // Differs from the folder chosen later, so the caller's value can be seen to change.
  downloading.m_strSessionsFolder = _T("C:\\");
  EXPECT_EQ(downloading.DoModal(), IDCANCEL);
  EXPECT_EQ(browsed, 2);
  EXPECT_EQ(clientChoices, 1) << "the cancelled chooser asks for no client";
  EXPECT_TRUE(openAfterFirst);
  EXPECT_TRUE(openAfterSecond);
  // The instruction tells when to download directly and when with the tool.
  EXPECT_EQ(instruction.rfind(u"Utilice la descarga directa solo para sesiones cortas.", 0), 0u);
  // Compared without regard to case, as Windows paths are.
  EXPECT_TRUE(win32::EqualNoCase(downloading.m_strSessionsFolder.GetString(), chosen));
  // Read from the settings file itself, which shows that the choice was stored and not just handed
  // back to the caller.
  TCHAR kept[MAX_PATH] = {};
  ::GetPrivateProfileString(_T("TESSALY_SESSIONS_DOWNLOADING"), _T("zswSessions_Folder"), _T(""), kept, MAX_PATH,
                            MainSettingsFilePath());
  EXPECT_TRUE(win32::EqualNoCase(kept, chosen));
}

// A script of the wearable channel set with one activity of four steps.
void MakeFourStepScript(const char* name) {
  const fs::path path = sessiontest::DataRoot() / "Scripts" / name;
  fs::create_directories(path.parent_path());
  fs::copy_file(sessiontest::AppFolder() / "Protocols.emp", path, fs::copy_options::overwrite_existing);
  const CString file = sessiontest::SuitePath(path);
  fixture::AddRow<CRecProtocol>(file, [&](CRecProtocol& r) {
    r.Description = _T("Bio");
    r.ChannelSet = _T("Wear.chs");
    r.NumberOfActivities = 1;
  }, true);
  fixture::AddRow<CRecActivity>(file, [](CRecActivity& r) {
    r.ActivityNumber = 1;
    r.NumberOfSteps = 4;
  });
  for (short step = 1; step <= 4; ++step)
    fixture::AddRow<CRecStep>(file, [&](CRecStep& r) {
      r.ActivityNumber = 1;
      r.StepNumber = step;
      r.InstrumentScreen = _T("bars.scr");
    });
}

// A script session of 5 cycles of 30 s and 10 s is filed under the chosen
// script with its rebuilt durations in the session's script copy. From the
// script's choice until the session is filed, a data file of an earlier
// version met on the way asks before it is upgraded; afterwards no longer.
TEST_F(FilingTest, AScriptSessionKeepsItsCyclesInItsScriptCopy) {
  ASSERT_NO_FATAL_FAILURE(sessiontest::OpenClientDatabaseWith(12, _T("Ruiz")));
  fs::create_directories(sessiontest::DataRoot() / "Clients" / "12");  // the client without sessions
  MakeWearableChannelSet(1000);
  MakeFourStepScript("Bio.prt");
  RecordSpec script;
  script.mask = 1;
  script.second = 255;
  // 5 cycles of 30 s + 10 s give the 200 s set below, so the record is consistent and is listed.
  script.cycles = 5;
  script.phase1 = 30;
  script.phase2 = 10;
  script.duration = 200.0f;
  AddFile("script.zsw", script);
  responder.OnMessageBox(Text(2755), IDYES, 1);
  responder.OnDialog(CSelectChannelSet::IDD, &ChooseFirstChannelSet, 1);
  // Cleared first, so a true value seen in the dialogs was set by this filing.
  g_bSessionStartPending = false;
  bool noticeAtChoice = false;
  bool noticeAtSave = false;
  responder.OnDialog(CSelectScriptForDownloadSession::IDD, [&noticeAtChoice](HWND choice) -> win32::ModalAnswer {
    // Noted while the dialog is open, since the flag is down again once the session is filed.
    noticeAtChoice = g_bSessionStartPending;
    CListCtrl& list = *static_cast<CListCtrl*>(
        CWnd::FromHandle(::GetDlgItem(choice, CSelectScriptForDownloadSession::kListId)));
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ::SendMessage(choice, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  }, 1);
  responder.OnDialog(CSaveSession::IDD, [&noticeAtSave](HWND save) -> win32::ModalAnswer {
    noticeAtSave = g_bSessionStartPending;
    ::SendDlgItemMessage(save, CSaveSession::kFirstId, BM_CLICK, 0, 0);
    return std::nullopt;
  }, 1);
  responder.OnMessageBox(Text(780), IDOK, 1);
  Open(DownloadDlg::kFolderSource, [](HWND window) {
    CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, DownloadDlg::kSessionListId)));
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ::SendMessage(window, WM_COMMAND, IDOK, 0);
  });
  EXPECT_TRUE(noticeAtChoice) << "the script's choice";
  EXPECT_TRUE(noticeAtSave) << "the filing";
  EXPECT_FALSE(g_bSessionStartPending) << "the session is filed";

  // The client has an empty folder, so the first session gets number 1.
  const fs::path copy = sessiontest::DataRoot() / "Clients" / "12" / "Sess0001" / "Protocol.dat";
  ASSERT_TRUE(fs::exists(copy));
  CADODatabase protocol;
  ASSERT_TRUE(protocol.Open(sessiontest::SuitePath(copy)));
  CRecActivityCycles activities(&protocol);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&activities, true));
  EXPECT_EQ(activities.NumberOfCycles, 5);
  EXPECT_FLOAT_EQ(activities.ActivityDuration, 200.0f);
  activities.Close();
  CRecStepDurations steps(&protocol);
  // Ordered by step number, since a table read without an order promises none and the durations
  // are compared as a sequence.
  ASSERT_TRUE(steps.Open(CADORecordset::openQuery, _T("SELECT * FROM StepDurations ORDER BY StepNumber"), true));
  std::vector<float> durations;
  for (; !steps.IsEOF(); steps.MoveNext()) {
    durations.push_back(steps.StepDuration);
    EXPECT_EQ(steps.ScreenName, CString(_T("bars.scr")));
  }
  // One cycle's steps: the 10 s phase as 1 + 9 and the 30 s phase as 1 + 29. The number of cycles
  // is stored with the activity, not repeated in the steps.
  EXPECT_EQ(durations, (std::vector<float>{1, 9, 1, 29}));
  steps.Close();
  protocol.Close();
  CRecSessions sessions(&Program().m_dbClients);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&sessions, true));
  EXPECT_EQ(sessions.FileName, CString(_T("Bio.prt")));
  EXPECT_FALSE(sessions.OpenSession);
  EXPECT_FLOAT_EQ(sessions.Duration, 200.0f);
}

// A script session recorded as 5 cycles of 30 s and 10 s, from a client
// without sessions, taken from the folder after its script question. What
// the user meets is scripted by the caller; the download list is left
// after OK.
void FilingTest::FileScriptSession() {
  // An ASSERT that fails here leaves just this method, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE. They register their own dialog answers first, as the whole filing
  // runs inside Open.
  ASSERT_NO_FATAL_FAILURE(sessiontest::OpenClientDatabaseWith(12, _T("Ruiz")));
  fs::create_directories(sessiontest::DataRoot() / "Clients" / "12");
  MakeWearableChannelSet(1000);
  RecordSpec script;
  script.mask = 1;
  script.second = 255;
  script.cycles = 5;
  script.phase1 = 30;
  script.phase2 = 10;
  script.duration = 200.0f;
  AddFile("script.zsw", script);
  responder.OnMessageBox(Text(2755), IDYES, 1);
  responder.OnDialog(CSelectChannelSet::IDD, &ChooseFirstChannelSet, 1);
  Open(DownloadDlg::kFolderSource, [](HWND window) {
    CListCtrl& list = *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(window, DownloadDlg::kSessionListId)));
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ::SendMessage(window, WM_COMMAND, IDOK, 0);
  });
}

// The client has no session: neither its row nor its folder.
void ExpectNothingFiled() {
  // Meant for a client whose folder was empty before, as FileScriptSession sets it up: Sess0001 is
  // then the name a filed session would have.
  EXPECT_FALSE(fs::exists(sessiontest::DataRoot() / "Clients" / "12" / "Sess0001"));
  CRecSessions sessions(&Program().m_dbClients);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&sessions, true));
  EXPECT_EQ(sessions.GetRecordCount(), 0);
}

// Counts the openings of one dialog by its template. The requests are taken into a local first, so
// begin and end belong to the same list.
int DialogsShown(const win32::ScriptedResponder& responder, UINT templateId) {
  const std::vector<win32::ModalRequest> requests = responder.Requests();
  return int(std::count_if(requests.begin(), requests.end(), [&](const win32::ModalRequest& r) {
    return r.kind == win32::ModalKind::Dialog && r.templateId == templateId;
  }));
}

// No script fits the session: the user is offered the script preparation,
// and giving it up leaves the session unfiled rather than filed under the
// script that happened to be current.
TEST_F(FilingTest, ASessionNoScriptFitsOffersANewScriptInsteadOfTheCurrentOne) {
  MakeFourStepScript("Bio.prt");
  CADODatabase other;
  ASSERT_TRUE(other.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "Scripts" / "Bio.prt")));
  // The script now names another channel set than the session's, so the search for fitting scripts
  // comes back empty although a script exists.
  ASSERT_TRUE(other.Execute(_T("UPDATE Protocol SET ChannelSet = 'Other.chs'")));
  other.Close();
  // Makes that script the current one, so a filing that fell back on the current script would
  // leave a session row and fail the test.
  Program().m_strCurrentScriptFile = _T("Bio.prt");
  responder.OnDialog(CPreScript::IDD, IDCANCEL, 1);
  ASSERT_NO_FATAL_FAILURE(FileScriptSession());
  EXPECT_EQ(DialogsShown(responder, CPreScript::IDD), 1);
  ExpectNothingFiled();
}

// The working copy of the chosen script cannot be made (a folder stands
// where it goes): the user is told once that no new file can be made and
// the session is not filed.
TEST_F(FilingTest, AScriptCopyThatCannotBeWrittenIsToldAndTheSessionIsNotFiled) {
  MakeFourStepScript("Bio.prt");
  // The folder has a child, so it cannot be cleared away like a file or an empty folder, and the
  // copy to that path has to fail.
  fs::create_directories(sessiontest::DataRoot() / "Protocol.dat" / "in-the-way");
  responder.OnDialog(CSelectScriptForDownloadSession::IDD, [](HWND choice) -> win32::ModalAnswer {
    CListCtrl& list = *static_cast<CListCtrl*>(
        CWnd::FromHandle(::GetDlgItem(choice, CSelectScriptForDownloadSession::kListId)));
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ::SendMessage(choice, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  }, 1);
  responder.OnMessageBox(Text(262), IDOK, 1);
  ASSERT_NO_FATAL_FAILURE(FileScriptSession());
  size_t told = 0;
  for (const win32::ModalRequest& r : responder.Requests())
    if (r.kind == win32::ModalKind::MessageBox && r.text.find(Text(262)) != std::u16string::npos) ++told;
  EXPECT_EQ(told, 1u);
  // The failure ends the filing before the save question is asked.
  EXPECT_EQ(DialogsShown(responder, CSaveSession::IDD), 0);
  ExpectNothingFiled();
}

}  // namespace
