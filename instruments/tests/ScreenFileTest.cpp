// Loading a screen from its file: the factory over [ControlInfo], the
// channel checks instruments make while they load, [ScreenInfo] and the
// screen's list of files.
#include <gtest/gtest.h>

#include "ScrollRepaint.h"

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "ScreenFiles.h"
#include "instruments/CTextInstrument.h"

namespace {

// Keeps the order of the screen's own list, so a comparison checks the order of loading as well as
// which instruments are there.
std::vector<int> LoadedIds(const CScreen& screen) {
  std::vector<int> ids;
  for (CInstrument* instrument : screen.Instruments()) ids.push_back(instrument->m_controlId);
  return ids;
}

TEST_F(ScreenFileTest, TheFactorySkipsUnknownTypesAndDropsInstrumentsThatDoNotLoad) {
  AddPhysical(1, u"EEG");
  struct Row {
    int id, type;
    bool loads;
  } rows[] = {
      {1, 2, true},    // numeric on channel 1
      {2, 35, false},  // no such type: skipped
      {3, 43, false},  // beyond the table: skipped
      {4, 1, true},    // label
      {5, 33, true},   // numeric child of 1
      {6, 2, false},   // numeric on channel 7, which the set lacks: dropped
      {7, 0, false},   // prompt without its [Prompt] row: dropped silently
      {8, 33, false},  // numeric child of a parent that is not there
  };
  // The place depends on the id, so that each window can be told by its position: control 4 lies
  // at x 40 and y 5, and with a size of 90 by 30 it ends at 130 and 35, the rectangle checked
  // below.
  for (const Row& row : rows) AddControl(row.id, row.type, 10 * row.id, 5, 90, 30);
  AddNumeric(1, 1, u"EEG");
  AddText(4);
  AddRow<CRecLabelInfo>(screenPath, [](CRecLabelInfo& r) {
    r.ControlID = 4;
    r.Text = u"Relax";
  });
  AddText(5);
  AddRow<CRecNumericChild>(screenPath, [](CRecNumericChild& r) {
    r.ControlID = 5;
    r.ParentID = 1;
  });
  AddNumeric(6, 7, u"gone");
  // The prompt does get its text row, so what keeps it from loading is the missing [Prompt] row
  // alone.
  AddText(7);
  AddText(8);
  AddRow<CRecNumericChild>(screenPath, [](CRecNumericChild& r) {
    r.ControlID = 8;
    // No control has this id, so the child finds no parent and is dropped, while control 5 finds
    // its parent 1, which was loaded before it.
    r.ParentID = 99;
  });

  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  EXPECT_EQ(LoadedIds(screen), (std::vector<int>{1, 4, 5}));
  // Neither the skipped types nor the dropped instruments, the one with the missing channel
  // included, may put a message before the user.
  EXPECT_TRUE(responder.Requests().empty());
  EXPECT_TRUE(screen.m_timerInstruments);  // a numeric child asks for the screen timer
  // The load opens the channel set for its checks and closes it again when it is done.
  EXPECT_FALSE(screen.ChannelSetDatabase().IsOpen());

  auto* label = static_cast<CTextInstrument*>(screen.FindInstrument(-1, 4, true));
  EXPECT_EQ(label->Text(), CString(u"Relax"));
  EXPECT_TRUE(label->GetStyle() & WS_VISIBLE);
  CRect rect;
  label->GetWindowRect(&rect);
  screen.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(40, 5, 130, 35));
  auto* child = static_cast<CTextInstrument*>(screen.FindInstrument(-1, 5, true));
  // The child holds the loaded parent instrument itself and not just the id from its row.
  EXPECT_EQ(child->ParentInstrument, screen.FindInstrument(-1, 1, true));
}

TEST_F(ScreenFileTest, CheckModeMakesNoWindowsAndHiddenInstrumentsLoadUnseen) {
  AddPhysical(1, u"EEG");
  AddControl(1, 2);
  AddControl(2, 2);
  AddNumeric(1, 1, u"EEG");
  AddNumeric(2, 1, u"EEG");
  // Loaded for its inputs only, a text instrument reads no more than what
  // its input needs: a label without its rows has none and stays.
  AddControl(3, CTextInstrument::kLabel);
  {
    CTestHost& screen = OpenScreen(false);
    // The first argument asks for check mode: the instruments are made and read their inputs, but
    // none gets a window.
    screen.LoadScreenInstruments(true, true);
    ASSERT_EQ(screen.Instruments().size(), 3u);
    for (CInstrument* instrument : screen.Instruments()) EXPECT_EQ(instrument->m_hWnd, nullptr);
    // The source channel is known even without a window, which is what a check of the inputs
    // needs.
    EXPECT_EQ(static_cast<CTextInstrument*>(screen.Instruments()[1])->SourceID, 1);
    // The instruments go before the screen they belong to, and the fixture's pointer is cleared so
    // that a second screen can be opened on the same files.
    screen.DeleteAllInstruments();
    delete host;
    host = nullptr;
  }
  struct CHidingHost : CTestHost {
    // Hides control 2 alone, so that control 1 shows what a normal load does.
    bool IsInstrumentHidden(int controlId) override { return controlId == 2; }
  };
  auto& screen = OpenScreen<CHidingHost>();
  screen.LoadScreenInstruments(false, true);
  // Two of three: in a full load the label without its rows is dropped, although check mode kept
  // it.
  ASSERT_EQ(screen.Instruments().size(), 2u);
  EXPECT_TRUE(screen.Instruments()[0]->GetStyle() & WS_VISIBLE);
  // The hidden instrument is loaded and in the list; just its window lacks the visible style.
  EXPECT_FALSE(screen.Instruments()[1]->GetStyle() & WS_VISIBLE);
}

// The screen that takes the keyboard focus hands it on to its current
// instrument, so that the keys reach the instrument the user chose.
TEST_F(ScreenFileTest, TheFocusGoesOnToTheCurrentInstrument) {
  AddPhysical(1, u"EMG");
  AddEmgGraphs();
  CTestHost& screen = OpenScreen();
  screen.ShowWindow(SW_SHOW);
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 2u);
  CInstrument* line = screen.Instruments()[1];
  // The first try comes before anything is selected, to show that the focus stays on the screen
  // when there is nowhere to hand it on.
  screen.SetFocus();
  EXPECT_EQ(::GetFocus(), screen.m_hWnd) << "without a current instrument the screen keeps the focus";
  line->SelectInstrument();
  // The focus is given to the screen once more and not to the line, so it is the screen that has
  // to pass it on.
  screen.SetFocus();
  EXPECT_EQ(::GetFocus(), line->m_hWnd);
}

// At run time each instrument has a thin ring: in the selection colour
// while it is the current instrument, else in its background colour.
TEST_F(ScreenFileTest, TheCurrentInstrumentsRingShowsTheSelectionColour) {
  AddPhysical(1, u"EMG");
  AddEmgGraphs();
  CTestHost& screen = OpenScreen();
  screen.ShowWindow(SW_SHOW);
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 2u);
  CInstrument* bar = screen.Instruments()[0];
  CInstrument* line = screen.Instruments()[1];
  // The two backgrounds differ from each other and from the selection colour, so that a ring's
  // pixel names its state and its instrument.
  bar->m_backgroundColor = RGB(0, 90, 0);
  line->m_backgroundColor = RGB(0, 0, 90);
  screen.RedrawClient();  // as a screen shows its instruments
  // The colour the screen shows on the left edge of an instrument's window.
  auto ring = [&](CInstrument* instrument) {
    CRect rect;
    instrument->GetWindowRect(&rect);
    screen.ClientWindow()->ScreenToClient(&rect);
    // Takes the leftmost pixel column at half height, in the client window's coordinates, because
    // the pixel is read from that window with its children on it.
    return testsupport::ShownPixel(screen.ClientWindow()->m_hWnd, POINT{rect.left, rect.CenterPoint().y});
  };
  line->SelectInstrument();
  EXPECT_EQ(ring(line), RGB(255, 0, 255));
  EXPECT_EQ(ring(bar), RGB(0, 90, 0));
  // No redraw is asked for after this: the change of selection itself has to repaint both the ring
  // of the new instrument and the ring of the one it leaves.
  bar->SelectInstrument();
  EXPECT_EQ(ring(bar), RGB(255, 0, 255));
  EXPECT_EQ(ring(line), RGB(0, 0, 90)) << "the ring of the instrument left goes back to its background";
}

TEST_F(ScreenFileTest, AnEmptyScreenOrAMissingChannelSetLoadsNothing) {
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  EXPECT_TRUE(screen.Instruments().empty());
  EXPECT_FALSE(screen.ChannelSetDatabase().IsOpen());
  // Now the screen has an instrument to load, so that the second load stays empty because of the
  // channel set and not for want of controls.
  AddControl(1, 1);
  screen.channelSetName = u"Other.chs";
  // Answers ahead of time the message the load may show about the set it cannot open, so that the
  // test does not wait for a user.
  responder.OnMessageBox(u"", IDOK);
  screen.LoadScreenInstruments(false, true);
  EXPECT_TRUE(screen.Instruments().empty());
}

TEST_F(ScreenFileTest, CheckInstrumentChannelJudgesChannelsByKindAndAlgorithm) {
  AddPhysical(1, u"EEG");
  AddVirtual(101, 57);                        // z-score frames
  AddVirtual(102, 96, 0, 101);                // selector over the z-score channel
  AddVirtual(103, 96, 0, 1);                  // selector over a physical channel
  AddVirtual(104, 20);
  AddVirtual(105, 3, 0, 1, 0);                // no second input
  AddVirtual(106, 3, 0, 1, 2);
  AddVirtual(107, 51);
  AddVirtual(108, 82);
  AddVirtual(109, 87);
  AddVirtual(110, 93);
  AddVirtual(111, 14);
  AddVirtual(112, 65);                        // a filter of the one design that counts
  AddVirtual(113, 65);                        // another design
  AddVirtual(114, 4, 7);                      // plain output type 7
  // The two filter channels share their algorithm and type and differ in the order of the design,
  // 1 here and 2 in the next row. That is enough for the check to take channel 112 and refuse
  // channel 113 for the same requirement.
  AddRow<CRecAlgSettings>(setPath, [](CRecAlgSettings& r) {
    r.VChannelNumber = 112;
    r.Type = 3;
    r.Option = 0;
    r.Order = 1;
  });
  AddRow<CRecAlgSettings>(setPath, [](CRecAlgSettings& r) {
    r.VChannelNumber = 113;
    r.Type = 3;
    r.Order = 2;
  });
  CTestHost& screen = OpenScreen();
  // The check looks the channel up in the open set. No load runs in this test, so the set is
  // opened by hand.
  ASSERT_TRUE(OpenDataFile(screen.ChannelSetDatabase(), setPath));
  // Result 0 means the channel fits and the description stays. 1 means it is missing or of the
  // wrong kind, and the description is emptied. 2 means it fits but is named differently in the
  // set, and the description takes the set's name: channel 1 as "Old" comes back as "EEG". A
  // selector is judged by the channel it selects from: for requirement 8, channel 102 over the
  // z-score channel passes and 103 over a physical channel does not.
  struct Case {
    int channel, required;
    const char16_t* description;
    int result;
    const char16_t* after;
  } cases[] = {
      {1, 0, u"EEG", 0, u"EEG"},        {1, 9, u"EEG", 0, u"EEG"},
      {1, 5, u"EEG", 1, u""},           {1, 0, u"Old", 2, u"EEG"},
      {2, 0, u"EEG", 1, u""},           {101, 8, u"virtual", 0, u"virtual"},
      {102, 8, u"virtual", 0, u"virtual"}, {103, 8, u"virtual", 1, u""},
      {104, 20, u"virtual", 0, u"virtual"}, {104, 22, u"virtual", 1, u""},
      {105, 21, u"virtual", 0, u"virtual"}, {106, 21, u"virtual", 1, u""},
      {107, 22, u"virtual", 0, u"virtual"}, {108, 23, u"virtual", 0, u"virtual"},
      {109, 24, u"virtual", 0, u"virtual"}, {110, 25, u"virtual", 0, u"virtual"},
      {111, 26, u"virtual", 0, u"virtual"}, {112, 26, u"virtual", 0, u"virtual"},
      {113, 26, u"virtual", 1, u""},    {114, 7, u"Old", 2, u"virtual"},
      {114, 0, u"virtual", 1, u""},     {199, 0, u"virtual", 1, u""},
  };
  for (const Case& c : cases) {
    // A copy, because the check writes the new description into its argument.
    CString description = c.description;
    EXPECT_EQ(screen.CheckInstrumentChannel(c.channel, c.required, description), c.result)
        << c.channel << " as " << c.required;
    EXPECT_EQ(description, CString(c.after)) << c.channel << " as " << c.required;
  }
  EXPECT_EQ(screen.GetVirtChannelInputRate(104), 256);
  // Channel 1 is physical, so it has no rate as a virtual channel and the answer is 0.
  EXPECT_EQ(screen.GetVirtChannelInputRate(1), 0);
}

// After a load has closed the channel set, a channel's rate is still read
// from it; a set that cannot be opened as it is answers 0 without a word,
// untouched (the load has told the user about it already).
TEST_F(ScreenFileTest, AChannelsRateIsReadFromTheClosedSetWithoutAWord) {
  AddVirtual(104, 1);
  const std::filesystem::path set = dir.path() / "Channels" / "Session.chs";
  const std::filesystem::path unstamped = dir.path() / "Unstamped.chs";
  // Copied before the screen is opened and loaded, so the copy keeps the state the set had before
  // a load could stamp it.
  std::filesystem::copy_file(set, unstamped);
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_FALSE(screen.ChannelSetDatabase().IsOpen());
  EXPECT_EQ(screen.GetVirtChannelInputRate(104), 256);
  // The set opens, but holds no such channel: the same answer of 0 as for a set that cannot be
  // opened.
  EXPECT_EQ(screen.GetVirtChannelInputRate(105), 0);
  EXPECT_FALSE(screen.ChannelSetDatabase().IsOpen()) << "closed again";

  // Puts the unstamped set in the place of the one the screen uses. The size taken next shows
  // whether reading the rate wrote anything into the file.
  std::filesystem::copy_file(unstamped, set, std::filesystem::copy_options::overwrite_existing);
  const auto size = std::filesystem::file_size(set);
  EXPECT_EQ(screen.GetVirtChannelInputRate(104), 0) << "an earlier version's set";
  EXPECT_EQ(std::filesystem::file_size(set), size) << "nothing stamped";
  // Opening a database can create its file, so the missing set is also checked for not having come
  // into being.
  std::filesystem::remove(set);
  EXPECT_EQ(screen.GetVirtChannelInputRate(104), 0) << "no set";
  EXPECT_FALSE(std::filesystem::exists(set)) << "no empty set made";
  EXPECT_FALSE(screen.ChannelSetDatabase().IsOpen());
  // Covers all the reads above, the failing ones included: none of them showed a message.
  EXPECT_TRUE(responder.Requests().empty());
}

TEST_F(ScreenFileTest, ScreenInfoSetsTheLiveTimeWindowAndComponentsAreKeptOnceCaseSensitively) {
  AddRow<CRecScreenInfo>(screenPath, [](CRecScreenInfo& r) {
    r.DefaultTimeFrame = 12;
    r.DefaultGraphMode = FALSE;
    r.Monitors = 2;
    r.DualMonitor = TRUE;
    // The window is 400 wide, from 10 to 410, which is what the check of the window's rectangle
    // expects.
    r.Left = 10;
    r.Top = 20;
    r.Right = 410;
    r.Bottom = 320;
    r.BackgroundColor = RGB(1, 2, 3);
  });
  CTestHost& screen = OpenScreen();
  // The screen's settings are taken from this record, so it has to be open before they are
  // applied.
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&screen.ScreenInfoRecord(), true));
  EXPECT_TRUE(screen.ApplyScreenInfo());
  EXPECT_EQ(TheReviewState().timeWindow, 12.0);
  EXPECT_EQ(TheReviewState().displayMode, 0);
  // Two settings share one word: the 2 monitors in the upper 16 bits and the dual flag of 1 in the
  // lower.
  EXPECT_EQ(screen.m_monitorWord, 0x00020001u);
  EXPECT_EQ(screen.m_backgroundColor, RGB(1, 2, 3));
  CRect rect;
  screen.GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 400);

  // The second name equals the first and adds nothing; the third differs in the case of one letter
  // and counts as another file, which makes two rows.
  for (const char16_t* name : {u"Rain.wav", u"Rain.wav", u"rain.wav"}) screen.RegisterComponent(name);
  CRecComponents components(&screen.ScreenDatabase());
  components.OpenTable(CADORecordset::openTable, true);
  EXPECT_EQ(components.GetRecordCount(), 2);
}

// The table is rebuilt from what the screen uses now: stale media go,
// names without an extension, templates and descriptions stay.
TEST_F(ScreenFileTest, RebuiltComponentsKeepTemplatesAndListTheMediaInUseNow) {
  // Six old rows, of which three stay. The case of an extension does not matter, as "Guide.TLT"
  // and "about.Xml" show. The last extension decides, so "archive.tlt.zip" goes. "Old.wav" and
  // "Old.bmp" go because nothing uses them any more.
  for (const char16_t* name : {u"Intro", u"Guide.TLT", u"about.Xml", u"Old.wav", u"Old.bmp", u"archive.tlt.zip"})
    AddRow<CRecComponents>(screenPath, [name](CRecComponents& r) { r.FileName = name; });
  // One source of the media in use: a wave file named in a sound row. No instrument is loaded, so
  // the name has to come from the database.
  AddRow<CRecFeedback>(screenPath, [](CRecFeedback& r) {
    r.ControlID = 1;
    r.AudioAbove = 1;
    r.FileNameAbove1 = u"Rain.wav";
  });
  CTestHost& screen = OpenScreen();
  // The other source is the picture of the background, which is set on the screen and not in a row
  // here.
  screen.m_backgroundType = 0;
  screen.m_pictureName = u"Beach.jpg";
  screen.RebuildComponents();
  CRecComponents components(&screen.ScreenDatabase());
  ASSERT_TRUE(components.OpenTable(CADORecordset::openTable, true));
  std::set<CString> names;
  for (; !components.IsEOF(); components.MoveNext()) names.insert(components.FileName);
  // Compared as a set, because the order of the rebuilt rows does not matter.
  EXPECT_EQ(names, (std::set<CString>{u"Intro", u"Guide.TLT", u"about.Xml", u"Rain.wav", u"Beach.jpg"}));
}

}  // namespace

namespace {

class ScreenFeedbackTest : public ScreenFileTest {
 protected:
  // The patch, the tone and the alarm are given for the above side alone, and the file for the
  // below side alone, so a test can see which columns went to which side of the instrument.
  void AddSound(int id, int above, int below = 0, int modeAbove = 0, bool volumeMode = false) {
    AddRow<CRecFeedback>(screenPath, [&](CRecFeedback& r) {
      r.ControlID = id;
      r.AudioAbove = BYTE(above);
      r.AudioBelow = BYTE(below);
      r.FeedbackModeAbove = BYTE(modeAbove);
      r.VolumeMode = volumeMode;
      r.PatchAbove = 73;
      r.LowestToneAbove = 5;
      r.AlarmModeAbove = TRUE;
      r.FileNameBelow1 = u"b.wav";
    });
  }
  // Reads the table itself through a recordset of its own, so it shows which rows were really
  // deleted, whatever the instruments hold.
  std::vector<int> SoundRows(CScreen& screen) {
    std::vector<int> ids;
    CRecFeedback rows(&screen.ScreenDatabase());
    rows.OpenTable(CADORecordset::openTable, true);
    for (; !rows.IsEOF(); rows.MoveNext()) ids.push_back(rows.ControlID);
    return ids;
  }
};

TEST_F(ScreenFeedbackTest, RowsReachTheirInstrumentsAndOnlyRowsOfRemovedInstrumentsAreDeleted) {
  for (int id : {1, 2, 3}) AddControl(id, 2);
  // One sound row more than there are controls: row 4 belongs to no instrument of the screen and
  // is the one that has to go.
  for (int id : {1, 2, 3, 4}) AddSound(id, 3);
  CTestHost& screen = OpenScreen();
  CTestInstrument first(&screen, 1);
  CTestInstrument second(&screen, 2);
  // Instrument 3 is in the screen but not loaded (its channel is not in
  // this session's set); 4 is gone from the screen.
  ASSERT_TRUE(screen.LoadFeedbackRecords());
  EXPECT_EQ(SoundRows(screen), (std::vector<int>{1, 2, 3}));
  // Side 0 is the above side and side 1 the below side. The row asked for sound above alone, so
  // the other side stays without feedback.
  EXPECT_EQ(first.m_feedback.sides[0].kind, kWaveFiles);
  EXPECT_EQ(first.m_feedback.sides[1].kind, kNoFeedback);
  EXPECT_TRUE(first.m_feedback.sides[0].alarm);
}

TEST_F(ScreenFeedbackTest, EditingOneInstrumentsSoundsKeepsTheMidiRowsOfInstrumentsNotLoaded) {
  for (int id : {1, 2, 3}) AddControl(id, 2);
  AddSound(1, kLiveMidi);
  AddSound(2, kWaveFiles);
  AddSound(3, kLiveMidi);  // in the screen, not loaded in this session
  AddSound(4, kLiveMidi);  // gone from the screen
  // Starts from a count that does not match the rows, so the 2 expected at the end has to be
  // written by the code under test.
  AddRow<CRecScreenInfo>(screenPath, [](CRecScreenInfo& r) { r.MIDIToneChannels = 7; });
  CTestHost& screen = OpenScreen();
  CTestInstrument first(&screen, 1);
  CTestInstrument second(&screen, 2);
  ASSERT_TRUE(screen.LoadFeedbackRecords());
  // Reads the sounds of one instrument again, as after an edit. The rows of the others, loaded or
  // not, have to come through unchanged.
  screen.LoadInstrumentFeedback(&second);
  EXPECT_EQ(SoundRows(screen), (std::vector<int>{1, 2, 3}));
  // Instrument 1 is the sole loaded one with MIDI, so it holds the first channel, 0.
  EXPECT_EQ(first.m_midiChannel, 0);
  EXPECT_EQ(second.m_feedback.sides[0].kind, kWaveFiles);
  // Rows 1 and 3 are MIDI. Row 3 counts although its instrument is not loaded, row 2 plays wave
  // files, and row 4 was deleted by the first load.
  EXPECT_EQ(screen.CountMidiFeedbackRows(nullptr, 0), 2);
  CRecScreenInfo info(&screen.ScreenDatabase(), true);
  ASSERT_TRUE(info.OpenTable(CADORecordset::openTable, true));
  EXPECT_EQ(info.MIDIToneChannels, 2) << "the screen's count of MIDI rows follows";
}

TEST_F(ScreenFeedbackTest, MidiInstrumentsGetChannelsButNeverNineAndTargetCountersSwapTheirSides) {
  std::vector<std::unique_ptr<CTestInstrument>> midi;
  // Eleven instruments, enough for the channels to run past 9.
  for (int id = 1; id <= 11; ++id) {
    AddControl(id, 2);
    AddSound(id, kLiveMidi);
  }
  AddControl(12, 19);
  AddSound(12, kLiveMidi, kWaveFiles, 1);  // a target counter with an above mode
  AddControl(13, 2);
  AddSound(13, kLiveMidi, 0, 0, true);  // volume mode with MIDI: ignored
  CTestHost& screen = OpenScreen();
  for (int id = 1; id <= 11; ++id) midi.push_back(std::make_unique<CTestInstrument>(&screen, id));
  CTestInstrument counter(&screen, 12, 19);
  CTestInstrument ignored(&screen, 13);
  ASSERT_TRUE(screen.LoadFeedbackRecords());
  std::vector<int> channels;
  for (auto& instrument : midi) channels.push_back(instrument->m_midiChannel);
  // Counted from zero, channel 9 is the percussion channel of General MIDI, where a patch would
  // not choose an instrument. The first nine get 0 to 8, the tenth skips to 10 and the eleventh
  // gets 11.
  EXPECT_EQ(channels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}));
  // The row has MIDI above and wave files below; on the counter the two change places, so the wave
  // files come to side 0 and MIDI to side 1, along with the alarm and the patch.
  EXPECT_EQ(counter.m_feedback.sides[0].kind, kWaveFiles);
  EXPECT_EQ(counter.m_feedback.sides[1].kind, kLiveMidi);
  EXPECT_TRUE(counter.m_feedback.sides[1].alarm);
  EXPECT_EQ(counter.m_feedback.sides[1].midiPatch, 73);  // the above columns fill the below side
  // The files of the below side start at slot 5, so the first below file is found there even
  // though the sides' kinds were swapped.
  EXPECT_EQ(counter.m_feedback.slots[5].fileName, CString(u"b.wav"));  // files keep their own side
  EXPECT_EQ(ignored.m_feedback.sides[0].kind, kNoFeedback);
  // The count goes by the rows in the database: the eleven, the counter's and the one whose
  // feedback was ignored on loading.
  EXPECT_EQ(screen.CountMidiFeedbackRows(nullptr, 0), 13);
}

// Instruments that keep a text in their [Label] row and use one media
// file; the test's triggers refuse the first one's writes.
class CStoringInstrument : public CTestInstrument {
 public:
  CStoringInstrument(CScreen* screen, int controlId, CString media)
      : CTestInstrument(screen, controlId), media_(std::move(media)) {}
  bool SaveToDatabase() override {
    // Thrown as a pointer to a new object, the MFC way, so whoever catches it has to delete it. It
    // comes before the database is touched, so such a save leaves the row as it was.
    if (!refusedFile.IsEmpty()) throw new CFileException(CFileException::accessDenied, -1, refusedFile);
    CRecLabelInfo row(&m_screen->ScreenDatabase());
    CString query;
    query.Format(u"SELECT * FROM Label WHERE ControlID = %d", m_controlId);
    // A control without a label row is answered with false and not with an exception.
    if (!row.Open(CADORecordset::openQuery, query, false) || row.IsEOF()) return false;
    row.Edit();
    row.Text = text;
    // A refusal by the trigger comes up here, when the edited row is written.
    return row.Update();
  }
  bool RegisterMediaFiles() override {
    // Adds the file to the screen's components; for the first instrument the insert trigger
    // refuses this.
    m_screen->RegisterComponent(media_);
    return true;
  }
  CString text;
  CString refusedFile;  // a file the save cannot write, when given

 private:
  CString media_;
};

class InstrumentStoreTest : public ScreenFileTest {
 protected:
  CTestHost& OpenWithRefusingFirst() {
    for (int id : {1, 2}) {
      AddControl(id, 2);
      AddRow<CRecLabelInfo>(screenPath, [&](CRecLabelInfo& r) {
        r.ControlID = short(id);
        r.Text = u"before";
      });
    }
    CTestHost& screen = OpenScreen();
    // The triggers come after the rows were written, so they meet just the writes of the test
    // itself. ABORT undoes the refused statement alone and leaves what other statements have
    // written. This one stops changes to the first instrument's text.
    EXPECT_TRUE(screen.ScreenDatabase().Execute(
        u"CREATE TRIGGER RefuseFirst BEFORE UPDATE ON Label WHEN OLD.ControlID = 1 "
        u"BEGIN SELECT RAISE(ABORT, 'the first instrument is read only'); END"));
    // Refuses one file name when it is inserted, so the second instrument's file can still be
    // listed.
    EXPECT_TRUE(screen.ScreenDatabase().Execute(
        u"CREATE TRIGGER RefuseFirstMedia BEFORE INSERT ON Components WHEN NEW.FileName = 'first.wav' "
        u"BEGIN SELECT RAISE(ABORT, 'the first media is refused'); END"));
    // Stands ready for the one message that each of these tests expects.
    responder.OnMessageBox(u"", IDOK);
    // The refused instrument is added ahead of the other, so that the tests show the work going on
    // after a failure.
    first = AddTestInstrument<CStoringInstrument>(1, u"first.wav");
    second = AddTestInstrument<CStoringInstrument>(2, u"second.wav");
    return screen;
  }
  static std::vector<CString> Texts(CTestHost& screen) {
    std::vector<CString> texts;
    CRecLabelInfo rows(&screen.ScreenDatabase());
    // Sorted by id, so the first text belongs to the first instrument and the second to the
    // second.
    EXPECT_TRUE(rows.Open(CADORecordset::openQuery, u"SELECT * FROM Label ORDER BY ControlID", true));
    for (; !rows.IsEOF(); rows.MoveNext()) texts.push_back(rows.Text);
    return texts;
  }
  static std::vector<CString> Components(CTestHost& screen) {
    std::vector<CString> names;
    CRecComponents rows(&screen.ScreenDatabase());
    EXPECT_TRUE(rows.OpenTable(CADORecordset::openTable, true));
    for (; !rows.IsEOF(); rows.MoveNext()) names.push_back(rows.FileName);
    return names;
  }
  CStoringInstrument* first = nullptr;
  CStoringInstrument* second = nullptr;
};

TEST_F(InstrumentStoreTest, OneInstrumentsRefusedSaveIsToldAndTheOthersIsKept) {
  CTestHost& screen = OpenWithRefusingFirst();
  for (CStoringInstrument* instrument : {first, second}) {
    instrument->text = u"after";
    // Marks the instrument as changed, which is what the save below goes by.
    instrument->m_bModified = true;
  }
  screen.SaveModifiedInstruments();
  // One message for two saves: the first is reported and the second goes through in silence.
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].type & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_FALSE(responder.Requests()[0].text.empty()) << "the database's description";
  // The refused row still has its old text, and the other instrument's new text is stored.
  EXPECT_EQ(Texts(screen), (std::vector<CString>{u"before", u"after"}));
}

TEST_F(InstrumentStoreTest, OneInstrumentsUnwritableFileIsToldAndTheOthersSaveIsKept) {
  CTestHost& screen = OpenWithRefusingFirst();
  for (CStoringInstrument* instrument : {first, second}) {
    instrument->text = u"after";
    instrument->m_bModified = true;
  }
  // Now the save fails at a file before it reaches the database, so the update trigger plays no
  // part and the failure arrives as a file exception.
  first->refusedFile = u"first.tpl";
  screen.SaveModifiedInstruments();
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].type & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
  // The file's name in the message shows that the report came from the file exception and not from
  // the database.
  EXPECT_NE(responder.Requests()[0].text.find(u"first.tpl"), std::u16string::npos) << "the file's own report";
  EXPECT_EQ(Texts(screen), (std::vector<CString>{u"before", u"after"}));
}

TEST_F(InstrumentStoreTest, OneInstrumentsRefusedMediaIsToldAndTheOthersIsListed) {
  CTestHost& screen = OpenWithRefusingFirst();
  // Asks each instrument for its media files. The first one's insert is refused and reported, and
  // the second one still gets its turn.
  screen.RegisterInstrumentMediaFiles();
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].type & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(Components(screen), (std::vector<CString>{u"second.wav"}));
}

}  // namespace
