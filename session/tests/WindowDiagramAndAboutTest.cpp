// The session window's Instruments Connections item opens the signal flow
// of the current screen from the channel set's screen folder (nothing
// without a screen), and its About item the About box.
#include <gtest/gtest.h>

#include <filesystem>

#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "charts/ChartWindow.h"
#include "charts/FlowChart.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "reports/CAboutDialog.h"
#include "reports/CScreenReport.h"
#include "review/SessionWindowIds.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"

namespace {

namespace fs = std::filesystem;

// Puts one control on a copied screen file in a fresh data root and then drives a session window
// by WM_COMMAND messages alone. Scripted answers stand in for the two dialogs: each counts its
// calls and returns a button code, so the test reads from the counters which command opened what.
// The setup has to come first, because the window finds the screen through the program's current
// channel set and its own screen name.
class DiagramAndAboutCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    const fs::path folder = sessiontest::DataRoot() / "Screens" / "set";
    fs::create_directories(folder);
    fs::copy_file(sessiontest::AppFolder() / "Screens.emp", folder / "Main.scr");
    const CString screen = sessiontest::SuitePath(folder / "Main.scr");
    // The one pair gives control 20 an inhibit link to control 21, and the test later expects two
    // boxes in the diagram.
    for (const auto& [id, inhibit] : {std::pair{20, 21}}) {
      fixture::AddRow<CRecControlInfo>(screen, [&, id = id](CRecControlInfo& r) {
        r.ControlID = short(id);
        r.Type = 4;
      });
      fixture::AddRow<CRecLinegraph>(screen, [&, id = id, inhibit = inhibit](CRecLinegraph& r) {
        r.ControlID = short(id);
        r.InhibitByControlID = short(inhibit);
      });
    }
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screen, true));
    // The channel set's name, "set", matches the folder Screens/set made above; with another name
    // the screen would not be found there.
    Program().m_strCurrentChannelSetFile = _T("Channels\\set.chs");
  }
  win32::ScriptedResponder responder;
};

TEST_F(DiagramAndAboutCommand, TheCurrentScreensDiagramAndTheAboutBoxOpen) {
  CDBChannelSet set;
  BoundChannelSet bound(set);
  CMainFrame& frame = *NewSessionWindow(kSessionLive);  // deletes itself with its window
  ASSERT_TRUE(frame.Create(nullptr, u"Session"));
  size_t boxes = 0;
  int diagrams = 0, abouts = 0;
  responder.OnDialog(CScreenReport::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    ++diagrams;
    // The boxes are counted inside the answer, while the dialog and its diagram control still
    // exist; after the return only the number is left.
    boxes = charts::FlowChartOf(::GetDlgItem(dialog, CScreenReport::kDiagramId))->Boxes().size();
    return IDCANCEL;
  });
  responder.OnDialog(CAboutDialog::IDD, [&](HWND) -> win32::ModalAnswer { return ++abouts, IDOK; });
  frame.SendMessage(WM_COMMAND, sessionwnd::kInstrumentConnections);
  // The window has no screen name yet, so this first command must leave the counter at 0. The same
  // command after the name is set brings it to 1.
  EXPECT_EQ(diagrams, 0) << "no screen, no diagram";
  frame.m_strScreenName = u"Main.scr";
  frame.SendMessage(WM_COMMAND, sessionwnd::kInstrumentConnections);
  EXPECT_EQ(diagrams, 1);
  EXPECT_EQ(boxes, 2u);
  frame.SendMessage(WM_COMMAND, sessionwnd::kHelpAbout);
  EXPECT_EQ(abouts, 1);
  frame.DestroyWindow();
}

}  // namespace
