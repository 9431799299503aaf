// The captions above the graphs of the selected-area report: array items
// named after the algorithm that feeds an algorithm-96 channel in the
// current channel set, at most four channels per axis; and a screen file
// whose caption tables cannot be read.
#include <filesystem>
#include <string>
#include <vector>

#include "ReviewDialogTest.h"
#include "ReviewHostScreen.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "db/CADODatabase.h"
#include "instruments/CScreen.h"
#include "review/SelectedAreaGraphs.h"
#include "win32/Responder.h"

namespace {

using reviewtest::CopyTemplate;

class AreaGraphCaption : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    const CString set = reviewtest::MakeChannelSet();
    Execute(set, {_T("INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1) VALUES (120, 96, 121)"),
                  _T("INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1) VALUES (121, 73, 1)")});
    screenPath = CopyTemplate("Screens.emp", sessiontest::DataRoot() / "Screens" / "set" / "one.scr");
  }

  static void Execute(const CString& path, std::initializer_list<const TCHAR*> statements) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(path));
    for (const TCHAR* statement : statements) EXPECT_TRUE(database.Execute(statement)) << CString(statement);
  }

  CString Caption(int type, int controlId) {
    CADODatabase screen;
    EXPECT_TRUE(screen.Open(screenPath));
    return ::AreaGraphCaption(screen, type, controlId, nullptr, _T("one.scr"));
  }

  CString screenPath;
};

// The session window showing "one.scr"; it notes the time frames and spans
// it is asked to show.
class ScreenWindow : public reviewtest::FakeSessionWindow {
 public:
  CScreen* ShownScreen() override { return &screen; }
  CString GetCurrentScreenFile() override { return _T("one.scr"); }
  void SetTimeFrame(UINT command, bool) override { shown.push_back("frame " + std::to_string(command)); }
  void SetTimeRange(double start, double end) override {
    shown.push_back("range " + std::to_string(start) + " " + std::to_string(end));
  }
  ReviewHostScreen screen{_T("one.scr")};  // the screen the session window shows, without instruments
  std::vector<std::string> shown;
};

TEST_F(AreaGraphCaption, ItemsOfAnAlgorithm96ChannelAreNamedAfterItsInput) {
  Execute(screenPath,
          {_T("INSERT INTO Linegraph (ControlID, ChannelNumber, ChannelDescription, AlgorithmID, ArrayItem) ")
           _T("VALUES (1, 120, 'Feed', 96, 2)"),
           _T("INSERT INTO TemplatedLinegraph (ControlID, ChannelNumber, ChannelDescription, AlgorithmID, ArrayItem) ")
           _T("VALUES (2, 120, 'Feed', 96, 1)"),
           _T("INSERT INTO MultiLine (ControlID, Channel1Number, Channel1Description, AlgorithmID1, ArrayItem1, ")
           _T("ArrayItem2, Y1NumberOfChannels) VALUES (3, 120, 'Feed', 96, 0, 3, 2)")});
  const auto item = [](int i) { return GetArrayItemName(73, i, false); };
  ASSERT_FALSE(item(0).IsEmpty());
  struct Case {
    int type;
    int controlId;
    CString caption;
  };
  const Case cases[] = {
      {4, 1, _T("Feed:\n\t") + item(2) + _T("\n")},
      {34, 2, _T("Feed:\n\t") + item(1) + _T("\n")},
      {6, 3, _T("\tFeed:\n\t") + item(0) + _T("\n\t") + item(3) + _T("\n")},
  };
  for (const Case& c : cases) EXPECT_EQ(Caption(c.type, c.controlId), c.caption) << c.type;
}

// A screen file whose graph tables this version cannot read is reported
// once, before the session window is switched to any page of pictures.
TEST_F(AreaGraphCaption, UnreadableGraphTablesAreReportedOnceBeforeAnyPage) {
  Execute(screenPath,
          {_T("INSERT INTO ControlInfo (ControlID, Type, [Left], Top, Width, Height) VALUES (1, 4, 0, 0, 10, 10)"),
           _T("DROP TABLE Linegraph")});
  TScreenFileInfo info;
  info.Description = _T("One");
  info.ChannelSet = _T("set.chs");
  ASSERT_TRUE(WriteScreenTrailer(info, screenPath, true));
  ScreenWindow window;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  WriteAreaGraphs(window, kGraphsInScreenTimeFrame, false, nullptr);
  std::vector<std::u16string> boxes;
  for (const win32::ModalRequest& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(LoadLangString(1052).GetString(), 0), 0u) << "the outdated-file report";
  EXPECT_NE(boxes[0].find(u"one.scr"), std::u16string::npos);
  EXPECT_TRUE(window.shown.empty()) << window.shown.front();
}

}  // namespace
