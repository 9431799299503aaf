// The virtual-channel settings editor over a channel-set file, its working
// copy "SettingsTemp.dat" and the running channel set.
#include "VCSettingsFixture.h"
#include "ScrollRepaint.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/MessageBoxes.h"

namespace {

using namespace vcsettingstest;

// Collects the entry texts of a combo box in list order, so that index i here is the index Chosen
// and Choose use. A count of 0 or CB_ERR (-1) skips the loop and gives an empty vector, so an
// empty result alone does not prove that the list is there; the test that expects one checks first
// that the control is visible.
std::vector<std::u16string> ListEntries(HWND hwnd, int id) {
  std::vector<std::u16string> entries;
  const int count = int(SendDlgItemMessage(hwnd, id, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // CB_GETLBTEXT is given no buffer size, so an entry may have at most 255 characters plus its
    // terminator. The buffer is zeroed anew for each entry, so no text is carried over from the
    // one before.
    char16_t text[256] = {};
    SendDlgItemMessage(hwnd, id, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    entries.push_back(text);
  }
  return entries;
}

// The index counts from 0. CB_ERR (-1) means that nothing is chosen, which is not the same as
// entry 0.
int Chosen(HWND hwnd, int id) { return int(SendDlgItemMessage(hwnd, id, CB_GETCURSEL, 0, 0)); }
// CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so a choice made here can take effect only when
// the editor reads the list itself, as it does when a page is saved.
void Choose(HWND hwnd, int id, int entry) { SendDlgItemMessage(hwnd, id, CB_SETCURSEL, WPARAM(entry), 0); }
// Only BST_CHECKED counts; a third-state (indeterminate) button is reported as not checked.
bool IsChecked(HWND hwnd, int id) { return IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }

// Builds an expected message from the same language string the editor uses, so the tests hold no
// message wording of their own. The inserts fill the text in order and must be of the kind it
// takes: integers for text 292, ready-made strings for texts 600, 840 and 2207.
std::u16string Formatted(int text, std::initializer_list<MessageInsert> inserts) {
  return std::u16string(FormatMessageText(LoadLangString(text), inserts).GetString());
}

// Text 840 with its two bounds.
std::u16string Between(const char16_t* low, const char16_t* high) {
  // The bounds are passed as strings because the number of decimals is part of the expected
  // message: one page names 0.00 and 300.00, another 0.010 and 300.000.
  return Formatted(840, {CString(low), CString(high)});
}

// Of the four channels, 103 is in the working copy alone and gets no row. The rows are therefore
// 101, 102 and 104, and row 2 is the channel with the group that has no page.
TEST_F(VCSettings, TheListShowsTheChannelsOfTheChannelSetFileOnly) {
  Add({101, 1, 1});
  Add({102, 21, 8});
  Add({103, 21, 8}, false);  // only in the working copy
  Add({104, 84, 20});        // a group without a page
  ASSERT_EQ(Run([](HWND hwnd) {
              HWND list = GetDlgItem(hwnd, CVCSettings::kList);
              // An ASSERT in the lambda leaves only the lambda; the checks on the result of Run
              // still take place. Here it stops the row clicks below when the rows are not the
              // expected three.
              ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
              EXPECT_FALSE(Enabled(hwnd, CVCSettings::kSaveOriginal));
              ClickRow(hwnd, CVCSettings::kList, 2);
              EXPECT_FALSE(Visible(hwnd, CVCSettings::kEdit1));
              EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kPageGroup),
                        Text(235) + u": " + GetAlgorithmName(84).GetString() + u".");
              // Saving such a page keeps the channel's settings as they are.
              EXPECT_TRUE(Enabled(hwnd, CVCSettings::kApply));
              // No value was edited before this click. Apply alone is enough to enable the button
              // that writes to the channel-set file, which was disabled when the editor opened.
              Click(hwnd, CVCSettings::kApply);
              EXPECT_TRUE(Enabled(hwnd, CVCSettings::kSaveOriginal));
              // Going from the group without a page to an ordinary one shows that the controls
              // hidden for row 2 come back with their own labels.
              ClickRow(hwnd, CVCSettings::kList, 1);
              EXPECT_TRUE(Enabled(hwnd, CVCSettings::kApply));
              EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kLabel1), Text(232));
              // The list names a channel by its number less 100, so 101 is "V 1" and 102 is "V 2".
              // The refusal text in EventAveragingPages counts the same way, with V55 for channel
              // 155.
              EXPECT_EQ(RowText(hwnd, CVCSettings::kList, 0, 0), u"V 1");
              EXPECT_EQ(RowText(hwnd, CVCSettings::kList, 1, 0), u"V 2");
              EXPECT_EQ(RowText(hwnd, CVCSettings::kList, 1, 1), u"virtual");
              EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kApply), Text(225));
              EXPECT_FALSE(Enabled(hwnd, CVCSettings::kEditConstants)) << "no general constants";
            }),
            IDOK);
}

// Both runs end with IDCANCEL but for different reasons, so the order matters: the first needs the
// working copy in place and only the channels lacking, and the file is removed after it. The
// second must also report the missing file by name.
TEST_F(VCSettings, NothingToShowEndsTheEditorAndAMissingWorkingCopyIsNamed) {
  EXPECT_EQ(Run([](HWND) {}), IDCANCEL) << "neither channels nor constants";
  std::filesystem::remove(win32::NativePath(workingCopy.GetString()));
  responder.OnMessageBox(u"SettingsTemp.dat", IDOK);
  EXPECT_EQ(Run([](HWND) {}), IDCANCEL);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), Text(189) + u"SettingsTemp.dat");
}

// ConnectionCode gets all it needs as arguments, apart from the global flag that is set after the
// loop, so the table needs neither a dialog nor channels. Rows that differ in one column show what
// decides: algorithm 81 goes from code 3 to 4 when a type-3 instrument is added, and algorithm 25
// from 8 to 0 when its second input changes from 50 to 150.
TEST_F(VCSettings, ConnectionCodesFollowTheScreensSettingsInstruments) {
  struct Case {
    const char* what;
    int algorithm, originalInput2;
    // The rows are filled by position, and five neighbouring columns are bool, so a swapped pair
    // still compiles. Keep the members in the order of ConnectionCode's parameters.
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
  // With this flag set and reviewing true, the comparator row that gave 9 above must give 0. The
  // other arguments are the same as in that row.
  g_bODMultiSetting = true;
  EXPECT_EQ(CVCSettings::ConnectionCode(5, 200, true, true, false, true, false), 0)
      << "a comparator reviewed with recorded changes keeps its code";
  // The flag is global and would reach later tests. The check before it is an EXPECT, not an
  // ASSERT, so this line is also reached when the check fails.
  g_bODMultiSetting = false;
}

// A scaling channel: the page shows the running values, "Save changes" puts
// the edits into the running set, and the second button writes them into
// the channel-set file, which is then stamped and given its trailer.
TEST_F(VCSettings, SavedChangesReachTheRunningSetAndTheChannelSetFile) {
  Channel scaling{101, 18, 9};
  scaling.block.InputMax = 5.0f;
  scaling.block.OutputMax = 100.0f;
  // Three characters are copied: the two letters and the terminating zero.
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
    // The unit is twelve characters long on purpose. The first ten, "microvolti", are what the
    // edited block and the file must hold afterwards.
    SetItem(hwnd, CVCSettings::kText5, u"microvoltios");
    // Apply has to come first: it puts the edits into the running set and enables the second
    // button, which then writes them to the file.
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
  // The unit is checked in the edited settings, which the view reaches through a pointer of their
  // own, while InputMax was checked in the running block. The && keeps the pointer from being
  // tested when the channel was not found.
  ASSERT_TRUE(set.FindVirtChannel(101, edited) && edited.pEditedSettings);
  EXPECT_EQ(std::u16string(edited.pEditedSettings->OutputUnit), u"microvolti") << "at most ten characters";
  // Compare ALiveSessionRecordsEachChangeWithItsTime, where the same Apply in live mode leaves one
  // entry in this list.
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
  // The connection is closed before the trailer is read, because ReadChannelSetFileInfo works on
  // the file by its path.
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
    // Pairs of a control id and the text typed into it, entered in the order given.
    std::vector<std::pair<int, const char16_t*>> edits;
    std::u16string message;  // empty: accepted
    // Last and with a default, so that only the rows that need another type have to name it; here
    // those are the two coherence rows.
    uint8_t type = 0;
  };
  // Text 292 takes its two bounds as integers, hence the casts to long long, which choose the
  // numeric kind of insert.
  const auto whole = [](int low, int high) {
    return std::u16string(FormatMessageText(LoadLangString(292), {(long long)low, (long long)high}).GetString());
  };
  // Several rows stand in pairs on either side of a limit: a skip count of 255 passes and 256 does
  // not, a coherence period of 2 s passes and 1.9 s does not. The limit can depend on the
  // algorithm: 101 s is too long for algorithm 30, while algorithm 94 takes 300 s.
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
  // Channels are numbered from 101 in table order without gaps. The second loop relies on this
  // when it takes number - 101 as the row to click.
  int number = 101;
  for (const Case& c : cases) {
    Channel channel{number, c.algorithm, c.group};
    channel.block.Option = c.option;
    channel.block.Type = c.type;
    // Every case starts from the same values. They differ from what most rows type, so an edit
    // that got through in spite of a refusal would show in the comparison of the blocks.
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
    // Messages() keeps growing over the runs, so its size before a run is the index of the first
    // message that run adds. With three messages from earlier cases, the new one is messages[3].
    const size_t shown = Messages().size();
    responder.OnMessageBox(u"", IDOK);
    Run([&](HWND hwnd) {
      ClickRow(hwnd, CVCSettings::kList, number - 101);
      for (const auto& [id, text] : c.edits) SetItem(hwnd, id, text);
      Click(hwnd, CVCSettings::kApply);
      // A refused value is still in its edit after Apply, so such a run is ended by Cancel, which
      // leaves the edits unsaved.
      if (!c.message.empty()) ClickButton(hwnd, IDCANCEL);
    });
    const std::vector<std::u16string> messages = Messages();
    const TVirtChannelSettings after = BlockOf(number);
    if (c.message.empty()) {
      EXPECT_EQ(messages.size(), shown) << c.what;
    } else {
      // This must be an ASSERT, because the next line reads messages[shown], which exists only if
      // a message was added.
      ASSERT_GT(messages.size(), shown) << c.what;
      // The expected words need only occur somewhere in the message, so a row can name just the
      // bound, such as "10000.0".
      EXPECT_NE(messages[shown].find(c.message), std::u16string::npos) << c.what;
      // Comparing the whole block byte for byte also catches a change to a field that the case did
      // not edit.
      EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << c.what;
    }
    ++number;
  }
}

// A band share whose edges lie outside its input's 64 one-hertz bins is
// brought inside them everywhere its settings are kept.
TEST_F(VCSettings, SpectralEdgesBeyondTheSpectrumAreRepairedWhenListed) {
  // The spectrum's rate of 256 sets the upper limit for the band share that reads it: a quarter of
  // the rate, 64 Hz.
  Channel spectrum{102, 28, 10};
  spectrum.outputRate = 256;
  Add(spectrum);
  Channel share{101, 50, 5};
  share.input1 = 102;
  // All four edges are out of range, two on each side. 0.5 and 0.2 must become 1, while 80 and 100
  // must become 64.
  share.block.LowCutoffFrequency = 0.5f;
  share.block.HighCutoffFrequency = 80.0f;
  share.block.Ripple = 0.2f;
  share.block.Damping = 100.0f;
  Add(share);
  // These two ids lead the editor to the session's own settings file: client 1 and session 1
  // belong to Clients/1/Sess0001. The folder has to exist before the template is copied into it.
  g_nCurrentClientID = 1;
  g_nCurrentSessionID = 1;
  std::filesystem::create_directories(dir.path() / "Clients" / "1" / "Sess0001");
  const CString stored = CopyTemplate("Settings.emp", "Clients/1/Sess0001/Settings.dat");
  AddSettingsRow(stored, share);
  StampSettings(stored);
  set.mode = acq::kModeStored;
  // The body is empty on purpose. No row is clicked and nothing is applied, so the repair must
  // come from opening the editor alone.
  Run([](HWND) {});
  // The working copy and the session's file both keep the settings in VCSettings and can share one
  // loop. The channel-set file keeps them in AlgorithmSettings, with another record class, and is
  // read separately below.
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
  // The running set is the fourth place that must agree. A repair made only in the files would
  // leave the channel computing with the old edges.
  const TVirtChannelSettings running = BlockOf(101);
  EXPECT_FLOAT_EQ(running.LowCutoffFrequency, 1.0f);
  EXPECT_FLOAT_EQ(running.Damping, 64.0f);
}

// Apply is the only button used: in live mode it records the change at once, without a save to the
// channel-set file.
TEST_F(VCSettings, ALiveSessionRecordsEachChangeWithItsTime) {
  Add({101, 15, 4});
  set.mode = acq::kModeLive;
  const INT_PTR result = Run(
      [&](HWND hwnd) {
        // The time is set before Apply, because the recorded entry must carry the session time
        // that holds when the change is applied.
        dialog->m_dSessionTime = 42.0;
        ClickRow(hwnd, CVCSettings::kList, 0);
        SetItem(hwnd, CVCSettings::kEdit1, u"16");
        Click(hwnd, CVCSettings::kApply);
      },
      CVCSettings::kFromSession);
  EXPECT_EQ(result, IDOK);
  CPtrList& changes = GetMultiSettingsList();
  // The size is asserted first because GetHead needs a list that is not empty.
  ASSERT_EQ(changes.GetCount(), 1);
  // CPtrList hands out plain void pointers, so the cast must name the type the list was filled
  // with. The entry still belongs to the list and is only read here.
  const auto& change = *static_cast<const TMultiSettings*>(changes.GetHead());
  EXPECT_EQ(change.number, 101);
  EXPECT_EQ(change.kind, kMultiSettingsBlock);
  EXPECT_EQ(change.time, 42.0);
  EXPECT_EQ(change.settings.AveragingFactor, 16);
}

// While a screen of the program holds a Settings instrument, the editor
// opened from a session notes that channels tied to it may be missing; the
// note does not depend on the screen file the editor is given.
TEST_F(VCSettings, TheSettingsInstrumentNoteFollowsTheProgramsScreens) {
  Add({101, 15, 4});
  responder.OnMessageBox(u"", IDOK);
  struct Case {
    bool present;
    int openMode;
    bool noted;
  } cases[] = {
      {true, CVCSettings::kFromSession, true},
      {true, CVCSettings::kFromPausedSession, true},
      {true, CVCSettings::kFromReview, false},
      {false, CVCSettings::kFromSession, false},
  };
  for (const Case& c : cases) {
    // The flag is set before the editor opens. The table shows that it is not enough by itself:
    // opened from a review, the editor gives no note even when an instrument is present.
    g_bSettingsInstrumentPresent = c.present;
    std::u16string note;
    Run([&](HWND hwnd) { note = DialogItemText(hwnd, CVCSettings::kNote); }, c.openMode);
    EXPECT_EQ(note, c.noted ? Text(834) : u"") << c.openMode << " " << c.present;
  }
  // Put back because the flag is global. The loop uses only EXPECT, so this line is reached after
  // a failed case too.
  g_bSettingsInstrumentPresent = false;
}

// The whole editor is drawn anew at once as its list scrolls.
TEST_F(VCSettings, TheEditorIsRedrawnAtOnceAsItsListScrolls) {
  // Thirty channels are there to give the list more rows than it shows at once, since the check
  // depends on it really scrolling.
  for (int number = 101; number <= 130; ++number) Add({number, 1, 1});
  Run([](HWND hwnd) {
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(hwnd, ::GetDlgItem(hwnd, CVCSettings::kList), POINT{2, 2}));
  });
}

// The review of a session whose recorded changes are in use shows each
// channel as the changes left it at the review position, unless the
// program keeps the changes from being replayed.
TEST_F(VCSettings, AReviewShowsTheRecordedChangesUpToItsPosition) {
  Channel scaling{101, 18, 9};
  scaling.block.InputMax = 5.0f;
  Add(scaling);
  // The recorded block is a copy of the stored one with only InputMax changed, from 5 to 8.
  // Whichever number the page shows therefore tells whether the entry recorded at time 10 was
  // replayed.
  TVirtChannelSettings changed = scaling.block;
  changed.InputMax = 8.0f;
  AddMultiSettingsEntry(10.0, 101, kMultiSettingsBlock, changed, 0.0f);
  set.mode = acq::kModeStored;
  // Positions 20 and 5 lie on either side of the change at time 10. The last two rows stay at 20
  // and switch the replay off in different ways, so the 5 they expect cannot come from the
  // position.
  const struct {
    const char* what;
    bool inUse, openDisplayMultiSetting, suppressed;
    double position;
    std::u16string shown;
  } cases[] = {
      {"after the change", true, false, false, 20.0, u"8"},
      {"before the change", true, false, false, 5.0, u"5"},
      {"the replay kept off", true, false, true, 20.0, u"5"},
      {"the changes not in use", false, true, false, 20.0, u"5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The replay depends on this value of the running set. In the last case it is off while
    // g_bODMultiSetting is on, which shows that the global flag alone does not bring the changes
    // in.
    acq::Acquisition().m_values.applyRecordedChanges = c.inUse;
    g_bODMultiSetting = c.openDisplayMultiSetting;
    g_bSuppressSettingsReplay = c.suppressed;
    std::u16string shown;
    Run(
        [&](HWND hwnd) {
          // The position must be set before the row is clicked, because the click loads the page
          // with the values that hold at that position.
          dialog->m_dReplayTime = c.position;
          ClickRow(hwnd, CVCSettings::kList, 0);
          shown = DialogItemText(hwnd, CVCSettings::kEdit2);
        },
        CVCSettings::kFromSession);
    EXPECT_EQ(shown, c.shown);
  }
}

// Leaving a channel with unsaved edits in a live session asks first; No
// keeps the running set as it was.
TEST_F(VCSettings, LeavingEditsInALiveSessionAsks) {
  Add({101, 15, 4});
  Add({102, 15, 4});
  set.mode = acq::kModeLive;
  responder.OnMessageBox(std::u16string(Text(2323)), IDNO);
  Run(
      [&](HWND hwnd) {
        ClickRow(hwnd, CVCSettings::kList, 0);
        SetItem(hwnd, CVCSettings::kEdit1, u"16");
        // The click on the other row is what brings up the question; Apply was never pressed.
        ClickRow(hwnd, CVCSettings::kList, 1);
        EXPECT_EQ(DialogItemText(hwnd, CVCSettings::kEdit1), u"0") << "the second channel's page";
      },
      CVCSettings::kFromSession);
  // Exactly one message: after No the edit is dropped, and closing the editor does not ask about
  // it again.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], Text(2323));
  EXPECT_EQ(BlockOf(101).AveragingFactor, 0);
}


using D = CVCSettings;
using Block = TVirtChannelSettings;

// Time periods: the epoch timer's delay, the reaction tests' delay and dead
// zone, the two methods of the heart-beat intervals.
TEST_F(VCSettings, TimePeriodPages) {
  // In these page tables, stored fills the channel's block before the editor opens and act works
  // the page. An entry then has either written, which checks the block of an accepted page, or
  // refusal, the text expected when the page is not accepted.
  RunPages({
      {.what = "an epoch timer's second type shows its delay; the first hides it",
       .algorithm = 61, .group = 2,
       .stored = [](Block& b) { b.Type = 1; b.Coefficient1 = 5.0f; b.TimePeriod = 30.0f; },
       .act = [](HWND h) {
         EXPECT_EQ(DialogItemText(h, D::kEdit2), u"5");
         EXPECT_EQ(DialogItemText(h, D::kEdit1), u"30");
         Click(h, D::kType0);
         EXPECT_FALSE(Visible(h, D::kEdit2));
         SetItem(h, D::kEdit1, u"250");
       },
       .written = [](const Block& b) {
         // Choosing the first type hides the delay but does not clear it: Coefficient1 keeps its
         // 5. The period of 250 s is accepted here, though other algorithms of this group stop at
         // 100 s.
         EXPECT_EQ(b.Type, 0);
         EXPECT_FLOAT_EQ(b.TimePeriod, 250.0f);
         EXPECT_FLOAT_EQ(b.Coefficient1, 5.0f);
       }},
      {.what = "an epoch timer's delay above 300 s",
       .algorithm = 61, .group = 2,
       .stored = [](Block& b) { b.Type = 1; },
       .act = [](HWND h) { SetItem(h, D::kEdit2, u"301"); },
       .refusal = u"300.0"},
      {.what = "a reaction test's delay below 0.15 s",
       .algorithm = 72, .group = 2,
       .act = [](HWND h) {
         EXPECT_EQ(DialogItemText(h, D::kLabel2), Text(2278));
         SetItem(h, D::kEdit2, u"0.1");
       },
       .refusal = Formatted(600, {CString(_T("0.15")), CString(_T("300.0"))})},
      {.what = "a reaction test's period, delay and dead zone",
       .algorithm = 73, .group = 2,
       .act = [](HWND h) {
         // The three edits go to TimePeriod, Coefficient1 and Coefficient2 in that order. The
         // delay of 0.5 s lies above the lower limit of 0.15 s that the entry before this one
         // falls short of.
         SetItem(h, D::kEdit1, u"10");
         SetItem(h, D::kEdit2, u"0.5");
         SetItem(h, D::kEdit3, u"2");
       },
       .written = [](const Block& b) {
         EXPECT_FLOAT_EQ(b.TimePeriod, 10.0f);
         EXPECT_FLOAT_EQ(b.Coefficient1, 0.5f);
         EXPECT_FLOAT_EQ(b.Coefficient2, 2.0f);
       }},
      {.what = "a lower threshold above the upper one",
       .algorithm = 84, .group = 2,
       .stored = [](Block& b) { b.Coefficient1 = 300.0f; b.Coefficient2 = 2000.0f; },
       .act = [](HWND h) {
         // Searched for rather than compared, because the label may hold more than text 2218.
         EXPECT_NE(DialogItemText(h, D::kLabel1).find(Text(2218)), std::u16string::npos);
         EXPECT_FALSE(Visible(h, D::kCheck1));
         SetItem(h, D::kEdit1, u"2500");
       },
       .refusal = Text(2440)},
      {.what = "the advanced method of the pulse keeps its thresholds",
       .algorithm = 102, .group = 2,
       .stored = [](Block& b) { b.Type = 1; },
       .act = [](HWND h) { SetItem(h, D::kEdit1, u"200"); },
       .refusal = Text(2334)},
      {.what = "the advanced method without artefact detection",
       .algorithm = 84, .group = 2,
       .stored = [](Block& b) { b.Type = 1; b.Order = 1; b.TimePeriod = 1.5f; b.Option = 1; },
       .act = [](HWND h) {
         // The same edit serves two fields. With the advanced method it shows the scale factor in
         // TimePeriod; with the basic method it shows the lower threshold in Coefficient1.
         EXPECT_EQ(DialogItemText(h, D::kEdit1), u"1.5");
         EXPECT_TRUE(IsChecked(h, D::kCheck1));
         Click(h, D::kCheck1);
         EXPECT_FALSE(Enabled(h, D::kEdit1));
         EXPECT_FALSE(Enabled(h, D::kOption0));
       },
       .written = [](const Block& b) {
         // Without artefact detection the method stays chosen (Type 1), but Order, the scale
         // factor and both thresholds are written as 0, so nothing of the disabled controls is
         // left in the block.
         EXPECT_EQ(b.Type, 1);
         EXPECT_EQ(b.Order, 0);
         EXPECT_FLOAT_EQ(b.TimePeriod, 0.0f);
         EXPECT_FLOAT_EQ(b.Coefficient1, 0.0f);
         EXPECT_FLOAT_EQ(b.Coefficient2, 0.0f);
       }},
      {.what = "a scale factor above 10",
       .algorithm = 84, .group = 2,
       .stored = [](Block& b) { b.Type = 1; b.Order = 1; },
       .act = [](HWND h) { SetItem(h, D::kEdit1, u"11"); },
       .refusal = Between(u"1.00", u"10.00")},
      {.what = "back to the basic method with its default thresholds",
       .algorithm = 84, .group = 2,
       .stored = [](Block& b) { b.Type = 1; b.Option = 1; },
       .act = [](HWND h) {
         // The stored block names no thresholds, so 300 and 2000 must be filled in by the change
         // of method itself.
         Click(h, D::kType0);
         EXPECT_EQ(DialogItemText(h, D::kEdit1), u"300");
         EXPECT_EQ(DialogItemText(h, D::kEdit2), u"2000");
         EXPECT_EQ(DialogItemText(h, D::kOption0), Text(2331));
       },
       .written = [](const Block& b) {
         EXPECT_EQ(b.Type, 0);
         // The option radios get another text with the basic method, but the stored choice of 1 is
         // carried over.
         EXPECT_EQ(b.Option, 1);
         EXPECT_FLOAT_EQ(b.Coefficient1, 300.0f);
         EXPECT_FLOAT_EQ(b.Coefficient2, 2000.0f);
       }},
  });
}

// Window functions, a statistics option that group 10 leaves alone, and an
// item selection over the bands of a multi-band channel.
TEST_F(VCSettings, OptionsAndItemSelectionPages) {
  // AveragingFactor is the number of bands of a multi-band channel, so a selection fed by 150 must
  // offer three entries. Only the first band has edges, and its entry is the one whose text is
  // checked.
  Channel bands{150, 82, 18};
  bands.block.AveragingFactor = 3;
  bands.block.BandLCF[0] = 4.0f;
  bands.block.BandHCF[0] = 8.0f;
  Add(bands);
  RunPages({
      {.what = "a two-sided spectrum takes no window adjustment",
       .algorithm = 28, .group = 10,
       .stored = [](Block& b) { b.Type = 1; b.Order = 2; },
       .act = [](HWND h) {
         EXPECT_EQ(ListEntries(h, D::kList1).size(), 4u);
         EXPECT_EQ(Chosen(h, D::kList1), 2);
         // Choosing the two-sided type must also put the list back from entry 2 to entry 0.
         // Disabling it alone would leave the old window to be written with the page.
         Click(h, D::kType0);
         EXPECT_EQ(Chosen(h, D::kList1), 0);
         EXPECT_FALSE(Enabled(h, D::kList1));
       },
       .written = [](const Block& b) {
         EXPECT_EQ(b.Order, 0);
         EXPECT_EQ(b.Type, 0);
       }},
      {.what = "an FFT's window",
       .algorithm = 29, .group = 10,
       .act = [](HWND h) { Choose(h, D::kList1, 3); },
       .written = [](const Block& b) { EXPECT_EQ(b.Order, 3); }},
      {.what = "statistics in group 10 write no option",
       .algorithm = 109, .group = 10,
       .stored = [](Block& b) { b.Option = 1; },
       .act = [](HWND h) { Click(h, D::kOption2); },
       .written = [](const Block& b) { EXPECT_EQ(b.Option, 1); }},
      {.what = "statistics in group 3 do",
       .algorithm = 109, .group = 3,
       .stored = [](Block& b) { b.Option = 1; },
       .act = [](HWND h) { Click(h, D::kOption2); },
       .written = [](const Block& b) { EXPECT_EQ(b.Option, 2); }},
      {.what = "an item selection lists the source's three bands",
       .algorithm = 63, .group = 10, .input1 = 150,
       .act = [](HWND h) {
         const std::vector<std::u16string> entries = ListEntries(h, D::kList1);
         ASSERT_EQ(entries.size(), 3u);
         EXPECT_EQ(entries[0], Text(1116) + u" 1 (4.00 - 8.00)" + Text(1287));
         EXPECT_EQ(DialogItemText(h, D::kLabel1), Text(2503));
         Choose(h, D::kList1, 2);
       },
       .written = [](const Block& b) { EXPECT_EQ(b.Option, 2); }},
  });
}

// An item selection fed by a multi-band channel that the channel set lists
// but the running set cannot give: the page offers an empty band list and
// shows neither values nor a title of its own.
TEST_F(VCSettings, AnItemSelectionWhoseBandSourceCannotBeReadShowsNoValues) {
  // The row goes straight into the channel-set file and not through Add, so the file lists channel
  // 150 while the running set has no such channel.
  acqtest::AddRow<CRecVirtChan>(setPath, [](CRecVirtChan& r) {
    r.VChannelNumber = 150;
    r.AlgorithmID = 82;
    r.Input1 = 1;
    r.Description = _T("bands");
  });
  Channel selection{101, 63, 10};
  selection.input1 = 150;
  // A stored choice of 2 gives the page something it could try to show, although there is no band
  // to select.
  selection.block.Option = 2;
  Add(selection);
  Add(Channel{102, 1, 1});
  responder.OnMessageBox(u"", IDOK);
  Run([&](HWND hwnd) {
    // An ordinary channel is opened first so that the group box holds a known title. The
    // selection's page must then leave that title as it is.
    ClickRow(hwnd, D::kList, RowOf(hwnd, 102));
    const std::u16string before = DialogItemText(hwnd, D::kPageGroup);
    EXPECT_EQ(before.substr(0, Text(235).size()), Text(235));
    ClickRow(hwnd, D::kList, RowOf(hwnd, 101));
    EXPECT_EQ(DialogItemText(hwnd, D::kLabel1), Text(2503));
    EXPECT_TRUE(Visible(hwnd, D::kList1));
    EXPECT_TRUE(ListEntries(hwnd, D::kList1).empty());
    EXPECT_EQ(DialogItemText(hwnd, D::kPageGroup), before) << "the page took a title";
    ClickButton(hwnd, IDCANCEL);
  });
}

// Event averaging with the processing channels that take its window, the
// area under the curve, the electrode sites of a Z-score channel.
TEST_F(VCSettings, EventAveragingPages) {
  // Adds a channel of algorithm 86 that reads the averaging channel source. Its window runs from
  // start to end in seconds relative to the event, so start is negative for time before it.
  const auto processing = [&](int number, int source, float start, float end) {
    Channel channel{number, 86, 1};
    channel.input1 = source;
    channel.block.Coefficient1 = start;
    channel.block.Coefficient2 = end;
    Add(channel);
  };
  // The table's entries are numbered from 101, so 155 to 157 read the first entry and 160 the
  // second. With a pre-event time of 1.5 s, the windows starting at -2 and -3 no longer fit but
  // the one at -1 does, hence "V55, V57".
  processing(155, 101, -2.0f, 5.0f);
  processing(156, 101, -1.0f, 1.0f);  // within any pre-event time from 1 s
  processing(157, 101, -3.0f, 1.0f);
  processing(160, 102, -1.0f, 2.0f);
  // With two sites, the electrode page below must show two site lists and hide the third.
  ZScoreTwoSiteMode = true;
  const auto averaging = [](Block& b) {
    b.Option = 1;
    b.Coefficient1 = 5.0f;
    b.Coefficient2 = 5.0f;
    b.AveragingFactor = 8;
  };
  RunPages({
      {.what = "a window shorter than its processing channels' names them",
       .algorithm = 71, .group = 11, .stored = averaging,
       .act = [](HWND h) { SetItem(h, D::kEdit1, u"1.5"); },
       .refusal = Formatted(2207, {CString(_T("V55, V57"))})},
      {.what = "a new window reaches its processing channel",
       .algorithm = 54, .group = 11, .stored = averaging,
       .act = [](HWND h) {
         EXPECT_EQ(DialogItemText(h, D::kEdit3), u"8");
         SetItem(h, D::kEdit1, u"3");
         SetItem(h, D::kEdit2, u"4");
         Click(h, D::kOption1);
       },
       .written = [this](const Block& b) {
         EXPECT_FLOAT_EQ(b.Coefficient1, 3.0f);
         EXPECT_FLOAT_EQ(b.Coefficient2, 4.0f);
         EXPECT_FLOAT_EQ(b.Ripple, 1.0f);
         EXPECT_TRUE(dialog->m_bMultiSettingsChanged);
         // The processing channel takes over the new window with the sign turned: 3 s before the
         // event becomes a lower edge of -3, and 4 s after it an upper edge of 4.
         EXPECT_FLOAT_EQ(BlockOf(160).LowCutoffFrequency, -3.0f);
         EXPECT_FLOAT_EQ(BlockOf(160).HighCutoffFrequency, 4.0f);
       }},
      {.what = "step-start averaging counts whole epochs",
       .algorithm = 59, .group = 11,
       .act = [](HWND h) {
         EXPECT_FALSE(Visible(h, D::kEdit1));
         SetItem(h, D::kEdit2, u"2");
         SetItem(h, D::kEdit3, u"0");
       },
       .refusal = Formatted(292, {1LL, 256LL})},
      {.what = "step-start averaging stores no pre-event time",
       .algorithm = 59, .group = 11,
       .stored = [](Block& b) { b.Coefficient1 = 7.0f; },
       .act = [](HWND h) {
         SetItem(h, D::kEdit2, u"2");
         SetItem(h, D::kEdit3, u"16");
       },
       .written = [](const Block& b) {
         // The act chose no option and the page hides the pre-event edit, yet Option 1 is written
         // and the stored 7 in Coefficient1 is replaced by 0.
         EXPECT_EQ(b.Option, 1);
         EXPECT_EQ(b.AveragingFactor, 16);
         EXPECT_FLOAT_EQ(b.Coefficient1, 0.0f);
         EXPECT_FLOAT_EQ(b.Coefficient2, 2.0f);
       }},
      {.what = "an overlap as long as its moving window",
       .algorithm = 65, .group = 11,
       .stored = [](Block& b) { b.Type = 4; b.Option = 1; b.Coefficient1 = 10.0f; b.Coefficient2 = 2.0f; },
       .act = [](HWND h) {
         EXPECT_EQ(DialogItemText(h, D::kLabel2), Text(2088));
         // The overlap must be shorter than the moving window, not merely no longer: 10 s against
         // a window of 10 s is already refused.
         SetItem(h, D::kEdit2, u"10");
       },
       .refusal = Text(2089)},
      {.what = "a default overlap is none",
       .algorithm = 65, .group = 11,
       .stored = [](Block& b) { b.Type = 4; b.Option = 1; b.Coefficient1 = 10.0f; b.Coefficient2 = 2.0f; },
       .act = [](HWND h) {
         // The default option empties and disables the overlap edit, and the block then gets an
         // overlap of 0. The moving window of 10 s stays.
         Click(h, D::kOption0);
         EXPECT_FALSE(Enabled(h, D::kEdit2));
         EXPECT_EQ(DialogItemText(h, D::kEdit2), u"");
       },
       .written = [](const Block& b) {
         EXPECT_EQ(b.Option, 0);
         EXPECT_FLOAT_EQ(b.Coefficient1, 10.0f);
         EXPECT_FLOAT_EQ(b.Coefficient2, 0.0f);
       }},
      {.what = "the same site twice",
       .algorithm = 57, .group = 11,
       .act = [](HWND h) {
         EXPECT_EQ(ListEntries(h, D::kList1).size(), 19u);
         EXPECT_FALSE(Visible(h, D::kList3)) << "two sites";
         Choose(h, D::kList1, 3);
         Choose(h, D::kList2, 3);
       },
       .refusal = Text(2135)},
      {.what = "two sites and the eyes",
       .algorithm = 57, .group = 11,
       .act = [](HWND h) {
         Choose(h, D::kList1, 3);
         Choose(h, D::kList2, 5);
         Click(h, D::kOption1);
       },
       .written = [](const Block& b) {
         // The sites are stored as list indices, the first in Type and the second in Order. Saving
         // also updates the shared ZScoreSiteNames, where index 1 is the second site.
         EXPECT_EQ(b.Type, 3);
         EXPECT_EQ(b.Order, 5);
         EXPECT_EQ(b.Option, 1);
         EXPECT_EQ(ZScoreSiteNames[1], GetEEGSiteName(5));
       }},
  });
}

// The feedback comparator against its limit or its previous value, and the
// statistics of NN intervals.
TEST_F(VCSettings, FeedbackComparatorAndNNPages) {
  RunPages({
      {.what = "a dead zone above 300",
       .algorithm = 77, .group = 13,
       .act = [](HWND h) {
         EXPECT_FALSE(Visible(h, D::kEdit1));
         EXPECT_EQ(DialogItemText(h, D::kOption0), Text(236));
         Click(h, D::kType1);
         EXPECT_TRUE(Visible(h, D::kEdit1));
         EXPECT_EQ(DialogItemText(h, D::kOption1), Text(2499));
         SetItem(h, D::kEdit1, u"301");
       },
       .refusal = Between(u"0.00", u"300.00")},
      {.what = "against the previous value, downwards",
       .algorithm = 77, .group = 13,
       .act = [](HWND h) {
         // The type is chosen first because the dead zone's edit is hidden while the comparator
         // works against its limit. The value ends up in TimePeriod.
         Click(h, D::kType1);
         SetItem(h, D::kEdit1, u"2.5");
         Click(h, D::kOption1);
       },
       .written = [](const Block& b) {
         EXPECT_EQ(b.Type, 1);
         EXPECT_EQ(b.Option, 1);
         EXPECT_FLOAT_EQ(b.TimePeriod, 2.5f);
       }},
      {.what = "an NN period above 2 s",
       .algorithm = 78, .group = 13,
       .act = [](HWND h) { SetItem(h, D::kEdit2, u"2.5"); },
       .refusal = Between(u"0.01", u"2.00")},
      {.what = "pNN over a chosen measure",
       .algorithm = 78, .group = 13,
       .act = [](HWND h) {
         EXPECT_EQ(ListEntries(h, D::kList1).size(), 3u);
         Choose(h, D::kList1, 2);
         SetItem(h, D::kEdit2, u"0.5");
         Click(h, D::kType1);
       },
       .written = [](const Block& b) {
         // The chosen measure is stored by its list index, in AveragingFactor: entry 2, the third
         // of three, gives 2.
         EXPECT_EQ(b.AveragingFactor, 2);
         EXPECT_FLOAT_EQ(b.TimePeriod, 0.5f);
         EXPECT_EQ(b.Type, 1);
       }},
  });
}

// Four-band measures over an input sampled at 256 per second (bands up to
// 64 Hz) and slow cortical potentials.
TEST_F(VCSettings, BandPages) {
  // A quarter of the rate of 256 is 64, the upper bound that the refusals for the edges name.
  Channel input{150, 21, 8};
  input.outputRate = 256;
  Add(input);
  // Returns an act that fills the four edge edits. The inner lambda copies the pointers, which
  // stay valid because the tests pass string literals; a pointer to a temporary string would
  // dangle by the time the act runs.
  const auto edges = [](const char16_t* a, const char16_t* b, const char16_t* c, const char16_t* d) {
    return [=](HWND h) {
      SetItem(h, D::kEdit2, a);
      SetItem(h, D::kEdit3, b);
      SetItem(h, D::kEdit4, c);
      SetItem(h, D::kEdit5, d);
    };
  };
  const auto halfSteps = [](Block& b) { b.Option = 1; };
  RunPages({
      {.what = "edges fall to half hertz", .algorithm = 62, .group = 14, .input1 = 150, .stored = halfSteps,
       .act = edges(u"3.7", u"8.2", u"12.9", u"30.4"),
       .written = [](const Block& b) {
         // Edges are cut down to the step, not rounded to the nearest one: with steps of 0.5, 3.7
         // becomes 3.5 and 12.9 becomes 12.5.
         EXPECT_FLOAT_EQ(b.LowCutoffFrequency, 3.5f);
         EXPECT_FLOAT_EQ(b.HighCutoffFrequency, 8.0f);
         EXPECT_FLOAT_EQ(b.Ripple, 12.5f);
         EXPECT_FLOAT_EQ(b.Damping, 30.0f);
       }},
      {.what = "each band starts above the one before", .algorithm = 79, .group = 14, .input1 = 150,
       .act = [&](HWND h) {
         edges(u"10", u"10", u"10", u"10")(h);
         EXPECT_TRUE(Visible(h, D::kEdit5));
         EXPECT_FALSE(Visible(h, D::kText5));
       },
       .written = [](const Block& b) {
         // Each band starts one step above the edge before it and must reach at least one step
         // further. From a first edge of 10, band 2 is 11 to 12, band 3 is 13 to 14 and band 4 is
         // 15 to 16.
         EXPECT_FLOAT_EQ(b.LowCutoffFrequency, 10.0f);
         EXPECT_FLOAT_EQ(b.HighCutoffFrequency, 12.0f);
         EXPECT_FLOAT_EQ(b.Ripple, 14.0f);
         EXPECT_FLOAT_EQ(b.Damping, 16.0f);
       }},
      {.what = "a fourth edge beyond a quarter of the rate", .algorithm = 80, .group = 14, .input1 = 150,
       .act = edges(u"4", u"8", u"12", u"65"), .refusal = Between(u"1.00", u"64.00")},
      {.what = "a first edge below the step", .algorithm = 80, .group = 14, .input1 = 150,
       .act = edges(u"0.5", u"8", u"12", u"20"), .refusal = Between(u"1.00", u"64.00")},
      {.what = "a user-defined period below 2 s", .algorithm = 62, .group = 14, .input1 = 150,
       .act = [&](HWND h) {
         // Valid edges are entered first, so the refusal can only come from the period.
         edges(u"4", u"8", u"12", u"20")(h);
         Click(h, D::kType1);
         EXPECT_EQ(DialogItemText(h, D::kEdit1), u"3");
         SetItem(h, D::kEdit1, u"1.9");
       },
       .refusal = Formatted(542, {CString(_T("2.0")), CString(_T("300.0"))})},
      {.what = "a slow potential's final value over the trial's mean", .algorithm = 97, .group = 14,
       .act = [](HWND h) {
         EXPECT_FALSE(Visible(h, D::kTypeGroup));
         Click(h, D::kCheck1);
         Click(h, D::kType2);
         EXPECT_FALSE(Enabled(h, D::kEdit1));
         Click(h, D::kOption1);
         Click(h, D::kCheck2);
       },
       .written = [](const Block& b) {
         // Each control has a field of its own here: the first check box goes to Order, the type
         // to Type, the option to Option and the second check box to AveragingFactor. The third
         // type disables the period, which is written as 0.
         EXPECT_EQ(b.Order, 1);
         EXPECT_EQ(b.Type, 2);
         EXPECT_EQ(b.Option, 1);
         EXPECT_EQ(b.AveragingFactor, 1);
         EXPECT_FLOAT_EQ(b.TimePeriod, 0.0f);
       }},
      {.what = "a threshold of 1000", .algorithm = 98, .group = 14, .rate = 100,
       .stored = [](Block& b) { b.TimePeriod = 1; },
       .act = [](HWND h) { SetItem(h, D::kEdit2, u"1000"); },
       .refusal = Formatted(2574, {CString(_T("0.00")), CString(_T("1000.00"))})},
      {.what = "a moving window shorter than a sample", .algorithm = 98, .group = 14, .rate = 100,
       .act = [](HWND h) {
         // At 100 samples per second one sample lasts 0.010 s, which is the lower bound in the
         // refusal. The threshold of 5 is valid, so only the window is at fault.
         SetItem(h, D::kEdit1, u"0.001");
         SetItem(h, D::kEdit2, u"5");
       },
       .refusal = Between(u"0.010", u"300.000")},
      {.what = "a threshold of 999.99", .algorithm = 98, .group = 14, .rate = 100,
       .stored = [](Block& b) { b.TimePeriod = 1; },
       .act = [](HWND h) { SetItem(h, D::kEdit2, u"999.99"); },
       .written = [](const Block& b) { EXPECT_FLOAT_EQ(b.LowCutoffFrequency, 999.99f); }},
  });
}

// Time-frequency analysis, multi-band processing and Z-score thresholds.
TEST_F(VCSettings, TimeFrequencyMultiBandAndZScorePages) {
  ZScoreTwoSiteMode = true;
  RunPages({
      {.what = "a window length of 95 per cent", .algorithm = 67, .group = 15,
       .stored = [](Block& b) { b.Type = 1; },
       .act = [](HWND h) {
         EXPECT_EQ(ListEntries(h, D::kList1).size(), 5u);
         SetItem(h, D::kEdit2, u"95");
       },
       .refusal = Text(2190)},
      {.what = "a window type and length", .algorithm = 67, .group = 15,
       .stored = [](Block& b) { b.Type = 1; },
       .act = [](HWND h) {
         Choose(h, D::kList1, 3);
         SetItem(h, D::kEdit2, u"50");
       },
       .written = [](const Block& b) {
         EXPECT_EQ(b.Option, 3);
         EXPECT_FLOAT_EQ(b.HighCutoffFrequency, 50.0f);
       }},
      {.what = "a Gabor order of 9", .algorithm = 68, .group = 15, .stored = [](Block& b) { b.Type = 1; },
       .act = [](HWND h) { SetItem(h, D::kEdit1, u"9"); }, .refusal = Text(2191)},
      {.what = "a Gabor sharpness", .algorithm = 68, .group = 15,
       .act = [](HWND h) { Click(h, D::kOption2); },
       .written = [](const Block& b) { EXPECT_EQ(b.Option, 2); }},
      {.what = "ten terms", .algorithm = 70, .group = 15, .stored = [](Block& b) { b.Type = 1; },
       .act = [](HWND h) { SetItem(h, D::kEdit1, u"10"); },
       .written = [](const Block& b) { EXPECT_EQ(b.Option, 10); }},
      {.what = "a band table passes through the page", .algorithm = 82, .group = 18, .input2 = 150,
       .stored = [](Block& b) {
         // Index 1 is the second of the two bands. The page has no controls for these fields, so
         // they must come back from a save just as they were stored.
         b.AveragingFactor = 2;
         b.BandLCF[1] = 4.0f;
         b.BandGain[1] = 0.5f;
         b.TimePeriod = 2.0f;
       },
       .act = [](HWND h) {
         // The stored TimePeriod of 2 appears as the third option. Choosing the first one writes 0
         // and must not touch the band table.
         EXPECT_EQ(IsDlgButtonChecked(h, D::kOption2), BST_CHECKED);
         EXPECT_TRUE(Enabled(h, D::kAlgorithmSettings));
         Click(h, D::kOption0);
       },
       .written = [](const Block& b) {
         EXPECT_FLOAT_EQ(b.TimePeriod, 0.0f);
         EXPECT_FLOAT_EQ(b.BandLCF[1], 4.0f);
         EXPECT_FLOAT_EQ(b.BandGain[1], 0.5f);
       }},
      {.what = "a lower threshold of -25", .algorithm = 87, .group = 19,
       .act = [](HWND h) { SetItem(h, D::kEdit1, u"-25"); }, .refusal = Text(6182)},
      {.what = "two sites keep only their 76 measures", .algorithm = 87, .group = 19,
       .stored = [](Block& b) {
         // Two sites have 76 measures, with indices 0 to 75. Index 3 lies within them and is kept;
         // index 100 lies beyond them and is cleared on saving.
         b.OptionSelection[3] = 1;
         b.OptionSelection[100] = 1;
       },
       .act = [](HWND h) {
         SetItem(h, D::kEdit1, u"-3");
         SetItem(h, D::kEdit2, u"2.5");
       },
       .written = [](const Block& b) {
         EXPECT_FLOAT_EQ(b.Coefficient1, -3.0f);
         EXPECT_FLOAT_EQ(b.Coefficient2, 2.5f);
         EXPECT_EQ(b.OptionSelection[3], 1);
         EXPECT_EQ(b.OptionSelection[100], 0);
       }},
  });
}

// A refused band check is followed by the kill-focus of the edit the
// message box took the focus from: that check is skipped, the next one
// runs again.
TEST_F(VCSettings, ACheckAfterARefusedBandCheckIsSkippedOnce) {
  // The band channel reads an input at 256 per second, so a fourth edge of 65 is just above the
  // limit of 64.
  Channel input{150, 21, 8};
  input.outputRate = 256;
  Add(input);
  Channel band{101, 62, 14};
  band.input1 = 150;
  Add(band);
  responder.OnMessageBox(u"", IDOK);
  Run([&](HWND hwnd) {
    ClickRow(hwnd, D::kList, RowOf(hwnd, 101));
    SetItem(hwnd, D::kEdit2, u"4");
    SetItem(hwnd, D::kEdit3, u"8");
    SetItem(hwnd, D::kEdit4, u"12");
    SetItem(hwnd, D::kEdit5, u"65");
    Click(hwnd, D::kApply);
    ASSERT_EQ(Messages().size(), 1u);
    // The value is still 65, but this Apply neither reports nor stores it. The check of the block
    // matters as much as the message count: a skipped check must not let the refused edge through.
    Click(hwnd, D::kApply);
    EXPECT_EQ(Messages().size(), 1u) << "skipped";
    EXPECT_FLOAT_EQ(BlockOf(101).Damping, 0.0f) << "and not stored";
    // The skip is used up by now. This Apply checks the edges again, finds 20 in range and stores
    // it, as the check after the run confirms.
    SetItem(hwnd, D::kEdit5, u"20");
    Click(hwnd, D::kApply);
    EXPECT_EQ(Messages().size(), 1u) << "checked again";
  });
  EXPECT_FLOAT_EQ(BlockOf(101).Damping, 20.0f);
}


// Leaving a band edit checks the edges quietly: they fall to whole steps
// and follow one another, without a message and without saving.
TEST_F(VCSettings, LeavingABandEditTidiesTheEdgesQuietly) {
  Channel input{150, 21, 8};
  input.outputRate = 256;
  Add(input);
  Channel band{101, 62, 14};
  band.input1 = 150;
  Add(band);
  responder.OnMessageBox(Text(2323), IDNO);
  Run([&](HWND hwnd) {
    ClickRow(hwnd, D::kList, RowOf(hwnd, 101));
    // All four edits get 10.6. Moving the focus into the first edge edit and on to the second then
    // makes the first lose it, which sets off the quiet check without Apply.
    for (const int id : {D::kEdit2, D::kEdit3, D::kEdit4, D::kEdit5}) SetItem(hwnd, id, u"10.6");
    ::SetFocus(GetDlgItem(hwnd, D::kEdit2));
    ::SetFocus(GetDlgItem(hwnd, D::kEdit3));
    EXPECT_EQ(DialogItemText(hwnd, D::kEdit2), u"10");
    // 10.6 falls to 10 for the first edge, and the others are pushed up to 12, 14 and 16. The
    // fourth band then starts one step above 14, hence the 15.0 in its label.
    EXPECT_EQ(DialogItemText(hwnd, D::kEdit5), u"16");
    EXPECT_EQ(DialogItemText(hwnd, D::kLabel5), Text(1116) + u" 4 (" + Text(254) + u"): 15.0");
  });
  ASSERT_EQ(Messages().size(), 1u) << "only the question on closing";
  EXPECT_EQ(Messages()[0], Text(2323));
  // The tidied edges exist only in the controls. The question on closing was answered with No, so
  // the running block keeps its 0.
  EXPECT_FLOAT_EQ(BlockOf(101).Damping, 0.0f);
}

}  // namespace
