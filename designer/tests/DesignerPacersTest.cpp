// The breathing pacer, the pacer child and the binaural-beat pacer on a
// held canvas: made with or without a channel, their colour question, the
// child's parents, the default and loaded phases, and the designer's save
// that refuses to write a row the file has lost.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "MenuLines.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CEditor.h"
#include "designer/CSelectParent.h"
#include "designer/design_time/CBBPacerInstrument.h"
#include "designer/design_time/CEPInstrument.h"
#include "designer/design_time/CPacerChildInstrument.h"
#include "designer/design_time/CPacerInstrument.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "instruments/CBBPacerSettings.h"
#include "instruments/CEPSettings.h"
#include "instruments/CPacerSettings.h"
#include "designer/CShowComputations.h"
#include "instruments/CInstrument.h"
#include "instruments/CShowConnectedChannels.h"
#include "instruments/CSoundSelect.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ProgramControls.h"
#include "win32/Responder.h"
#include "mfc/CToolBar.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// Message texts are looked up by number and turned into std::u16string, the type in which the
// responder's patterns and recorded request texts are compared below.
std::u16string PanelsmithTextOf(int number) { return PanelsmithText(number).GetString(); }

// Fixture for tests that run the designer on a held canvas. A test writes its rows into the screen
// and channel set files first, then calls Open(), because the loaded instruments come from what
// the files hold at that moment. Answers for dialogs are registered on a ScriptedResponder before
// the step that raises them.
class DesignerPacers : public ::testing::Test {
 protected:
  // The texts have to be loaded before a test asks for one by number. ConversionMode is a global
  // that several tests change, so it is put back here in case an assertion ended an earlier test
  // before its own reset. Physical channel 1 is the "Respiration" that the pacers connect to.
  void SetUp() override {
    ASSERT_GE(RegisterProgramControls(), 1);
    LoadDesignerTexts();
    ConversionMode = 0;
    screen = root.AddScreen("Pace.scr");
    AddRow<CRecPhysChan>(SuitePath(root.ChannelSet()), [](CRecPhysChan& r) {
      r.PChannelNumber = 1;
      r.Description = u"Respiration";
    });
  }
  // The fixture's members, the run among them, are destroyed after TearDown. Clearing the global
  // pointer first keeps it from outliving the instrument it may point to.
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

  // Writes only the layout row that says which kind of instrument stands where. The caller adds
  // the row of the kind's own table under the same control id. Left moves by 30 per id, so id 2
  // stands at 70 and id 3 at 100.
  void AddControl(int id, int type) {
    AddRow<CRecControlInfo>(SuitePath(screen), [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
      r.Left = 10 + 30 * id;
      r.Top = 10;
      r.Width = 200;
      r.Height = 120;
    });
  }
  // The evoked-potential channel the stimulus instrument takes.
  void AddFlashResponseChannel() {
    // Number 120 is what the stimulus tests later expect in m_channel, both for a loaded
    // instrument and for one newly placed through the channel dialog.
    AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
      r.VChannelNumber = 120;
      r.OutputType = 7;
      r.Description = u"Flash response";
    });
  }
  void Open() {
    // Starts the run on the screen and channel set as they are now; rows added to the files
    // afterwards are not part of this load. The assertion below ends only this helper, not the
    // test that called it.
    run = std::make_unique<HeldRun>(CString(u"Pace.scr Home Set.chs 16"));
    ASSERT_NE(run->Canvas(), nullptr);
  }
  // Gives null both when no instrument has the id and when the one that has it is of another type,
  // so tests assert the result before using it.
  template <class Instrument>
  Instrument* Loaded(int id) {
    for (CInstrument* instrument : run->Canvas()->Instruments())
      if (instrument->m_controlId == id) return dynamic_cast<Instrument*>(instrument);
    return nullptr;
  }
  // A new instrument of the type placed with the responder's answers.
  template <class Instrument>
  Instrument* Place(int type, bool& placed) {
    // Placing runs the instrument's own questions and dialogs, so their answers must already be
    // registered. The outcome goes out through placed as well, because a null result alone would
    // not tell a refused placement from an instrument of an unexpected type.
    CInstrument* made = run->Canvas()->CreateInstrument(type);
    placed = made && run->Canvas()->PlaceNewInstrument(made, CPoint(20, 20));
    return placed ? dynamic_cast<Instrument*>(made) : nullptr;
  }
  // The channel dialog answered with its first row.
  static void AnswerChannel(win32::ScriptedResponder& responder) {
    // The handler works the dialog itself, selecting a row and clicking OK, and therefore returns
    // no answer of its own.
    responder.OnDialog(CChannelSelect::IDD, [](HWND dialog) -> win32::ModalAnswer {
      // LVM_SETITEMSTATE reads just the state and its mask, so the other fields can stay zero; the
      // item is named by the message's WPARAM, here 0 for the first row.
      LVITEM state{};
      state.stateMask = state.state = LVIS_SELECTED;
      ::SendDlgItemMessage(dialog, CChannelSelect::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(dialog, IDOK);
      return std::nullopt;
    });
  }

  // Holds the folder with the screen and channel set files that the run opens.
  DataRoot root;
  // The screen file that AddControl and AddRow write to. Tests that loop over cases assign it
  // again after making the screen anew.
  fs::path screen;
  // Declared last and so destroyed first: the run ends while the data root it works on still
  // exists.
  std::unique_ptr<HeldRun> run;
};

// A No to question 726 places the pacer without a channel. Such a pacer must count as connected,
// otherwise the check over the whole canvas would hold up a screen that needs nothing more.
TEST_F(DesignerPacers, APacerWithoutAChannelIsIndependentAndCountsAsConnected) {
  Open();
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithTextOf(726), IDNO);
  // A new instrument takes the highest id plus one, so 2 here gives control id 3 and the name
  // starting with "3: ".
  run->Canvas()->m_maxControlId = 2;
  bool placed = false;
  auto* pacer = Place<design::CPacerInstrument>(32, placed);
  ASSERT_TRUE(placed);
  EXPECT_EQ(std::u16string(pacer->m_name.GetString()), u"3: " + PanelsmithTextOf(6100));
  EXPECT_FALSE(pacer->ChannelConnection);
  EXPECT_EQ(pacer->ChannelNumber, 0);
  EXPECT_TRUE(pacer->HasInputsConnected());
  EXPECT_TRUE(run->Canvas()->CheckAllInstrumentsConnected());
  // The count is taken after CheckAllInstrumentsConnected, so it also shows that the check raised
  // no message about the pacer.
  EXPECT_EQ(responder.Requests().size(), 1u) << "only the question";
}

// Follows one pacer from a Yes with a chosen channel, through a second choice of inputs, to a No
// that takes the channel off again.
TEST_F(DesignerPacers, AChosenChannelConnectsThePacerAndResetsItsStartRate) {
  Open();
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithTextOf(726), IDYES, 1);
  AnswerChannel(responder);
  bool placed = false;
  auto* pacer = Place<design::CPacerInstrument>(32, placed);
  ASSERT_TRUE(placed);
  EXPECT_TRUE(pacer->ChannelConnection);
  EXPECT_EQ(pacer->ChannelNumber, 1);
  EXPECT_EQ(pacer->ChannelDescription, u"Respiration");
  // Just the end of the name is compared, since the control id stands in front of it.
  EXPECT_EQ(pacer->m_name.Right(PanelsmithTextOf(6100).size()), CString(PanelsmithTextOf(6100).c_str())) << "named after the pacer";
  // Any value other than zero will do: it makes the reset by ChooseInputs visible.
  pacer->StartRate = 7.5;
  ASSERT_TRUE(pacer->ChooseInputs());
  EXPECT_EQ(pacer->StartRate, 0.0);
  // Declining the channel afterwards leaves the pacer on its own.
  responder.OnMessageBox(PanelsmithTextOf(726), IDNO);
  // The No must clear both the flag and the number. A pacer with the flag still set and channel 0
  // is a different state, one that lost its channel, as the connections test below shows.
  pacer->OnSetChannels();
  EXPECT_FALSE(pacer->ChannelConnection);
  EXPECT_EQ(pacer->ChannelNumber, 0);
  EXPECT_TRUE(run->Canvas()->IsModified());
}

// A line in the background's colour could not be seen, so choosing it raises a question. Answered
// No, the pacer must keep the colour it had.
TEST_F(DesignerPacers, ALineColourLikeTheBackgroundIsAskedAbout) {
  Open();
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithTextOf(726), IDNO);
  bool placed = false;
  auto* pacer = Place<design::CPacerInstrument>(32, placed);
  ASSERT_TRUE(placed);
  const COLORREF before = pacer->LineColor;
  // The colour dialog is answered with the pacer's own background, which is the one choice that
  // brings the question up whatever the default colours are.
  responder.OnColorDialog(pacer->m_backgroundColor);
  // The question is made of two texts joined by a space, so the expected text is put together in
  // the same way.
  responder.OnMessageBox(PanelsmithTextOf(479) + u" " + PanelsmithTextOf(505), IDNO);
  // 6000 is the menu's "Default Signal Color(s)" command, sent directly instead of through the
  // menu.
  pacer->SendMessage(WM_COMMAND, 6000, 0);
  EXPECT_EQ(pacer->LineColor, before) << "No keeps the colour";
  // The requests also hold the channel question from placing and the colour dialog, so the
  // question is searched for and not expected at a fixed position.
  bool asked = false;
  for (const win32::ModalRequest& request : responder.Requests())
    asked = asked || request.text == PanelsmithTextOf(479) + u" " + PanelsmithTextOf(505);
  EXPECT_TRUE(asked);
}

// A child may follow a pacer whose control id is lower than its own. With the highest id set to 4
// the child becomes number 5: pacer 2 is offered and pacer 8 is not. Where 8 is the sole pacer,
// just the "none" entry is left and the child is not placed.
TEST_F(DesignerPacers, AChildFollowsOnlyAnEarlierPacer) {
  struct Case {
    std::vector<int> pacers;  // control ids of pacers
    std::vector<std::u16string> listed;
    bool placed;
  };
  const std::u16string none = PanelsmithTextOf(1224);
  const Case cases[] = {
      {{2, 8}, {none, u"Slow"}, true},
      {{8}, {none}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placed);
    // The screen is made anew for each case; pacer 2 of the first case would otherwise still be
    // offered in the second.
    screen = root.AddScreen("Pace.scr");
    for (int id : c.pacers) {
      AddControl(id, 32);
      AddRow<CRecPacer>(SuitePath(screen), [&](CRecPacer& r) {
        r.ControlID = short(id);
        r.TargetRate = 6.0;
        // The names are what the parent list shows, so they tell which pacer was offered.
        r.Name = id == 2 ? u"Slow" : u"Late";
      });
    }
    Open();
    // Set after the load, which has to cope with pacer 8 first. It fixes the new child's id at 5
    // in both cases.
    run->Canvas()->m_maxControlId = 4;
    win32::ScriptedResponder responder;
    // Filled by the dialog handler while Place runs, then compared with the expected entries
    // afterwards.
    std::vector<std::u16string> listed;
    responder.OnMessageBox(PanelsmithTextOf(730), IDOK);
    responder.OnMessageBox(PanelsmithTextOf(295), IDOK);
    responder.OnDialog(CSelectParent::IDD, [&](HWND d) -> win32::ModalAnswer {
      // The entries are copied out while the dialog is open, as its list is gone once the dialog
      // has ended.
      const int count = int(SendDlgItemMessage(d, CSelectParent::kParents, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char16_t text[64] = {};
        SendDlgItemMessage(d, CSelectParent::kParents, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        listed.push_back(text);
      }
      // The last entry is chosen: index 1, "Slow", in the first case and index 0, the "none"
      // entry, in the second.
      SendDlgItemMessage(d, CSelectParent::kParents, CB_SETCURSEL, count - 1, 0);
      testsupport::ClickButton(d, IDOK);
      // With nothing but the "none" entry there is no parent to accept, so the OK is followed by a
      // Cancel that ends the dialog.
      if (count == 1) ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    bool placed = false;
    auto* child = Place<design::CPacerChildInstrument>(36, placed);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(placed, c.placed);
    if (placed) {
      EXPECT_EQ(child->ParentID, 2);
      // This dependence is what CanRemoveInstrumentById goes by two lines down: removing pacer 2
      // would leave the child following a control that is gone.
      EXPECT_FALSE(child->IsIndependentOf(2)) << "the pacer cannot go while the child follows it";
      EXPECT_TRUE(child->IsIndependentOf(8));
      EXPECT_FALSE(run->Canvas()->CanRemoveInstrumentById(2));
    }
    // The run is ended here and not left to the next Open(). The assignment there builds the new
    // run before it destroys the old one, so two runs would exist at once on the same screen.
    run.reset();
  }
}

// Command 6004 has three outcomes: a window naming the channel, a window or warning saying there
// is none, or in template editing the computations dialog. The state that decides is set by hand
// for each case on one canvas, so the cases need no load of their own.
TEST_F(DesignerPacers, ShowConnectedNamesTheChannelOrInTemplateEditingTheComputations) {
  AddControl(2, 32);
  AddRow<CRecPacer>(SuitePath(screen), [](CRecPacer& r) {
    r.ControlID = 2;
    r.TargetRate = 6.0;
  });
  AddControl(3, 39);
  AddRow<CRecBBPacer>(SuitePath(screen), [](CRecBBPacer& r) { r.ControlID = 3; });
  Open();
  CEditor& canvas = *run->Canvas();
  const std::u16string connectedTo = u"The instrument is connected to channel(s):\n\n1A Respiration\n";
  const std::u16string notConnected = PanelsmithTextOf(1160);
  struct Case {
    const char* what;
    int id;
    // Flag and number are separate on purpose. With the flag set and channel 0 the pacer has lost
    // its channel; with both clear it is independent, and the breathing pacer words the two
    // differently.
    bool connection;
    int channel;
    // Template editing is mode 1 with state 1, and a template being applied is mode 1 with state
    // 2. In the second the command behaves as it does on an ordinary screen.
    int conversionMode, templateState;
    std::u16string window;  // the connections window's text, if it opens
    win32::ModalKind asked;  // else what is shown
    // Zero means that no template id is compared, as for message boxes.
    UINT templateId;
  };
  // Fills the column in the cases where the window opens. The kind is not looked at there, since
  // those cases expect no request at all.
  const auto none = win32::ModalKind::MessageBox;
  const Case cases[] = {
      {"a pacer on its channel", 2, true, 1, 0, 0, connectedTo, none, 0},
      {"an independent pacer", 2, false, 0, 0, 0, PanelsmithTextOf(1067) + u"\n", none, 0},
      {"a pacer that lost its channel", 2, true, 0, 0, 0, notConnected + u"\n", none, 0},
      {"a pacer while a template is applied", 2, true, 1, 1, 2, connectedTo, none, 0},
      {"a connected pacer in template editing", 2, true, 0, 1, 1, u"", win32::ModalKind::Dialog,
       CShowComputations::IDD},
      {"an independent pacer in template editing", 2, false, 0, 1, 1, u"", win32::ModalKind::MessageBox, 0},
      {"an independent beat pacer", 3, false, 0, 0, 0, notConnected + u"\n", none, 0},
      {"a beat pacer on its channel", 3, true, 1, 0, 0, connectedTo, none, 0},
      {"an independent beat pacer in template editing", 3, false, 0, 1, 1, u"", win32::ModalKind::MessageBox, 0},
      {"a connected beat pacer in template editing", 3, true, 0, 1, 1, u"", win32::ModalKind::Dialog,
       CShowComputations::IDD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConversionMode = c.conversionMode;
    canvas.SetTemplateState(c.templateState);
    // Looked up by control id among the loaded instruments; 2 is the breathing pacer and 3 the
    // beat pacer.
    CInstrument* instrument = canvas.FindInstrument(-1, c.id, true);
    ASSERT_NE(instrument, nullptr);
    // The two classes have fields of the same names but are reached through separate casts, so the
    // block is written out for both.
    if (auto* pacer = dynamic_cast<design::CPacerInstrument*>(instrument)) {
      pacer->ChannelConnection = c.connection;
      pacer->ChannelNumber = c.channel;
      pacer->ChannelDescription = c.channel ? u"Respiration" : u"";
    } else if (auto* beats = dynamic_cast<design::CBBPacerInstrument*>(instrument)) {
      beats->ChannelConnection = c.connection;
      beats->ChannelNumber = c.channel;
      beats->ChannelDescription = c.channel ? u"Respiration" : u"";
    }
    // A responder for each case keeps the requests of one case out of the count of the next. Both
    // answers are registered throughout, so an unexpected dialog is recorded and fails the
    // comparison below.
    win32::ScriptedResponder responder;
    responder.OnMessageBox(notConnected, IDOK);
    responder.OnDialog(CShowComputations::IDD, IDCANCEL);
    instrument->SendMessage(WM_COMMAND, 6004, 0);
    // The connections window is no modal dialog and does not show up in the requests; it is found
    // through the global review state.
    CWnd* connections = TheReviewState().connectedChannelsWindow;
    const std::vector<win32::ModalRequest> requests = responder.Requests();
    if (!c.window.empty()) {
      ASSERT_NE(connections, nullptr);
      CString shown;
      connections->GetDlgItemText(CShowConnectedChannels::kTextId, shown);
      EXPECT_EQ(std::u16string(shown.GetString()), c.window);
      EXPECT_TRUE(requests.empty());
    } else {
      // In template editing the flag alone decides, as the channel is 0 in those cases: a
      // connected pacer opens the computations dialog, an independent one gets the warning.
      EXPECT_EQ(connections, nullptr) << "no connected channel to show";
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].kind, c.asked);
      if (c.templateId) EXPECT_EQ(requests[0].templateId, c.templateId);
      if (c.asked == win32::ModalKind::MessageBox) {
        EXPECT_EQ(requests[0].text, notConnected);
        // The type also carries the button flags, so it is masked down to the icon before the
        // comparison.
        EXPECT_EQ(requests[0].type & MB_ICONMASK, UINT(MB_ICONWARNING));
      }
    }
    // Without this the window of one case would still be open in the next, and a case that expects
    // no window would find the old one.
    CInstrument::CloseConnectedChannelsWindow();
  }
  // Both are put back before the run ends, so that closing the canvas and later tests work in the
  // ordinary mode.
  canvas.SetTemplateState(0);
  ConversionMode = 0;
}

// The sound state lives in the instrument until the screen is saved. The test reads the stored row
// after the load, after the sound command and after the save, and only the last may differ from
// the file.
TEST_F(DesignerPacers, ThePacersSoundSwitchesReachTheFileOnlyWhenTheScreenIsSaved) {
  // Feedback off with the sound muted: the designer's load leaves the row
  // as the file holds it.
  AddControl(2, 32);
  AddRow<CRecPacer>(SuitePath(screen), [](CRecPacer& r) {
    r.ControlID = 2;
    r.TargetRate = 6.0;
    r.AudioFeedback = false;
    r.MuteSound = true;
  });
  // Pacer 3 starts with feedback on, so that the dialog has something to turn off; pacer 2 is
  // there for the check on the load.
  AddControl(3, 32);
  AddRow<CRecPacer>(SuitePath(screen), [](CRecPacer& r) {
    r.ControlID = 3;
    r.TargetRate = 6.0;
    r.AudioFeedback = true;
  });
  Open();
  CEditor& canvas = *run->Canvas();
  struct Stored {
    bool feedback, muted;
  };
  // Opens the row afresh at each call, so it shows what the database holds and not what the
  // instrument holds. It returns a value, which rules out ASSERT macros inside; failures are
  // reported with EXPECT.
  auto stored = [&canvas](int id) {
    CRecPacer row(&canvas.ScreenDatabase());
    EXPECT_TRUE(row.OpenTable(CADORecordset::openTable, true));
    CString criterion;
    criterion.Format(u"ControlID = %d", id);
    EXPECT_TRUE(row.Find(criterion));
    return Stored{row.AudioFeedback != 0, row.MuteSound != 0};
  };
  EXPECT_TRUE(stored(2).muted) << "the load writes nothing";
  EXPECT_FALSE(stored(2).feedback);
  // A load that marked the screen as modified would make the user save a screen nobody changed.
  EXPECT_FALSE(canvas.IsModified());
  // The sound dialog accepted without any sound turns the feedback off.
  auto* pacer = Loaded<design::CPacerInstrument>(3);
  ASSERT_NE(pacer, nullptr);
  win32::ScriptedResponder responder;
  responder.OnDialog(CSoundSelect::IDD, [](HWND d) -> win32::ModalAnswer {
    testsupport::ClickButton(d, IDOK);
    return std::nullopt;
  });
  // 6006 is the pacer menu's "Sound" command.
  pacer->SendMessage(WM_COMMAND, 6006, 0);
  ASSERT_EQ(responder.Requests().size(), 1u);
  // The command must mark the screen even though it writes nothing, as the mark is what tells that
  // there is something to save.
  EXPECT_TRUE(canvas.IsModified());
  EXPECT_TRUE(stored(3).feedback) << "nothing written by the command";
  ASSERT_TRUE(canvas.SaveScreen(true, u"Pace.scr"));
  EXPECT_FALSE(stored(3).feedback) << "the save writes the switch";
}

// The cancelled round comes first, on the same canvas as the accepted one, so it also shows that a
// discarded pacer does not stand in the way of the next.
TEST_F(DesignerPacers, ANewBeatPacerRunsTheThreeDefaultPhasesOnceItsSettingsAreAccepted) {
  Open();
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(PanelsmithTextOf(726), IDNO);
    // Cancelling the settings refuses the placement, although the channel question was answered
    // before it.
    responder.OnDialog(CBBPacerSettings::IDD, accept ? IDOK : IDCANCEL);
    bool placed = false;
    auto* pacer = Place<design::CBBPacerInstrument>(39, placed);
    EXPECT_EQ(placed, accept) << "a cancelled dialog discards the pacer";
    if (!placed) continue;
    ASSERT_EQ(pacer->Phases.size(), 3u);
    const char16_t* names[] = {u"Phase1", u"Phase2", u"Phase3"};
    // Start and end beat of each phase: the first falls from 18 to 10, the second stays at 10 and
    // the third rises to 15. With 60 for each duration the total is 3 x 60 = 180.
    const double beats[][2] = {{18.0, 10.0}, {10.0, 10.0}, {10.0, 15.0}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(pacer->Phases[i].Label, names[i]);
      EXPECT_EQ(pacer->Phases[i].StartBeat, beats[i][0]);
      EXPECT_EQ(pacer->Phases[i].EndBeat, beats[i][1]);
      EXPECT_EQ(pacer->Phases[i].Duration, 60);
    }
    EXPECT_EQ(pacer->PhaseCount, 3);
    EXPECT_EQ(pacer->TotalDuration, 180);
    // Saving gives the new pacer a row of its own. An instrument loaded with a row is treated
    // differently if that row is missing, as the test on lost rows shows.
    ASSERT_TRUE(run->Canvas()->SaveScreen(true, u"Pace.scr"));
    CRecBBPacer row(&run->Canvas()->ScreenDatabase());
    ASSERT_TRUE(FindControlRow(row, pacer->m_controlId)) << "a new pacer gets its row";
    // The phases are stored as one text; reading it back into three entries shows that it was
    // written in the form the loader understands.
    EXPECT_EQ(bbeat::ReadPhases(row.AllPhasesData).size(), 3u);
  }
}

// The count and total are not taken from the row but worked out from the phase text on load.
TEST_F(DesignerPacers, LoadedPhasesAreCountedAndTotalled) {
  AddControl(2, 39);
  AddRow<CRecBBPacer>(SuitePath(screen), [](CRecBBPacer& r) {
    r.ControlID = 2;
    // Phases are separated by "|" and their fields by ";", with the duration third: 60 + 30 gives
    // the total of 90.
    r.AllPhasesData = u"12.0;8.0;60;Down;|8.0;8.0;30;Stay;";
  });
  Open();
  auto* pacer = Loaded<design::CBBPacerInstrument>(2);
  ASSERT_NE(pacer, nullptr);
  EXPECT_EQ(pacer->PhaseCount, 2);
  EXPECT_EQ(pacer->TotalDuration, 90);
}

// Values are set on the loaded pacer and then looked for in the stored row. They differ from one
// another, so a value written into the wrong column would be noticed.
TEST_F(DesignerPacers, AConnectedBeatPacerIsSavedWithItsPhasesAndLookButKeepsTheStoredMute) {
  const char16_t* phases = u"12.0;8.0;60;Down;|8.0;8.0;30;Stay;";
  AddControl(2, 39);
  AddRow<CRecBBPacer>(SuitePath(screen), [&](CRecBBPacer& r) {
    r.ControlID = 2;
    r.ChannelNumber = 1;
    r.ChannelDescription = u"Respiration";
    r.ChannelConnection = true;
    r.AllPhasesData = phases;
    // Stored as muted while the pacer is unmuted below, so the final check can tell a mute left
    // alone from one written by the save.
    r.MuteSound = true;
  });
  Open();
  auto* pacer = Loaded<design::CBBPacerInstrument>(2);
  ASSERT_NE(pacer, nullptr);
  pacer->LineColor = RGB(10, 20, 30);
  pacer->SymbolColor = RGB(40, 50, 60);
  pacer->LineWidth = 3;
  pacer->SymbolSize = 7;
  pacer->ShowRateValues = false;
  pacer->LowerVolume = true;
  pacer->LowerVolumeDuration = 45;
  pacer->m_muted = 0;
  // The fields above were set directly and not by a command, so the change is reported by hand.
  pacer->MarkModified();
  ASSERT_TRUE(run->Canvas()->SaveScreen(true, u"Pace.scr"));
  CRecBBPacer row(&run->Canvas()->ScreenDatabase());
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_TRUE(row.Find(u"ControlID = 2"));
  EXPECT_TRUE(row.ChannelConnection);
  // The loaded phases must come back as the very same text, not as the default phases of a new
  // pacer.
  EXPECT_EQ(std::u16string(row.AllPhasesData.GetString()), phases) << "the pacer's own phases are kept";
  EXPECT_EQ(row.LineColor, int(RGB(10, 20, 30)));
  EXPECT_EQ(row.SymbolColor, int(RGB(40, 50, 60)));
  EXPECT_EQ(row.LineWidth, 3);
  EXPECT_EQ(row.SymbolSize, 7);
  EXPECT_FALSE(row.ShowRateValues);
  EXPECT_TRUE(row.LowerVolume);
  EXPECT_EQ(row.LowerVolumeDuration, 45);
  EXPECT_TRUE(row.MuteSound) << "the save leaves the mute as stored";
}

// An instrument that was loaded from a row expects to find it again. If the row is gone, the save
// must report message 1036 and return false, and not put a new row in its place.
TEST_F(DesignerPacers, ARowTheFileLostIsNotWrittenAgain) {
  AddControl(2, 32);
  AddRow<CRecPacer>(SuitePath(screen), [](CRecPacer& r) {
    r.ControlID = 2;
    r.TargetRate = 6.0;
  });
  AddControl(3, 39);
  AddRow<CRecBBPacer>(SuitePath(screen), [](CRecBBPacer& r) { r.ControlID = 3; });
  AddControl(4, 32);
  AddRow<CRecPacer>(SuitePath(screen), [](CRecPacer& r) {
    r.ControlID = 4;
    r.TargetRate = 6.0;
  });
  AddControl(5, 36);
  AddRow<CRecPacerChild>(SuitePath(screen), [](CRecPacerChild& r) {
    // The child follows pacer 4, whose row is not deleted, so its failed save comes from its own
    // missing row.
    r.ControlID = 5;
    r.ParentID = 4;
  });
  AddControl(6, 31);
  AddRow<CRecEPInstrument>(SuitePath(screen), [](CRecEPInstrument& r) { r.ControlID = 6; });
  Open();
  CEditor& canvas = *run->Canvas();
  // The controls whose rows are deleted below. Pacer 4 is left out and serves as the counter-check
  // at the end.
  const int ids[] = {2, 3, 5, 6};
  // The rows are deleted after the load, behind the instruments, through the same database that
  // the canvas saves to.
  for (const char16_t* sql : {u"DELETE FROM Pacer WHERE ControlID = 2", u"DELETE FROM BBPacer WHERE ControlID = 3",
                              u"DELETE FROM PacerChild WHERE ControlID = 5",
                              u"DELETE FROM EPInstrument WHERE ControlID = 6"})
    canvas.ScreenDatabase().Execute(sql);
  for (int id : ids) {
    SCOPED_TRACE(id);
    CInstrument* instrument = canvas.FindInstrument(-1, id, true);
    ASSERT_NE(instrument, nullptr);
    // The refusal is meant for an instrument that believes it has a row. A new one without this
    // flag would get a row instead.
    ASSERT_TRUE(instrument->m_bHasRecord);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(PanelsmithTextOf(1036), IDOK);
    EXPECT_FALSE(instrument->SaveToDatabase());
    // One message for each failed save: more than one would mean that the same failure was
    // reported again on its way out.
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_EQ(responder.Requests()[0].text, PanelsmithTextOf(1036));
  }
  auto* kept = Loaded<design::CPacerInstrument>(4);
  ASSERT_NE(kept, nullptr);
  // Differs from the stored 6.0, so that the write can be seen in the row.
  kept->TargetRate = 5.0;
  EXPECT_TRUE(kept->SaveToDatabase()) << "a row that is there is written";
  CRecPacer row(&canvas.ScreenDatabase());
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_TRUE(row.Find(u"ControlID = 4"));
  EXPECT_EQ(row.TargetRate, 5.0);
}

// A kind of -1 marks a slot as not in use. Resetting gives the slots of the protocol kind 0 and
// the others -1. Adjusting keeps kinds already chosen: for the dual protocol {2, 1, -1, 0} becomes
// {2, -1, 0, -1}, as slot 0 keeps its 2, slot 2 starts at 0 and the other two go out of use. The
// single protocol is adjusted without a change, although a reset uses its first slot alone.
TEST_F(DesignerPacers, TheStimulusKindsFollowTheProtocol) {
  struct Case {
    int protocol;
    std::array<int, kEPSlots> before, reset, adjusted;
  };
  // The last row has a protocol number outside the named ones: adjusting leaves its kinds alone
  // and resetting takes every slot out of use.
  const Case cases[] = {
      {kEPSingle, {2, 1, -1, 0}, {0, -1, -1, -1}, {2, 1, -1, 0}},
      {kEPDual, {2, 1, -1, 0}, {0, -1, 0, -1}, {2, -1, 0, -1}},
      {kEPSingleGoNoGo, {1, -1, 2, 0}, {0, 0, -1, -1}, {1, 0, -1, -1}},
      {kEPDualGoNoGo, {1, -1, 2, -1}, {0, 0, 0, 0}, {1, 0, 2, 0}},
      {9, {1, 1, 1, 1}, {-1, -1, -1, -1}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol);
    EPSettings settings;
    settings.protocolType = c.protocol;
    // Collects the kinds of the slots into one array, so that a failure prints them together.
    auto kinds = [&settings] {
      std::array<int, kEPSlots> k{};
      for (int i = 0; i < kEPSlots; ++i) k[i] = settings.slots[i].stimType;
      return k;
    };
    for (int i = 0; i < kEPSlots; ++i) settings.slots[i].stimType = c.before[i];
    // Adjusting comes first because it depends on the kinds set above. The reset then works on the
    // adjusted kinds, and its result must depend on the protocol alone.
    design::CEPInstrument::AdjustStimulusKinds(settings);
    EXPECT_EQ(kinds(), c.adjusted);
    design::CEPInstrument::ResetStimulusKinds(settings);
    EXPECT_EQ(kinds(), c.reset);
  }
}

// The tool button is the guard that allows one stimulus instrument on a screen: disabled while
// there is one, enabled again by its deletion. The pictures lie in a table of their own and must
// be deleted along with the instrument.
TEST_F(DesignerPacers, OneStimInstrumentAScreenAndItsDeletionEmptiesItsPictureGroups) {
  constexpr UINT kStimButton = design::CEPInstrument::kToolButton;
  AddFlashResponseChannel();
  AddControl(2, 31);
  AddRow<CRecEPInstrument>(SuitePath(screen), [](CRecEPInstrument& r) {
    r.ControlID = 2;
    r.VisualStimOptionA1 = 2;
  });
  for (int i = 0; i < 3; ++i)
    AddRow<CRecEPGroupImages>(SuitePath(screen), [&](CRecEPGroupImages& r) {
      r.ControlID = 2;
      // Two pictures go to stimulus 1 and one to stimulus 3, which the load puts into the groups
      // of slots A1 and B1. The third keeps sequence 2 although it is alone in its group, so the
      // sequence is no index into the group.
      r.Stim = short(i == 2 ? 3 : 1);
      r.Sequence = short(i);
      r.FileName = i == 0 ? u"sun.png" : i == 1 ? u"moon.png" : u"star.png";
    });
  Open();
  CEditor& canvas = *run->Canvas();
  // Reads the button's state at each call, since it changes during the test.
  auto enabled = [&canvas] { return (canvas.InstrumentToolBar().GetState(kStimButton) & TBSTATE_ENABLED) != 0; };
  auto* stim = Loaded<design::CEPInstrument>(2);
  ASSERT_NE(stim, nullptr);
  EXPECT_FALSE(enabled()) << "a loaded one disables the button";
  EXPECT_EQ(stim->m_settings.slots[kSlotA1].group, (std::vector<CString>{u"sun.png", u"moon.png"}));
  EXPECT_EQ(stim->m_settings.slots[kSlotB1].group, (std::vector<CString>{u"star.png"}));
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithTextOf(540), IDYES);
  // The instrument is gone from the screen after this, so stim is not used again; what is checked
  // next is the toolbar and the table.
  ASSERT_TRUE(stim->DeleteAtDesignTime());
  EXPECT_TRUE(enabled());
  CADORecordset rows(&canvas.ScreenDatabase());
  // Reads the picture table without a condition: the instrument owned each of its rows, so the
  // table must be empty.
  ASSERT_TRUE(rows.Open(CADORecordset::openQuery, u"SELECT * FROM EPGroupImages", true));
  EXPECT_TRUE(rows.IsEOF()) << "no picture of the instrument is left";
  rows.Close();
  // A new one takes an evoked-potential channel and its confirmed settings.
  AnswerChannel(responder);
  // The responder is given the first 20 characters of the question, which is enough for it to
  // recognise the text.
  responder.OnMessageBox(std::u16string(PanelsmithText(1424).GetString()).substr(0, 20), IDYES);
  responder.OnDialog(CEPSettings::IDD, IDOK);
  bool placed = false;
  auto* made = Place<design::CEPInstrument>(31, placed);
  ASSERT_TRUE(placed);
  // The dialog's first row is channel 120 although the channel set also holds physical channel 1.
  EXPECT_EQ(made->m_channel, 120);
  EXPECT_FALSE(enabled());
}

// The stimulus instrument's background is no colour of another's to tell it
// from: the dialog's choice is taken without a question, and the colour it
// already had changes nothing to save.
TEST_F(DesignerPacers, TheStimBackgroundChangesTheScreenOnlyByAnotherColour) {
  // The stored colour, the same colour chosen again and then another one are told apart by the
  // modified mark in the window title.
  AddFlashResponseChannel();
  AddControl(2, 31);
  AddRow<CRecEPInstrument>(SuitePath(screen), [](CRecEPInstrument& r) {
    r.ControlID = 2;
    r.ChannelNumber = 120;
    r.ChannelDescription = u"Flash response";
    r.BackgroundColor = int(RGB(20, 40, 60));
  });
  Open();
  CEditor& canvas = *run->Canvas();
  auto* stim = Loaded<design::CEPInstrument>(2);
  ASSERT_NE(stim, nullptr);
  // A modified screen shows " *" at the end of its title, so the test sees the change as the user
  // would.
  const auto titled = [&canvas] {
    CString title;
    canvas.GetWindowText(title);
    return title.Right(2) == u" *";
  };
  ASSERT_FALSE(titled());
  win32::ScriptedResponder responder;
  // The very colour the row holds. Taking it must leave the screen unmodified, or the user would
  // be asked to save nothing new.
  responder.OnColorDialog(RGB(20, 40, 60), 1);
  stim->SendMessage(WM_COMMAND, design::DesignTimeMenu::kBackgroundColor, 0);
  EXPECT_FALSE(titled()) << "the same colour";
  responder.OnColorDialog(RGB(200, 40, 60), 1);
  stim->SendMessage(WM_COMMAND, design::DesignTimeMenu::kBackgroundColor, 0);
  EXPECT_TRUE(titled()) << "another colour";
  // Counted over both commands, so a question after either of them would make it three.
  ASSERT_EQ(responder.Requests().size(), 2u) << "the two colour dialogs, no question";
  ASSERT_TRUE(canvas.SaveScreen(true, u"Pace.scr"));
  CRecEPInstrument row(&canvas.ScreenDatabase());
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_TRUE(row.Find(u"ControlID = 2"));
  EXPECT_EQ(row.BackgroundColor, int(RGB(200, 40, 60)));
}

// Template work sets the stimuli anew: a screen becoming a template keeps
// only the instrument's protocol and look, and a template applied takes the
// protocol of the channel it finds, with that protocol's stimuli in use.
TEST_F(DesignerPacers, InTemplateWorkTheStimInstrumentTakesOnlyItsChannelsProtocol) {
  // Channel 120 has no protocol settings here, while 121 has the dual protocol and algorithm 45.
  // The applied template finds 121 by that algorithm and takes its protocol.
  AddFlashResponseChannel();
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 121;
    r.AlgorithmID = 45;
    r.OutputType = 7;
    r.Description = u"Paired flashes";
  });
  AddRow<CRecAlgSettings>(SuitePath(root.ChannelSet()), [](CRecAlgSettings& r) {
    r.VChannelNumber = 121;
    r.Type = BYTE(kEPDual);
  });
  struct Case {
    const char* what;
    int templateState;
    int storedChannel;
    int channel, protocol;
    std::array<int, kEPSlots> kinds;
    bool modified;
  };
  const Case cases[] = {
      {"a screen becoming a template", 1, 120, 0, kEPSingleGoNoGo, {-1, -1, -1, -1}, false},
      {"a template applied", 2, 0, 121, kEPDual, {0, -1, 0, -1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen = root.AddScreen("Pace.scr");
    // No layout row is added, so Open() does not load the instrument. The test places it by hand
    // once the template state is set, as the state has to be known when the row is read.
    AddRow<CRecEPInstrument>(SuitePath(screen), [&](CRecEPInstrument& r) {
      r.ControlID = 2;
      r.ChannelNumber = short(c.storedChannel);
      r.ChannelDescription = c.storedChannel ? u"Flash response" : u"";
      r.StimProtocolType = BYTE(kEPSingleGoNoGo);
      // The kinds, option and times differ from the defaults, so values carried over from the row
      // would show up below.
      r.StimTypeA1 = 2;
      r.StimTypeA2 = 1;
      r.VisualStimOptionA1 = 2;
      r.StimDurationA1 = 0.75f;
      r.DelayPeriod = 9.0f;
    });
    // The stored connection names the algorithm and no channel number, which lets a template be
    // applied to channel sets that number their channels differently.
    AddRow<CRecInputConnections>(SuitePath(screen), [](CRecInputConnections& r) {
      r.ControlID = 2;
      r.GroupNumber = 1;
      r.AlgorithmID = 45;
      r.ConnectionOption = 1;
    });
    Open();
    CEditor& canvas = *run->Canvas();
    // Set after Open(), so that the screen itself is opened in the ordinary mode.
    ConversionMode = 1;
    canvas.SetTemplateState(c.templateState);
    auto* stim = new design::CEPInstrument(&canvas);
    ASSERT_TRUE(canvas.PlaceInstrument(stim, 2, 10, 10, 200, 120, false)) << "the instrument stays";
    EXPECT_EQ(stim->m_channel, c.channel);
    EXPECT_EQ(stim->m_settings.protocolType, c.protocol);
    std::array<int, kEPSlots> kinds{};
    for (int i = 0; i < kEPSlots; ++i) kinds[i] = stim->m_settings.slots[i].stimType;
    EXPECT_EQ(kinds, c.kinds);
    // Compared with freshly made settings and not with fixed numbers, so the test still holds if a
    // default is changed.
    const EPSettings fresh;
    EXPECT_EQ(stim->m_settings.slots[kSlotA1].visualOption, fresh.slots[kSlotA1].visualOption);
    EXPECT_EQ(stim->m_settings.slots[kSlotA1].pictureDuration, fresh.slots[kSlotA1].pictureDuration);
    EXPECT_EQ(stim->m_settings.delay, fresh.delay);
    EXPECT_EQ(canvas.IsModified(), c.modified);
    canvas.SetTemplateState(0);
    ConversionMode = 0;
    // Ends the run before the next case makes the screen file anew and opens it.
    run.reset();
  }
}

// ConfirmSettings asks before it opens the settings, except while a template is applied. There the
// stimuli have just been set anew, so the settings open at once.
TEST_F(DesignerPacers, TheStimSettingsAreAskedForInTheDesignersWordsUnlessATemplateIsBeingApplied) {
  AddFlashResponseChannel();
  AddControl(2, 31);
  AddRow<CRecEPInstrument>(SuitePath(screen), [](CRecEPInstrument& r) { r.ControlID = 2; });
  Open();
  CEditor& canvas = *run->Canvas();
  auto* stim = Loaded<design::CEPInstrument>(2);
  ASSERT_NE(stim, nullptr);
  // Kept in full for the comparison at the end, while the responder gets just its beginning.
  const std::u16string question = PanelsmithText(1424).GetString();
  struct Case {
    const char* what;
    int templateState;
    size_t requests;  // the question (answered No) or the settings (OK)
    bool confirmed;
  };
  for (const Case& c : {Case{"a stored screen asks first", 0, 1, false},
                        Case{"a template being made asks first", 1, 1, false},
                        Case{"a template being applied opens the settings", 2, 1, true}}) {
    canvas.SetTemplateState(c.templateState);
    win32::ScriptedResponder responder;
    // Both answers are ready in each case, so the recorded request tells which way was taken. The
    // No ends it with false and no second dialog; OK in the settings gives true.
    responder.OnMessageBox(question.substr(0, 20), IDNO);
    responder.OnDialog(CEPSettings::IDD, IDOK);
    EXPECT_EQ(stim->ConfirmSettings(), c.confirmed) << c.what;
    const std::vector<win32::ModalRequest> requests = responder.Requests();
    ASSERT_EQ(requests.size(), c.requests) << c.what;
    const bool asked = requests[0].kind == win32::ModalKind::MessageBox;
    EXPECT_EQ(asked, !c.confirmed) << c.what;
    if (asked) EXPECT_EQ(requests[0].text, question) << c.what;
  }
  canvas.SetTemplateState(0);
}

// Opens the context menu of each kind in different states and compares the whole list of lines, so
// a missing, added, moved or greyed item fails. The texts must match letter for letter.
TEST_F(DesignerPacers, EachKindArrangesItsOwnMenu) {
  AddFlashResponseChannel();
  AddControl(2, 32);
  AddRow<CRecPacer>(SuitePath(screen), [](CRecPacer& r) {
    r.ControlID = 2;
    r.TargetRate = 6.0;
  });
  AddControl(3, 39);
  AddRow<CRecBBPacer>(SuitePath(screen), [](CRecBBPacer& r) { r.ControlID = 3; });
  AddControl(4, 36);
  AddRow<CRecPacerChild>(SuitePath(screen), [](CRecPacerChild& r) {
    r.ControlID = 4;
    r.ParentID = 2;
  });
  AddControl(5, 31);
  AddRow<CRecEPInstrument>(SuitePath(screen), [](CRecEPInstrument& r) { r.ControlID = 5; });
  Open();
  CEditor& canvas = *run->Canvas();
  auto* beats = Loaded<design::CBBPacerInstrument>(3);
  auto* stim = Loaded<design::CEPInstrument>(5);
  ASSERT_TRUE(beats && stim);
  using Lines = std::vector<std::string>;
  const Lines pacerPlain = {"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings",
                            "6006 Sound", "-", "6003 Set Channel(s)", "6004 Show Connected Channel(s)", "-",
                            "6007 Delete Instrument", "6020 Duplicate Instrument"};
  // Template editing renames the two connection items but leaves their command numbers 6003 and
  // 6004 as they are.
  const Lines pacerTemplate = {"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings",
                               "6006 Sound", "-", "6003 Select / Show Computatations",
                               "6004 Reselect / Show Computations for selected connection type", "-",
                               "6007 Delete Instrument", "6020 Duplicate Instrument"};
  // A child has no colours or settings of its own: 6002 selects its parent, and 6006, which is
  // "Sound" for a pacer, refreshes it.
  const Lines childMenu = {"6002 Select Parent", "6006 Refresh", "-", "6004 Show Connected Channel(s)", "-",
                           "6007 Delete Instrument", "6020 Duplicate Instrument"};
  struct Case {
    const char* what;
    int id;
    int conversionMode, templateState;
    // The flag connected is applied to both the beat pacer and the stimulus instrument, whichever
    // of them the case opens; the breathing pacer and the child do not use it.
    bool splitter, connected;
    Lines lines;
  };
  // A splitter greys the sound item of the pacer and nothing of the child. A beat pacer on a
  // channel loses its signal colour item, and a stimulus instrument has its settings greyed until
  // it has a channel.
  const Case cases[] = {
      {"a pacer", 2, 0, 0, false, false, pacerPlain},
      {"a pacer while a template is applied", 2, 1, 2, false, false, pacerPlain},
      {"a pacer in template editing keeps both connection items", 2, 1, 1, false, false, pacerTemplate},
      {"a pacer beside a splitter",
       2,
       0,
       0,
       true,
       false,
       {"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings", "6006 Sound (greyed)",
        "-", "6003 Set Channel(s)", "6004 Show Connected Channel(s)", "-", "6007 Delete Instrument",
        "6020 Duplicate Instrument"}},
      {"a child, beside a splitter too", 4, 0, 0, true, false, childMenu},
      {"a child in template editing", 4, 1, 0, false, false, childMenu},
      {"an independent beat pacer",
       3,
       0,
       0,
       false,
       false,
       {"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings", "-",
        "6003 Set Channel(s)", "6004 Show Connected Channel(s)", "-", "6007 Delete Instrument",
        "6020 Duplicate Instrument"}},
      {"a beat pacer on a channel has no signal colour",
       3,
       1,
       1,
       false,
       true,
       {"6001 Background Color", "6002 Instrument Settings", "-", "6003 Select / Show Computatations",
        "6004 Reselect / Show Computations for selected connection type", "-", "6007 Delete Instrument",
        "6020 Duplicate Instrument"}},
      {"a stim instrument without a channel",
       5,
       0,
       0,
       false,
       false,
       {"6001 Background Color", "6002 Instrument Settings (greyed)", "-", "6003 Set Channel(s)",
        "6004 Show Connected Channel(s)", "-", "6007 Delete Instrument"}},
      {"a stim instrument on its channel",
       5,
       0,
       0,
       false,
       true,
       {"6001 Background Color", "6002 Instrument Settings", "-", "6003 Set Channel(s)",
        "6004 Show Connected Channel(s)", "-", "6007 Delete Instrument"}},
      {"a stim instrument in template editing",
       5,
       1,
       1,
       false,
       true,
       {"6001 Background Color", "6002 Instrument Settings", "-", "6003 Select / Show Computatations", "-",
        "6007 Delete Instrument"}},
  };
  // The child's refresh takes the parent's look again.
  auto* child = Loaded<design::CPacerChildInstrument>(4);
  auto* parent = Loaded<design::CPacerInstrument>(2);
  ASSERT_TRUE(child && parent);
  // An unlikely colour, set on the parent after the child was loaded, so the child can have it
  // only through the refresh.
  parent->m_backgroundColor = RGB(1, 2, 3);
  child->SendMessage(WM_COMMAND, 6006, 0);
  EXPECT_EQ(child->m_backgroundColor, RGB(1, 2, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConversionMode = c.conversionMode;
    canvas.SetTemplateState(c.templateState);
    // Set before the menu is opened, because the items are arranged at that moment.
    TheReviewState().splitterPresent = c.splitter;
    beats->ChannelConnection = c.connected;
    stim->m_channel = c.connected ? 120 : 0;
    CInstrument* instrument = canvas.FindInstrument(-1, c.id, true);
    ASSERT_NE(instrument, nullptr);
    // Has to be in place before the message is sent, since it records the menu while it is shown.
    MenuRecorder menus(instrument);
    instrument->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(instrument->m_hWnd), MAKELPARAM(300, 200));
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].lines, c.lines);
  }
  // This global is not reset by SetUp or TearDown, so leaving it set would grey the sound item in
  // later tests.
  TheReviewState().splitterPresent = false;
  canvas.SetTemplateState(0);
  ConversionMode = 0;
}

TEST_F(DesignerPacers, AStimChannelOfAnotherProtocolIsTakenOffOnLoad) {
  // The channel's generator runs the dual protocol now.
  AddFlashResponseChannel();
  // The protocol is held by the channel set and the stimuli by the screen, so the two can part
  // ways when the channel is changed after the screen was saved.
  AddRow<CRecAlgSettings>(SuitePath(root.ChannelSet()), [](CRecAlgSettings& r) {
    r.VChannelNumber = 120;
    r.Type = BYTE(kEPDual);
  });
  struct Case {
    const char* what;
    int storedProtocol;
    bool dropped;
  };
  // A screen stored for the dual protocol keeps its channel. One stored for the single protocol
  // loses it, takes over the dual protocol and counts as modified.
  const Case cases[] = {
      {"the protocol the stimuli were set for", kEPDual, false},
      {"another protocol", kEPSingle, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen = root.AddScreen("Pace.scr");
    AddControl(2, 31);
    AddRow<CRecEPInstrument>(SuitePath(screen), [&](CRecEPInstrument& r) {
      r.ControlID = 2;
      r.ChannelNumber = 120;
      r.ChannelDescription = u"Flash response";
      r.StimProtocolType = BYTE(c.storedProtocol);
    });
    // Made before Open(), because the notice is raised during the load.
    win32::ScriptedResponder responder;
    const std::u16string notice = u"Channel Flash response was removed from an instrument.";
    responder.OnMessageBox(notice, IDOK);
    Open();
    auto* stim = Loaded<design::CEPInstrument>(2);
    ASSERT_NE(stim, nullptr) << "the instrument stays on the screen";
    EXPECT_EQ(stim->m_channel, c.dropped ? 0 : 120);
    EXPECT_EQ(stim->m_settings.protocolType, kEPDual);
    EXPECT_EQ(run->Canvas()->IsModified(), c.dropped);
    std::vector<win32::ModalRequest> notices;
    // Other kinds of request are left out, so the count speaks of message boxes alone.
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) notices.push_back(request);
    ASSERT_EQ(notices.size(), c.dropped ? 1u : 0u);
    if (c.dropped) {
      EXPECT_EQ(notices[0].text, notice);
      EXPECT_EQ(notices[0].caption, u"The screen's channel set was changed.");
      EXPECT_EQ(notices[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    }
    CRecEPInstrument row(&run->Canvas()->ScreenDatabase());
    ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
    ASSERT_TRUE(row.Find(u"ControlID = 2"));
    // Read without a save in between. The number goes to 0 in the row while the description keeps
    // the old channel's name.
    EXPECT_EQ(row.ChannelNumber, c.dropped ? 0 : 120) << "the row is updated at once";
    EXPECT_EQ(CString(row.ChannelDescription), u"Flash response");
    row.Close();
    run.reset();
  }
}

}  // namespace

namespace {

// The designer previews a loaded pacer's breath at its target rate, after
// the settings too, and saves its durations and rates as the file holds
// them: a stepping pacer's durations are not rescaled to its start rate,
// and a row without a usable target rate keeps it.
TEST_F(DesignerPacers, APacerIsPreviewedAtItsTargetRateAndSavedAsStored) {
  // Both pacers have the same in and hold times; the time left for breathing out follows from the
  // rate. Pacer 2 at 12 breaths a minute has 60 / 12 = 5 s, less 2 + 1 + 1, so 1 s out. At its
  // start rate of 6 it would be 6 s. Pacer 3 has no rate and is drawn over 10 s, which leaves 6 s
  // out.
  struct Case {
    int id;
    bool stable;
    double start, target;
    // The settings are accepted as they stand (a row without a target rate
    // would be refused by the dialog).
    bool settings;
    // The breath's corners in seconds: in 2 s, hold 1 s, out, hold 1 s.
    std::vector<double> curve;
  } cases[] = {{2, false, 6.0, 12.0, true, {0, 2, 3, 4, 5}}, {3, true, 0.0, 0.0, false, {0, 2, 3, 9, 10}}};
  // Both pacers are written before the one Open() below, so a single save at the end covers the
  // two.
  for (const Case& c : cases) {
    AddControl(c.id, 32);
    AddRow<CRecPacer>(SuitePath(screen), [&c](CRecPacer& r) {
      r.ControlID = short(c.id);
      r.StableBreathing = c.stable;
      r.StartRate = c.start;
      r.TargetRate = c.target;
      r.StepRate = 1.0;
      r.StepDuration = 1.0;
      r.InDuration = 2.0;
      r.HoldInDuration = 1.0;
      r.HoldOutDuration = 1.0;
    });
  }
  Open();
  CEditor& canvas = *run->Canvas();
  // Uses the loaded pacer without checking it, so the caller asserts first that it exists. A pacer
  // without a chart gives an empty list, which fails the comparison.
  auto curve = [this](int id) {
    charts::Chart2D* chart = Loaded<design::CPacerInstrument>(id)->Chart();
    return chart ? chart->Data(1).Xs(1) : std::vector<double>();
  };
  for (const Case& c : cases) {
    ASSERT_NE(Loaded<design::CPacerInstrument>(c.id), nullptr);
    // The corners are compared exactly here, as they come straight from the stored durations;
    // after the settings dialog a tiny rounding difference is allowed.
    EXPECT_EQ(curve(c.id), c.curve) << "pacer " << c.id << " as loaded";
    if (!c.settings) continue;
    win32::ScriptedResponder responder;
    responder.OnDialog(CPacerSettings::IDD, [](HWND d) -> win32::ModalAnswer {
      testsupport::ClickButton(d, IDOK);
      return std::nullopt;
    });
    // 6002 is the menu's "Instrument Settings" command.
    Loaded<design::CPacerInstrument>(c.id)->SendMessage(WM_COMMAND, 6002, 0);
    ASSERT_EQ(responder.Requests().size(), 1u);
    const std::vector<double> accepted = curve(c.id);
    // Asserted before the loop, which uses the same index for both lists.
    ASSERT_EQ(accepted.size(), c.curve.size()) << "pacer " << c.id << " after its settings";
    for (size_t i = 0; i < accepted.size(); ++i)
      EXPECT_NEAR(accepted[i], c.curve[i], 1e-9) << "pacer " << c.id << " after its settings, corner " << i;
  }
  ASSERT_TRUE(canvas.SaveScreen(true, u"Pace.scr"));
  for (const Case& c : cases) {
    CRecPacer row(&canvas.ScreenDatabase());
    ASSERT_TRUE(FindControlRow(row, c.id));
    EXPECT_NEAR(row.InDuration, 2.0, 1e-9) << "pacer " << c.id;
    EXPECT_NEAR(row.HoldInDuration, 1.0, 1e-9) << "pacer " << c.id;
    EXPECT_NEAR(row.HoldOutDuration, 1.0, 1e-9) << "pacer " << c.id;
    // The rates must come back exactly, including the 0 of pacer 3: the rate its preview falls
    // back on is for drawing and must not reach the file.
    EXPECT_EQ(row.StartRate, c.start) << "pacer " << c.id;
    EXPECT_EQ(row.TargetRate, c.target) << "pacer " << c.id;
  }
}

}  // namespace
