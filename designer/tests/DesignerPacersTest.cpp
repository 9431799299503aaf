// The breathing pacer, the pacer child and the binaural-beat pacer on a
// held canvas: made with or without a channel, their colour question, the
// child's parents, the default and loaded phases, and the designer's save
// that refuses to write a row the file has lost.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CSelectParent.h"
#include "designer/design_time/CBBPacerInstrument.h"
#include "designer/design_time/CPacerChildInstrument.h"
#include "designer/design_time/CPacerInstrument.h"
#include "instruments/CBBPacerSettings.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ProgramControls.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

std::u16string Text(int number) { return PanelsmithText(number).GetString(); }

class DesignerPacers : public ::testing::Test {
 protected:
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
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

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
  void Open() {
    run = std::make_unique<HeldRun>(CString(u"Pace.scr Home Set.chs 16"));
    ASSERT_NE(run->Canvas(), nullptr);
  }
  template <class Instrument>
  Instrument* Loaded(int id) {
    for (CInstrument* instrument : run->Canvas()->Instruments())
      if (instrument->m_controlId == id) return dynamic_cast<Instrument*>(instrument);
    return nullptr;
  }
  // A new instrument of the type placed with the responder's answers.
  template <class Instrument>
  Instrument* Place(int type, bool& placed) {
    CInstrument* made = run->Canvas()->CreateInstrument(type);
    placed = made && run->Canvas()->PlaceNewInstrument(made, CPoint(20, 20));
    return placed ? dynamic_cast<Instrument*>(made) : nullptr;
  }
  // The channel dialog answered with its first row.
  static void AnswerChannel(win32::ScriptedResponder& responder) {
    responder.OnDialog(CChannelSelect::IDD, [](HWND dialog) -> win32::ModalAnswer {
      LVITEM state{};
      state.stateMask = state.state = LVIS_SELECTED;
      ::SendDlgItemMessage(dialog, CChannelSelect::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(dialog, IDOK);
      return std::nullopt;
    });
  }

  DataRoot root;
  fs::path screen;
  std::unique_ptr<HeldRun> run;
};

TEST_F(DesignerPacers, APacerWithoutAChannelIsIndependentAndCountsAsConnected) {
  Open();
  win32::ScriptedResponder responder;
  responder.OnMessageBox(Text(726), IDNO);
  run->Canvas()->m_maxControlId = 2;
  bool placed = false;
  auto* pacer = Place<design::CPacerInstrument>(32, placed);
  ASSERT_TRUE(placed);
  EXPECT_EQ(std::u16string(pacer->m_name.GetString()), u"3: " + Text(6100));
  EXPECT_FALSE(pacer->ChannelConnection);
  EXPECT_EQ(pacer->ChannelNumber, 0);
  EXPECT_TRUE(pacer->HasInputsConnected());
  EXPECT_TRUE(run->Canvas()->CheckAllInstrumentsConnected());
  EXPECT_EQ(responder.Requests().size(), 1u) << "only the question";
}

TEST_F(DesignerPacers, AChosenChannelConnectsThePacerAndResetsItsStartRate) {
  Open();
  win32::ScriptedResponder responder;
  responder.OnMessageBox(Text(726), IDYES, 1);
  AnswerChannel(responder);
  bool placed = false;
  auto* pacer = Place<design::CPacerInstrument>(32, placed);
  ASSERT_TRUE(placed);
  EXPECT_TRUE(pacer->ChannelConnection);
  EXPECT_EQ(pacer->ChannelNumber, 1);
  EXPECT_EQ(pacer->ChannelDescription, u"Respiration");
  EXPECT_EQ(pacer->m_name.Right(Text(6100).size()), CString(Text(6100).c_str())) << "named after the pacer";
  pacer->StartRate = 7.5;
  ASSERT_TRUE(pacer->ChooseInputs());
  EXPECT_EQ(pacer->StartRate, 0.0);
  // Declining the channel afterwards leaves the pacer on its own.
  responder.OnMessageBox(Text(726), IDNO);
  pacer->OnSetChannels();
  EXPECT_FALSE(pacer->ChannelConnection);
  EXPECT_EQ(pacer->ChannelNumber, 0);
  EXPECT_TRUE(run->Canvas()->IsModified());
}

TEST_F(DesignerPacers, ALineColourLikeTheBackgroundIsAskedAbout) {
  Open();
  win32::ScriptedResponder responder;
  responder.OnMessageBox(Text(726), IDNO);
  bool placed = false;
  auto* pacer = Place<design::CPacerInstrument>(32, placed);
  ASSERT_TRUE(placed);
  const COLORREF before = pacer->LineColor;
  responder.OnColorDialog(pacer->m_backgroundColor);
  responder.OnMessageBox(Text(479) + u" " + Text(505), IDNO);
  pacer->SendMessage(WM_COMMAND, 6000, 0);
  EXPECT_EQ(pacer->LineColor, before) << "No keeps the colour";
  bool asked = false;
  for (const win32::ModalRequest& request : responder.Requests())
    asked = asked || request.text == Text(479) + u" " + Text(505);
  EXPECT_TRUE(asked);
}

TEST_F(DesignerPacers, AChildFollowsOnlyAnEarlierPacer) {
  struct Case {
    std::vector<int> pacers;  // control ids of pacers
    std::vector<std::u16string> listed;
    bool placed;
  };
  const std::u16string none = Text(1224);
  const Case cases[] = {
      {{2, 8}, {none, u"Slow"}, true},
      {{8}, {none}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placed);
    screen = root.AddScreen("Pace.scr");
    for (int id : c.pacers) {
      AddControl(id, 32);
      AddRow<CRecPacer>(SuitePath(screen), [&](CRecPacer& r) {
        r.ControlID = short(id);
        r.TargetRate = 6.0;
        r.Name = id == 2 ? u"Slow" : u"Late";
      });
    }
    Open();
    run->Canvas()->m_maxControlId = 4;
    win32::ScriptedResponder responder;
    std::vector<std::u16string> listed;
    responder.OnMessageBox(Text(730), IDOK);
    responder.OnMessageBox(Text(295), IDOK);
    responder.OnDialog(CSelectParent::IDD, [&](HWND d) -> win32::ModalAnswer {
      const int count = int(SendDlgItemMessage(d, CSelectParent::kParents, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char16_t text[64] = {};
        SendDlgItemMessage(d, CSelectParent::kParents, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        listed.push_back(text);
      }
      SendDlgItemMessage(d, CSelectParent::kParents, CB_SETCURSEL, count - 1, 0);
      testsupport::ClickButton(d, IDOK);
      if (count == 1) ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    bool placed = false;
    auto* child = Place<design::CPacerChildInstrument>(36, placed);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(placed, c.placed);
    if (placed) {
      EXPECT_EQ(child->ParentID, 2);
      EXPECT_FALSE(child->IsIndependentOf(2)) << "the pacer cannot go while the child follows it";
      EXPECT_TRUE(child->IsIndependentOf(8));
      EXPECT_FALSE(run->Canvas()->CanRemoveInstrumentById(2));
    }
    run.reset();
  }
}

TEST_F(DesignerPacers, ANewBeatPacerRunsTheThreeDefaultPhasesOnceItsSettingsAreAccepted) {
  Open();
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(Text(726), IDNO);
    responder.OnDialog(CBBPacerSettings::IDD, accept ? IDOK : IDCANCEL);
    bool placed = false;
    auto* pacer = Place<design::CBBPacerInstrument>(39, placed);
    EXPECT_EQ(placed, accept) << "a cancelled dialog discards the pacer";
    if (!placed) continue;
    ASSERT_EQ(pacer->Phases.size(), 3u);
    const char16_t* names[] = {u"Phase1", u"Phase2", u"Phase3"};
    const double beats[][2] = {{18.0, 10.0}, {10.0, 10.0}, {10.0, 15.0}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(pacer->Phases[i].Label, names[i]);
      EXPECT_EQ(pacer->Phases[i].StartBeat, beats[i][0]);
      EXPECT_EQ(pacer->Phases[i].EndBeat, beats[i][1]);
      EXPECT_EQ(pacer->Phases[i].Duration, 60);
    }
    EXPECT_EQ(pacer->PhaseCount, 3);
    EXPECT_EQ(pacer->TotalDuration, 180);
    ASSERT_TRUE(run->Canvas()->SaveScreen(true, u"Pace.scr"));
    CRecBBPacer row(&run->Canvas()->ScreenDatabase());
    ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
    CString criterion;
    criterion.Format(u"ControlID = %d", pacer->m_controlId);
    ASSERT_TRUE(row.Find(criterion)) << "a new pacer gets its row";
    EXPECT_EQ(bbeat::ReadPhases(row.AllPhasesData).size(), 3u);
  }
}

TEST_F(DesignerPacers, LoadedPhasesAreCountedAndTotalled) {
  AddControl(2, 39);
  AddRow<CRecBBPacer>(SuitePath(screen), [](CRecBBPacer& r) {
    r.ControlID = 2;
    r.AllPhasesData = u"12.0;8.0;60;Down;|8.0;8.0;30;Stay;";
  });
  Open();
  auto* pacer = Loaded<design::CBBPacerInstrument>(2);
  ASSERT_NE(pacer, nullptr);
  EXPECT_EQ(pacer->PhaseCount, 2);
  EXPECT_EQ(pacer->TotalDuration, 90);
}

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
    r.ControlID = 5;
    r.ParentID = 4;
  });
  Open();
  CEditor& canvas = *run->Canvas();
  const int ids[] = {2, 3, 5};
  for (const char16_t* sql : {u"DELETE FROM Pacer WHERE ControlID = 2", u"DELETE FROM BBPacer WHERE ControlID = 3",
                              u"DELETE FROM PacerChild WHERE ControlID = 5"})
    canvas.ScreenDatabase().Execute(sql);
  for (int id : ids) {
    SCOPED_TRACE(id);
    CInstrument* instrument = canvas.FindInstrument(-1, id, true);
    ASSERT_NE(instrument, nullptr);
    ASSERT_TRUE(instrument->m_bHasRecord);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(Text(1036), IDOK);
    EXPECT_FALSE(instrument->SaveToDatabase());
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_EQ(responder.Requests()[0].text, Text(1036));
  }
  auto* kept = Loaded<design::CPacerInstrument>(4);
  ASSERT_NE(kept, nullptr);
  kept->TargetRate = 5.0;
  EXPECT_TRUE(kept->SaveToDatabase()) << "a row that is there is written";
  CRecPacer row(&canvas.ScreenDatabase());
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_TRUE(row.Find(u"ControlID = 4"));
  EXPECT_EQ(row.TargetRate, 5.0);
}

}  // namespace
