// The design-time base of every instrument on the canvas: deleting with
// the canvas's consent, one transaction for every row, the input
// connections in template work, the canvas's sensor classes and
// connection resolving, and what every design-time half shares: its menu,
// the commands it takes before its shared class, the keys and duplicate.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "MenuLines.h"
#include "ScrollRepaint.h"
#include "db/ChannelSetRecords.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/DesignInstrumentTable.h"
#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeKeys.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "gdi/WindowDc.h"
#include "instruments/CInstrument.h"
#include "instruments/CLinkInstrument.h"
#include "instruments/CPacerInstrument.h"
#include "instruments/CSoundSelect.h"
#include "instruments/ReviewState.h"
#include "win32/DialogTemplate.h"
#include "win32/Responder.h"
#include "win32/UserKeyboard.h"
#include "win32/UserMenu.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// An instrument that takes its input from another one.
class CFollower : public CInstrument {
 public:
  // Construction alone puts an instrument on its screen's list, as the plain-screen test shows by
  // counting one. A test that keeps its follower has to take it off again with RemoveInstrument
  // before the object goes.
  CFollower(CScreen* screen, int controlId, int source) : CInstrument(1, screen), m_source(source) {
    m_controlId = controlId;
  }
  int GetInstrumentType() override { return 2; }
  // Only the source's id gets false. With source 1 the canvas is told that this instrument depends
  // on control 1, which blocks the deletion of control 1; with source 0 it depends on none of the
  // ids used here, which start at 1.
  bool IsIndependentOf(int controlId) override { return controlId != m_source; }

 private:
  int m_source;
};

// The fixture prepares a data root with the screen Rows.scr and two labels, 1 and 2. A test adds
// further rows first and starts its HeldRun afterwards, because the canvas loads its instruments
// from the file when the run begins. What the tests change in global state is put back in
// TearDown.
class DesignTimeBase : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    const fs::path screen = root.AddScreen("Rows.scr");
    // A label is spread over several tables that share its ControlID. The deletion test later
    // counts the rows of two of them, so each label needs its full set here, and label 2 shows
    // that deleting label 1 leaves its neighbour alone.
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
  // These values are global and outlive a test, also one that an ASSERT ended early. A current
  // instrument left behind would point into a canvas that is gone, and a Control key left down
  // would change what the next test's keys mean.
  void TearDown() override {
    ConversionMode = 0;
    TheReviewState().currentInstrument = nullptr;
    CInstrument::CloseConnectedChannelsWindow();
    HoldControl(false);
  }

  // The first label (1) and the pacer (3) as the canvas loaded them.
  static void FindLabelAndPacer(CEditor& canvas, CInstrument*& label, CInstrument*& pacer) {
    label = canvas.FindInstrument(-1, 1, true);
    pacer = canvas.FindInstrument(-1, 3, true);
    // A failed ASSERT only returns from the function it stands in, so this helper returns void and
    // its callers wrap it in ASSERT_NO_FATAL_FAILURE. Without that wrapper a test would go on with
    // a null instrument.
    ASSERT_NE(label, nullptr);
    ASSERT_NE(pacer, nullptr);
  }
  // A breathing pacer (3) beside the labels: its shared class answers 6004
  // and 6006 itself and swallows the designer's other ids.
  void AddPacer() {
    // This writes to the screen file, so it has to be called before the HeldRun that is to show
    // the pacer.
    const CString screen = SuitePath(root.ScreensFolder() / "Rows.scr");
    AddRow<CRecControlInfo>(screen, [](CRecControlInfo& r) {
      r.ControlID = 3;
      r.Type = CPacerInstrument::kType;
      // The key test relies on this left edge: it moves the pacer one pixel right and one left and
      // expects m_left to be 100 again.
      r.Left = 100;
      r.Top = 40;
      r.Width = 200;
      r.Height = 120;
    });
    AddRow<CRecPacer>(screen, [](CRecPacer& r) {
      r.ControlID = 3;
      r.BackgroundColor = RGB(255, 255, 255);
      r.LineColor = RGB(0, 0, 200);
      r.TargetRate = 6.0;
      r.InDuration = 4.0;
      r.StableBreathing = TRUE;
      r.SymbolSize = 8;
    });
  }
  // Replaces the whole key table of the thread, so every other key is released as well. The high
  // bit, 0x80, is the one that marks a key as down in this table.
  static void HoldControl(bool down) {
    BYTE keys[256] = {};
    if (down) keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
  }
  // Gives the instrument's outer rectangle, frame included, in the client coordinates of its
  // parent. Two such rectangles can be compared before and after a move wherever the top-level
  // window stands on the screen.
  static CRect PlaceOf(CInstrument& instrument) {
    CRect rect;
    instrument.GetWindowRect(&rect);
    instrument.GetParent()->ScreenToClient(&rect);
    return rect;
  }

  // Rows of a working-copy table, by control id.
  int CountRows(CEditor& canvas, const char16_t* table, int controlId) {
    // The query goes through the canvas's own connection and so counts the working copy, not the
    // screen file. A table that cannot be opened gives -1, which keeps a failed query from passing
    // for a count of zero.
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
    // The row asks for algorithm 3 with option 4. Option 4 makes the number a sensor class, as the
    // resolving test below shows, where the same pair finds a channel by its class.
    sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
               u"VALUES (%d, 1, 3, 4)",
               controlId);
    canvas.ScreenDatabase().Execute(sql);
  }

  // GoogleTest builds a new fixture object for each test, so each one starts with a data root of
  // its own, and rows added by one test are not seen by another.
  DataRoot root;
};

// The shared instrument code shows its connections texts by number, which
// in the designer come from the designer's own library: each is there, and
// each heading is followed by an empty line before the channels it lists.
TEST(DesignerTexts, TheConnectionsTextsOfTheSharedInstrumentsAreInTheDesignersLibrary) {
  // This test stands outside the fixture, whose SetUp would otherwise load the texts.
  LoadDesignerTexts();
  struct Text {
    int number;
    bool heading;
  };
  const Text texts[] = {{1055, true}, {1056, true}, {1060, true}, {1057, false}, {1058, false},
                        {1076, false}, {1077, false}, {1160, false}, {408, false}, {1036, false}};
  for (const Text& t : texts) {
    SCOPED_TRACE(t.number);
    const std::u16string text = PanelsmithText(t.number).GetString();
    EXPECT_FALSE(text.empty());
    // The length has to exceed two, so a text made of nothing but the two line breaks does not
    // pass as a heading. The failing text is printed in UTF-8.
    if (t.heading) EXPECT_TRUE(text.size() > 2 && text.substr(text.size() - 2) == u"\n\n") << win32::ToUtf8(text);
  }
}

// Each case opens a run of its own on the same screen. Control 1 is found again after a case that
// deleted it, so deletions stay in the working copy of their run. The cases cover a full deletion
// with and without template work, and three refusals: by the user, by a dependent instrument and
// by the database.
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
    // Both boxes are scripted in every case, whether or not they are due. The number of requests
    // below tells which of them were really shown.
    responder.OnMessageBox(u"At least one instrument is connected to this instrument.", IDOK);
    HeldRun run(u"Rows.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr) << c.what;
    AddConnection(*canvas, 1);
    // The follower gets id 5, which has no rows, and depends on control 1. It is made by the test
    // and not loaded, so the test also has to remove and delete it.
    CFollower* follower = c.follower ? new CFollower(canvas, 5, 1) : nullptr;
    CInstrument* target = canvas->FindInstrument(-1, 1, true);
    ASSERT_NE(target, nullptr) << c.what;
    // With the working copy closed the deletion fails only after the user has said yes. The
    // instrument must then still be on the canvas, as it is after a refusal.
    if (c.closeDatabase) canvas->ScreenDatabase().Close();
    // Read just before the deletion, because what went before may already have marked the canvas.
    // A refused deletion has to leave the mark as it was; a completed one sets it.
    const bool modifiedBefore = canvas->IsModified();

    EXPECT_EQ(target->DeleteAtDesignTime(), c.deleted) << c.what;
    EXPECT_EQ(canvas->FindInstrument(-1, 1, true) != nullptr, !c.deleted) << c.what;
    EXPECT_EQ(canvas->IsModified(), c.deleted || modifiedBefore) << c.what;
    // The question comes first in every case. Only a dependent instrument adds a second box; the
    // answer No and the closed database end the operation without one.
    EXPECT_EQ(responder.Requests().size(), c.follower ? 2u : 1u) << c.what;
    // The order of the two operands matters: after a deletion the target may no longer exist, so
    // its flag is read only when the instrument was refused.
    EXPECT_TRUE(c.deleted || target->m_bReady) << c.what << ": a refused instrument is ready again";
    if (c.follower) EXPECT_EQ(TheReviewState().currentInstrument, follower) << c.what << ": the follower is shown";
    // The counts need an open working copy, so the case that closed it is checked by the canvas
    // and its flags alone.
    if (!c.closeDatabase) {
      EXPECT_EQ(CountRows(*canvas, u"ControlInfo", 1), c.deleted ? 0 : 1) << c.what;
      EXPECT_EQ(CountRows(*canvas, u"Sound", 1), c.deleted ? 0 : 1) << c.what;
      // The connections go only in template work. The first case runs with conversion mode 0 and
      // keeps the row added above; the second runs with 1 and ends with none. In the refused cases
      // the row stays as well, which shows that no table was changed on its own.
      EXPECT_EQ(CountRows(*canvas, u"InputConnections", 1), c.connectionsLeft) << c.what;
      EXPECT_EQ(CountRows(*canvas, u"ControlInfo", 2), 1) << c.what << ": the other instrument keeps its row";
    }
    // The canvas still lists the follower here. It is taken off before it is freed, so that ending
    // the run does not meet a pointer to a deleted object.
    if (follower) {
      canvas->RemoveInstrument(follower);
      delete follower;
    }
    // The refusal made the follower current, and it has just been freed, so the global pointer is
    // cleared before the run goes on.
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
  // Two instruments now carry id 2, and the rows belong to the loaded label. The missing record
  // flag is what keeps the deletion of the new one from taking the label's rows: the ControlInfo
  // count stays 1, yet the canvas counts as modified.
  ASSERT_FALSE(fresh->m_bHasRecord);
  EXPECT_TRUE(fresh->DeleteAtDesignTime());
  EXPECT_EQ(CountRows(*canvas, u"ControlInfo", 2), 1);
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

TEST_F(DesignTimeBase, ScreensOutsideTheDesignerRefuseEveryDesignTimeOperation) {
  // The session's screens take the base defaults: nothing to delete with.
  struct CPlainScreen : CScreen {
    // The two name functions return references, so the string they give out has to live as long as
    // the screen.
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
  // The instrument is a local object, so it must not delete itself when it is taken away.
  instrument.m_autoDelete = false;
  EXPECT_FALSE(screen.CanRemoveInstrument(&instrument));
  EXPECT_FALSE(screen.DeleteInstrumentRecord(&instrument));
  EXPECT_FALSE(screen.PasteInstrument());
  EXPECT_FALSE(instrument.DeleteAtDesignTime());
  // After every refusal the instrument is still on the list, so no operation took effect halfway.
  EXPECT_EQ(screen.Instruments().size(), 1u);
  int channel = 0;
  CString description;
  EXPECT_FALSE(screen.ResolveInputConnections(1, 1, channel, description));
  // An instrument inside the screen lets the screen own its dialogs. One with a window of its own
  // owns them itself, which is the second expectation.
  EXPECT_EQ(instrument.GetDialogOwner(), &screen);
  instrument.m_bOwnWindow = true;
  EXPECT_EQ(instrument.GetDialogOwner(), &instrument);
  // The local instrument is destroyed before the screen, which was declared earlier, so it leaves
  // the list while both still exist.
  screen.RemoveInstrument(&instrument);
}

TEST_F(DesignTimeBase, SensorClassesAndTheLeastConnectionResolving) {
  struct Channel {
    int number, sensorType;
  } channels[] = {{1, 19}, {2, 2}, {3, 15}, {4, 9}, {5, 16}, {6, 20}, {7, 21}};
  // The seven channels differ in sensor type so that type and class can be told apart. The
  // descriptions, ch1 to ch7, let the resolving part check that number and text come from the same
  // channel.
  for (const Channel& ch : channels)
    AddRow<CRecPhysChan>(SuitePath(root.ChannelSet()), [&](CRecPhysChan& r) {
      r.PChannelNumber = short(ch.number);
      r.SensorType = short(ch.sensorType);
      r.Description = CString(u"ch") + CString(std::to_string(ch.number).c_str());
    });
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    // This is the one channel a computation row can find: it carries algorithm 20, which the third
    // resolving case asks for with option 1.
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
  // The class is looked up and need not equal the type: channel 3 has type 15 and class 3, channel
  // 5 has type 16 and class 15. The answer is 0 both for channel 7, whose type has no class, and
  // for channel 99, which has no row.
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
    // Every case gets an instrument id of its own, 21 to 24, so the rows written for one case do
    // not take part in the next.
    ++id;
    // The order of the rows does not decide the result. The second case writes class 9 first,
    // which fits channel 4, and then class 2, which fits channel 2; the answer is channel 2, the
    // lower number.
    for (auto [algorithm, option] : r.rows) {
      CString sql;
      sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
                 u"VALUES (%d, 1, %d, %d)",
                 id, algorithm, option);
      canvas->ScreenDatabase().Execute(sql);
    }
    int channel = 0;
    CString description;
    // Success is expected exactly where a channel is. For the last case channel and description
    // must still be 0 and empty, the values they start with.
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
  // An "every" choice is stored as one row and drops the single items beside it. In the first case
  // every sensor becomes 0 with option 0, so the listed sensor 3 is not written, and the
  // computations follow with option 1. In the second, sensors 3 and 9 are written with option 4,
  // and every computation becomes one row with the request's kind, 30, and option 2. That case
  // also shows that the rows of the first are replaced.
  for (const Case& c : cases) {
    ASSERT_TRUE(CShowComputations::WriteGroupRows(canvas->ScreenDatabase(), request, c.choice)) << c.what;
    CADORecordset rows(&canvas->ScreenDatabase());
    // Ordering by RecordID gives the rows in the order they were written, which the comparison
    // with the case's list needs. The filter on group 2 leaves out the row that AddConnection made
    // in group 1.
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
    // The one row beyond the choice is that of group 1. It has to survive each rewrite of group 2,
    // also the last one, which writes nothing.
    EXPECT_EQ(CountRows(*canvas, u"InputConnections", 7), static_cast<int>(c.rows.size()) + 1) << c.what;
  }
  // The dialog refuses OK with nothing chosen when a choice is required;
  // Cancel then leaves the rows.
  const CShowComputations::Choice kept{false, {5}, false, {}};
  // Stores a single sensor first, so that there is something a refused OK or Cancel could wrongly
  // take away.
  ASSERT_TRUE(CShowComputations::WriteGroupRows(canvas->ScreenDatabase(), request, kept));
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Select at least one Computation or Sensor Type", IDOK);
  responder.OnDialog(CShowComputations::IDD, [](HWND dialog) -> win32::ModalAnswer {
    // The stored sensor shows selected; the user clears it.
    SendDlgItemMessage(dialog, CShowComputations::kSensorList, LB_SETSEL, FALSE, -1);
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);  // refused: the dialog stays
    // The refused OK has left the dialog open, so this answer is what closes it.
    return IDCANCEL;
  });
  EXPECT_FALSE(canvas->ShowComputations(30, 7, 2, true, true, true, 0));
  EXPECT_EQ(responder.Requests().size(), 2u) << "the dialog and its refusal";
  // The two rows are the one of group 1 and the stored sensor 5 of group 2. Clearing the selection
  // in the dialog did not reach the table.
  EXPECT_EQ(CountRows(*canvas, u"InputConnections", 7), 2);
  run.RunToEnd();
}

}  // namespace

namespace {

// The computations dialog opened again shows the group's stored choice: the
// "every" rows check their radio button, the others select their items, and
// OK without a change writes the same rows again.
TEST_F(DesignTimeBase, TheComputationsDialogShowsTheGroupsStoredChoice) {
  // The two channels put algorithms 20 and 57 on offer as computations. The lambda takes number
  // and algorithm by init capture because a C++17 lambda cannot capture structured bindings by
  // name alone.
  for (auto [number, algorithm] : {std::pair{101, 20}, std::pair{102, 57}})
    AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [number = number, algorithm = algorithm](CRecVirtChan& r) {
      r.VChannelNumber = short(number);
      r.AlgorithmID = short(algorithm);
      r.OutputType = 0;
      r.Description = algorithm == 20 ? u"Ratio" : u"Score";
    });
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  using Choice = CShowComputations::Choice;
  struct Shown {
    bool allSensors, allComputations;
    std::vector<int> sensors, computations;  // the selected items' data
  };
  struct Case {
    const char* what;
    Choice stored;
    Shown shown;
  } cases[] = {
      {"two sensors and one computation", {false, {3, 9}, false, {57}}, {false, false, {3, 9}, {57}}},
      {"every sensor and every computation", {true, {3}, true, {20}}, {true, true, {}, {}}},
      {"no rows", {}, {false, false, {}, {}}},
  };
  CShowComputations::Request request;
  request.kind = 30;
  request.controlId = 7;
  request.group = 1;
  // Collects the item data of the selected lines, in list order, so the cases can name sensors and
  // computations by number and do not depend on texts or positions. A list that cannot be read
  // gives a count of -1, and the loop then does not run.
  auto selected = [](HWND dialog, int list) {
    std::vector<int> data;
    const int count = int(SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
      if (SendDlgItemMessage(dialog, list, LB_GETSEL, i, 0) > 0)
        data.push_back(int(SendDlgItemMessage(dialog, list, LB_GETITEMDATA, i, 0)));
    return data;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(CShowComputations::WriteGroupRows(canvas->ScreenDatabase(), request, c.stored));
    // Counted after the choice was stored, so the first case starts from three rows: two sensors
    // and one computation. The same number must be there after OK.
    const int before = CountRows(*canvas, u"InputConnections", 7);
    Shown shown;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    // The handler runs while the dialog is open. It copies what is shown into a variable of the
    // test before it presses OK, because the controls are gone once the dialog has closed.
    responder.OnDialog(CShowComputations::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      shown.allSensors = IsDlgButtonChecked(dialog, CShowComputations::kAllSensors) == BST_CHECKED;
      shown.allComputations = IsDlgButtonChecked(dialog, CShowComputations::kAllComputations) == BST_CHECKED;
      shown.sensors = selected(dialog, CShowComputations::kSensorList);
      shown.computations = selected(dialog, CShowComputations::kComputationList);
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    });
    canvas->ShowComputations(30, 7, 1, true, false, true, -1);
    // In the second case sensor 3 and computation 20 were part of the choice, but only the two
    // "every" rows were stored. Opened again, the dialog has both radio buttons checked and
    // nothing selected in either list.
    EXPECT_EQ(shown.allSensors, c.shown.allSensors);
    EXPECT_EQ(shown.allComputations, c.shown.allComputations);
    EXPECT_EQ(shown.sensors, c.shown.sensors);
    EXPECT_EQ(shown.computations, c.shown.computations);
    if (!c.shown.sensors.empty())
      EXPECT_EQ(CountRows(*canvas, u"InputConnections", 7), before) << "OK keeps the shown choice";
  }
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
    // The initialiser of a local static runs once, so the template is registered when the first
    // CPlaced is made and later ones find it there. It has to be known only by the time Create
    // uses it.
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
    // Any result other than kLoaded is passed on before a window is made, which lets a case play a
    // failed or a cancelled creation.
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
  // The highest id is set by hand so that the next instrument must get 8, whatever ids the screen
  // itself holds.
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
    // Only a creation that failed is reported. A cancelled one was the user's own decision, so the
    // canvas says nothing and just drops the instrument.
    EXPECT_EQ(responder.Requests().size(), c.messages) << c.what;
    EXPECT_EQ(canvas->Instruments().size(), before + (c.placed ? 1 : 0)) << c.what;
    EXPECT_EQ(canvas->m_maxControlId, c.placed ? 8 : 7) << c.what << ": a failure gives its id back";
    // After a failed or cancelled placement the instrument is off the canvas, and its pointer is
    // not used again.
    if (!c.placed) continue;
    EXPECT_EQ(instrument->m_controlId, 8);
    CRect rect;
    instrument->GetWindowRect(&rect);
    canvas->ClientWindow()->ScreenToClient(&rect);
    // The point asked for was (13, 22); the corner lands on 12, three steps of four, and 20, five
    // steps of four.
    EXPECT_EQ(rect.TopLeft(), CPoint(12, 20)) << "snapped to four pixels";
    EXPECT_EQ(TheReviewState().currentInstrument, instrument);
    EXPECT_TRUE(canvas->m_timerInstruments) << "a child pacer follows its parent on the timer";
    // The id goes back to 7 so that the next case again starts with 8 as the next one, and its
    // "gives its id back" check has a known value.
    canvas->m_maxControlId = 7;
  }
  // An instrument armed from the tool bar that is not made (the spectrum,
  // type 9, whose channel dialog is cancelled): nothing is said, and the
  // button pops up.
  constexpr UINT kSpectrumTool = 32782;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Could not create an instrument", IDOK);
  responder.OnDialog(155, IDCANCEL);
  canvas->m_maxControlId = 8;
  canvas->SendMessage(WM_COMMAND, kSpectrumTool, 0);
  // The command is sent straight to the canvas, past the tool bar, so no click has pressed the
  // button. The test checks it by hand; otherwise the later expectation that it has popped up
  // would hold without proving anything.
  canvas->InstrumentToolBar().CheckButton(kSpectrumTool, TRUE);
  canvas->PlacePendingInstrument(CPoint(40, 40));
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].kind, win32::ModalKind::Dialog) << "the channel dialog, and no box";
  EXPECT_EQ(canvas->m_maxControlId, 8);
  // With -1 no type is armed any more, so the next click on the canvas does not try to place the
  // spectrum again.
  EXPECT_EQ(canvas->PendingInstrumentType(), -1);
  EXPECT_FALSE(canvas->InstrumentToolBar().IsButtonChecked(kSpectrumTool));
  // The bar graph armed the same way asks for its channel first; with the
  // channel dialog cancelled nothing is placed and nothing is said.
  canvas->SendMessage(WM_COMMAND, 32842, 0);
  canvas->InstrumentToolBar().CheckButton(32842, TRUE);
  canvas->PlacePendingInstrument(CPoint(40, 40));
  // The responder is still the one of the spectrum, so its requests add up: one dialog from before
  // and one from the bar graph. A message box would make three.
  ASSERT_EQ(responder.Requests().size(), 2u);
  EXPECT_EQ(responder.Requests()[1].kind, win32::ModalKind::Dialog) << "the channel dialog, and no box";
  EXPECT_EQ(canvas->m_maxControlId, 8);
  EXPECT_FALSE(canvas->InstrumentToolBar().IsButtonChecked(32842));
  TheReviewState().currentInstrument = nullptr;
  run.RunToEnd();
}

}  // namespace

namespace {

// A host that only records what the design-time operations ask of it.
struct CCopyRecorder : CScreen {
  CString name{u"Copies"};
  // The calls are kept as text in the order they arrive, so one comparison checks which calls
  // came, how often, in which order and with which offset.
  std::vector<std::string> calls;
  CInstrument* copied = nullptr;
  const CString& GetChannelSetName() override { return name; }
  const CString& GetScreenName() override { return name; }
  int DeliverPendingData() override { return 0; }
  double GetCurrentSessionTime() override { return 0; }
  void HideInstrument(int) override {}
  double GetSamplePeriod() override { return 1; }
  bool HasActiveProtocol() override { return false; }
  int GetClientID() override { return 0; }
  void SetCopyOffset(int left, int top) override {
    calls.push_back("offset " + std::to_string(left) + "," + std::to_string(top));
  }
  void SetCopiedInstrument(CInstrument* instrument) override {
    copied = instrument;
    calls.push_back("copy");
  }
  bool PasteInstrument() override {
    calls.push_back("paste");
    return true;
  }
};

// The lines use the notation of MenuLines: the command id and the text, a submenu's items in
// braces with a semicolon after each, "-" for a separator, and the state in brackets when an item
// is checked or greyed.
const std::vector<std::string> kTextMenu = {
    "6008 Font", "Justify {6011 Left;6012 Center;6013 Right;}", "6000 Text Color", "6010 Transparent",
    "6001 Background Color", "6006 Sound", "-", "6009 Set Text", "6002 Instrument Settings", "6003 Set Channel(s)",
    "6004 Show Connected Channel(s)", "-", "6007 Delete Instrument", "6020 Duplicate Instrument"};

TEST_F(DesignTimeBase, TheMenusOfEachKindOfInstrument) {
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* label = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(label, nullptr);
  // An offer holds pointers to the instrument's own switches. Auto-Scale is listed without a
  // pointer too and then shows unchecked, while Large Font is listed only when the offer points to
  // a switch: the plain graph has no such line, and the graph pointing to `unchecked` has one
  // without a check mark.
  bool autoScaling = true, largeFont = true, unchecked = false;
  design::DesignOffer graph, threeD, text, invisible, fonted, child;
  child.refreshesFromParent = true;
  threeD.restores3D = true;
  threeD.autoScaling = &autoScaling;
  threeD.largeFont = &largeFont;
  fonted.largeFont = &unchecked;
  text.menu = design::DesignOffer::kTextMenu;
  design::DesignOffer settings = text;
  const BOOL hidden = TRUE;
  // A pointer to the hidden flag turns the text menu into that of a settings instrument: Show and
  // Hide take the place of the Justify items, with Hide checked as the flag is TRUE, and the items
  // for transparency, sound, text and settings are greyed.
  settings.descriptionHidden = &hidden;
  design::DesignOffer constant = settings;
  constant.generalConstant = true;
  const std::vector<std::string> settingsTop = {
      "6008 Font", "Show/Hide Description {6011 Show;6012 Hide (checked);}", "6000 Text Color",
      "6010 Transparent (greyed)", "6001 Background Color", "6006 Sound (greyed)", "-", "6009 Set Text (greyed)",
      "6002 Instrument Settings (greyed)"};
  // Builds the expected settings menu from a common top, the connection items of the case and a
  // common end. Only the middle depends on whether a template is being made.
  const auto settingsMenu = [&settingsTop](std::vector<std::string> connectionItems) {
    std::vector<std::string> lines = settingsTop;
    lines.insert(lines.end(), connectionItems.begin(), connectionItems.end());
    lines.insert(lines.end(), {"-", "6007 Delete Instrument", "6020 Duplicate Instrument"});
    return lines;
  };
  invisible.menu = design::DesignOffer::kInvisibleMenu;
  const std::vector<std::string> plainGraph = {
      "6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings", "6006 Sound",
      "6019 Auto-Scale", "-", "6003 Set Channel(s)", "6004 Show Connected Channel(s)", "-",
      "6007 Delete Instrument", "6020 Duplicate Instrument"};
  std::vector<std::string> textBesideSplitter = kTextMenu;
  // Beside a splitter the text menu differs in one line, so the expectation is a copy with that
  // line replaced.
  std::replace(textBesideSplitter.begin(), textBesideSplitter.end(), std::string("6006 Sound"),
               std::string("6006 Sound (greyed)"));
  struct Case {
    const char* what;
    const design::DesignOffer* offer;
    int conversionMode, templateState;
    bool splitter;
    std::vector<std::string> lines;
  } cases[] = {
      {"a graph", &graph, 0, 0, false, plainGraph},
      {"a graph with a large font",
       &fonted,
       0,
       0,
       false,
       {"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings", "6006 Sound",
        "6019 Auto-Scale", "8590 Large Font", "-", "6003 Set Channel(s)", "6004 Show Connected Channel(s)", "-",
        "6007 Delete Instrument", "6020 Duplicate Instrument"}},
      {"the 3D spectrum, its switches on",
       &threeD,
       0,
       0,
       false,
       {"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings", "6006 Sound",
        "6019 Auto-Scale (checked)", "8590 Large Font (checked)", "-", "6005 Restore 3D Settings", "-", "6003 Set Channel(s)",
        "6004 Show Connected Channel(s)", "-", "6007 Delete Instrument", "6020 Duplicate Instrument"}},
      {"a graph in a screen template",
       &graph,
       1,
       0,
       false,
       {"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings", "6006 Sound",
        "6019 Auto-Scale", "-", "6003 Select / Show Computatations", "-", "6007 Delete Instrument",
        "6020 Duplicate Instrument"}},
      {"a graph while a template is applied", &graph, 1, 2, false, plainGraph},
      {"a graph beside a splitter",
       &graph,
       0,
       0,
       true,
       {"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings", "6006 Sound (greyed)",
        "6019 Auto-Scale", "-", "6003 Set Channel(s)", "6004 Show Connected Channel(s)", "-",
        "6007 Delete Instrument", "6020 Duplicate Instrument"}},
      {"a child bar beside a splitter: its refresh stays",
       &child,
       0,
       0,
       true,
       {"6001 Background Color", "6000 Default Signal Color(s)", "6002 Instrument Settings", "6006 Refresh",
        "6019 Auto-Scale", "-", "6003 Set Channel(s)", "6004 Show Connected Channel(s)", "-",
        "6007 Delete Instrument", "6020 Duplicate Instrument"}},
      {"the text instrument", &text, 0, 0, false, kTextMenu},
      {"a target counter beside a splitter", &text, 0, 0, true, textBesideSplitter},
      {"a settings instrument, its description hidden",
       &settings,
       0,
       0,
       false,
       settingsMenu({"6003 Set Channel", "6004 Show Connected Channel (greyed)"})},
      {"a settings instrument in a screen template",
       &settings,
       1,
       0,
       false,
       settingsMenu({"6003 Select / Show Computatations",
                     "6004 Reselect / Show Computations for selected connection type"})},
      {"a general constant's settings instrument in a screen template: no computations to show",
       &constant,
       1,
       0,
       false,
       settingsMenu({"6003 Select / Show Computatations"})},
      {"a settings instrument while a template is applied",
       &constant,
       1,
       2,
       false,
       settingsMenu({"6003 Set Channel", "6004 Show Connected Channel (greyed)"})},
      {"an instrument without a display",
       &invisible,
       0,
       0,
       false,
       {"6002 Instrument Settings", "-", "6007 Delete Instrument", "6020 Duplicate Instrument"}},
  };
  for (const Case& c : cases) {
    // Three global conditions shape a menu. Conversion mode 1 with template state 0 replaces the
    // channel items by the computations items; template state 2 brings the channel items back
    // although the mode is still 1. A splitter greys the sound item, but not the Refresh of a
    // child bar, which uses the same id, 6006.
    ConversionMode = c.conversionMode;
    canvas->SetTemplateState(c.templateState);
    TheReviewState().splitterPresent = c.splitter;
    CMenu loaded;
    // The label serves for every case, since the differences tested come from the offer and the
    // global conditions. The popup belongs to the menu in `loaded`, which therefore has to live
    // until the lines have been read.
    const HMENU popup = design::DesignTimeMenu::Build(loaded, *label, *c.offer);
    ASSERT_NE(popup, nullptr) << c.what;
    EXPECT_EQ(MenuLines(popup), c.lines) << c.what;
  }
  // TearDown does not reset the splitter flag, so it is cleared here, together with the canvas's
  // template state.
  TheReviewState().splitterPresent = false;
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// The menu of the screen's labels, as the label's kind arranges it.
const std::vector<std::string> kLabelMenu = {
    "6008 Font", "Justify {6011 Left (checked);6012 Center;6013 Right;}", "6000 Text Color", "6010 Transparent",
    "6001 Background Color", "6006 Sound (greyed)", "-", "6009 Set Text", "6002 Instrument Settings (greyed)",
    "6003 Show Channel Description", "6004 Show Connected Channel (greyed)", "-", "6007 Delete Instrument",
    "6020 Duplicate Instrument"};

// The text instruments open theirs at the pointer instead; the pacer
// stands for the other classes.
TEST_F(DesignTimeBase, TheContextMenuOpensWhereItWasAskedForOnlyInDesignMode) {
  AddPacer();
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* label = nullptr;
  CInstrument* pacer = nullptr;
  ASSERT_NO_FATAL_FAILURE(FindLabelAndPacer(*canvas, label, pacer));
  CPoint origin(0, 0);
  // The client corner in screen coordinates is where the pacer's menu opens when the request comes
  // from the keyboard.
  pacer->ClientToScreen(&origin);
  struct Case {
    const char* what;
    CInstrument* instrument;
    POINT asked;
    std::optional<CPoint> opened;  // none: the label's own rule
  } cases[] = {
      {"a right click", pacer, {300, 200}, CPoint(300, 200)},
      {"from the keyboard", pacer, {-1, -1}, origin},
      {"a label's", label, {300, 200}, std::nullopt},
  };
  for (const Case& c : cases) {
    MenuRecorder menus(c.instrument);
    c.instrument->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c.instrument->m_hWnd),
                              MAKELPARAM(c.asked.x, c.asked.y));
    ASSERT_EQ(menus.shown.size(), 1u) << c.what;
    if (c.instrument == label) EXPECT_EQ(menus.shown[0].lines, kLabelMenu);
    // The label has no expected point, because it follows its own rule. For it only the lines and
    // the flags are checked.
    if (c.opened) EXPECT_EQ(CPoint(menus.shown[0].point), *c.opened) << c.what;
    // The recorder notes the flags at the moment the menu is shown. While it is open the
    // instrument counts as not ready, so other input that asks for a ready instrument leaves it
    // alone; the next expectation checks that both flags are put back.
    EXPECT_TRUE(menus.shown[0].menuShown && !menus.shown[0].ready) << c.what << ": busy while tracked";
    EXPECT_TRUE(c.instrument->m_bReady && !c.instrument->m_bMenuShown) << c.what << ": ready again after";
  }
  // Outside design mode the shared class's own menu, if any, shows.
  canvas->m_designMode = false;
  {
    MenuRecorder menus(label);
    label->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(label->m_hWnd), MAKELPARAM(300, 200));
    // The shared class may show a menu or none, so the test does not count them. It only demands
    // that none of them offers the designer's delete item.
    for (const MenuRecorder::Shown& shown : menus.shown)
      EXPECT_EQ(std::find(shown.lines.begin(), shown.lines.end(), "6007 Delete Instrument"), shown.lines.end());
  }
  canvas->m_designMode = true;
  run.RunToEnd();
}

// Each command is sent to the pacer as the menu would send it, and the last thing shown tells who
// answered. The designer's half takes 6007, 6001 and 6003; 6004 and 6006 pass on to the shared
// class, which opens its connections window and its sound dialog.
TEST_F(DesignTimeBase, AHalfTakesItsOwnCommandsBeforeItsSharedClassButNotConnectionsAndSound) {
  AddPacer();
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* pacer = canvas->FindInstrument(-1, 3, true);
  ASSERT_NE(pacer, nullptr) << "the pacer loaded";
  struct Case {
    const char* what;
    UINT command;
    int conversionMode;
    win32::ModalKind shown;
    UINT templateId;  // of a dialog
    bool connectionsWindow;
    size_t shownCount;  // the last one shown is `shown`
  } cases[] = {
      {"delete: the half's question, answered No", 6007, 0, win32::ModalKind::MessageBox, 0, false, 1},
      {"background colour: the half's colour dialog", 6001, 0, win32::ModalKind::CommonDialog, 0, false, 1},
      {"set channels in a template: the pacer's question, then the computations", 6003, 1,
       win32::ModalKind::Dialog, CShowComputations::IDD, false, 2},
      {"connections: the shared class's window", 6004, 0, win32::ModalKind::Dialog, 0, true, 0},
      {"sound: the shared class's sound dialog", 6006, 0, win32::ModalKind::Dialog, CSoundSelect::IDD, false, 1},
  };
  for (const Case& c : cases) {
    ConversionMode = c.conversionMode;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Are you sure you want to delete this instrument?", IDNO);
    // In the template case the pacer first asks this. The answer Yes leads on to the computations
    // dialog, which is why that case counts two requests and looks at the last.
    responder.OnMessageBox(u"Do you want to connect the pacer to a data channel?", IDYES);
    responder.OnColorDialog(RGB(10, 20, 30));
    responder.OnDialog(CShowComputations::IDD, IDCANCEL);
    responder.OnDialog(CSoundSelect::IDD, IDCANCEL);
    pacer->SendMessage(WM_COMMAND, c.command, 0);
    const std::vector<win32::ModalRequest> requests = responder.Requests();
    EXPECT_EQ(requests.size(), c.shownCount) << c.what;
    // The connections window is not modal, so that case has no requests and there is no last
    // element to look at. It is checked by the global window pointer below.
    if (!requests.empty()) {
      EXPECT_EQ(requests.back().kind, c.shown) << c.what;
      if (c.templateId) EXPECT_EQ(requests.back().templateId, c.templateId) << c.what;
    }
    EXPECT_EQ(TheReviewState().connectedChannelsWindow != nullptr, c.connectionsWindow) << c.what;
    // Every question is answered with No or Cancel, apart from the colour and the pacer's own
    // question, so the same pacer can serve all cases.
    EXPECT_EQ(canvas->FindInstrument(-1, 3, true), pacer) << c.what << ": still on the canvas";
    EXPECT_TRUE(pacer->m_bReady) << c.what;
    // The connections window stays open until it is closed. Left open, it would make the next
    // case, which expects none, fail.
    CInstrument::CloseConnectedChannelsWindow();
  }
  // The colour case is the only one that changes the pacer, and its colour is still there after
  // the cases that follow.
  EXPECT_EQ(pacer->m_backgroundColor, RGB(10, 20, 30));
  EXPECT_TRUE(canvas->IsModified());
  ConversionMode = 0;
  run.RunToEnd();
}

TEST_F(DesignTimeBase, AColourEqualToTheOneItMustDifferFromIsAskedAbout) {
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* label = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(label, nullptr);
  const COLORREF background = RGB(0, 0, 0);
  struct Case {
    const char* what;
    COLORREF chosen;
    int answer;  // to 479 and 505, when asked
    bool asked, taken;
  } cases[] = {
      {"a different colour", RGB(200, 0, 0), IDNO, false, true},
      {"the same, and the user goes on", background, IDYES, true, true},
      {"the same, and the user does not", background, IDNO, true, false},
  };
  for (const Case& c : cases) {
    // The flag is cleared for each case, because a colour taken in the case before has left it
    // set.
    label->m_bModified = false;
    // The start colour differs from both colours the cases choose, so a refused choice can be told
    // from one that was taken.
    COLORREF color = RGB(1, 1, 1);
    win32::ScriptedResponder responder;
    responder.OnColorDialog(c.chosen);
    responder.OnMessageBox(u"colors are set to the same value. Do you want to continue?", c.answer);
    // The background is passed as the colour to differ from. A different choice is taken without a
    // question; an equal one is taken only on Yes, and on No neither the colour nor the modified
    // flag changes.
    EXPECT_EQ(design::DesignTimeCommands::EditColor(*label, color, &background), c.taken) << c.what;
    EXPECT_EQ(responder.Requests().size(), c.asked ? 2u : 1u) << c.what;
    EXPECT_EQ(color, c.taken ? c.chosen : RGB(1, 1, 1)) << c.what;
    EXPECT_EQ(label->m_bModified, c.taken) << c.what;
    EXPECT_TRUE(label->m_bReady) << c.what;
  }
  run.RunToEnd();
}

// On the canvas every instrument has a sizing frame: the system's, or a
// ring in the selection colour on the current instrument.
TEST_F(DesignTimeBase, TheCurrentInstrumentsFrameShowsTheSelectionColour) {
  AddPacer();
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* label = nullptr;
  CInstrument* pacer = nullptr;
  ASSERT_NO_FATAL_FAILURE(FindLabelAndPacer(*canvas, label, pacer));
  const HWND client = canvas->ClientWindow()->m_hWnd;
  ::RedrawWindow(client, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The colour the canvas shows inside the outer edges of an instrument's
  // frame, on its left side.
  const auto frame = [&](CInstrument* instrument) {
    const CRect place = PlaceOf(*instrument);
    // Two pixels in from the left edge and halfway down, the sample lies on the sizing frame, away
    // from the corners and from the instrument's own drawing.
    return testsupport::ShownPixel(client, POINT{place.left + 2, place.CenterPoint().y});
  };
  const COLORREF system = GetSysColor(COLOR_BTNFACE), selection = RGB(255, 0, 255);
  struct Case {
    CInstrument* chosen;
    COLORREF labelFrame, pacerFrame;
  } cases[] = {{label, selection, system}, {pacer, system, selection}};
  for (const Case& c : cases) {
    // Selecting the label and then the pacer checks both directions: the new current instrument
    // gets the ring, and the one before must go back to the system's frame without any repaint
    // asked for by the test.
    c.chosen->SelectInstrument();
    EXPECT_EQ(frame(label), c.labelFrame) << c.chosen->GetInstrumentType();
    EXPECT_EQ(frame(pacer), c.pacerFrame) << c.chosen->GetInstrumentType();
  }
  run.RunToEnd();
}

// The keys are sent to the pacer's window where the whole path matters, and given to
// DesignTimeKeys::Handle directly where the number of selected instruments or another host is
// needed. The blocks build on each other: the pacer stays on the canvas until the last one deletes
// it.
TEST_F(DesignTimeBase, TheKeysActOnTheReadyCurrentInstrument) {
  AddPacer();
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* pacer = canvas->FindInstrument(-1, 3, true);
  ASSERT_NE(pacer, nullptr);
  pacer->SelectInstrument();
  struct Move {
    UINT key;
    bool ready;
    CPoint by;
  } moves[] = {{VK_RIGHT, true, {1, 0}}, {VK_DOWN, true, {0, 1}}, {VK_LEFT, true, {-1, 0}},
               {VK_UP, true, {0, -1}},   {VK_RIGHT, false, {0, 0}}};
  for (const Move& m : moves) {
    const CRect before = PlaceOf(*pacer);
    // The flag is set only for the one key and put back at once. A pacer left not ready would
    // ignore the keys of the blocks that follow.
    pacer->m_bReady = m.ready;
    pacer->SendMessage(WM_KEYDOWN, m.key, 1);
    pacer->m_bReady = true;
    const CRect after = PlaceOf(*pacer);
    // One key press moves the instrument by one pixel. The last row sends the right key to an
    // instrument that is not ready and expects no move.
    EXPECT_EQ(after.TopLeft() - before.TopLeft(), CSize(m.by.x, m.by.y)) << m.key << (m.ready ? "" : " not ready");
    EXPECT_EQ(after.Size(), before.Size()) << m.key;
  }
  // The four moves cancel out, 100 to 101 and back to 100, and the fifth was ignored. The
  // instrument still counts as modified, because the flag records that it was moved, not that it
  // ended elsewhere.
  EXPECT_EQ(pacer->m_left, 100);
  EXPECT_TRUE(pacer->m_bModified);

  // The menu key: the menu a little inside the instrument's corner.
  {
    CRect window;
    pacer->GetWindowRect(&window);
    MenuRecorder menus(pacer);
    pacer->SendMessage(WM_KEYDOWN, VK_APPS, 1);
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(CPoint(menus.shown[0].point), window.TopLeft() + CSize(10, 10));
  }
  // Delete: one instrument at a time; the current one asks first.
  {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"You can delete only one instrument at a time.", IDOK);
    responder.OnMessageBox(u"Are you sure you want to delete this instrument?", IDNO);
    // The last argument is the number of selected instruments. With 2 the key is refused with a
    // warning and yet counts as handled; with 1, as the message to the pacer gives, the usual
    // question follows.
    EXPECT_TRUE(design::DesignTimeKeys::Handle(*canvas, VK_DELETE, 2));
    pacer->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    const std::vector<win32::ModalRequest> requests = responder.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(requests[1].text, u"Are you sure you want to delete this instrument?");
    EXPECT_EQ(canvas->FindInstrument(-1, 3, true), pacer);
  }
  // Copy and paste go to the canvas: the copy of the current instrument,
  // the paste only onto an empty selection.
  CCopyRecorder host;
  HoldControl(true);
  EXPECT_TRUE(design::DesignTimeKeys::Handle(host, 'C', 1));
  EXPECT_EQ(host.copied, pacer);
  EXPECT_FALSE(design::DesignTimeKeys::Handle(host, 'V', 1)) << "an instrument is selected";
  // Paste needs an empty selection, so the current instrument is cleared and the count passed is
  // 0.
  TheReviewState().currentInstrument = nullptr;
  EXPECT_TRUE(design::DesignTimeKeys::Handle(host, 'V', 0));
  EXPECT_FALSE(design::DesignTimeKeys::Handle(host, VK_DELETE, 0)) << "nothing to delete";
  HoldControl(false);
  EXPECT_FALSE(design::DesignTimeKeys::Handle(host, 'C', 0));
  // Only the accepted copy and paste reached the host; the refused paste, the delete and the C
  // without Control left no call. Unlike Duplicate, copying by key sets no offset.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"copy", "paste"}));
  // Yes takes the current instrument off the canvas, its window with it.
  pacer->SelectInstrument();
  {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Are you sure you want to delete this instrument?", IDYES);
    pacer->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
  }
  // The pacer is looked up by id, because the old pointer must not be used after the deletion.
  EXPECT_EQ(canvas->FindInstrument(-1, 3, true), nullptr);
  EXPECT_EQ(CountRows(*canvas, u"ControlInfo", 3), 0);
  TheReviewState().currentInstrument = nullptr;
  run.RunToEnd();
}

TEST_F(DesignTimeBase, DuplicatingAsksTheCanvasForACopyBesideTheInstrument) {
  CCopyRecorder host;
  // Design mode is set before the instrument is made, so the instrument meets a host that is
  // already in it.
  host.m_designMode = true;
  CInstrument* link = design::CreateDesignInstrument(CLinkInstrument::kType, &host);
  ASSERT_NE(link, nullptr);
  link->m_left = 40;
  link->m_top = 28;
  design::DesignTimeCommands::Duplicate(*link);
  // The offset has to come first, since the paste at the end uses what was set before it. It is
  // the instrument's own corner, left 40 and top 28.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"offset 40,28", "copy", "paste"}));
  EXPECT_EQ(host.copied, link);
  host.RemoveInstrument(link);
  delete link;
}

// An instrument whose input choice takes the given input.
class CChoosing : public CInstrument {
 public:
  CChoosing(CScreen* screen, int controlId, const char16_t* chosen) : CInstrument(1, screen), m_chosen(chosen) {
    m_controlId = controlId;
  }
  int GetInstrumentType() override { return 5; }
  bool ChooseInputs() override {
    // Notes whether the instrument was busy during the choice. The member starts as true and the
    // test expects false, so a choice that was never made fails as well.
    readyWhileChoosing = m_bReady;
    m_input = m_chosen;
    // An empty text plays a cancelled choice.
    return !m_input.IsEmpty();
  }
  void OnSourceRenamed(int controlId, const CString& name) override { renames.push_back({controlId, name}); }
  design::DesignOffer Offer() {
    design::DesignOffer offer;
    // The offer points at the member and holds no copy, so SetChannels can read the new input
    // after ChooseInputs has changed it. The offer is usable only while this instrument exists.
    offer.inputDescription = &m_input;
    return offer;
  }
  bool readyWhileChoosing = true;
  std::vector<std::pair<int, CString>> renames;

 private:
  CString m_chosen, m_input;
};

TEST_F(DesignTimeBase, ANewInputRenamesTheInstrumentWhenTheUserAgrees) {
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  struct Case {
    const char* what;
    const char16_t* chosen;  // empty: the choice is cancelled
    int answer;              // to 866, when asked
    bool asked;
    const char16_t* name;
  } cases[] = {
      {"cancelled", u"", IDYES, false, u"8: EMG"},
      {"the same name in another case", u"emg", IDYES, false, u"8: EMG"},
      {"a new input, kept name", u"Temp", IDNO, true, u"8: EMG"},
      {"a new input, new name", u"Temp", IDYES, true, u"8: Temp"},
  };
  for (const Case& c : cases) {
    CChoosing instrument(canvas, 8, c.chosen);
    instrument.m_autoDelete = false;
    // The name is the control id, a colon and the input. The question comes up only when the new
    // input differs from that input apart from case: "emg" changes nothing, and "Temp" on Yes
    // gives "8: Temp".
    instrument.m_name = u"8: EMG";
    // A second instrument on the same canvas receives the notice of a new name. It has to hear of
    // it exactly once, with id 8, and only when the name really changed.
    CChoosing other(canvas, 9, u"");
    other.m_autoDelete = false;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Do you want to reset the instrument name?", c.answer);
    design::DesignTimeCommands::SetChannels(instrument, instrument.Offer());
    EXPECT_EQ(responder.Requests().size(), c.asked ? 1u : 0u) << c.what;
    EXPECT_EQ(instrument.m_name, CString(c.name)) << c.what;
    const bool renamed = instrument.m_name != u"8: EMG";
    EXPECT_EQ(other.renames.size(), renamed ? 1u : 0u) << c.what << ": the others follow a new name";
    if (renamed) EXPECT_EQ(other.renames[0], std::make_pair(8, CString(c.name))) << c.what;
    EXPECT_TRUE(instrument.renames.empty()) << c.what << ": the renamed instrument is not told";
    EXPECT_FALSE(instrument.readyWhileChoosing) << c.what;
    EXPECT_TRUE(instrument.m_bReady) << c.what;
    // Both are local objects of this loop, so they leave the canvas before they are destroyed and
    // the next case can use ids 8 and 9 again.
    canvas->RemoveInstrument(&instrument);
    canvas->RemoveInstrument(&other);
  }
  run.RunToEnd();
}

TEST_F(DesignTimeBase, TheTogglesFlipTheirSwitchAndMarkTheInstrument) {
  HeldRun run(u"Rows.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* label = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(label, nullptr);
  bool autoScaling = false, largeFont = true;
  design::DesignOffer switches, none;
  switches.autoScaling = &autoScaling;
  switches.largeFont = &largeFont;
  struct Case {
    const char* what;
    const design::DesignOffer* offer;
    UINT command;
    bool autoScaling, largeFont, modified;
  } cases[] = {
      {"auto-scale on", &switches, 6019, true, true, true},
      {"large font off", &switches, 8590, true, false, true},
      {"auto-scale off again", &switches, 6019, false, false, true},
      {"a class without the switches", &none, 6019, false, false, false},
  };
  // The switches are not reset between the cases, so each row states the result of all commands so
  // far: from off and on to on and on, then on and off, then both off. The last offer has no
  // switches, so the command changes nothing and leaves the instrument unmarked.
  for (const Case& c : cases) {
    label->m_bModified = false;
    design::DesignTimeCommands::OnCommand(*label, *c.offer, c.command);
    EXPECT_EQ(autoScaling, c.autoScaling) << c.what;
    EXPECT_EQ(largeFont, c.largeFont) << c.what;
    EXPECT_EQ(label->m_bModified, c.modified) << c.what;
  }
  run.RunToEnd();
}

// The step that adds an instrument's own row of its class's table, keyed by
// its control id, on a white background.
template <class Record>
std::function<void(int)> InstrumentRow(const CString& screen, std::function<void(Record&)> fill) {
  // The returned step is called after this function has ended, so it keeps its own copies of the
  // path and the fill function. The inner lambda may refer to them, because AddRow uses it during
  // the call.
  return [screen, fill](int id) {
    AddRow<Record>(screen, [&](Record& r) {
      r.ControlID = short(id);
      r.BackgroundColor = int(kWhite);
      // The fill function runs last, so it can replace the id or the background set here when a
      // class needs it.
      fill(r);
    });
  };
}

// What the instrument shows, pixel by pixel.
std::vector<COLORREF> PixelsOf(HWND window) {
  RECT area{};
  GetClientRect(window, &area);
  // The window is drawn into a bitmap, so the result does not depend on other windows that cover
  // it.
  const HBITMAP bitmap = RenderWindowToBitmap(window);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < area.bottom; ++y)
    for (int x = 0; x < area.right; ++x) pixels.push_back(GetPixel(dc, x, y));
  // The bitmap is taken out of the device context first, because GDI does not delete one that is
  // still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return pixels;
}

// Every chart with a large-font switch shows the other font as soon as the
// Large Font item switches it, and the first font again when it switches
// back.
TEST_F(DesignTimeBase, TheLargeFontItemShowsTheOtherFontAtOnce) {
  const CString screen = SuitePath(root.AddScreen("Fonts.scr", {0, 0, 1400, 900}));
  struct Kind {
    const char* what;
    int type;
    std::function<void(int)> addRow;
  };
  // The position in this list is the control id: the first kind gets 1, and both loops below count
  // along it. Each row sets a scale that is not empty.
  const std::vector<Kind> kinds = {
      {"bar graph", 5, InstrumentRow<CRecBargraph>(screen, [](CRecBargraph& r) { r.YMax = 100; })},
      {"line graph", 4, InstrumentRow<CRecLinegraph>(screen, [](CRecLinegraph& r) { r.YMax = 100; })},
      {"filled graph", 25, InstrumentRow<CRecFilledGraph>(screen, [](CRecFilledGraph& r) { r.YMax = 100; })},
      {"spectrum", 9,
       InstrumentRow<CRecSpectrum>(screen,
                                   [](CRecSpectrum& r) {
                                     r.YMax = r.XMax = r.XMaxVisible = r.BandTop1 = 100;
                                     r.NumberOfBands = 1;
                                   })},
      {"trend", 16, InstrumentRow<CRecHistogram>(screen, [](CRecHistogram& r) { r.YMax = r.YMax2 = r.XMax = 20; })},
      {"multi-band", 37,
       InstrumentRow<CRecMultiBand>(screen,
                                    [](CRecMultiBand& r) {
                                      r.YMax = 100;
                                      r.NumberOfBands = r.XMaxVisible = 8;
                                      r.NumberOfSubsets = r.XMinVisible = 1;
                                    })},
      {"periodic", 38,
       InstrumentRow<CRecPeriodicInstrument>(screen, [](CRecPeriodicInstrument& r) { r.YMax = 100; r.XMax = 30; })},
      {"event average", 20,
       InstrumentRow<CRecSEAInstrument>(screen, [](CRecSEAInstrument& r) { r.YMax = r.Y2Max = 100; })},
      {"correlation", 18, InstrumentRow<CRecCorrelation>(screen, [](CRecCorrelation& r) { r.YMax = 1; r.XMax = 10; })},
      {"percentage", 24,
       InstrumentRow<CRecPercentage>(screen, [](CRecPercentage& r) { r.YMax = 100; r.ShowScale = true; })},
      {"Lissajous", 27,
       InstrumentRow<CRecLissajous>(screen, [](CRecLissajous& r) { r.ScaleMax = 100; r.LineWidth = 1; })},
      {"3D spectrum", 10,
       InstrumentRow<CRec3DSpectrum>(screen,
                                     [](CRec3DSpectrum& r) {
                                       r.ZMax = 100;
                                       r.YMin = r.YMinVisible = 1;
                                       r.YMax = r.YMaxVisible = 64;
                                     })},
  };
  int id = 0;
  for (const Kind& kind : kinds) {
    ++id;
    // Places the charts in columns 210 apart, six of them: id 1 starts at 10, id 6 at 1060 and id
    // 7 at 10 again.
    AddControlRow(screen, id, kind.type, 10 + 210 * ((id - 1) % 6), 200, 150);
    kind.addRow(id);
  }
  // The 3D spectrum without a channel has no rate, and says the set is out
  // of date as it loads.
  win32::ScriptedResponder loading;
  loading.OnMessageBox(u"", IDOK);
  HeldRun run(u"Fonts.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  id = 0;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    CInstrument* instrument = canvas->FindInstrument(-1, ++id, true);
    ASSERT_NE(instrument, nullptr);
    // The chart's own first picture is the reference, so the test needs no stored images. The
    // second switch has to give back exactly these pixels, which also shows that the command
    // changes nothing else that is visible.
    const std::vector<COLORREF> before = PixelsOf(instrument->m_hWnd);
    instrument->SendMessage(WM_COMMAND, design::DesignTimeMenu::kLargeFont, 0);
    EXPECT_NE(PixelsOf(instrument->m_hWnd), before) << "the large font shows at once";
    instrument->SendMessage(WM_COMMAND, design::DesignTimeMenu::kLargeFont, 0);
    EXPECT_EQ(PixelsOf(instrument->m_hWnd), before) << "and the first font again";
  }
  run.RunToEnd();
}

}  // namespace
