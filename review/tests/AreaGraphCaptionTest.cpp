// The captions above the graphs of the selected-area report: array items
// named after the algorithm that feeds an algorithm-96 channel in the
// current channel set, at most four channels per axis.
#include <filesystem>

#include "ReviewDialogTest.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "db/CADODatabase.h"
#include "review/SelectedAreaGraphs.h"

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

}  // namespace
