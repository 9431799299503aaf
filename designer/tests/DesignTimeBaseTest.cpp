// The design-time base of every instrument on the canvas: deleting with
// the canvas's consent, one transaction for every row, the input
// connections in template work, and the canvas's sensor classes and
// connection resolving.
#include <gtest/gtest.h>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "db/ChannelSetRecords.h"
#include "designer/CShowComputations.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "win32/DialogTemplate.h"
#include "win32/Responder.h"

using namespace designertest;

namespace {

// An instrument that takes its input from another one.
class CFollower : public CInstrument {
 public:
  CFollower(CScreen* screen, int controlId, int source) : CInstrument(1, screen), m_source(source) {
    m_controlId = controlId;
  }
  int GetInstrumentType() override { return 2; }
  bool IsIndependentOf(int controlId) override { return controlId != m_source; }

 private:
  int m_source;
};

class DesignTimeBase : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    const fs::path screen = root.AddScreen("Rows.scr");
    for (int id : {1, 2}) {
      AddRow<CRecControlInfo>(SuitePath(screen), [&](CRecControlInfo& r) {
        r.ControlID = short(id);
        r.Type = 1;
        r.Width = 80;
        r.Height = 30;
      });
      AddRow<CRecTextInstr>(SuitePath(screen), [&](CRecTextInstr& r) {
        r.ControlID = short(id);
        r.LogfonHeight = -16;
        r.LogfonFaceName = u"DejaVu Sans";
      });
      AddRow<CRecLabelInfo>(SuitePath(screen), [&](CRecLabelInfo& r) {
        r.ControlID = short(id);
        r.Text = u"Relax";
      });
      AddRow<CRecFeedback>(SuitePath(screen), [&](CRecFeedback& r) { r.ControlID = short(id); });
    }
  }
  void TearDown() override {
    ConversionMode = 0;
    TheReviewState().currentInstrument = nullptr;
  }

  // Rows of a working-copy table, by control id.
  int CountRows(CEditor& canvas, const char16_t* table, int controlId) {
    CADORecordset rows(&canvas.ScreenDatabase());
    CString sql;
    sql.Format(u"SELECT * FROM %s WHERE ControlID = %d", table, controlId);
    if (!rows.Open(CADORecordset::openQuery, sql, true)) return -1;
    int count = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) ++count;
    return count;
  }
  void AddConnection(CEditor& canvas, int controlId) {
    CString sql;
    sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
               u"VALUES (%d, 1, 3, 4)",
               controlId);
    canvas.ScreenDatabase().Execute(sql);
  }

  DataRoot root;
};

TEST_F(DesignTimeBase, DeletionTakesEveryRowOrNone) {
  struct Case {
    const char* what;
    int conversionMode;
    int answer;           // to "Are you sure...?"
    bool follower;        // an instrument follows control 1
    bool closeDatabase;   // the working copy cannot be written
    bool deleted;
    int connectionsLeft;  // of control 1's [InputConnections]
  } cases[] = {
      {"a plain screen", 0, IDYES, false, false, true, 1},
      {"a template", 1, IDYES, false, false, true, 0},
      {"the user says no", 1, IDNO, false, false, false, 1},
      {"an instrument follows it", 1, IDYES, true, false, false, 1},
      {"the working copy is gone", 1, IDYES, false, true, false, 1},
  };
  for (const Case& c : cases) {
    ConversionMode = c.conversionMode;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Are you sure you want to delete this instrument?", c.answer);
    responder.OnMessageBox(u"At least one instrument is connected to this instrument.", IDOK);
    HeldRun run(u"Rows.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr) << c.what;
    AddConnection(*canvas, 1);
    CFollower* follower = c.follower ? new CFollower(canvas, 5, 1) : nullptr;
    CInstrument* target = canvas->FindInstrument(-1, 1, true);
    ASSERT_NE(target, nullptr) << c.what;
    if (c.closeDatabase) canvas->ScreenDatabase().Close();
    const bool modifiedBefore = canvas->IsModified();

    EXPECT_EQ(target->DeleteAtDesignTime(), c.deleted) << c.what;
    EXPECT_EQ(canvas->FindInstrument(-1, 1, true) != nullptr, !c.deleted) << c.what;
    EXPECT_EQ(canvas->IsModified(), c.deleted || modifiedBefore) << c.what;
    EXPECT_EQ(responder.Requests().size(), c.follower ? 2u : 1u) << c.what;
    EXPECT_TRUE(c.deleted || target->m_bReady) << c.what << ": a refused instrument is ready again";
    if (c.follower) EXPECT_EQ(TheReviewState().currentInstrument, follower) << c.what << ": the follower is shown";
    if (!c.closeDatabase) {
      EXPECT_EQ(CountRows(*canvas, u"ControlInfo", 1), c.deleted ? 0 : 1) << c.what;
      EXPECT_EQ(CountRows(*canvas, u"Sound", 1), c.deleted ? 0 : 1) << c.what;
      EXPECT_EQ(CountRows(*canvas, u"InputConnections", 1), c.connectionsLeft) << c.what;
      EXPECT_EQ(CountRows(*canvas, u"ControlInfo", 2), 1) << c.what << ": the other instrument keeps its row";
    }
    if (follower) {
      canvas->RemoveInstrument(follower);
      delete follower;
    }
    TheReviewState().currentInstrument = nullptr;
    run.RunToEnd();
  }
}

TEST_F(DesignTimeBase, ANeverSavedInstrumentLeavesTheRowsOfItsIdAlone) {
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Are you sure you want to delete this instrument?", IDYES);
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // A new instrument under an id the file still has rows of.
  auto* fresh = new CFollower(canvas, 2, 0);
  ASSERT_FALSE(fresh->m_bHasRecord);
  EXPECT_TRUE(fresh->DeleteAtDesignTime());
  EXPECT_EQ(CountRows(*canvas, u"ControlInfo", 2), 1);
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

TEST_F(DesignTimeBase, ScreensOutsideTheDesignerRefuseEveryDesignTimeOperation) {
  // The session's screens take the base defaults: nothing to delete with.
  struct CPlainScreen : CScreen {
    CString name{u"Plain"};
    const CString& GetChannelSetName() override { return name; }
    const CString& GetScreenName() override { return name; }
    int DeliverPendingData() override { return 0; }
    double GetCurrentSessionTime() override { return 0; }
    void HideInstrument(int) override {}
    double GetSamplePeriod() override { return 1; }
    bool HasActiveProtocol() override { return false; }
    int GetClientID() override { return 0; }
  } screen;
  CFollower instrument(&screen, 1, 0);
  instrument.m_autoDelete = false;
  EXPECT_FALSE(screen.CanRemoveInstrument(&instrument));
  EXPECT_FALSE(screen.DeleteInstrumentRecord(&instrument));
  EXPECT_FALSE(screen.PasteInstrument());
  EXPECT_FALSE(instrument.DeleteAtDesignTime());
  EXPECT_EQ(screen.Instruments().size(), 1u);
  int channel = 0;
  CString description;
  EXPECT_FALSE(screen.ResolveInputConnections(1, 1, channel, description));
  EXPECT_EQ(instrument.GetDialogOwner(), &screen);
  instrument.m_bOwnWindow = true;
  EXPECT_EQ(instrument.GetDialogOwner(), &instrument);
  screen.RemoveInstrument(&instrument);
}

TEST_F(DesignTimeBase, SensorClassesAndTheLeastConnectionResolving) {
  struct Channel {
    int number, sensorType;
  } channels[] = {{1, 19}, {2, 2}, {3, 15}, {4, 9}, {5, 16}, {6, 20}, {7, 21}};
  for (const Channel& ch : channels)
    AddRow<CRecPhysChan>(SuitePath(root.ChannelSet()), [&](CRecPhysChan& r) {
      r.PChannelNumber = short(ch.number);
      r.SensorType = short(ch.sensorType);
      r.Description = CString(u"ch") + CString(std::to_string(ch.number).c_str());
    });
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 104;
    r.AlgorithmID = 20;
    r.Description = u"ratio";
  });
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  struct Class {
    int channel, sensorClass;
  } classes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 9}, {5, 15}, {6, 12}, {7, 0}, {99, 0}};
  for (const Class& c : classes) EXPECT_EQ(canvas->GetSensorTypeOfChannel(c.channel), c.sensorClass) << c.channel;

  struct Resolve {
    const char* what;
    std::vector<std::pair<int, int>> rows;  // algorithm, option
    int channel;
    const char16_t* description;
  } resolves[] = {
      {"a sensor class", {{3, 4}}, 3, u"ch3"},
      {"the lowest channel of two classes", {{9, 4}, {2, 4}}, 2, u"ch2"},
      {"a computation", {{20, 1}}, 104, u"ratio"},
      {"nothing accepts it", {{17, 4}}, 0, u""},
  };
  int id = 20;
  for (const Resolve& r : resolves) {
    ++id;
    for (auto [algorithm, option] : r.rows) {
      CString sql;
      sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
                 u"VALUES (%d, 1, %d, %d)",
                 id, algorithm, option);
      canvas->ScreenDatabase().Execute(sql);
    }
    int channel = 0;
    CString description;
    EXPECT_EQ(canvas->ResolveInputConnections(id, 1, channel, description), r.channel != 0) << r.what;
    EXPECT_EQ(channel, r.channel) << r.what;
    EXPECT_EQ(description, CString(r.description)) << r.what;
  }
  run.RunToEnd();
}

}  // namespace

namespace {

TEST_F(DesignTimeBase, TheComputationsChoiceReplacesTheGroupsRows) {
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  using Choice = CShowComputations::Choice;
  struct Case {
    const char* what;
    Choice choice;
    std::vector<std::pair<int, int>> rows;  // algorithm, option, in the order written
  } cases[] = {
      {"every sensor and two computations", {true, {3}, false, {20, 57}}, {{0, 0}, {20, 1}, {57, 1}}},
      {"saved again: only the last choice", {false, {3, 9}, true, {20}}, {{3, 4}, {9, 4}, {30, 2}}},
      {"nothing chosen: no rows", {}, {}},
  };
  CShowComputations::Request request;
  request.kind = 30;
  request.controlId = 7;
  request.group = 2;
  AddConnection(*canvas, 7);  // group 1 of the same instrument stays
  for (const Case& c : cases) {
    ASSERT_TRUE(CShowComputations::WriteGroupRows(canvas->ScreenDatabase(), request, c.choice)) << c.what;
    CADORecordset rows(&canvas->ScreenDatabase());
    ASSERT_TRUE(rows.Open(CADORecordset::openQuery,
                          u"SELECT * FROM InputConnections WHERE ControlID = 7 AND GroupNumber = 2 ORDER BY RecordID",
                          true));
    std::vector<std::pair<int, int>> got;
    for (; !rows.IsEOF(); rows.MoveNext()) {
      int algorithm = 0, option = 0;
      rows.GetFieldInt(u"AlgorithmID", algorithm);
      rows.GetFieldInt(u"ConnectionOption", option);
      got.emplace_back(algorithm, option);
    }
    EXPECT_EQ(got, c.rows) << c.what;
    EXPECT_EQ(CountRows(*canvas, u"InputConnections", 7), static_cast<int>(c.rows.size()) + 1) << c.what;
  }
  // The dialog refuses OK with nothing chosen when a choice is required;
  // Cancel then leaves the rows.
  const CShowComputations::Choice kept{false, {5}, false, {}};
  ASSERT_TRUE(CShowComputations::WriteGroupRows(canvas->ScreenDatabase(), request, kept));
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Select at least one Computation or Sensor Type", IDOK);
  responder.OnDialog(CShowComputations::IDD, [](HWND dialog) -> win32::ModalAnswer {
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);  // refused: the dialog stays
    return IDCANCEL;
  });
  EXPECT_FALSE(canvas->ShowComputations(30, 7, 2, true, true, true, 0));
  EXPECT_EQ(responder.Requests().size(), 2u) << "the dialog and its refusal";
  EXPECT_EQ(CountRows(*canvas, u"InputConnections", 7), 2);
  run.RunToEnd();
}

}  // namespace

namespace {

// An instrument whose design-time creation makes its window (or answers a
// failure).
class CPlaced : public CInstrument {
 public:
  static constexpr UINT kTemplate = 9901;
  CPlaced(CScreen* screen, int result) : CInstrument(kTemplate, screen), m_result(result) {
    static const bool registered = [] {
      win32::DialogTemplate dialog;
      dialog.style = WS_CHILD;
      dialog.cx = 40;
      dialog.cy = 20;
      win32::RegisterDialogTemplate(MAKEINTRESOURCE(kTemplate), std::move(dialog));
      return true;
    }();
    (void)registered;
  }
  int GetInstrumentType() override { return 36; }
  int CreateAtDesignTime() override {
    if (m_result != kLoaded) return m_result;
    return Create(kTemplate, m_screen->ClientWindow()) ? kLoaded : kLoadNoWindow;
  }

 private:
  int m_result;
};

TEST_F(DesignTimeBase, PlacingANewInstrumentSnapsItUnderTheNextId) {
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  canvas->m_maxControlId = 7;
  struct Case {
    const char* what;
    int result;
    bool placed;
    size_t messages;  // text 1120
  } cases[] = {
      {"made", CInstrument::kLoaded, true, 0},
      {"its window fails", CInstrument::kLoadNoWindow, false, 1},
      {"cancelled", CInstrument::kCreateCancelled, false, 0},
  };
  for (const Case& c : cases) {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Could not create an instrument", IDOK);
    const size_t before = canvas->Instruments().size();
    auto* instrument = new CPlaced(canvas, c.result);
    EXPECT_EQ(canvas->PlaceNewInstrument(instrument, CPoint(13, 22)), c.placed) << c.what;
    EXPECT_EQ(responder.Requests().size(), c.messages) << c.what;
    EXPECT_EQ(canvas->Instruments().size(), before + (c.placed ? 1 : 0)) << c.what;
    EXPECT_EQ(canvas->m_maxControlId, c.placed ? 8 : 7) << c.what << ": a failure gives its id back";
    if (!c.placed) continue;
    EXPECT_EQ(instrument->m_controlId, 8);
    CRect rect;
    instrument->GetWindowRect(&rect);
    canvas->ClientWindow()->ScreenToClient(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(12, 20)) << "snapped to four pixels";
    EXPECT_EQ(TheReviewState().currentInstrument, instrument);
    EXPECT_TRUE(canvas->m_timerInstruments) << "a child pacer follows its parent on the timer";
    canvas->m_maxControlId = 7;
  }
  // An instrument armed from the tool bar that makes no window yet: told,
  // and the button pops up.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Could not create an instrument", IDOK);
  canvas->m_maxControlId = 8;
  canvas->SendMessage(WM_COMMAND, 32842, 0);
  canvas->InstrumentToolBar().CheckButton(32842, TRUE);
  canvas->PlacePendingInstrument(CPoint(40, 40));
  EXPECT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(canvas->m_maxControlId, 8);
  EXPECT_EQ(canvas->PendingInstrumentType(), -1);
  EXPECT_FALSE(canvas->InstrumentToolBar().IsButtonChecked(32842));
  TheReviewState().currentInstrument = nullptr;
  run.RunToEnd();
}

}  // namespace
