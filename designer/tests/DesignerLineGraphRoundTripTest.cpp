// The round trip of the line graphs and the link: made on the canvas from
// the tool bar with their channels chosen in the canvas's channel dialog,
// set up, saved, and opened by the main program's screen with the rows the
// designer wrote; saved again, still one row each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "SessionScreen.h"
#include "db/ChannelSetRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/design_time/CLinegraphInstrument.h"
#include "designer/design_time/CLinkInstrument.h"
#include "instruments/CLinkSettings.h"
#include "win32/Responder.h"

using namespace designertest;

namespace {

// Command ids of the two line graph buttons, sent to the canvas as WM_COMMAND in the test, so the
// graphs are made the way the tool bar makes them.
constexpr UINT kSingleLineTool = 32969;
constexpr UINT kMultiLineTool = 32971;

class DesignerLineGraphRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    // The path is kept because the file is opened twice more after the designer run: by the main
    // program's screen and directly as a database.
    screen = root.AddScreen("Trip.scr", {0, 0, 1000, 700});
    // The order matters: AnswerChannels selects by row index, so EMG has to be row 0, EEG row 1
    // and Pulse row 2 of the dialog's list.
    for (const auto& physical : {std::pair{1, u"EMG"}, std::pair{2, u"EEG"}, std::pair{3, u"Pulse"}})
      AddRow<CRecPhysChan>(SuitePath(root.ChannelSet()), [&](CRecPhysChan& r) {
        r.PChannelNumber = short(physical.first);
        r.Description = physical.second;
      });
  }

  // The channel dialogs in turn: the rows (by index) to select.
  static void AnswerChannels(win32::ScriptedResponder& responder, const std::vector<std::vector<int>>& answers) {
    // Each answer is registered for one dialog (the closing 1), so they are used up in order. The
    // rows are captured by value because the handler runs long after this loop has ended.
    for (const std::vector<int>& rows : answers)
      responder.OnDialog(
          CChannelSelect::IDD,
          [rows](HWND dialog) -> win32::ModalAnswer {
            for (int row : rows) {
              LVITEM state{};
              // Mask and state get the same bit, which selects the row and leaves its other states
              // alone.
              state.stateMask = state.state = LVIS_SELECTED;
              ::SendDlgItemMessage(dialog, CChannelSelect::kListId, LVM_SETITEMSTATE, WPARAM(row),
                                   reinterpret_cast<LPARAM>(&state));
            }
            testsupport::Click(dialog, IDOK);
            return std::nullopt;
          },
          1);
  }

  template <class Shared>
  static Shared* Find(CScreen& screen, int type) {
    // The id is left open with -1. The result is null both when nothing of the type is found and
    // when the object is not a Shared.
    return dynamic_cast<Shared*>(screen.FindInstrument(type, -1, false));
  }

  DataRoot root;
  fs::path screen;
};

TEST_F(DesignerLineGraphRoundTrip, TheLineGraphsAndALinkOpenInTheMainProgramWithTheirSettings) {
  int singleId = 0, multiId = 0, linkId = 0;
  {
    // The run has its own block so that it ends before the main program opens the file; what is
    // needed later, the three ids, is declared outside it.
    HeldRun run(u"Trip.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    win32::ScriptedResponder responder;
    // The single line: EMG; the multi-line graph: EMG and EEG on Y1, Pulse on Y2.
    AnswerChannels(responder, {{0}, {0, 1}, {2}});
    responder.OnDialog(CLinkSettings::IDD, IDOK);
    responder.OnMessageBox(u"", IDOK);  // anything said fails the test below
    canvas->SendMessage(WM_COMMAND, kSingleLineTool, 0);
    canvas->PlacePendingInstrument(CPoint(8, 8));
    canvas->SendMessage(WM_COMMAND, kMultiLineTool, 0);
    canvas->PlacePendingInstrument(CPoint(8, 200));
    auto* single = Find<design::CLinegraphInstrument>(*canvas, ::CLinegraphInstrument::kSingleLine);
    auto* multi = Find<design::CLinegraphInstrument>(*canvas, ::CLinegraphInstrument::kMultiLine);
    ASSERT_TRUE(single && multi);
    single->m_guides[0].on = true;
    single->m_guides[0].value = 33;
    single->m_thresholdEnabled = true;
    single->m_y1Max = 250;
    multi->m_guides[2].on = true;
    multi->m_guides[2].value = 70;
    // Guides 2 and 3 belong to Y2. The colour is set together with customColor, which marks it as
    // the guide's own instead of its axis's usual one.
    multi->m_guides[2].custom = multi->m_guides[2].customColor = true;
    multi->m_guides[2].color = RGB(1, 2, 3);
    multi->m_offset[0] = 20;
    multi->MoveWindow(300, 200, 320, 160, TRUE);
    // A link on the single line's threshold.
    auto* link = new design::CLinkInstrument(canvas);
    link->m_name = u"Either";
    // The source has to be there before placing, since a link without one is refused when it is
    // created.
    link->m_inputIds[0] = single->m_controlId;
    link->m_inputNames[0] = single->m_name;
    link->m_startDelay = 1.5;
    ASSERT_TRUE(canvas->PlaceNewInstrument(link, CPoint(700, 8)));
    singleId = single->m_controlId;
    multiId = multi->m_controlId;
    linkId = link->m_controlId;
    ASSERT_TRUE(canvas->SaveScreen(false, u"Trip.scr"));
    // Saved again: the rows are edited, never added twice.
    single->m_guides[0].value = 34;
    // All three are marked, though just the single line changed, so that the row of each table
    // goes through a second save before it is counted.
    single->MarkModified();
    link->MarkModified();
    multi->MarkModified();
    ASSERT_TRUE(canvas->SaveScreen(false, u"Trip.scr"));
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) ADD_FAILURE() << win32::ToUtf8(request.text);
  }
  // A failed ASSERT in here leaves the lambda alone; the row counts after it are still checked.
  OpenInMainProgram(screen, [&](CScreen& session) {
    ASSERT_EQ(session.Instruments().size(), 3u);
    // The casts name the main program's classes, not those of design::, and the lookup goes by id
    // with the type left open.
    auto* single = dynamic_cast<::CLinegraphInstrument*>(session.FindInstrument(-1, singleId, true));
    auto* multi = dynamic_cast<::CLinegraphInstrument*>(session.FindInstrument(-1, multiId, true));
    auto* link = dynamic_cast<::CLinkInstrument*>(session.FindInstrument(-1, linkId, true));
    ASSERT_TRUE(single && multi && link);
    EXPECT_EQ(single->GetInstrumentType(), ::CLinegraphInstrument::kSingleLine);
    EXPECT_EQ(single->m_inputs[0].channel, 1);
    EXPECT_EQ(single->m_inputs[0].description, u"EMG");
    EXPECT_EQ(single->m_name, CString(std::to_string(singleId).c_str()) + u": EMG");
    EXPECT_TRUE(single->HasThreshold());
    // 34 and not 33: the value of the second save is the one read back.
    EXPECT_EQ(single->m_guides[0].value, 34.0);
    EXPECT_EQ(single->m_y1Max, 250.0);
    EXPECT_EQ(multi->m_y1Count, 2);
    EXPECT_EQ(multi->m_y2Count, 1);
    EXPECT_EQ(multi->m_inputs[1].description, u"EEG");
    // Y2 begins at slot 4 however few traces Y1 has, so Pulse is at index 4 and indices 2 and 3
    // stay empty.
    EXPECT_EQ(multi->m_inputs[4].description, u"Pulse");
    EXPECT_TRUE(multi->m_guides[2].on);
    EXPECT_EQ(multi->m_guides[2].value, 70.0);
    EXPECT_EQ(multi->m_guides[2].color, RGB(1, 2, 3));
    EXPECT_EQ(multi->m_guides[0].color, RGB(255, 128, 0));
    EXPECT_EQ(multi->m_offset[0], 20.0);
    CRect rect;
    multi->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, so they are converted before comparing. 300 + 320
    // gives the right edge 620, and 200 + 160 the bottom edge 360.
    session.ClientWindow()->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(300, 200, 620, 360));
    EXPECT_EQ(link->m_name, CString(u"Either"));
    EXPECT_EQ(link->m_inputIds[0], singleId);
    EXPECT_DOUBLE_EQ(link->m_startDelay, 1.5);
  });
  CADODatabase saved;
  ASSERT_TRUE(saved.Open(SuitePath(screen)));
  // The queries have no ControlID filter, so a count of 1 also shows that no row was left under
  // another id.
  for (const char16_t* table : {u"Linegraph", u"MultiLine", u"Link"}) {
    CADORecordset rows(&saved);
    CString sql;
    sql.Format(u"SELECT * FROM %s", table);
    ASSERT_TRUE(rows.Open(CADORecordset::openQuery, sql, true));
    EXPECT_EQ(rows.GetRecordCount(), 1) << win32::ToUtf8(table);
  }
}

}  // namespace
