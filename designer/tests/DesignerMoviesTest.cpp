// The movie, DVD and video stream instruments on a held canvas: the DVD
// mode read from the main settings file (never made), the rows a designer
// load rewrites, the connections text, the tool bar's limits, the cameras
// of two movies and a template creation that is given up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "TempDir.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CAnimationLink.h"
#include "designer/CChannelSelect.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/CDVDInstrument.h"
#include "designer/design_time/CMovieInstrument.h"
#include "designer/design_time/CVideoStreamInstrument.h"
#include "instruments/ActionConnections.h"
#include "instruments/CDVDSettings.h"
#include "instruments/CInstrument.h"
#include "instruments/CMovieSettings.h"
#include "instruments/CVideoStreamSettings.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ProgramControls.h"
#include "mfc/CComboBox.h"
#include "mfc/CToolBar.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// Tests here write rows into the screen and channel set databases first and then call Open, which
// starts the designer on them. A load reads rows and may rewrite them, so a row added after Open
// would miss what the tests check. After that the tests work on the live canvas and read its
// database back.
class DesignerMovies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(RegisterProgramControls(), 1);
    LoadDesignerTexts();
    // ConversionMode is a global that outlives a test, and the template tests set it to 1. It is
    // cleared both here and in TearDown, so that no test starts in the mode of another one.
    ConversionMode = 0;
    screen = root.AddScreen("Media.scr");
  }
  void TearDown() override {
    ConversionMode = 0;
    // TearDown runs before the fixture's members are destroyed, so the review state lets go of its
    // instrument while a held run, and the instruments on its canvas, may still exist.
    TheReviewState().currentInstrument = nullptr;
  }

  fs::path MainSettings() const { return root.Root() / "Focusline.ini"; }
  // The position follows from the id: control 2 starts at x = 50 and control 4 at x = 90. With a
  // width of 160 they overlap, which does not matter because the tests reach instruments by id and
  // not by a point. The types used in these tests are 14 for a movie, 28 for a DVD and 41 for a
  // video stream.
  void AddControl(int id, int type) {
    AddRow<CRecControlInfo>(SuitePath(screen), [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
      r.Left = 10 + 20 * id;
      r.Top = 10;
      r.Width = 160;
      r.Height = 120;
    });
  }
  // A movie (2), a DVD (3) and a video stream (4) with rows of their own.
  void AddMovieDvdAndVideoStream() {
    AddControl(2, 14);
    AddRow<CRecMovie>(SuitePath(screen), [](CRecMovie& r) { r.ControlID = 2; });
    AddControl(3, 28);
    AddRow<CRecDVDInstrument>(SuitePath(screen), [](CRecDVDInstrument& r) { r.ControlID = 3; });
    AddControl(4, 41);
    AddRow<CRecVideoInstrument>(SuitePath(screen), [](CRecVideoInstrument& r) { r.ControlID = 4; });
  }
  // The row goes into the channel set and not into the screen, so it has to be there before Open
  // loads both.
  void AddBooleanChannel(int number, const char16_t* name) {
    AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
      r.VChannelNumber = short(number);
      r.OutputType = 1;
      r.Description = name;
    });
  }
  // Every action of the DVD driven by instrument 1's output.
  void AddDvd(int id) {
    AddControl(id, 28);
    AddRow<CRecDVDInstrument>(SuitePath(screen), [&](CRecDVDInstrument& r) {
      r.ControlID = short(id);
      // Source 2 means the output of an instrument, and the channel number beside it then holds
      // that instrument's id, here 1. Source 1 would mean a channel and 0 no connection.
      for (BYTE* source : {&r.SizeActionSource, &r.ZoomActionSource, &r.VolumeActionSource, &r.PlayActionSource,
                           &r.BrightnessActionSource, &r.SaturationActionSource})
        *source = 2;
      for (short* channel : {&r.ChannelSizeNumber, &r.ChannelZoomNumber, &r.ChannelVolumeNumber,
                             &r.ChannelPlayNumber, &r.ChannelBrightnessNumber, &r.ChannelSaturationNumber})
        *channel = 1;
      r.ChannelSizeDescription = r.ChannelZoomDescription = r.ChannelVolumeDescription = u"Gate";
      r.ChannelPlayDescription = r.ChannelBrightnessDescription = r.ChannelSaturationDescription = u"Gate";
      // A value other than 0 is needed here, so that a load which clears the zoom action can be
      // told from one which leaves it alone.
      r.ZoomStepValue = 3;
    });
  }
  // The new run is built before the assignment drops the old one. Tests that open the designer in
  // a loop therefore reset run at the end of each pass, so that two runs never hold the same files
  // at once.
  void Open() {
    run = std::make_unique<HeldRun>(CString(u"Media.scr Home Set.chs 16"));
    ASSERT_NE(run->Canvas(), nullptr);
  }
  // The first instrument with the id decides. The result is null both when no instrument has the
  // id and when the one found is of another class, so a null check in a test covers the type as
  // well.
  template <class Instrument>
  Instrument* Loaded(int id) {
    for (CInstrument* instrument : run->Canvas()->Instruments())
      if (instrument->m_controlId == id) return dynamic_cast<Instrument*>(instrument);
    return nullptr;
  }
  bool ButtonEnabled(UINT command) {
    return (run->Canvas()->InstrumentToolBar().GetState(static_cast<int>(command)) & TBSTATE_ENABLED) != 0;
  }
  // A query that cannot be opened gives -1, so a missing table is not mistaken for a table without
  // rows. The count goes through the canvas's own database and so sees what the designer has
  // written there.
  int CountRows(const char16_t* table, int id) {
    CADORecordset rows(&run->Canvas()->ScreenDatabase());
    CString sql;
    sql.Format(u"SELECT * FROM %s WHERE ControlID = %d", table, id);
    if (!rows.Open(CADORecordset::openQuery, sql, true)) return -1;
    int count = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) ++count;
    return count;
  }

  // Members are destroyed in reverse order, so run, declared last, goes first. The designer is
  // closed before the data root it was working in.
  DataRoot root;
  fs::path screen;
  std::unique_ptr<HeldRun> run;
};

// A DVD with all its actions connected is loaded under each setting. Only a value above 0 turns
// the alternative mode on: 1 and 2 do, while 0, -1, a missing key and a missing file do not.
// Without that mode size and zoom exclude each other, and the load keeps size and clears zoom.
TEST_F(DesignerMovies, TheDvdModeDecidesWhetherSizeAndZoomMayBothBeConnected) {
  struct Case {
    std::optional<std::string> settings;  // none: no "Focusline.ini"
    bool alternative;
  };
  const Case cases[] = {
      {std::nullopt, false},
      {"[ADVANCED_OPTIONS]\nDVD_Mode=0\n", false},
      {"[ADVANCED_OPTIONS]\nOther=1\n", false},
      {"[ADVANCED_OPTIONS]\nDVD_Mode=1\n", true},
      {"[ADVANCED_OPTIONS]\nDVD_Mode=2\n", true},
      {"[ADVANCED_OPTIONS]\nDVD_Mode=-1\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.value_or("(no file)"));
    fs::remove(MainSettings());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Open makes the designer read it. In the case without settings the file stays away, and the
    // check after Open shows that reading did not create it.
    if (c.settings) std::ofstream(MainSettings()) << *c.settings;
    // The load of an earlier pass may have cleared the zoom columns, so each pass sets up the
    // screen and its DVD row anew.
    screen = root.AddScreen("Media.scr");
    AddDvd(2);
    Open();
    EXPECT_EQ(::CDVDInstrument::IsAlternativeDvdMode(), c.alternative);
    EXPECT_EQ(fs::exists(MainSettings()), c.settings.has_value()) << "the designer only reads the file";
    auto* dvd = Loaded<design::CDVDInstrument>(2);
    ASSERT_NE(dvd, nullptr);
    EXPECT_EQ(dvd->m_inputs[::CDVDInstrument::kZoom].source, c.alternative ? 2 : 0);
    EXPECT_EQ(run->Canvas()->IsModified(), !c.alternative) << "a cleared zoom action is a change";
    {
      // The recordset works on the canvas's database, so it has a scope of its own and is gone
      // before run.reset() takes that database away. The columns are already rewritten although
      // nothing has called SaveScreen: the load itself does it.
      CRecDVDInstrument row(&run->Canvas()->ScreenDatabase());
      ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
      ASSERT_TRUE(row.Find(u"ControlID = 2"));
      EXPECT_EQ(row.ZoomActionSource, c.alternative ? 2 : 0);
      EXPECT_EQ(row.ZoomStepValue, c.alternative ? 3 : 0);
      EXPECT_EQ(row.ChannelZoomNumber, c.alternative ? 1 : 0);
    }
    // The zoom action cleared in the normal mode does not shorten the list of actions considered,
    // so brightness, which stays connected, is still named there. In the alternative mode it is
    // left out although its row is connected too.
    const std::u16string text = dvd->DesignConnectionsText().GetString();
    const std::u16string brightness = testsupport::Text(1175);
    EXPECT_EQ(text.find(brightness) != std::u16string::npos, !c.alternative)
        << "the alternative mode lists the first four actions only";
    EXPECT_NE(text.find(testsupport::Text(1072)), std::u16string::npos);
    EXPECT_FALSE(ButtonEnabled(design::CDVDInstrument::kToolButton)) << "one DVD a screen";
    // The designer has to be closed before the next pass removes the settings file and sets up the
    // screen again.
    run.reset();
  }
}

// The row stores channel 105, and the text shows it as V5 followed by its description. Only the
// blur action is connected, so the other actions must not get in the way of its line.
TEST_F(DesignerMovies, AVirtualChannelOfAnActionIsListedByItsNumber) {
  AddBooleanChannel(105, u"Calm gate");
  AddControl(2, 41);
  AddRow<CRecVideoInstrument>(SuitePath(screen), [](CRecVideoInstrument& r) {
    r.ControlID = 2;
    r.BlurActionSource = 1;
    r.ChannelBlurNumber = 105;
    r.ChannelBlurDescription = u"Calm gate";
  });
  Open();
  auto* stream = Loaded<design::CVideoStreamInstrument>(2);
  ASSERT_NE(stream, nullptr);
  const std::u16string text = stream->ConnectedChannelsText().GetString();
  const std::u16string line = testsupport::Text(1174) + u": V5 Calm gate\n";
  EXPECT_NE(text.find(line), std::u16string::npos) << win32::ToUtf8(text);
  // An action whose channel is still to be chosen has a line of its own.
  stream->m_actions[0].source = BooleanInput::kChannelSource;
  stream->m_actions[0].channel = 0;
  // The whole text is compared here: a heading, one line for each connected action in the order of
  // the actions, and an empty line at the end. Action 0 comes before blur, and its line ends after
  // the colon because channel 0 means that none is chosen. Actions without a source add nothing.
  EXPECT_EQ(std::u16string(stream->ConnectedChannelsText().GetString()),
            testsupport::Text(1055) + testsupport::Text(1069) + u": \n" + line + u"\n");
}

// The row has an inhibiting instrument, which the load drops from both the instrument in memory
// and the row. That counts as a change of the screen, while the camera is carried over.
TEST_F(DesignerMovies, AMovieRowIsRewrittenWithoutItsInhibit) {
  AddControl(2, 14);
  AddRow<CRecMovie>(SuitePath(screen), [](CRecMovie& r) {
    r.ControlID = 2;
    r.CameraFlag = true;
    r.InhibitBy = u"Gate";
    r.InhibitByControlID = 3;
  });
  Open();
  auto* movie = Loaded<design::CMovieInstrument>(2);
  ASSERT_NE(movie, nullptr);
  EXPECT_TRUE(run->Canvas()->IsModified());
  EXPECT_EQ(movie->m_cameraFlag, 1);
  EXPECT_EQ(movie->m_actions.inhibitByControlId, 0);
  EXPECT_TRUE(movie->m_actions.inhibitText.IsEmpty());
  // The row is read without a save before it, so what is found here was written by the load.
  CRecMovie row(&run->Canvas()->ScreenDatabase());
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_TRUE(row.Find(u"ControlID = 2"));
  EXPECT_EQ(row.InhibitByControlID, 0);
  EXPECT_TRUE(CString(row.InhibitBy).IsEmpty());
  EXPECT_TRUE(row.CameraFlag) << "the rest of the row stays";
}

// A movie inhibited by a channel not chosen yet asks for the channel of
// every action, whatever its source; otherwise only an action on a Boolean
// channel without one would be asked about, and here there is none.
TEST_F(DesignerMovies, AMovieInhibitedByAChannelNotChosenAsksForEveryActionsChannel) {
  AddBooleanChannel(105, u"Calm gate");
  AddControl(2, 14);
  AddRow<CRecMovie>(SuitePath(screen), [](CRecMovie& r) { r.ControlID = 2; });
  Open();
  auto* movie = Loaded<design::CMovieInstrument>(2);
  ASSERT_NE(movie, nullptr);
  // One action is given an instrument as its source, so that the test also covers an action that
  // has a source but would normally need no channel.
  movie->m_actions.inputs[1].source = BooleanInput::kInstrumentSource;
  movie->m_actions.inputs[1].channel = 7;
  // Each call has a responder and a list of its own, so prompts of one call cannot show up in the
  // next. The channel dialog is answered with OK straight away, and its prompt is the only thing
  // that tells which action it was opened for.
  const auto askedFor = [&] {
    std::vector<std::u16string> prompts;
    win32::ScriptedResponder responder;
    responder.OnDialog(CChannelSelect::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      char16_t prompt[128] = {};
      ::GetDlgItemText(dialog, CChannelSelect::kPromptId, prompt, 128);
      prompts.push_back(prompt);
      return IDOK;
    });
    EXPECT_TRUE(movie->ChooseInputs());
    return prompts;
  };
  EXPECT_TRUE(askedFor().empty());
  // Only this flag changes between the first call and the second. The prompts go from none to
  // four, and the action on instrument 7 is among them.
  movie->m_actions.inhibitByChannel = true;
  std::vector<std::u16string> everyAction;
  for (int text : {1173, 1174, 1175, 1176}) everyAction.push_back(PanelsmithText(text).GetString());
  EXPECT_EQ(askedFor(), everyAction);
  // The flag for a channel is still set here. An inhibiting instrument other than 0 takes
  // precedence over it, so the questions stop.
  movie->m_actions.inhibitByControlId = 3;
  EXPECT_TRUE(askedFor().empty()) << "an inhibiting instrument needs no channel";
}

// A screen has room for two movies, one for each camera. The button follows the number of movies:
// enabled with none, disabled with two, and enabled again once one of them is deleted.
TEST_F(DesignerMovies, TwoMoviesTakeBothCamerasAndTheToolBarOffersNoThird) {
  Open();
  CEditor& canvas = *run->Canvas();
  win32::ScriptedResponder responder;
  EXPECT_TRUE(ButtonEnabled(design::CMovieInstrument::kToolButton));
  std::vector<design::CMovieInstrument*> movies;
  for (int i = 0; i < 2; ++i) {
    CInstrument* made = canvas.CreateInstrument(14);
    ASSERT_NE(made, nullptr);
    // The two movies are placed at x = 20 and x = 220. The camera is looked at after both are
    // placed: the first has 0, and the second gets 1 because 0 is taken.
    ASSERT_TRUE(canvas.PlaceNewInstrument(made, CPoint(20 + 200 * i, 20)));
    movies.push_back(dynamic_cast<design::CMovieInstrument*>(made));
  }
  EXPECT_TRUE(responder.Requests().empty()) << "a movie is made without a dialog";
  EXPECT_EQ(movies[0]->m_cameraFlag, 0) << "a lone movie shows the first camera";
  EXPECT_EQ(movies[1]->m_cameraFlag, 1);
  EXPECT_FALSE(ButtonEnabled(design::CMovieInstrument::kToolButton));
  // Deleting asks for confirmation, so the answer has to be in place before DeleteAtDesignTime is
  // called.
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  ASSERT_TRUE(movies[0]->DeleteAtDesignTime());
  EXPECT_TRUE(ButtonEnabled(design::CMovieInstrument::kToolButton));
  // The one left was saved with its row; a new one takes the other camera.
  ASSERT_TRUE(canvas.SaveScreen(true, u"Media.scr"));
  EXPECT_EQ(CountRows(u"Movie", movies[1]->m_controlId), 1);
  CInstrument* third = canvas.CreateInstrument(14);
  ASSERT_TRUE(canvas.PlaceNewInstrument(third, CPoint(20, 200)));
  // The new movie gets the camera that is free and not simply the second one: the movie left on
  // the canvas has camera 1, so the new one takes 0.
  EXPECT_EQ(dynamic_cast<design::CMovieInstrument*>(third)->m_cameraFlag, 0);
}

// A copy would repeat its original's camera if the row were only carried over. Each case therefore
// checks that the copy has the opposite one, for example 0 for an original with 1, that the
// original keeps its own, and that the saved row agrees.
TEST_F(DesignerMovies, ACopiedMovieShowsTheOtherCamera) {
  struct Case {
    const char* what;
    bool duplicated;
    bool originalCamera;
  };
  const Case cases[] = {
      {"pasted from the first camera", false, false},
      {"pasted from the second camera", false, true},
      {"duplicated from the menu", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen = root.AddScreen("Media.scr");
    AddControl(2, 14);
    AddRow<CRecMovie>(SuitePath(screen), [&](CRecMovie& r) {
      r.ControlID = 2;
      r.CameraFlag = c.originalCamera;
    });
    Open();
    CEditor& canvas = *run->Canvas();
    auto* original = Loaded<design::CMovieInstrument>(2);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->m_cameraFlag, c.originalCamera ? 1 : 0) << "a load keeps the row's camera";
    // A new instrument gets the highest id plus one. Setting the highest to 4 makes the copy
    // number 5, whichever way it is made, and leaves a gap after the original's 2.
    canvas.m_maxControlId = 4;
    // The menu command and the paste both follow a selection, as they would when a designer works
    // by hand.
    original->SelectInstrument();
    if (c.duplicated) {
      original->SendMessage(WM_COMMAND, 6020, 0);
    } else {
      canvas.SetCopiedInstrument(original);
      canvas.SetPastePoint(CPoint(200, 20));
      ASSERT_TRUE(canvas.PasteInstrument());
    }
    auto* copy = Loaded<design::CMovieInstrument>(5);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_cameraFlag, c.originalCamera ? 0 : 1);
    EXPECT_EQ(original->m_cameraFlag, c.originalCamera ? 1 : 0);
    EXPECT_FALSE(ButtonEnabled(design::CMovieInstrument::kToolButton)) << "two movies now";
    ASSERT_TRUE(canvas.SaveScreen(true, u"Media.scr"));
    CRecMovie row(&canvas.ScreenDatabase());
    ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
    ASSERT_TRUE(row.Find(u"ControlID = 5"));
    EXPECT_EQ(bool(row.CameraFlag), !c.originalCamera) << "the copy's row is saved with its own camera";
    // The recordset lives until the end of the pass, which is after run.reset(). It is closed
    // here, while the canvas's database still exists.
    row.Close();
    run.reset();
  }
}

TEST_F(DesignerMovies, ADvdIsMadeWithoutADialogAndItsDeletionOffersAnotherOne) {
  Open();
  CEditor& canvas = *run->Canvas();
  // The default colour is set before the DVD is created, because the new instrument takes it over
  // as its background colour.
  canvas.m_defaultInstrumentColor = RGB(20, 40, 60);
  win32::ScriptedResponder responder;
  CInstrument* made = canvas.CreateInstrument(28);
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(canvas.PlaceNewInstrument(made, CPoint(20, 20)));
  EXPECT_TRUE(responder.Requests().empty());
  EXPECT_EQ(made->m_backgroundColor, RGB(20, 40, 60));
  EXPECT_FALSE(ButtonEnabled(design::CDVDInstrument::kToolButton));
  ASSERT_TRUE(canvas.SaveScreen(true, u"Media.scr"));
  EXPECT_EQ(CountRows(u"DVD", made->m_controlId), 1) << "a new DVD gets its row";
  // The id is kept in a variable because the instrument must not be read any more once its
  // deletion has succeeded.
  const int id = made->m_controlId;
  // The deletion is declined first and confirmed afterwards. Only the confirmed one may free the
  // button and remove the row, so the state is checked after each answer.
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDNO, 1);
  EXPECT_FALSE(made->DeleteAtDesignTime());
  EXPECT_FALSE(ButtonEnabled(design::CDVDInstrument::kToolButton)) << "declined: the DVD stays, and no second one";
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES, 1);
  ASSERT_TRUE(made->DeleteAtDesignTime());
  EXPECT_TRUE(ButtonEnabled(design::CDVDInstrument::kToolButton));
  EXPECT_EQ(CountRows(u"DVD", id), 0);
}

// In template editing the connections command shows one dialog for each connected action: the
// computations for an action on a channel, and the source dialog, with its choices disabled, for
// an action on an instrument. With nothing connected a notice appears instead.
TEST_F(DesignerMovies, InTemplateEditingTheConnectionsAreTheirComputationsAndSourcesShownOnly) {
  AddMovieDvdAndVideoStream();
  Open();
  CEditor& canvas = *run->Canvas();
  auto* movie = Loaded<design::CMovieInstrument>(2);
  auto* dvd = Loaded<design::CDVDInstrument>(3);
  auto* stream = Loaded<design::CVideoStreamInstrument>(4);
  ASSERT_TRUE(movie && dvd && stream);
  struct Case {
    CInstrument* instrument;
    std::span<BooleanInput> inputs;
  };
  // The spans refer to the inputs inside the loaded instruments, so what the loop writes through
  // them is what the command then reads. The three classes keep their inputs in different members,
  // and the spans let one loop serve them all.
  const Case cases[] = {{movie, movie->m_actions.inputs}, {dvd, dvd->m_inputs}, {stream, stream->m_actions}};
  // Template mode is switched on only after Open, so the rows were loaded as those of an ordinary
  // screen.
  ConversionMode = 1;
  canvas.SetTemplateState(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instrument->GetInstrumentType());
    // A default input has no source. Clearing all of them gives each instrument the same start,
    // whatever its load has set.
    for (BooleanInput& input : c.inputs) input = BooleanInput{};
    // Nothing connected: only the notice.
    {
      // This responder ends with its block. The one made further down starts with no requests, so
      // its count of two covers the second command alone.
      win32::ScriptedResponder responder;
      responder.OnMessageBox(PanelsmithText(724).GetString(), IDOK);
      c.instrument->SendMessage(WM_COMMAND, 6004, 0);
      ASSERT_EQ(responder.Requests().size(), 1u);
      EXPECT_EQ(responder.Requests()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
      EXPECT_EQ(responder.Requests()[0].text,
                u"There are no connections selected for this instrument. Click \"Select Connection Type and "
                u"Computations\" to set connections.");
    }
    // The first action on a computation, the second on an instrument.
    c.inputs[0].source = BooleanInput::kChannelSource;
    c.inputs[1].source = BooleanInput::kInstrumentSource;
    c.inputs[1].channel = 7;
    c.inputs[1].description = u"Gate";
    win32::ScriptedResponder responder;
    responder.OnDialog(CShowComputations::IDD, IDCANCEL);
    // It starts as true so that the check below fails if the source dialog never opens, instead of
    // passing on a value nobody has set.
    bool radiosEnabled = true;
    responder.OnDialog(CAnimationLink::IDD, [&](HWND d) -> win32::ModalAnswer {
      radiosEnabled = testsupport::Enabled(d, CAnimationLink::kKind1);
      return IDCANCEL;
    });
    c.instrument->SendMessage(WM_COMMAND, 6004, 0);
    // Cancelling the computations of the first action does not end the round: the dialog of the
    // second action still follows, in the order of the actions.
    ASSERT_EQ(responder.Requests().size(), 2u);
    EXPECT_EQ(responder.Requests()[0].templateId, UINT(CShowComputations::IDD));
    EXPECT_EQ(responder.Requests()[1].templateId, UINT(CAnimationLink::IDD));
    EXPECT_FALSE(radiosEnabled) << "the source is shown, not edited";
    EXPECT_EQ(c.inputs[1].channel, 7);
    EXPECT_EQ(c.inputs[1].source, int(BooleanInput::kInstrumentSource));
  }
  canvas.SetTemplateState(0);
}

// Creating an instrument in template editing opens a source dialog for one action after another.
// When one of them is cancelled, the placement fails and the InputConnections rows already written
// under the new id must go, since no instrument will own them.
TEST_F(DesignerMovies, AGivenUpTemplateCreationLeavesNoInputConnections) {
  Open();
  CEditor& canvas = *run->Canvas();
  canvas.SetTemplateState(1);
  for (const int type : {14, 28, 41}) {
    SCOPED_TRACE(type);
    ConversionMode = 1;
    // With 6 as the highest id the new instrument becomes number 7, the id the row below is
    // written for. It is set again for each type, so all three passes use the same id.
    canvas.m_maxControlId = 6;
    // What an earlier action's computations dialog wrote for the new one.
    canvas.ScreenDatabase().Execute(
        u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) VALUES (7, 1, 20, 1)");
    win32::ScriptedResponder responder;
    // The counter also serves as the index of the action: the first dialog must carry the caption
    // of action 0 and the second that of action 1.
    int opened = 0;
    responder.OnDialog(CAnimationLink::IDD, [&](HWND d) -> win32::ModalAnswer {
      EXPECT_EQ(testsupport::DialogItemText(d, CAnimationLink::kGroupBox),
                PanelsmithText(CAnimationLink::GroupCaptionText(type, opened)).GetString());
      // The first action takes no input; the second dialog is cancelled.
      if (opened++ == 0) {
        // OK is clicked in the dialog itself, so its own handling runs and closes it, and no
        // answer is forced on it. The second dialog is simply answered with cancel.
        testsupport::ClickButton(d, IDOK);
        return std::nullopt;
      }
      return IDCANCEL;
    });
    CInstrument* made = canvas.CreateInstrument(type);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(canvas.PlaceNewInstrument(made, CPoint(20, 20)));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(CountRows(u"InputConnections", 7), 0);
  }
  canvas.SetTemplateState(0);
}

}  // namespace

namespace {

// The connections the designer lends, with a channel dialog that answers
// as it is told.
class LentConnections : public ActionConnections {
 public:
  // Both entries carry an instrument id as item data: index 0 is "Gate" with id 3, and index 1 is
  // "Pulse" with id 4. The tests select by index and expect the id in the values. The control id
  // is kept so that a test can see for which instrument the list was asked.
  void FillSources(CComboBox& combo, int controlId, bool /*addNoneEntry*/) override {
    filledFor = controlId;
    combo.SetItemData(combo.AddString(u"Gate"), 3);
    combo.SetItemData(combo.AddString(u"Pulse"), 4);
  }
  CString Text(int number) override { return PanelsmithText(number); }
  // The call is counted and the hook runs before the answer is given, so the hook sees the
  // settings dialog in its state during the choice. When cancelled, channel and description stay
  // as they were passed in.
  bool ChooseChannel(int& channel, CString& description) override {
    ++channelDialogs;
    if (whileChoosing) whileChoosing();
    if (!channelChosen) return false;
    channel = 105;
    description = u"Calm gate";
    return true;
  }
  bool channelChosen = true;
  // Looks at the settings dialog while the channel dialog is open.
  std::function<void()> whileChoosing;
  int channelDialogs = 0;
  int filledFor = 0;
};

using A = CActionSettingsDialog::ActionItems;

// These tests run the settings dialogs alone, without a canvas. Passing lent makes a dialog
// editable as in the designer, and leaving it out gives the dialog of the main program. The
// changed values are read from the dialog after OK, and the fixture's own values are only the
// starting point.
class DesignerMoviesSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ::setenv("AURELON_COMMON_APPDATA", dir.path().c_str(), 1);
    g_strDataRoot = SuitePath(dir.path());
    // An id unlike any other number in these tests, so that the check of filledFor can only
    // succeed if the dialog passes on its own instrument.
    values.controlId = 9;
  }
  void TearDown() override { g_strDataRoot.Empty(); }
  // Called before the dialog is made, so that the mode is on disk whenever the dialog looks it up.
  // The stream is closed at the end of the statement.
  void DvdMode(int mode) {
    std::ofstream(dir.path() / "Focusline.ini") << "[ADVANCED_OPTIONS]\nDVD_Mode=" << mode << "\n";
  }
  INT_PTR Run(CDialog& dialog, UINT templateId, const std::function<void(HWND)>& drive) {
    return testsupport::RunDriven(responder, dialog, templateId, drive, boxes);
  }

  TempDir dir;
  ActionSettingsValues values;
  LentConnections lent;
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
};

// Size and zoom exclude each other without the DVD mode. A source for size disables the whole zoom
// panel, its time included, and choosing none for size opens it again.
TEST_F(DesignerMoviesSettings, WithoutTheDvdModeASizeSourceClosesTheZoomPanelUntilItHasNone) {
  DvdMode(0);
  CDVDSettings dialog(nullptr, values, &lent);
  const A& size = CDVDSettings::kActionItems[0];
  const A& zoom = CDVDSettings::kActionItems[1];
  EXPECT_EQ(Run(dialog, CDVDSettings::IDD,
                [&](HWND d) {
                  EXPECT_TRUE(testsupport::Enabled(d, size.output)) << "the designer changes connections";
                  testsupport::Click(d, size.output);
                  EXPECT_TRUE(testsupport::Visible(d, size.combo));
                  EXPECT_EQ(lent.filledFor, 9);
                  for (int id : {zoom.none, zoom.channel, zoom.output, zoom.secondChoice, int(CDVDSettings::kZoomTime)})
                    EXPECT_FALSE(testsupport::Enabled(d, id)) << id;
                  SendDlgItemMessage(d, size.combo, CB_SETCURSEL, 1, 0);
                  // CB_SETCURSEL does not notify the parent window, so the CBN_SELCHANGE that a
                  // user's choice would cause is sent by hand. Without it the dialog would not
                  // learn of the new entry.
                  SendMessage(d, WM_COMMAND, MAKEWPARAM(size.combo, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(GetDlgItem(d, size.combo)));
                  testsupport::Click(d, size.output);
                  EXPECT_EQ(testsupport::ChosenEntry(d, size.combo), 1) << "a second click keeps the choice";
                  testsupport::Click(d, size.none);
                  EXPECT_FALSE(testsupport::Visible(d, size.combo));
                  EXPECT_TRUE(testsupport::Enabled(d, zoom.output));
                  testsupport::Click(d, size.channel);
                  EXPECT_EQ(testsupport::DialogItemText(d, size.name), u"Calm gate");
                  testsupport::ClickButton(d, IDOK);
                }),
            IDOK);
  // The channel was the last choice made for size, so source 1 with channel 105 replaces the
  // earlier instrument choice, and zoom ends without a source.
  EXPECT_EQ(dialog.m_values.sources[0], 1);
  EXPECT_EQ(dialog.m_values.sourceIds[0], 105);
  EXPECT_EQ(dialog.m_values.sources[1], 0);
}

TEST_F(DesignerMoviesSettings, WithTheDvdModeSizeAndZoomBothTakeASource) {
  DvdMode(1);
  CDVDSettings dialog(nullptr, values, &lent);
  const A& size = CDVDSettings::kActionItems[0];
  const A& zoom = CDVDSettings::kActionItems[1];
  EXPECT_EQ(Run(dialog, CDVDSettings::IDD,
                [&](HWND d) {
                  testsupport::Click(d, size.output);
                  EXPECT_TRUE(testsupport::Enabled(d, zoom.output));
                  testsupport::Click(d, zoom.channel);
                  testsupport::ClickButton(d, IDOK);
                }),
            IDOK);
  EXPECT_EQ(dialog.m_values.sources[0], 2);
  EXPECT_EQ(dialog.m_values.sources[1], 1);
}

// Three actions start from three different states: blur from instrument 4, pixels from channel 110
// and tunnel from no source. Each has its channel dialog cancelled and must return to exactly that
// state, on screen as well as in the values taken with OK.
TEST_F(DesignerMoviesSettings, ACancelledChannelBringsBackThePreviousChoice) {
  values.sources[4] = 2;
  values.sourceIds[4] = 4;
  values.sourceNames[4] = u"Pulse";
  values.sources[5] = 1;
  values.sourceIds[5] = 110;
  values.sourceNames[5] = u"Old gate";
  lent.channelChosen = false;
  CVideoStreamSettings dialog(nullptr, values, &lent);
  const A& blur = CVideoStreamSettings::kActionItems[4];
  const A& pixels = CVideoStreamSettings::kActionItems[5];
  const A& tunnel = CVideoStreamSettings::kActionItems[1];
  EXPECT_EQ(Run(dialog, CVideoStreamSettings::IDD,
                [&](HWND d) {
                  // The stored source id 4 is matched with the item data of the list, not with its
                  // position, so entry 1 is selected.
                  EXPECT_EQ(testsupport::ChosenEntry(d, blur.combo), 1) << "the stored source is selected";
                  testsupport::Click(d, blur.channel);
                  EXPECT_EQ(IsDlgButtonChecked(d, blur.output), BST_CHECKED);
                  EXPECT_TRUE(testsupport::Visible(d, blur.combo));
                  EXPECT_EQ(testsupport::ChosenEntry(d, blur.combo), 1);
                  testsupport::Click(d, pixels.channel);
                  EXPECT_EQ(testsupport::DialogItemText(d, pixels.name), u"Old gate") << "the old channel stays";
                  testsupport::Click(d, tunnel.channel);
                  EXPECT_EQ(IsDlgButtonChecked(d, tunnel.none), BST_CHECKED);
                  testsupport::ClickButton(d, IDOK);
                }),
            IDOK);
  // All three clicks did open the channel dialog, so the unchanged values come from cancelling and
  // not from clicks that had no effect.
  EXPECT_EQ(lent.channelDialogs, 3);
  EXPECT_EQ(dialog.m_values.sources[4], 2);
  EXPECT_EQ(dialog.m_values.sourceIds[4], 4);
  EXPECT_EQ(dialog.m_values.sources[5], 1);
  EXPECT_EQ(dialog.m_values.sourceIds[5], 110);
  EXPECT_EQ(dialog.m_values.sources[1], 0);
}

// Behind the channel dialog the action's panel already offers its choices
// and its time, the list of instruments gone, and the settings dialog
// takes no input until the channel dialog is closed.
TEST_F(DesignerMoviesSettings, BehindTheChannelDialogThePanelOffersItsChoicesAlready) {
  const A& blur = CVideoStreamSettings::kActionItems[4];
  const int blurTime = CVideoStreamSettings::kBlurTime;
  // Both ways into the channel dialog are tried: from an action without a source, whose choices
  // were not in use yet, and from one on an instrument, whose list has to disappear.
  for (const int previous : {0, 2}) {
    SCOPED_TRACE(previous);
    values.sources[4] = previous;
    values.sourceIds[4] = previous == 2 ? 4 : 0;
    values.sourceNames[4] = previous == 2 ? u"Pulse" : u"";
    // The time is stored at index 2 although blur is action 4, so times are not numbered like the
    // actions here.
    values.transitionTimes[2] = 7;
    CVideoStreamSettings dialog(nullptr, values, &lent);
    HWND shown = nullptr;
    int looked = 0;
    // The hook refers to variables of this pass and is replaced in the next one. It runs only
    // while the dialog does, after the driving code has set shown and before the click on the
    // channel button returns.
    lent.whileChoosing = [&] {
      ++looked;
      EXPECT_FALSE(IsWindowEnabled(shown));
      EXPECT_TRUE(testsupport::Enabled(shown, blur.firstChoice));
      EXPECT_TRUE(testsupport::Enabled(shown, blur.secondChoice));
      EXPECT_TRUE(testsupport::Enabled(shown, blurTime));
      EXPECT_EQ(testsupport::DialogItemText(shown, blurTime), u"7");
      EXPECT_FALSE(testsupport::Visible(shown, blur.combo));
    };
    EXPECT_EQ(Run(dialog, CVideoStreamSettings::IDD,
                  [&](HWND d) {
                    shown = d;
                    testsupport::Click(d, blur.channel);
                    EXPECT_EQ(testsupport::DialogItemText(d, blur.name), u"Calm gate");
                    testsupport::ClickButton(d, IDOK);
                  }),
              IDOK);
    // The checks inside the hook count only if it has run, which this makes certain.
    EXPECT_EQ(looked, 1);
  }
}

// Without a connections object both dialogs disable the controls that pick a source, for actions
// with a source and without one alike. The DVD has one action connected to an instrument to cover
// both.
TEST_F(DesignerMoviesSettings, TheMainProgramsDialogsOnlyShowTheConnections) {
  values.sources[0] = 2;
  values.sourceNames[0] = u"Gate";
  CDVDSettings dvd(nullptr, values);
  Run(dvd, CDVDSettings::IDD, [&](HWND d) {
    for (int i = 0; i < ActionSettingsValues::kActions; ++i) {
      const A& a = CDVDSettings::kActionItems[i];
      for (int id : {a.none, a.channel, a.output, a.combo}) EXPECT_FALSE(testsupport::Enabled(d, id)) << id;
    }
  });
  MovieActions actions;
  CMovieSettings movie(nullptr, actions);
  Run(movie, CMovieSettings::IDD, [&](HWND d) {
    for (const CMovieSettings::ActionItems& a : CMovieSettings::kActionItems)
      for (int id : {a.none, a.channel, a.output}) EXPECT_FALSE(testsupport::Enabled(d, id)) << id;
  });
}

TEST_F(DesignerMoviesSettings, AMovieActionWhoseChannelIsCancelledHasNoSource) {
  MovieActions actions;
  // The action has no source but still holds channel 107. Cancelling must neither turn the channel
  // into the source nor erase it, whereas the DVD and video stream dialogs go back to the previous
  // choice.
  actions.inputs[1] = BooleanInput{107, u"Kept", BooleanInput::kNoSource, false, false, false};
  lent.channelChosen = false;
  CMovieSettings dialog(nullptr, actions, &lent);
  const CMovieSettings::ActionItems& blur = CMovieSettings::kActionItems[1];
  const CMovieSettings::ActionItems& dark = CMovieSettings::kActionItems[3];
  EXPECT_EQ(Run(dialog, CMovieSettings::IDD,
                [&](HWND d) {
                  testsupport::Click(d, blur.channel);
                  EXPECT_EQ(IsDlgButtonChecked(d, blur.none), BST_CHECKED);
                  testsupport::Click(d, dark.output);
                  EXPECT_TRUE(testsupport::Visible(d, dark.combo));
                  SendDlgItemMessage(d, dark.combo, CB_SETCURSEL, 0, 0);
                  // As in the DVD dialog, the selection made by message has to be announced by
                  // hand. Entry 0 carries id 3, which is why the input ends with channel 3 and the
                  // description "Gate".
                  SendMessage(d, WM_COMMAND, MAKEWPARAM(dark.combo, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(GetDlgItem(d, dark.combo)));
                  SetDlgItemText(d, dark.time, u"4");
                  testsupport::ClickButton(d, IDOK);
                }),
            IDOK);
  EXPECT_EQ(dialog.m_actions.inputs[1].source, BooleanInput::kNoSource);
  EXPECT_EQ(dialog.m_actions.inputs[1].channel, 107) << "the channel stays";
  // For an instrument source the channel member holds the instrument's id.
  EXPECT_EQ(dialog.m_actions.inputs[3].source, BooleanInput::kInstrumentSource);
  EXPECT_EQ(dialog.m_actions.inputs[3].channel, 3);
  EXPECT_EQ(dialog.m_actions.inputs[3].description, u"Gate");
  EXPECT_FLOAT_EQ(dialog.m_actions.transitionTimes[3], 4.0f);
}

// The movie keeps no background colour of its own (its row has none), so
// its "Background Color" item opens nothing; the DVD and the video stream
// take the colour chosen.
TEST_F(DesignerMovies, OnlyTheDvdAndTheVideoStreamTakeABackgroundColour) {
  AddMovieDvdAndVideoStream();
  Open();
  const struct {
    CInstrument* instrument;
    size_t dialogs;
  } cases[] = {{Loaded<design::CMovieInstrument>(2), 0}, {Loaded<design::CDVDInstrument>(3), 1},
               {Loaded<design::CVideoStreamInstrument>(4), 1}};
  // Each pass has a responder of its own, so the count of requests starts at 0. The colour answer
  // is prepared for the movie too: if its menu item did open a dialog, the count would show it.
  for (const auto& c : cases) {
    ASSERT_NE(c.instrument, nullptr);
    SCOPED_TRACE(c.instrument->GetInstrumentType());
    win32::ScriptedResponder responder;
    responder.OnColorDialog(RGB(0, 0x80, 0));
    c.instrument->SendMessage(WM_COMMAND, 6001, 0);
    EXPECT_EQ(responder.Requests().size(), c.dialogs);
  }
}

}  // namespace
