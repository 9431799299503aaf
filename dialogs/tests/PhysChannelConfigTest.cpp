// The sensor connection check at session start against a device that
// reports the sensors the test sets: what it shows, when it closes by
// itself, what OK refuses or asks, the table of replaced inputs it leaves,
// and the expected sensor types it saves into the channel set.
#include <gtest/gtest.h>

#include <map>

#include "DialogTestSupport.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "datafiles/MessageBoxes.h"
#include "dialogs/CInputString.h"
#include "dialogs/CPhysChannelConfig.h"
#include "win32/Input.h"

namespace physchannelconfig {

using namespace dialogtest;
using acqtest::AddRow;
using Dlg = CPhysChannelConfig;

// What the encoders report.
struct FakeSensors {
  // One word for each encoder, indexed from 0. Bit n stands for the input with letter 'A' + n, so
  // 0b101 means A and C are connected.
  int32_t status[4] = {};
  std::map<int, int> codes;  // by channel index; 254 when absent
  int reopened = 0;
};
// The device functions set up below capture nothing and read the test's values from here; SetUp
// replaces the whole object, so no value carries over between tests.
FakeSensors g_sensors;

// An input as the channel set expects it: encoders count from 1, letters from 'A', and the type is
// a sensor id.
struct Input {
  int encoder;
  char letter;
  int type;
};

class PhysChannelConfig : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = u"set.chs";
    g_sensors = FakeSensors{};
    DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
    // Copied before the functions are replaced, so that TearDown can put the real table back.
    saved = device;
    device.GetSensorStatus = [](int32_t encoder) { return g_sensors.status[encoder]; };
    device.GetSensorCode = [](int32_t channel) {
      const auto found = g_sensors.codes.find(channel);
      return found == g_sensors.codes.end() ? int32_t(254) : int32_t(found->second);
    };
    // The comma operator counts the call and then returns true, so the reopening always succeeds.
    device.ReopenConnections = [] { return ++g_sensors.reopened, true; };
    g_nNumberOfEncoders = 1;
    g_nCurrentEncoderProtocol = 0;
    // Ten inputs to an encoder, matching the factor of 10 by which MakeSet numbers its channels.
    g_nEncoderModelChannelCount = 10;
    g_nCurrentEncoderID = 1;
    // The sensor types the unit database knows. Types 77 and 600, used further down, are left out
    // on purpose to act as unknown ones.
    for (int id : {1, 2, 3, 5, 11, 12, 14, 1000}) AddSensor(id, 0, 1, 0);
    AddRow<CRecEncoderProtocol>(unitPath, [](CRecEncoderProtocol& r) {
      r.ProtocolID = 0;
      // The cases below expect 256, the value of RateChannel2, as the rate of a missing 1 B.
      r.RateChannel1 = 2048;
      r.RateChannel2 = 256;
      r.RateChannel3 = 32;
    });
    // The questions take the test's answer, the warnings their OK.
    for (int question : {710, 765})
      responder.OnMessageBox(Text(question).substr(0, 20), [this] { return answer; });
    // This text has input and sensor names formatted into it before it is shown, so only its
    // opening is matched. The lambda reads `answer` when the box appears, so a test may set it
    // after SetUp.
    responder.OnMessageBox(Text(2557).substr(0, 8), [this] { return answer; });
    responder.OnMessageBox(u"", IDOK);
  }
  void TearDown() override {
    // Restores the device table and clears the globals, since they outlive the fixture. The case
    // loop also calls this between cases.
    acq::Acquisition().m_deviceFunctions = saved;
    g_nNeededInputMask[0] = 0;
    g_nNumberOfEncoders = 0;
    g_nCurrentEncoderProtocol = 0;
    g_nEncoderModelChannelCount = 0;
    g_nCurrentEncoderID = 0;
    ClearReplacedInputs();
    ChannelSetFilesTest::TearDown();
  }

  // The set's inputs; the needed-input word follows them.
  void MakeSet(const std::vector<Input>& inputs) {
    g_nNeededInputMask[0] = 0;
    for (const Input& in : inputs) {
      AddRow<CRecPhysChan>(setPath, [&](CRecPhysChan& r) {
        // Channels count from 1 across the encoders: 1 B is 0 * 10 + 1 + 1 = 2, and 2 A would be
        // 11.
        r.PChannelNumber = short((in.encoder - 1) * 10 + (in.letter - 'A') + 1);
        r.EncoderNumber = BYTE(in.encoder);
        r.EncoderChannel = CString(TCHAR(in.letter));
        r.SensorType = short(in.type);
        r.Description = _T("input");
      });
      // A is bit 0, so inputs A and C give 0b101. Inputs of other encoders do not enter this word,
      // which covers the first encoder alone.
      if (in.encoder == 1) g_nNeededInputMask[0] = short(g_nNeededInputMask[0] | (1 << (in.letter - 'A')));
    }
    CADODatabase database;
    ASSERT_TRUE(database.Open(setPath));
    CRecChannelSetInfo info(&database, true);
    info.OpenTable(CADORecordset::openTable, false);
    info.AddNew();
    info.NumberOfEncoders = 1;
    info.EncoderID = 1;
    info.ProtocolID = 0;
    // The set stores the same word as the global, so this record has to be written after the loop
    // has gathered every input.
    info.Encoder1PhysChanStatus = g_nNeededInputMask[0];
    info.Update();
    StampFiles();
  }

  // Runs the check; `drive` acts on the dialog when it is shown at all.
  INT_PTR Run(const std::function<void(HWND, Dlg&)>& drive, Dlg* keep = nullptr) {
    Dlg local;
    // A caller passes its own dialog to set members before the run or read them after it;
    // otherwise a fresh one is used.
    Dlg& dialog = keep ? *keep : local;
    shown = false;
    responder.OnDialog(
        Dlg::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          shown = true;
          drive(hwnd, dialog);
          // DoModal returns only once the dialog ends, so one that `drive` left open is cancelled
          // here. A refused OK therefore shows up as IDCANCEL.
          if (dialog.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
          return std::nullopt;
        },
        1);
    // The responder keeps its requests from earlier runs; starting at this count leaves in `boxes`
    // just the messages of this run.
    const size_t before = responder.Requests().size();
    const INT_PTR result = dialog.DoModal();
    boxes.clear();
    for (size_t i = before; i < responder.Requests().size(); ++i)
      if (responder.Requests()[i].kind == win32::ModalKind::MessageBox) boxes.push_back(responder.Requests()[i].text);
    return result;
  }
  // Copies the global table up to and including its end mark, channel -1. What lies behind the
  // mark is not looked at.
  static std::vector<TReplacedInput> Table() {
    std::vector<TReplacedInput> entries;
    for (const TReplacedInput& entry : g_ReplacedInputs) {
      entries.push_back(entry);
      if (entry.nChannel == -1) break;
    }
    return entries;
  }
  static std::u16string Cell(HWND hwnd, int row, int column) { return RowText(hwnd, Dlg::kListId, row, column); }

  DeviceFunctionTable saved{};
  INT_PTR answer = IDYES;
  bool shown = false;
  std::vector<std::u16string> boxes;
};

bool SameEntry(const TReplacedInput& a, const TReplacedInput& b) {
  // The end mark is compared by channel alone; its value and rate carry no meaning.
  return a.nChannel == b.nChannel && (a.nChannel == -1 || (a.fValue == b.fValue && a.nRate == b.nRate));
}

TEST_F(PhysChannelConfig, WhatTheEncodersReportDecidesHowItEnds) {
  struct Case {
    const char* name;
    std::vector<Input> set;
    int32_t detected;
    std::map<int, int> codes;
    int protocol;
    INT_PTR answer;        // to any question
    bool platformAbsent;   // the set uses the balance platform and it did not answer
    bool shown;            // the user saw the dialog (and pressed OK)
    INT_PTR result;
    std::vector<std::u16string> boxes;
    std::vector<TReplacedInput> table;
  };
  // One line for each extra input between the opening and the question. Bit 2 of 0b101 is input C,
  // and its code 5 is named by text 4005, sensor names being texts 4000 + id here.
  const std::u16string extras = Text(710) + u"1 C: " + Text(4005) + u"\n\n" + Text(711);
  const std::u16string isolator = [] {
    CString text = FormatMessageText(LoadLangString(2557), {CString(_T("1 A")), LoadLangString(4005)});
    return std::u16string((text + LoadLangString(711)).GetString());
  }();
  // In "one missing", 0b01 lacks bit 1, so 1 B (channel 2) is replaced by 1.0 at rate 256. An
  // absent platform adds channels 41 and 42 at 128. With extras the question alone settles the
  // result, and the dialog is not shown. Under protocol 2 a code 3 passes for type 1, while
  // protocol 7 refuses type 1 and accepts 1000.
  const Case cases[] = {
      {"all present", {{1, 'A', 1}, {1, 'B', 3}}, 0b11, {{0, 1}, {1, 3}}, 0, IDYES, false, false, IDOK, {}, {{-1, 0, 0}}},
      {"extras, yes", {{1, 'A', 1}}, 0b101, {{0, 1}, {2, 5}}, 0, IDYES, false, false, IDOK, {extras}, {{-1, 0, 0}}},
      {"extras, no", {{1, 'A', 1}}, 0b101, {{0, 1}, {2, 5}}, 0, IDNO, false, false, IDCANCEL, {extras}, {{-1, 0, 0}}},
      {"one missing", {{1, 'A', 1}, {1, 'B', 3}}, 0b01, {{0, 1}}, 0, IDYES, false, true, IDOK, {},
       {{2, 1.0f, 256}, {-1, 0, 0}}},
      {"platform settles", {{1, 'A', 1}, {1, 'B', 3}}, 0b01, {{0, 1}}, 0, IDYES, true, true, IDOK, {},
       {{2, 1.0f, 256}, {41, 1.0f, 128}, {42, 1.0f, 128}, {-1, 0, 0}}},
      {"all missing", {{1, 'A', 1}, {1, 'B', 3}}, 0, {}, 0, IDYES, false, true, IDCANCEL, {Text(673)}, {{-1, 0, 0}}},
      {"isolator asks", {{1, 'A', 11}}, 0b1, {{0, 5}}, 0, IDYES, false, true, IDOK, {isolator}, {{-1, 0, 0}}},
      {"isolator refused", {{1, 'A', 11}}, 0b1, {{0, 5}}, 0, IDNO, false, true, IDCANCEL, {isolator}, {{-1, 0, 0}}},
      {"wrong sensor", {{1, 'A', 1}}, 0b1, {{0, 3}}, 0, IDYES, false, true, IDCANCEL, {Text(575) + Text(578)},
       {{-1, 0, 0}}},
      {"unrecognised", {{1, 'A', 1}}, 0b1, {{0, 253}}, 0, IDYES, false, true, IDOK, {}, {{-1, 0, 0}}},
      {"not a wearable's", {{1, 'A', 1}}, 0b1, {{0, 1}}, 7, IDYES, false, true, IDCANCEL, {Text(575) + Text(597)},
       {{-1, 0, 0}}},
      {"a wearable's own", {{1, 'A', 1000}}, 0b1, {{0, 1000}}, 7, IDYES, false, false, IDOK, {}, {{-1, 0, 0}}},
      {"no identification", {{1, 'A', 1}}, 0b1, {{0, 3}}, 2, IDYES, false, false, IDOK, {}, {{-1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once, so each case first tears that down and then
    // builds new files, globals and responses; the last case is torn down by the framework.
    TearDown();
    SetUp();
    MakeSet(c.set);
    g_sensors.status[0] = c.detected;
    g_sensors.codes = c.codes;
    // Has to follow SetUp, which puts the protocol back to 0.
    g_nCurrentEncoderProtocol = BYTE(c.protocol);
    answer = c.answer;
    Dlg dialog;
    dialog.m_bBalancePlatformUsed = c.platformAbsent;
    const INT_PTR result = Run([](HWND hwnd, Dlg&) { ::SendMessage(hwnd, WM_COMMAND, IDOK, 0); }, &dialog);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(boxes, c.boxes);
    const std::vector<TReplacedInput> table = Table();
    // Stops the test on a difference in length, since the loop below indexes both tables by the
    // same i.
    ASSERT_EQ(table.size(), c.table.size());
    for (size_t i = 0; i < table.size(); ++i)
      EXPECT_TRUE(SameEntry(table[i], c.table[i])) << i << ": " << table[i].nChannel << " " << table[i].fValue << " "
                                                   << table[i].nRate;
  }
}

TEST_F(PhysChannelConfig, TheListShowsExpectedMissingWrongAndExtraSensors) {
  MakeSet({{1, 'A', 1}, {1, 'B', 3}, {1, 'C', 14}});
  g_sensors.status[0] = 0b11011;  // 1C (the sync sensor) missing, 1D and 1E extra
  // 1 A carries 2 where 1 is expected, 1 B matches, 1 D is a known extra and 1 E reports a code
  // the unit database lacks.
  g_sensors.codes = {{0, 2}, {1, 3}, {3, 12}, {4, 600}};
  Dlg dialog;
  Run(
      [&](HWND hwnd, Dlg&) {
        EXPECT_EQ(Cell(hwnd, 0, 0), u"1 A");
        EXPECT_EQ(Cell(hwnd, 0, 2), Text(4001));
        EXPECT_EQ(Cell(hwnd, 0, 3), Text(4002)) << "the sensor found instead";
        // An empty cell means that the sensor found is the one expected.
        EXPECT_EQ(Cell(hwnd, 1, 3), u"");
        EXPECT_EQ(Cell(hwnd, 2, 3), Text(2051));
        // A missing input starts with the constant 1, the same 1.0 that the table of replaced
        // inputs receives.
        EXPECT_EQ(Cell(hwnd, 2, 4), u"1");
        EXPECT_EQ(Cell(hwnd, 3, 0), u"1 D");
        // An input outside the set has no expected sensor, so text 2049 stands in that column and
        // the sensor found goes into the next.
        EXPECT_EQ(Cell(hwnd, 3, 2), Text(2049));
        EXPECT_EQ(Cell(hwnd, 3, 3), Text(4012));
        EXPECT_EQ(Cell(hwnd, 4, 3), u"") << "an unknown code names nothing";
        EXPECT_TRUE(Visible(hwnd, Dlg::kNoticeId));
        EXPECT_EQ(DialogItemText(hwnd, Dlg::kHeaderId).substr(0, 10), Text(571).substr(0, 10));
        // Selecting a detected EEG row lets its type change; a missing one not.
        ClickRow(hwnd, Dlg::kListId, 1);
        EXPECT_TRUE(Enabled(hwnd, Dlg::kChangeId));
        ClickRow(hwnd, Dlg::kListId, 2);
        EXPECT_FALSE(Enabled(hwnd, Dlg::kChangeId));
        // One row at a time: a control-click moves the selection.
        HWND list = ::GetDlgItem(hwnd, Dlg::kListId);
        EXPECT_TRUE(win32::test::SelectItem(list, 1, MK_CONTROL));
        EXPECT_EQ(::SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
        EXPECT_TRUE(Enabled(hwnd, Dlg::kChangeId));
        ClickRow(hwnd, Dlg::kListId, 2);
        // A double click asks for the missing sensor's constant afresh.
        std::u16string offered = u"?";
        // Registered before the double click, because the input dialog runs modally inside that
        // click and its answer must already be waiting.
        responder.OnDialog(
            CInputString::IDD,
            [&offered](HWND input) -> win32::ModalAnswer {
              offered = DialogItemText(input, CInputString::kEditId);
              ::SetDlgItemText(input, CInputString::kEditId, u"0,5");
              ::SendMessage(input, WM_COMMAND, IDOK, 0);
              return std::nullopt;
            },
            1);
        ClickRow(hwnd, Dlg::kListId, 2, true);
        // `offered` began as "?", so an empty string proves both that the dialog opened and that
        // it did not propose the 1 shown in the row.
        EXPECT_EQ(offered, u"");
        EXPECT_EQ(Cell(hwnd, 2, 4), u"0,5");
        // LVM_GETITEMRECT reads the wanted part of the row from `left` before it fills the
        // rectangle, so LVIR_BOUNDS must be set beforehand.
        RECT selected{LVIR_BOUNDS, 0, 0, 0};
        ::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_GETITEMRECT, 2, LPARAM(&selected));
        Picture picture(hwnd, "dialogs_PhysChannelConfig");
        // The selected row of the missing sensor stands out from the rows
        // below the last one.
        const int x = selected.left + 300, y = (selected.top + selected.bottom) / 2;
        // The list has rows 0 to 4; five row heights below row 2 is where row 7 would be, which is
        // empty background.
        EXPECT_NE(picture.InItem(Dlg::kListId, x, y), picture.InItem(Dlg::kListId, x, y + 5 * (selected.bottom - selected.top)));
      },
      &dialog);
  // The sync sensor, type 14, was expected at 1 C, but bit 2 of the status is clear.
  EXPECT_FALSE(dialog.m_bAVSyncDetected);
}

// A row whose input letter no encoder has (a damaged set) is listed as
// not detected, beside the inputs that are.
TEST_F(PhysChannelConfig, AnInputLetterNoEncoderHasIsNotDetected) {
  MakeSet({{1, 'A', 1}});
  // Added by hand because MakeSet would shift by the letter minus 'A', here 1 - 65 = -64, which is
  // no valid shift count.
  AddRow<CRecPhysChan>(setPath, [](CRecPhysChan& r) {
    r.PChannelNumber = 9;
    r.EncoderNumber = 1;
    r.EncoderChannel = CString(TCHAR(1));
    r.SensorType = 1;
    r.Description = _T("damaged");
  });
  StampFiles();
  // No code is set, so 1 A reports 254. Its cell still stays empty: this code does not count as a
  // wrong sensor.
  g_sensors.status[0] = 0b1;
  Run([&](HWND hwnd, Dlg&) {
    // A failed ASSERT leaves only this lambda; Run still cancels the dialog afterwards.
    ASSERT_EQ(::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(Cell(hwnd, 0, 3), u"");
    EXPECT_EQ(Cell(hwnd, 1, 3), Text(2051)) << "the damaged row";
  });
}

// A sensor type the unit database does not know ends the list at its row,
// which is listed without a sensor name: the inputs beyond the set are not
// looked at, and nothing is asked.
TEST_F(PhysChannelConfig, AnUnknownSensorTypeEndsTheListWhereItIs) {
  MakeSet({{1, 'A', 1}, {1, 'B', 77}, {1, 'C', 3}});
  g_sensors.status[0] = 0b1111;  // 1D extra
  std::vector<std::u16string> inputs;
  // The "?" tells a name that was never read from one that was read and is empty.
  std::u16string unknownName = u"?";
  const INT_PTR result = Run([&](HWND hwnd, Dlg&) {
    const int rows = int(::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) inputs.push_back(Cell(hwnd, row, 0));
    if (rows > 1) unknownName = Cell(hwnd, 1, 2);
  });
  EXPECT_TRUE(shown);
  // Nothing is pressed here, so this result comes from the cancel in Run.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(inputs, (std::vector<std::u16string>{u"1 A", u"1 B"}));
  EXPECT_EQ(unknownName, u"");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PhysChannelConfig, RepeatScansAgainAndLeavesItOpen) {
  MakeSet({{1, 'A', 1}});
  // The status is still 0, so 1 A is missing at the first scan and the dialog stays open for the
  // repeat.
  g_nCurrentEncoderProtocol = 4;
  g_sensors.codes = {{0, 1}};
  Run([&](HWND hwnd, Dlg& dialog) {
    EXPECT_EQ(Cell(hwnd, 0, 3), Text(2051));
    g_sensors.status[0] = 1;
    Click(hwnd, Dlg::kRepeatId);
    EXPECT_EQ(g_sensors.reopened, 1) << "protocol 4 reopens its connections first";
    EXPECT_EQ(Cell(hwnd, 0, 3), u"");
    // At the start a complete set closes the dialog by itself; after a repeat it stays open
    // although nothing is missing any more.
    EXPECT_TRUE(dialog.ContinueModal());
  });
}

TEST_F(PhysChannelConfig, AMatchingTypeChangeIsSavedWithItsStamp) {
  MakeSet({{1, 'A', 1}, {1, 'B', 3}});
  g_sensors.status[0] = 0b11;
  g_sensors.codes = {{0, 2}, {1, 12}};  // both inputs carry the other sensor of their group
  answer = IDYES;
  const INT_PTR result = Run([&](HWND hwnd, Dlg&) {
    ClickRow(hwnd, Dlg::kListId, 1);
    // Only 1 B is changed. 1 A keeps its mismatch of 1 against 2, and the save is offered all the
    // same.
    Click(hwnd, Dlg::kChangeId);  // 3 becomes 12, which the encoder found
    EXPECT_EQ(Cell(hwnd, 1, 2), Text(4012));
    EXPECT_EQ(Cell(hwnd, 1, 3), u"");
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);  // cancelling offers the save too
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(765)});
  CADODatabase database;
  ASSERT_TRUE(database.Open(setPath));
  CRecPhysChan channels(&database);
  // Channel 2 is 1 B. The file is opened afresh, so the type is read from what was saved and not
  // from the dialog.
  channels.Open(CADORecordset::openQuery, _T("SELECT * FROM PhysicalChannels WHERE PChannelNumber = 2"), true);
  EXPECT_EQ(channels.SensorType, 12);
  CRecChannelSetInfo info(&database, false);
  info.OpenTable(CADORecordset::openTable, true);
  // The moment of saving cannot be known beforehand, so a lower bound is all that is checked.
  EXPECT_GT(double(info.DateModified), double(COleDateTime(2020, 1, 1, 0, 0, 0)));
}

TEST_F(PhysChannelConfig, AChangeThatDiffersFromTheSensorFoundOffersNoSave) {
  MakeSet({{1, 'A', 1}});
  g_sensors.status[0] = 0b1;
  g_sensors.codes = {{0, 3}};
  Run([&](HWND hwnd, Dlg&) {
    ClickRow(hwnd, Dlg::kListId, 0);
    Click(hwnd, Dlg::kChangeId);  // 1 becomes 2; the encoder has 3
    EXPECT_EQ(Cell(hwnd, 0, 2), Text(4002));
    // The button stays for the next step of the cycle.
    EXPECT_TRUE(Enabled(hwnd, Dlg::kChangeId));
    // Types 1 and 2 take turns, so the second click leads back to 1 and the 3 that the encoder
    // found is not reached.
    Click(hwnd, Dlg::kChangeId);
    EXPECT_EQ(Cell(hwnd, 0, 2), Text(4001));
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PhysChannelConfig, ASetWithoutInputsKeepsItOpenAndOkNamesTheRemedy) {
  // With no inputs the needed-input word is 0, yet this does not pass as "all present": the dialog
  // is shown with an empty list.
  MakeSet({});
  const INT_PTR result = Run([&](HWND hwnd, Dlg&) {
    EXPECT_EQ(::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_GETITEMCOUNT, 0, 0), 0);
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
  });
  // OK is refused with the same text 673 as when every sensor is missing, and Run then cancels the
  // open dialog.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(673)});
}

}  // namespace physchannelconfig
