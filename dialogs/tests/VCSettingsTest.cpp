// The virtual-channel settings editor over a channel-set file, its working
// copy "SettingsTemp.dat" and the running channel set.
#include "VCSettingsFixture.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/MessageBoxes.h"

namespace {

using namespace vcsettingstest;

TEST_F(VCSettings, TheListShowsTheChannelsOfTheChannelSetFileOnly) {
  Add({101, 1, 1});
  Add({102, 60, 8});
  Add({103, 60, 8}, false);  // only in the working copy
  Add({104, 84, 2});         // a heart-beat page, not laid out here
  ASSERT_EQ(Run([](HWND hwnd) {
              HWND list = GetDlgItem(hwnd, CVCSettings::kList);
              ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
              ClickRow(hwnd, CVCSettings::kList, 2);
              EXPECT_FALSE(Enabled(hwnd, CVCSettings::kApply)) << "a page not laid out is not saved";
              EXPECT_FALSE(Visible(hwnd, CVCSettings::kEdit1));
              ClickRow(hwnd, CVCSettings::kList, 1);
              EXPECT_TRUE(Enabled(hwnd, CVCSettings::kApply));
              EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kLabel1), Text(232));
              EXPECT_EQ(RowText(hwnd, CVCSettings::kList, 0, 0), u"V 1");
              EXPECT_EQ(RowText(hwnd, CVCSettings::kList, 1, 0), u"V 2");
              EXPECT_EQ(RowText(hwnd, CVCSettings::kList, 1, 1), u"virtual");
              EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kApply), Text(225));
              EXPECT_FALSE(Enabled(hwnd, CVCSettings::kSaveOriginal));
              EXPECT_FALSE(Enabled(hwnd, CVCSettings::kEditConstants)) << "no general constants";
            }),
            IDOK);
}

TEST_F(VCSettings, NothingToShowEndsTheEditorAndAMissingWorkingCopyIsNamed) {
  EXPECT_EQ(Run([](HWND) {}), IDCANCEL) << "neither channels nor constants";
  std::filesystem::remove(win32::NativePath(workingCopy.GetString()));
  responder.OnMessageBox(u"SettingsTemp.dat", IDOK);
  EXPECT_EQ(Run([](HWND) {}), IDCANCEL);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), Text(189) + u"SettingsTemp.dat");
}

TEST_F(VCSettings, ConnectionCodesFollowTheScreensSettingsInstruments) {
  struct Case {
    const char* what;
    int algorithm, originalInput2;
    bool settingsInput2, reviewing, typeSettings, type1, type3;
    int code;
  };
  const Case cases[] = {
      {"nothing ties it", 1, 200, false, false, false, false, false, 0},
      {"a band table fed by a constant", 82, 0, false, false, false, false, false, 2},
      {"statistics fed by a constant", 25, 50, false, false, false, false, false, 8},
      {"statistics fed by a channel", 25, 150, false, false, false, false, false, 0},
      {"a settings instrument", 7, 200, false, false, true, false, false, 5},
      {"a band share with an instrument", 81, 200, false, false, true, false, false, 3},
      {"a filter bank with an instrument", 99, 200, false, false, true, false, false, 6},
      {"a type-3 instrument wins", 81, 200, false, false, true, false, true, 4},
      {"a second input from an instrument", 7, 200, true, false, false, true, false, 1},
      {"a comparator's threshold", 5, 200, true, false, false, true, false, 9},
      {"the second input needs the flag", 7, 200, false, false, false, true, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CVCSettings::ConnectionCode(c.algorithm, c.originalInput2, c.settingsInput2, c.reviewing,
                                          c.typeSettings, c.type1, c.type3),
              c.code)
        << c.what;
  }
  g_bODMultiSetting = true;
  EXPECT_EQ(CVCSettings::ConnectionCode(5, 200, true, true, false, true, false), 0)
      << "a comparator reviewed with recorded changes keeps its code";
  g_bODMultiSetting = false;
}

// A scaling channel: the page shows the running values, "Save changes" puts
// the edits into the running set, and the second button writes them into
// the channel-set file, which is then stamped and given its trailer.
TEST_F(VCSettings, SavedChangesReachTheRunningSetAndTheChannelSetFile) {
  Channel scaling{101, 60, 9};
  scaling.block.InputMax = 5.0f;
  scaling.block.OutputMax = 100.0f;
  std::copy_n(u"uV", 3, scaling.block.OutputUnit);
  Add(scaling);
  const INT_PTR result = Run([&](HWND hwnd) {
    ClickRow(hwnd, CVCSettings::kList, 0);
    EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kLabel1), Text(229));
    EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kLabel5), Text(233));
    EXPECT_TRUE(Visible(hwnd, CVCSettings::kText5));
    EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kEdit2), u"5");
    EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kEdit4), u"100");
    EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kText5), u"uV") << "the working copy's unit";
    EXPECT_FALSE(Visible(hwnd, CVCSettings::kTypeGroup));
    SetItem(hwnd, CVCSettings::kEdit2, u"8");
    SetItem(hwnd, CVCSettings::kText5, u"microvoltios");
    Click(hwnd, CVCSettings::kApply);
    EXPECT_TRUE(Enabled(hwnd, CVCSettings::kSaveOriginal));
    Picture picture(hwnd, "dialogs_VCSettings");
    Click(hwnd, CVCSettings::kSaveOriginal);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(dialog->m_bSettingsChanged);
  const TVirtChannelSettings running = BlockOf(101);
  EXPECT_FLOAT_EQ(running.InputMax, 8.0f);
  TVirtChannelView edited;
  ASSERT_TRUE(set.FindVirtChannel(101, edited) && edited.pEditedSettings);
  EXPECT_EQ(std::u16string(edited.pEditedSettings->OutputUnit), u"microvolti") << "at most ten characters";
  EXPECT_TRUE(GetMultiSettingsList().IsEmpty()) << "a review records no changes";
  dialog.reset();  // the file is finished when the editor goes
  CADODatabase file;
  ASSERT_TRUE(file.Open(setPath));
  CRecAlgSettings row(&file);
  ASSERT_TRUE(row.Open(CADORecordset::openQuery, _T("SELECT * FROM AlgorithmSettings WHERE VChannelNumber = 101"),
                       true));
  EXPECT_FLOAT_EQ(row.InputMax, 8.0f);
  EXPECT_FLOAT_EQ(row.OutputMax, 100.0f);
  EXPECT_EQ(CString(row.OutputUnit), CString(_T("microvolti")));
  file.Close();
  TChannelSetFileInfo info;
  EXPECT_TRUE(ReadChannelSetFileInfo(info, setPath, true)) << "the trailer is written again";
}

// Each refused value names its bounds, and the running set keeps its block.
TEST_F(VCSettings, RefusedValuesChangeNothing) {
  struct Case {
    const char* what;
    int algorithm, group;
    uint8_t option;
    std::vector<std::pair<int, const char16_t*>> edits;
    std::u16string message;  // empty: accepted
    uint8_t type = 0;
  };
  const auto whole = [](int low, int high) {
    return std::u16string(FormatMessageText(LoadLangString(292), {(long long)low, (long long)high}).GetString());
  };
  const Case cases[] = {
      {"a skip count with a fraction", 55, 1, 0, {{1114, u"300"}, {1116, u"2000"}, {1126, u"12.5"}}, whole(0, 255)},
      {"a skip count above 255", 55, 1, 0, {{1114, u"300"}, {1116, u"2000"}, {1126, u"256"}}, whole(0, 255)},
      {"a skip count of 255", 55, 1, 0, {{1114, u"300"}, {1116, u"2000"}, {1126, u"255"}}, u""},
      {"a division by a first coefficient of 0", 4, 1, 1, {{1114, u"0"}, {1116, u"2"}}, Text(754)},
      {"a second coefficient of 0 under option 1", 4, 1, 1, {{1114, u"2"}, {1116, u"0"}}, u""},
      {"a coefficient beyond 10000", 7, 1, 0, {{1114, u"10001"}}, Text(265)},
      {"a compensation of 1.0", 106, 1, 0, {{1114, u"1.0"}, {1116, u"0.5"}},
       std::u16string(FormatMessageText(LoadLangString(2727), {1LL}).GetString())},
      {"a compensation of 0.8", 106, 1, 0, {{1114, u"0.8"}, {1116, u"0.5"}}, u""},
      {"an averaging factor of 0", 20, 4, 0, {{1114, u"0"}}, whole(1, 256)},
      {"an empty output maximum", 60, 8, 0, {{1114, u""}}, u"10000.0"},
      {"a minimum above the maximum", 60, 9, 0, {{1114, u"5"}, {1116, u"1"}, {1126, u"0"}, {1128, u"1"}}, Text(755)},
      {"a time period of 101 s", 30, 2, 0, {{1114, u"101"}}, u"100.0"},
      {"a time period of 300 s for an epoch timer", 94, 2, 0, {{1114, u"300"}}, u""},
      {"a coherence period of 1.9 s", 47, 13, 0, {{1114, u"1.9"}},
       std::u16string(FormatMessageText(LoadLangString(542), {CString(_T("2.0")), CString(_T("300.0"))}).GetString()),
       1},
      {"a coherence period of 2 s", 47, 13, 0, {{1114, u"2"}}, u"", 1},
  };
  int number = 101;
  for (const Case& c : cases) {
    Channel channel{number, c.algorithm, c.group};
    channel.block.Option = c.option;
    channel.block.Type = c.type;
    channel.block.Coefficient1 = 7.0f;
    channel.block.InputMin = -1.0f;
    channel.block.InputMax = 1.0f;
    channel.block.OutputMax = 1.0f;
    Add(channel);
    ++number;
  }
  number = 101;
  for (const Case& c : cases) {
    const TVirtChannelSettings before = BlockOf(number);
    const size_t shown = Messages().size();
    responder.OnMessageBox(u"", IDOK);
    Run([&](HWND hwnd) {
      ClickRow(hwnd, CVCSettings::kList, number - 101);
      for (const auto& [id, text] : c.edits) SetItem(hwnd, id, text);
      Click(hwnd, CVCSettings::kApply);
      if (!c.message.empty()) ClickButton(hwnd, IDCANCEL);
    });
    const std::vector<std::u16string> messages = Messages();
    const TVirtChannelSettings after = BlockOf(number);
    if (c.message.empty()) {
      EXPECT_EQ(messages.size(), shown) << c.what;
    } else {
      ASSERT_GT(messages.size(), shown) << c.what;
      EXPECT_NE(messages[shown].find(c.message), std::u16string::npos) << c.what;
      EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << c.what;
    }
    ++number;
  }
}

// A band share whose edges lie outside its input's 64 one-hertz bins is
// brought inside them everywhere its settings are kept.
TEST_F(VCSettings, SpectralEdgesBeyondTheSpectrumAreRepairedWhenListed) {
  Channel spectrum{102, 28, 3};
  spectrum.outputRate = 256;
  Add(spectrum);
  Channel share{101, 50, 5};
  share.input1 = 102;
  share.block.LowCutoffFrequency = 0.5f;
  share.block.HighCutoffFrequency = 80.0f;
  share.block.Ripple = 0.2f;
  share.block.Damping = 100.0f;
  Add(share);
  g_nCurrentClientID = 1;
  g_nCurrentSessionID = 1;
  std::filesystem::create_directories(dir.path() / "Clients" / "1" / "Sess0001");
  const CString stored = CopyTemplate("Settings.emp", "Clients/1/Sess0001/Settings.dat");
  AddSettingsRow(stored, share);
  StampSettings(stored);
  set.mode = acq::kModeStored;
  Run([](HWND) {});
  struct Place {
    const char* what;
    CString file;
    const TCHAR* sql;
  };
  for (const Place& place : {Place{"working copy", workingCopy, _T("SELECT * FROM VCSettings WHERE VChannelNumber = 101")},
                             Place{"session", stored, _T("SELECT * FROM VCSettings WHERE VChannelNumber = 101")}}) {
    CADODatabase file;
    ASSERT_TRUE(file.Open(place.file)) << place.what;
    CRecVCSettings row(&file);
    ASSERT_TRUE(row.Open(CADORecordset::openQuery, place.sql, true)) << place.what;
    EXPECT_FLOAT_EQ(row.Damping, 64.0f) << place.what;
    EXPECT_FLOAT_EQ(row.Ripple, 1.0f) << place.what;
    EXPECT_FLOAT_EQ(row.LowCutoffFrequency, 1.0f) << place.what;
    EXPECT_FLOAT_EQ(row.HighCutoffFrequency, 64.0f) << place.what;
  }
  CADODatabase file;
  ASSERT_TRUE(file.Open(setPath));
  CRecAlgSettings original(&file);
  ASSERT_TRUE(original.Open(CADORecordset::openQuery, _T("SELECT * FROM AlgorithmSettings WHERE VChannelNumber = 101"),
                            true));
  EXPECT_FLOAT_EQ(original.HighCutoffFrequency, 64.0f);
  const TVirtChannelSettings running = BlockOf(101);
  EXPECT_FLOAT_EQ(running.LowCutoffFrequency, 1.0f);
  EXPECT_FLOAT_EQ(running.Damping, 64.0f);
}

TEST_F(VCSettings, ALiveSessionRecordsEachChangeWithItsTime) {
  Add({101, 20, 4});
  set.mode = acq::kModeLive;
  const INT_PTR result = Run(
      [&](HWND hwnd) {
        dialog->m_dSessionTime = 42.0;
        ClickRow(hwnd, CVCSettings::kList, 0);
        SetItem(hwnd, CVCSettings::kEdit1, u"16");
        Click(hwnd, CVCSettings::kApply);
      },
      CVCSettings::kFromSession);
  EXPECT_EQ(result, IDOK);
  CPtrList& changes = GetMultiSettingsList();
  ASSERT_EQ(changes.GetCount(), 1);
  const auto& change = *static_cast<const TMultiSettings*>(changes.GetHead());
  EXPECT_EQ(change.number, 101);
  EXPECT_EQ(change.kind, kMultiSettingsBlock);
  EXPECT_EQ(change.time, 42.0);
  EXPECT_EQ(change.settings.AveragingFactor, 16);
}

// Leaving a channel with unsaved edits in a live session asks first; No
// keeps the running set as it was.
TEST_F(VCSettings, LeavingEditsInALiveSessionAsks) {
  Add({101, 20, 4});
  Add({102, 20, 4});
  set.mode = acq::kModeLive;
  responder.OnMessageBox(std::u16string(Text(2323)), IDNO);
  Run(
      [&](HWND hwnd) {
        ClickRow(hwnd, CVCSettings::kList, 0);
        SetItem(hwnd, CVCSettings::kEdit1, u"16");
        ClickRow(hwnd, CVCSettings::kList, 1);
        EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kEdit1), u"0") << "the second channel's page";
      },
      CVCSettings::kFromSession);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], Text(2323));
  EXPECT_EQ(BlockOf(101).AveragingFactor, 0);
}

}  // namespace
