// The MIDI splitter on the canvas with the program folder's real MIDI
// player: the voices of a MIDI file made here, named by the player, moved
// between the free list and the inputs, both previews played on SDL's dummy
// audio driver, the voices written on OK, the one splitter a screen may
// hold and its deletion with its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "DialogTextFit.h"
#include "MenuLines.h"
#include "MidiFileWriter.h"
#include "ScopedEnvironment.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/CSplitterInstrument.h"
#include "designer/settings/CSplitterSettings.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ProgramControls.h"
#include "win32/Utf.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

using SP = CSplitterSettings;

// A song of twelve voices: twelve melodic channels, each set to its own
// program before the first note, then one short note each.
void WriteTwelveVoices(const fs::path& file) {
  // Kept apart until the end so that every program change can be put ahead of the first note.
  std::vector<midi_file::Event> programs, notes;
  // Counts only the channels used, so the skipped channel leaves no gap: channel 8 gets program 1
  // + 10 * 8 = 81, channel 10 gets 91, and the last one, channel 12, gets 111, still inside the 0
  // to 127 a MIDI data byte can hold.
  int voice = 0;
  for (int channel = 0; channel < 13; ++channel) {
    if (channel == 9) continue;  // the drums are no melodic voice
    const auto status = static_cast<uint8_t>(channel);
    programs.push_back({0, {static_cast<uint8_t>(0xC0 | status), static_cast<uint8_t>(1 + 10 * voice++)}});
    notes.push_back({0, {static_cast<uint8_t>(0x90 | status), 60, 90}});
  }
  // The note-offs follow in a second pass because all notes sound together: every note-on is at
  // tick 0 and every note-off at tick 900.
  for (int channel = 0; channel < 13; ++channel)
    if (channel != 9) notes.push_back({900, {static_cast<uint8_t>(0x80 | channel), 60, 0}});
  // All events at tick 0 share one time, so their place in the vector alone puts the programs
  // before the notes.
  programs.insert(programs.end(), notes.begin(), notes.end());
  midi_file::WriteMidi(file.string(), programs, 960);
}

// Reads the second column of the input list. Inputs count from 1 and list rows from 0, so input 5
// is row 4. The buffer starts zeroed, so a row that gives no text reads as an empty string.
std::u16string InputConnection(HWND dialog, int input) {
  char16_t text[128] = {};
  LVITEM item{};
  item.iSubItem = 1;
  item.pszText = text;
  item.cchTextMax = 128;
  SendDlgItemMessage(dialog, CSplitterSettings::kInputList, LVM_GETITEMTEXT, static_cast<WPARAM>(input - 1),
                     reinterpret_cast<LPARAM>(&item));
  return text;
}

// Returns the item data of the entries in list order; the tests use it as the zero-based voice
// number. If the control cannot be reached, the count is zero or negative, the loop does not run
// and the result is empty.
std::vector<int> ListData(HWND dialog, int list) {
  std::vector<int> data;
  const int count = static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) data.push_back(static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETITEMDATA, i, 0)));
  return data;
}

// LB_GETTEXT takes no buffer size, so an entry must fit in 127 characters and the terminator.
std::u16string ListText(HWND dialog, int list, int index) {
  char16_t text[128] = {};
  SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

// Selects the entries of a multiple-selection list holding those voices.
void SelectVoices(HWND dialog, int list, const std::vector<int>& voices) {
  // Index -1 with FALSE clears the whole selection. Without this, entries chosen by an earlier
  // call would be added along with the new ones.
  SendDlgItemMessage(dialog, list, LB_SETSEL, FALSE, -1);
  // Voices are looked up by item data, not by position, because positions shift once voices have
  // left the list. A voice that is not in the list is passed over silently.
  const std::vector<int> data = ListData(dialog, list);
  for (size_t i = 0; i < data.size(); ++i)
    if (std::find(voices.begin(), voices.end(), data[i]) != voices.end())
      SendDlgItemMessage(dialog, list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
}

// No notification has to be sent by hand here: a list view tells its parent of a state change made
// by message, unlike the combo box and list box below.
void SelectInput(HWND dialog, int input) {
  LVITEM item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendDlgItemMessage(dialog, SP::kInputList, LVM_SETITEMSTATE, static_cast<WPARAM>(input - 1),
                     reinterpret_cast<LPARAM>(&item));
}

// Index 0 is "None", 1 the Alpha bar and 2 the Beta bar. CB_SETCURSEL does not notify the parent,
// so CBN_SELCHANGE is sent afterwards as a user's choice would cause; without it the dialog would
// not learn of the new connection.
void ChooseConnection(HWND dialog, int index) {
  SendDlgItemMessage(dialog, SP::kInstruments, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(SP::kInstruments, CBN_SELCHANGE),
              reinterpret_cast<LPARAM>(GetDlgItem(dialog, SP::kInstruments)));
}

// The search starts at the top (-1) and matches by prefix, so the name must not be the beginning
// of an earlier entry. LB_SELECTSTRING does not notify the parent either, hence the LBN_SELCHANGE.
void HighlightFile(HWND dialog, const char16_t* name) {
  SendDlgItemMessage(dialog, SP::kFiles, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(SP::kFiles, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, SP::kFiles)));
}

// Ends a dialog a driver left open, as the user gives up.
win32::ModalAnswer GiveUpIfOpenDialog(HWND d) {
  // ContinueModal stays true until the dialog has been ended. A dialog that OK already closed
  // therefore gets no further answer, and only one still open is cancelled, so that a failed
  // expectation does not leave the test waiting in it.
  CWnd* dialog = CWnd::FromHandlePermanent(d);
  return dialog && dialog->ContinueModal() ? win32::ModalAnswer(IDCANCEL) : std::nullopt;
}

// Each test starts from a fresh screen with two bargraphs, control ids 3 and 4, that serve as
// connections for the splitter's inputs, and from a Midi folder with two files. A test that needs
// a stored splitter adds it before the run is started, so that it is loaded with the screen.
class DesignerSplitter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(RegisterProgramControls(), 1);
    // Set before any test starts a run, so that SDL finds it when the player opens its audio
    // device.
    environment.Set("SDL_AUDIODRIVER", "dummy");
    LoadDesignerTexts();
    ConversionMode = 0;
    screen = SuitePath(root.AddScreen("Split.scr"));
    fs::create_directories(root.Root() / "Midi");
    WriteTwelveVoices(root.Root() / "Midi" / "twelve.mid");
    // Same content as twelve.mid under another name, so a test can tell the files apart only by
    // name and not by their voices.
    WriteTwelveVoices(root.Root() / "Midi" / "other.mid");
    for (int id : {3, 4}) AddBargraph(id);
  }
  // The review state is reached through a global accessor and outlives the fixture. A splitter
  // left marked as present, or a pointer to an instrument that is gone, would otherwise carry over
  // into the next test.
  void TearDown() override {
    TheReviewState().currentInstrument = nullptr;
    TheReviewState().splitterPresent = false;
  }

  void AddBargraph(int controlId) {
    AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
      r.ControlID = short(controlId);
      r.Type = 5;
      // Id 3 starts at 190 and id 4 at 250; with a width of 50 the bars stand side by side with a
      // gap of 10.
      r.Left = 10 + 60 * controlId;
      r.Top = 10;
      r.Width = 50;
      r.Height = 100;
      r.Name = controlId == 3 ? u"Alpha bar" : u"Beta bar";
    });
    AddRow<CRecBargraph>(screen, [&](CRecBargraph& r) {
      r.ControlID = short(controlId);
      r.ChannelNumber = 1;
      r.YMax = 100;
      r.Threshold = true;
      r.ThresholdValue = 50;
    });
  }
  // A splitter stored on the screen with control id 9 and two inputs of
  // voices.
  void AddStoredSplitter() {
    // Three tables describe the stored splitter, joined by control id 9 where they carry one: its
    // place on the screen, its band row with the file and connections, and its voices.
    AddRow<CRecControlInfo>(screen, [](CRecControlInfo& r) {
      r.ControlID = 9;
      r.Type = CSplitterInstrument::kType;
      r.Left = 400;
      r.Width = 32;
      r.Height = 38;
    });
    AddRow<CRecBand>(screen, [](CRecBand& r) {
      r.ControlID = 9;
      r.FileName = u"twelve.mid";
      r.NumberOfTracks = 12;
      // Input 1 is connected to the Alpha bar, control 3; the other inputs keep the defaults of
      // the row.
      r.InstrumentIDCh1 = 3;
      r.InstrumentNameCh1 = u"Alpha bar";
    });
    // One row for input 1. A VoiceCount of 2 makes only Index1 and Index2 count, so the input
    // holds voices 4 and 7 of the twelve.
    AddRow<CRecSplittedVoices>(screen, [](CRecSplittedVoices& r) {
      r.InputNumber = 1;
      r.VoiceCount = 2;
      r.Index1 = 4;
      r.Index2 = 7;
    });
  }
  // The names are set on the loaded instruments because the connection list and the stored
  // InstrumentName fields are compared with them. A bar that is not found is left out without a
  // failure here.
  static void NameBars(CEditor& canvas) {
    for (int id : {3, 4})
      if (CInstrument* bar = canvas.FindInstrument(-1, id, true)) bar->m_name = id == 3 ? u"Alpha bar" : u"Beta bar";
  }
  // The tool bar button is the visible sign of whether another splitter may be placed.
  static bool ButtonEnabled(CEditor& canvas) {
    return canvas.InstrumentToolBar().GetToolBarCtrl().IsButtonEnabled(design::CSplitterInstrument::kToolButton) !=
           FALSE;
  }
  // The stored voices by input: (input, voices).
  static std::vector<std::pair<int, std::vector<int>>> StoredVoices(CEditor& canvas) {
    std::vector<std::pair<int, std::vector<int>>> stored;
    CRecSplittedVoices row(&canvas.ScreenDatabase());
    if (!row.OpenTable(CADORecordset::openTable, true)) return stored;
    for (row.MoveFirst(); !row.IsEOF(); row.MoveNext()) {
      // The row has ten separate fields, gathered here so that VoiceCount can cut them: a count of
      // 2 with indexes 4 and 7 gives {4, 7}. The count must lie between 0 and 10 to stay inside
      // the array.
      const short all[] = {row.Index1, row.Index2, row.Index3, row.Index4, row.Index5,
                           row.Index6, row.Index7, row.Index8, row.Index9, row.Index10};
      stored.emplace_back(row.InputNumber, std::vector<int>(all, all + row.VoiceCount));
    }
    return stored;
  }
  static int CountBandRows(CEditor& canvas) {
    CRecBand row(&canvas.ScreenDatabase());
    // -1 keeps a table that could not be opened apart from an empty one, so a check for 0 rows
    // cannot pass by accident.
    if (!row.OpenTable(CADORecordset::openTable, true)) return -1;
    int rows = 0;
    for (row.MoveFirst(); !row.IsEOF(); row.MoveNext()) ++rows;
    return rows;
  }

  ScopedEnvironment environment;
  DataRoot root;
  CString screen;
};

TEST_F(DesignerSplitter, VoicesMoveBetweenTheFreeListAndTheInputsAndArePreviewed) {
  HeldRun run(u"Split.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The bars own the control ids 3 and 4, so 4 is the highest id in use before the splitter is
  // placed.
  canvas->m_maxControlId = 4;
  NameBars(*canvas);
  ASSERT_TRUE(ButtonEnabled(*canvas));
  win32::ScriptedResponder responder;
  std::vector<std::u16string> asked;
  // The question asked when another file is to replace the selected one; No must leave the
  // assignment untouched.
  responder.OnMessageBox(PanelsmithText(326).GetString(), IDNO);
  responder.OnMessageBox(u"", IDOK);
  design::CSplitterInstrument* splitter = nullptr;
  // This runs while PlaceNewInstrument below is still under way: placing a new splitter opens its
  // settings, and the outcome of the dialog decides whether it is placed.
  responder.OnDialog(SP::IDD, [&](HWND d) -> win32::ModalAnswer {
    EXPECT_FALSE(testsupport::Enabled(d, SP::kSelectFile)) << "no file highlighted yet";
    HighlightFile(d, u"twelve.mid");
    ClickButton(d, SP::kSelectFile);
    EXPECT_EQ(testsupport::DialogItemText(d, SP::kVoiceCount), std::u16string(PanelsmithText(325).GetString()) + u"12");
    const std::vector<int> all = ListData(d, SP::kFreeVoices);
    EXPECT_EQ(all.size(), 12u);
    const std::u16string firstName = all.empty() ? std::u16string() : ListText(d, SP::kFreeVoices, 0);
    EXPECT_FALSE(firstName.empty()) << "the player names the voices";
    // Input 2 takes voice 0.
    SelectInput(d, 2);
    EXPECT_EQ(SendDlgItemMessage(d, SP::kInstruments, CB_GETCOUNT, 0, 0), 3) << "None and the two bars";
    ChooseConnection(d, 1);
    EXPECT_EQ(InputConnection(d, 2), u"Alpha bar");
    SelectVoices(d, SP::kFreeVoices, {0});
    ClickButton(d, SP::kAddVoices);
    EXPECT_EQ(ListData(d, SP::kInputVoices), (std::vector<int>{0}));
    EXPECT_EQ(ListText(d, SP::kInputVoices, 0), firstName);
    // Input 5 does not see it, takes eight voices and may take two more.
    SelectInput(d, 5);
    EXPECT_TRUE(ListData(d, SP::kInputVoices).empty());
    // Voice 0 went to input 2, so it must be missing from both lists while input 5 is selected: a
    // voice belongs to one input at most.
    const std::vector<int> free = ListData(d, SP::kFreeVoices);
    EXPECT_EQ(std::count(free.begin(), free.end(), 0), 0) << "a voice of input 2 is not free for input 5";
    ChooseConnection(d, 2);
    SelectVoices(d, SP::kFreeVoices, {1, 2, 3, 4, 5, 6, 7, 8});
    ClickButton(d, SP::kAddVoices);
    // An input holds at most ten voices. With eight taken, 10 - 8 = 2 are left, so adding three is
    // refused as a whole and the count stays at 8 instead of being filled up to 10.
    SelectVoices(d, SP::kFreeVoices, {9, 10, 11});
    const size_t boxesBefore = responder.Requests().size();
    ClickButton(d, SP::kAddVoices);
    EXPECT_EQ(responder.Requests().size(), boxesBefore + 1);
    if (responder.Requests().size() > boxesBefore)
      EXPECT_EQ(responder.Requests().back().text, u"You can add only 2 musical voices to be inhibited by this input.");
    EXPECT_EQ(ListData(d, SP::kInputVoices).size(), 8u);
    EXPECT_EQ(InputConnection(d, 2), u"Alpha bar");
    EXPECT_EQ(InputConnection(d, 5), u"Beta bar");
    // "None" gives them back.
    ChooseConnection(d, 0);
    EXPECT_EQ(InputConnection(d, 2), u"Alpha bar");
    EXPECT_EQ(InputConnection(d, 5), u"");
    EXPECT_TRUE(ListData(d, SP::kInputVoices).empty());
    // The eight voices of input 5 are free again and only voice 0 stays with input 2: 12 - 1 = 11.
    EXPECT_EQ(ListData(d, SP::kFreeVoices).size(), 11u);
    // Input 5 is connected again and given voice 11 alone, which is what the stored rows are
    // compared with after OK.
    ChooseConnection(d, 2);
    SelectVoices(d, SP::kFreeVoices, {11});
    ClickButton(d, SP::kAddVoices);
    // Both previews through the player.
    ClickButton(d, SP::kPlayVoices);
    // While one preview plays, its Stop button is the way out and the other preview cannot be
    // started; during the file preview the file list is locked as well.
    EXPECT_TRUE(testsupport::Enabled(d, SP::kStopVoices));
    EXPECT_FALSE(testsupport::Enabled(d, SP::kPlayFile));
    ClickButton(d, SP::kStopVoices);
    EXPECT_TRUE(testsupport::Enabled(d, SP::kPlayVoices));
    ClickButton(d, SP::kPlayFile);
    EXPECT_TRUE(testsupport::Enabled(d, SP::kStopFile));
    EXPECT_FALSE(testsupport::Enabled(d, SP::kFiles));
    ClickButton(d, SP::kStopFile);
    EXPECT_FALSE(testsupport::Enabled(d, SP::kStopFile));
    // Another file is refused with No: everything stays.
    HighlightFile(d, u"other.mid");
    ClickButton(d, SP::kSelectFile);
    EXPECT_EQ(testsupport::DialogItemText(d, SP::kSelectedFile), u"twelve.mid");
    SelectInput(d, 2);
    EXPECT_EQ(ListData(d, SP::kInputVoices), (std::vector<int>{0}));
    // A refused OK shows a message box, so an unchanged number of requests means it was accepted.
    // Otherwise the dialog is cancelled and the refusal's text reported, or the dialog would stay
    // open.
    const size_t beforeOk = responder.Requests().size();
    ClickButton(d, IDOK);
    if (responder.Requests().size() == beforeOk) return std::nullopt;
    ADD_FAILURE() << "OK was refused: " << win32::ToUtf8(responder.Requests().back().text);
    return IDCANCEL;
  });
  splitter = new design::CSplitterInstrument(canvas);
  ASSERT_TRUE(canvas->PlaceNewInstrument(splitter, CPoint(400, 10)));
  for (const auto& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) asked.push_back(request.text);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), PanelsmithText(6183).GetString()), 0) << "the player worked";
  // Counted by its beginning, the question came up exactly once: choosing the first file did not
  // ask, choosing the second did.
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                          [](const std::u16string& t) { return t.find(PanelsmithText(326).GetString()) == 0; }),
            1);
  // Checked before SaveToDatabase is called, since OK itself writes the voices. Inputs without
  // voices get no row.
  EXPECT_EQ(StoredVoices(*canvas), (std::vector<std::pair<int, std::vector<int>>>{{2, {0}}, {5, {11}}}));
  EXPECT_FALSE(ButtonEnabled(*canvas)) << "a screen holds one splitter";
  EXPECT_TRUE(TheReviewState().splitterPresent);
  ASSERT_TRUE(splitter->SaveToDatabase());
  // The band row is read after the save. The number at the end of each field is the input: input 2
  // leads to control 3 and input 5 to control 4.
  CRecBand band(&canvas->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(band, splitter->m_controlId), CInstrument::kLoaded);
  EXPECT_EQ(band.FileName, u"twelve.mid");
  EXPECT_EQ(band.NumberOfTracks, 12);
  EXPECT_EQ(band.InstrumentIDCh2, 3);
  EXPECT_EQ(band.InstrumentNameCh2, u"Alpha bar");
  EXPECT_EQ(band.InstrumentIDCh5, 4);
  band.Close();
  run.RunToEnd();
}

// OK takes only a whole assignment: a file, and every input either with a
// connection and voices or with neither; each refusal names what is missing
// and keeps the dialog, and nothing is written before the last OK.
TEST_F(DesignerSplitter, OkRefusesAFileOrInputLeftHalfSet) {
  HeldRun run(u"Split.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  canvas->m_maxControlId = 4;
  NameBars(*canvas);
  // Builds the expected refusal from a text with a placeholder for the input number.
  auto numbered = [](int text, int input) {
    CString shown;
    shown.Format(PanelsmithText(text).GetString(), input);
    return std::u16string(shown.GetString());
  };
  // One attempt at OK: the action changes the dialog, then the click must bring the given refusal.
  struct Step {
    const char* what;
    std::function<void(HWND)> act;
    std::u16string refusal;  // empty: OK is taken
  };
  // The steps build on each other in one open dialog, so their order matters. Each action
  // completes what the previous refusal asked for and leaves the next thing missing: input 3 gets
  // its voice in the same step that gives input 4 voices without a connection.
  const std::vector<Step> steps = {
      {"no file", [](HWND) {}, PanelsmithText(429).GetString()},
      {"a file without inputs",
       [](HWND d) {
         HighlightFile(d, u"twelve.mid");
         ClickButton(d, SP::kSelectFile);
       },
       PanelsmithText(430).GetString()},
      {"input 3 connected without voices",
       [](HWND d) {
         SelectInput(d, 3);
         ChooseConnection(d, 1);
       },
       numbered(442, 3)},
      {"input 4 with voices but no connection",
       [](HWND d) {
         SelectVoices(d, SP::kFreeVoices, {0});
         ClickButton(d, SP::kAddVoices);
         SelectInput(d, 4);
         SelectVoices(d, SP::kFreeVoices, {1, 2});
         ClickButton(d, SP::kAddVoices);
       },
       numbered(444, 4)},
      {"both inputs whole", [](HWND d) { ChooseConnection(d, 2); }, u""},
  };
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  responder.OnDialog(SP::IDD, [&](HWND d) -> win32::ModalAnswer {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.act(d);
      // Taken after the action, so that only boxes caused by the click on OK are counted.
      const size_t before = responder.Requests().size();
      ClickButton(d, IDOK);
      const std::vector<win32::ModalRequest> requests = responder.Requests();
      if (step.refusal.empty()) {
        EXPECT_EQ(requests.size(), before) << "taken without a word";
        break;
      }
      // The tables are read while the dialog is still open, which shows that a refused OK leaves
      // nothing behind, not even for the inputs already complete.
      EXPECT_TRUE(StoredVoices(*canvas).empty()) << "nothing written yet";
      if (requests.size() != before + 1) {
        ADD_FAILURE() << "not refused";
        return IDCANCEL;
      }
      EXPECT_EQ(requests.back().text, step.refusal);
      EXPECT_EQ(requests.back().type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    }
    // Reached after the accepted OK as well, where the dialog has already ended and no answer is
    // given.
    return GiveUpIfOpenDialog(d);
  });
  auto* splitter = new design::CSplitterInstrument(canvas);
  ASSERT_TRUE(canvas->PlaceNewInstrument(splitter, CPoint(400, 10)));
  EXPECT_EQ(StoredVoices(*canvas), (std::vector<std::pair<int, std::vector<int>>>{{3, {0}}, {4, {1, 2}}}));
  run.RunToEnd();
}

TEST_F(DesignerSplitter, TheSettingsShowEveryCaptionWhole) {
  AddStoredSplitter();
  HeldRun run(u"Split.scr Home Set.chs 16");
  ASSERT_NE(run.Canvas(), nullptr);
  auto* splitter = dynamic_cast<design::CSplitterInstrument*>(run.Canvas()->FindInstrument(-1, 9, true));
  ASSERT_NE(splitter, nullptr);
  // Starts with a value no success leaves behind: if the dialog never opened, the comparison with
  // an empty list below would fail.
  std::vector<int> unnamed{-1};
  std::string clipped;
  win32::ScriptedResponder responder;
  responder.OnDialog(SP::IDD, [&](HWND d) -> win32::ModalAnswer {
    unnamed = textfit::UnnamedShownItems(d, {SP::kFilesLabel, SP::kPlayFile, SP::kStopFile, SP::kSelectFile,
                                             SP::kSelectedLabel, SP::kAddVoices, SP::kRemoveVoices, SP::kPlayVoices,
                                             SP::kStopVoices, SP::kInstrumentsLabel, SP::kLoop, IDOK, IDCANCEL});
    clipped = textfit::ClippedTexts(d, "splitter settings");
    ClickButton(d, IDCANCEL);
    return std::nullopt;
  });
  // False because the dialog was cancelled.
  EXPECT_FALSE(splitter->EditSplitterSettings());
  EXPECT_EQ(unnamed, std::vector<int>{});
  EXPECT_EQ(clipped, "");
  run.RunToEnd();
}

// Runs the messages until `done`; false when it has not come in 20 s.
bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG msg;
    // Empties the queue before the condition is looked at again; the short sleep then keeps the
    // wait from using a whole processor core.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A preview that plays to the end of the song gives the buttons back by
// itself, as its Stop button would.
TEST_F(DesignerSplitter, APreviewPlayedToItsEndEndsByItself) {
  AddStoredSplitter();
  HeldRun run(u"Split.scr Home Set.chs 16");
  ASSERT_NE(run.Canvas(), nullptr);
  auto* splitter = dynamic_cast<design::CSplitterInstrument*>(run.Canvas()->FindInstrument(-1, 9, true));
  ASSERT_NE(splitter, nullptr);
  win32::ScriptedResponder responder;
  responder.OnDialog(SP::IDD, [&](HWND d) -> win32::ModalAnswer {
    // The file is only highlighted and not selected, so the splitter keeps twelve.mid and the
    // voices preview further down still has its stored input.
    HighlightFile(d, u"other.mid");
    ClickButton(d, SP::kPlayFile);
    EXPECT_FALSE(testsupport::Enabled(d, SP::kPlayFile));
    EXPECT_TRUE(PumpUntil([&] { return testsupport::Enabled(d, SP::kPlayFile); })) << "the file preview ran on";
    EXPECT_TRUE(testsupport::Enabled(d, SP::kFiles));
    EXPECT_TRUE(testsupport::Enabled(d, SP::kPlayVoices));
    EXPECT_FALSE(testsupport::Enabled(d, SP::kStopFile));
    // Input 1 is the one with stored voices, 4 and 7, so there is something to play.
    SelectInput(d, 1);
    ClickButton(d, SP::kPlayVoices);
    EXPECT_TRUE(testsupport::Enabled(d, SP::kStopVoices));
    EXPECT_TRUE(PumpUntil([&] { return testsupport::Enabled(d, SP::kPlayVoices); })) << "the voices preview ran on";
    EXPECT_FALSE(testsupport::Enabled(d, SP::kStopVoices));
    ClickButton(d, IDCANCEL);
    return std::nullopt;
  });
  EXPECT_FALSE(splitter->EditSplitterSettings());
  run.RunToEnd();
}

TEST_F(DesignerSplitter, ALoadedSplitterKeepsItsRowsUntilItsDeletionIsConfirmed) {
  AddStoredSplitter();
  HeldRun run(u"Split.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* splitter = dynamic_cast<design::CSplitterInstrument*>(canvas->FindInstrument(-1, 9, true));
  ASSERT_NE(splitter, nullptr);
  EXPECT_FALSE(ButtonEnabled(*canvas)) << "no second splitter from the tool bar";
  {
    MenuRecorder recorder(splitter);
    // Coordinates of -1, -1 are how Windows marks a context menu opened by keyboard. There is no
    // mouse position then, so the menu needs a place of its own.
    splitter->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(splitter->m_hWnd), MAKELPARAM(-1, -1));
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].lines,
              (std::vector<std::string>{"6002 Instrument Settings", "-", "6007 Delete Instrument"}))
        << "nor from its menu";
    // Asked for from the keyboard, at the corner of its picture.
    CPoint corner(0, 0), origin(0, 0);
    splitter->GetDlgItem(design::CSplitterInstrument::kPictureId)->ClientToScreen(&corner);
    splitter->ClientToScreen(&origin);
    // If the picture's corner fell on that of the splitter's window, the next check could not tell
    // which of the two the menu was placed at.
    ASSERT_NE(corner, origin);
    EXPECT_EQ(CPoint(recorder.shown[0].point), corner);
  }
  const std::vector<std::pair<int, std::vector<int>>> stored{{1, {4, 7}}};
  ASSERT_EQ(StoredVoices(*canvas), stored);
  {
    // The settings show the stored voices apart from the free ones.
    win32::ScriptedResponder responder;
    responder.OnDialog(SP::IDD, [](HWND d) -> win32::ModalAnswer {
      // The twelve voices of the file less the two stored for input 1 leave ten.
      EXPECT_EQ(ListData(d, SP::kFreeVoices).size(), 10u);
      SelectInput(d, 1);
      EXPECT_EQ(ListData(d, SP::kInputVoices), (std::vector<int>{4, 7}));
      ClickButton(d, IDCANCEL);
      return std::nullopt;
    });
    EXPECT_FALSE(splitter->EditSplitterSettings());
  }
  win32::ScriptedResponder responder;
  // The same question is answered twice, first No and then Yes, so both outcomes are checked on
  // one splitter.
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDNO, 1);
  EXPECT_FALSE(splitter->DeleteAtDesignTime()) << "answered No";
  EXPECT_EQ(StoredVoices(*canvas), stored);
  EXPECT_EQ(CountBandRows(*canvas), 1);
  EXPECT_FALSE(ButtonEnabled(*canvas));
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES, 1);
  // After a confirmed deletion the splitter pointer is not used again; the remaining checks go
  // through the canvas.
  EXPECT_TRUE(splitter->DeleteAtDesignTime());
  EXPECT_TRUE(StoredVoices(*canvas).empty());
  EXPECT_EQ(CountBandRows(*canvas), 0);
  EXPECT_TRUE(ButtonEnabled(*canvas));
  EXPECT_FALSE(TheReviewState().splitterPresent);
  run.RunToEnd();
}

// The voices are written at the settings' OK, before the screen is saved:
// a splitter deleted before that takes them along, so no screen keeps
// voices of a splitter it no longer has.
TEST_F(DesignerSplitter, AnUnsavedSplitterTakesTheVoicesItsSettingsWroteAlong) {
  HeldRun run(u"Split.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  canvas->m_maxControlId = 4;
  NameBars(*canvas);
  win32::ScriptedResponder responder;
  responder.OnDialog(SP::IDD, [](HWND d) -> win32::ModalAnswer {
    HighlightFile(d, u"twelve.mid");
    ClickButton(d, SP::kSelectFile);
    SelectInput(d, 3);
    ChooseConnection(d, 1);
    // Two voices that are not neighbours, so the stored row shows that the chosen numbers are kept
    // and not just a count.
    SelectVoices(d, SP::kFreeVoices, {0, 5});
    ClickButton(d, SP::kAddVoices);
    ClickButton(d, IDOK);
    return GiveUpIfOpenDialog(d);
  });
  auto* splitter = new design::CSplitterInstrument(canvas);
  ASSERT_TRUE(canvas->PlaceNewInstrument(splitter, CPoint(400, 10)));
  // The voices must be in the table at this point although SaveToDatabase was never called;
  // otherwise the empty table after the deletion would prove nothing.
  ASSERT_EQ(StoredVoices(*canvas), (std::vector<std::pair<int, std::vector<int>>>{{3, {0, 5}}}));
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES, 1);
  EXPECT_TRUE(splitter->DeleteAtDesignTime());
  EXPECT_TRUE(StoredVoices(*canvas).empty());
  EXPECT_TRUE(ButtonEnabled(*canvas));
  run.RunToEnd();
}

}  // namespace
