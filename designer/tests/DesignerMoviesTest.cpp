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
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CAnimationLink.h"
#include "designer/design_time/CDVDInstrument.h"
#include "designer/design_time/CMovieInstrument.h"
#include "designer/design_time/CVideoStreamInstrument.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ProgramControls.h"
#include "mfc/CToolBar.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

class DesignerMovies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(RegisterProgramControls(), 1);
    LoadDesignerTexts();
    ConversionMode = 0;
    screen = root.AddScreen("Media.scr");
  }
  void TearDown() override {
    ConversionMode = 0;
    TheReviewState().currentInstrument = nullptr;
  }

  fs::path MainSettings() const { return root.Root() / "Focusline.ini"; }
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
      for (BYTE* source : {&r.SizeActionSource, &r.ZoomActionSource, &r.VolumeActionSource, &r.PlayActionSource,
                           &r.BrightnessActionSource, &r.SaturationActionSource})
        *source = 2;
      for (short* channel : {&r.ChannelSizeNumber, &r.ChannelZoomNumber, &r.ChannelVolumeNumber,
                             &r.ChannelPlayNumber, &r.ChannelBrightnessNumber, &r.ChannelSaturationNumber})
        *channel = 1;
      r.ChannelSizeDescription = r.ChannelZoomDescription = r.ChannelVolumeDescription = u"Gate";
      r.ChannelPlayDescription = r.ChannelBrightnessDescription = r.ChannelSaturationDescription = u"Gate";
      r.ZoomStepValue = 3;
    });
  }
  void Open() {
    run = std::make_unique<HeldRun>(CString(u"Media.scr Home Set.chs 16"));
    ASSERT_NE(run->Canvas(), nullptr);
  }
  template <class Instrument>
  Instrument* Loaded(int id) {
    for (CInstrument* instrument : run->Canvas()->Instruments())
      if (instrument->m_controlId == id) return dynamic_cast<Instrument*>(instrument);
    return nullptr;
  }
  bool ButtonEnabled(UINT command) {
    return (run->Canvas()->InstrumentToolBar().GetState(static_cast<int>(command)) & TBSTATE_ENABLED) != 0;
  }
  int CountRows(const char16_t* table, int id) {
    CADORecordset rows(&run->Canvas()->ScreenDatabase());
    CString sql;
    sql.Format(u"SELECT * FROM %s WHERE ControlID = %d", table, id);
    if (!rows.Open(CADORecordset::openQuery, sql, true)) return -1;
    int count = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) ++count;
    return count;
  }

  DataRoot root;
  fs::path screen;
  std::unique_ptr<HeldRun> run;
};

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
    if (c.settings) std::ofstream(MainSettings()) << *c.settings;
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
      CRecDVDInstrument row(&run->Canvas()->ScreenDatabase());
      ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
      ASSERT_TRUE(row.Find(u"ControlID = 2"));
      EXPECT_EQ(row.ZoomActionSource, c.alternative ? 2 : 0);
      EXPECT_EQ(row.ZoomStepValue, c.alternative ? 3 : 0);
      EXPECT_EQ(row.ChannelZoomNumber, c.alternative ? 1 : 0);
    }
    const std::u16string text = dvd->DesignConnectionsText().GetString();
    const std::u16string brightness = testsupport::Text(1175);
    EXPECT_EQ(text.find(brightness) != std::u16string::npos, !c.alternative)
        << "the alternative mode lists the first four actions only";
    EXPECT_NE(text.find(testsupport::Text(1072)), std::u16string::npos);
    EXPECT_FALSE(ButtonEnabled(design::CDVDInstrument::kToolButton)) << "one DVD a screen";
    run.reset();
  }
}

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
}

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
  CRecMovie row(&run->Canvas()->ScreenDatabase());
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_TRUE(row.Find(u"ControlID = 2"));
  EXPECT_EQ(row.InhibitByControlID, 0);
  EXPECT_TRUE(CString(row.InhibitBy).IsEmpty());
  EXPECT_TRUE(row.CameraFlag) << "the rest of the row stays";
}

TEST_F(DesignerMovies, TwoMoviesTakeBothCamerasAndTheToolBarOffersNoThird) {
  Open();
  CEditor& canvas = *run->Canvas();
  win32::ScriptedResponder responder;
  EXPECT_TRUE(ButtonEnabled(design::CMovieInstrument::kToolButton));
  std::vector<design::CMovieInstrument*> movies;
  for (int i = 0; i < 2; ++i) {
    CInstrument* made = canvas.CreateInstrument(14);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(canvas.PlaceNewInstrument(made, CPoint(20 + 200 * i, 20)));
    movies.push_back(dynamic_cast<design::CMovieInstrument*>(made));
  }
  EXPECT_TRUE(responder.Requests().empty()) << "a movie is made without a dialog";
  EXPECT_EQ(movies[0]->m_cameraFlag, 0) << "a lone movie shows the first camera";
  EXPECT_EQ(movies[1]->m_cameraFlag, 1);
  EXPECT_FALSE(ButtonEnabled(design::CMovieInstrument::kToolButton));
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  ASSERT_TRUE(movies[0]->DeleteAtDesignTime());
  EXPECT_TRUE(ButtonEnabled(design::CMovieInstrument::kToolButton));
  // The one left was saved with its row; a new one takes the other camera.
  ASSERT_TRUE(movies[1]->SaveToDatabase());
  EXPECT_EQ(CountRows(u"Movie", movies[1]->m_controlId), 1);
  CInstrument* third = canvas.CreateInstrument(14);
  ASSERT_TRUE(canvas.PlaceNewInstrument(third, CPoint(20, 200)));
  EXPECT_EQ(dynamic_cast<design::CMovieInstrument*>(third)->m_cameraFlag, 0);
}

TEST_F(DesignerMovies, ADvdIsMadeWithoutADialogAndItsDeletionOffersAnotherOne) {
  Open();
  CEditor& canvas = *run->Canvas();
  canvas.m_defaultInstrumentColor = RGB(20, 40, 60);
  win32::ScriptedResponder responder;
  CInstrument* made = canvas.CreateInstrument(28);
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(canvas.PlaceNewInstrument(made, CPoint(20, 20)));
  EXPECT_TRUE(responder.Requests().empty());
  EXPECT_EQ(made->m_backgroundColor, RGB(20, 40, 60));
  EXPECT_FALSE(ButtonEnabled(design::CDVDInstrument::kToolButton));
  ASSERT_TRUE(made->SaveToDatabase());
  EXPECT_EQ(CountRows(u"DVD", made->m_controlId), 1) << "a new DVD gets its row";
  const int id = made->m_controlId;
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  ASSERT_TRUE(made->DeleteAtDesignTime());
  EXPECT_TRUE(ButtonEnabled(design::CDVDInstrument::kToolButton));
  EXPECT_EQ(CountRows(u"DVD", id), 0);
}

TEST_F(DesignerMovies, AGivenUpTemplateCreationLeavesNoInputConnections) {
  Open();
  CEditor& canvas = *run->Canvas();
  canvas.SetTemplateState(1);
  for (const int type : {14, 28, 41}) {
    SCOPED_TRACE(type);
    ConversionMode = 1;
    canvas.m_maxControlId = 6;
    // What an earlier action's computations dialog wrote for the new one.
    canvas.ScreenDatabase().Execute(
        u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) VALUES (7, 1, 20, 1)");
    win32::ScriptedResponder responder;
    int opened = 0;
    responder.OnDialog(CAnimationLink::IDD, [&](HWND d) -> win32::ModalAnswer {
      EXPECT_EQ(testsupport::DialogItemText(d, CAnimationLink::kGroupBox),
                PanelsmithText(CAnimationLink::GroupCaptionText(type, opened)).GetString());
      // The first action takes no input; the second dialog is cancelled.
      if (opened++ == 0) {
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
