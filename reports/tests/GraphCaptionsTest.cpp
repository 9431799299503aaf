// The captions above a report's charts, read from instrument rows of a
// screen file made from the program's template; algorithm 96 follows the
// channel set's virtual channels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SessionEnvironment.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "db/CADODatabase.h"
#include "db/ProgramObjects.h"
#include "reports/GraphCaptions.h"
#include "win32/Responder.h"

namespace graph_captions_test {

namespace fs = std::filesystem;

// Overwrites a file already there, so the rows of an earlier run cannot mix with those a test
// inserts. The path comes back through SuitePath, which is the form the databases are opened with
// here.
CString CopyDataTemplate(const char* templateName, const fs::path& path) {
  fs::create_directories(path.parent_path());
  fs::copy_file(sessiontest::AppFolder() / templateName, path, fs::copy_options::overwrite_existing);
  return sessiontest::SuitePath(path);
}

// Uses a connection of its own and closes it before returning, so the rows are written before the
// program's database opens the same file. A failed open ends this helper but not the test that
// called it; a failed statement is reported with its text and the next ones still run.
void Execute(const CString& path, std::initializer_list<const TCHAR*> statements) {
  CADODatabase database;
  ASSERT_TRUE(database.Open(path));
  for (const TCHAR* statement : statements) EXPECT_TRUE(database.Execute(statement)) << CString(statement);
  database.Close();
}

// The expected heading line of an axis, 1 for Y1 and 2 for Y2, made from the same language text
// the captions use, so the tests hold in whichever language is loaded.
CString Heading(int axis) {
  CString heading;
  heading.Format(LoadLangString(372).GetString(), axis);
  return heading + _T("\n");
}

// Gives each test a new data root with one channel set and one screen file. The caption functions
// take just a control ID and find their rows through the recordsets of Program(), so a test must
// call OpenScreen before it asks for a caption.
class GraphCaptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    responder_.OnMessageBox(u"", IDOK);
    const CString set = CopyDataTemplate("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / "set.chs");
    // Channel 20 runs algorithm 96 on channel 21, and channel 21 runs algorithm 73 on channel 1. A
    // caption for an item of channel 20 must therefore take its name from algorithm 73.
    Execute(set, {_T("INSERT INTO SetInfo (Description, Category) VALUES ('Set', 'EEG')"),
                  _T("INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1) VALUES (20, 96, 21)"),
                  _T("INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1) VALUES (21, 73, 1)")});
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    screen_ = CopyDataTemplate("Screens.emp", sessiontest::DataRoot() / "Screens" / "set" / "one.scr");
  }
  // The recordsets are closed before the database they were opened on. Each is asked whether it is
  // open, because a failed assertion in OpenScreen can leave some of them unopened.
  void TearDown() override {
    ProgramObjects& program = Program();
    for (CADORecordset* record : Records())
      if (record->IsOpen()) record->Close();
    if (program.m_dbReportScreen.IsOpen()) program.m_dbReportScreen.Close();
  }

  // The rows, then the generator's records opened on them as the graphs
  // section opens them.
  void OpenScreen(std::initializer_list<const TCHAR*> rows) {
    // The rows must be in before the recordsets open below.
    Execute(screen_, rows);
    ASSERT_TRUE(Program().m_dbReportScreen.Open(screen_));
    for (CADORecordset* record : Records()) ASSERT_TRUE(record->OpenTable(CADORecordset::openTable, true));
  }
  // The recordsets shared by OpenScreen and TearDown; one added here is both opened and closed.
  static std::vector<CADORecordset*> Records() {
    ProgramObjects& p = Program();
    return {&p.m_recReportSEAInstrument, &p.m_recReportLinegraph, &p.m_recReportTemplatedLinegraph,
            &p.m_recReportHistogram,     &p.m_recReportMultiLine, &p.m_recReportLissajous};
  }

  CString screen_;
  win32::ScriptedResponder responder_;
};

// SEA slots: Y1 alone without headings, only slot 5 giving both headings,
// slot 6 without slot 5 not listed, nothing set giving an empty caption.
TEST_F(GraphCaptionsTest, SeaCaptionBySlots) {
  // Row 1 fills slots 1 and 3 and leaves slot 2 unset, which must not leave a blank line between
  // the two descriptions.
  OpenScreen({_T("INSERT INTO SEAInstr (ControlID, ChannelNumber, ChannelDescription, ChannelNumber3, ChannelDescription3) VALUES (1, 4, 'EMG', 6, 'EDA')"),
              _T("INSERT INTO SEAInstr (ControlID, ChannelNumber5, ChannelDescription5) VALUES (2, 7, 'HR')"),
              _T("INSERT INTO SEAInstr (ControlID, ChannelNumber6, ChannelDescription6) VALUES (3, 7, 'HR')"),
              _T("INSERT INTO SEAInstr (ControlID) VALUES (4)")});
  EXPECT_EQ(GetSEAGraphCaption(1), CString(_T("\tEMG\n\tEDA\n")));
  // The Y1 heading stands although no channel follows it.
  EXPECT_EQ(GetSEAGraphCaption(2), Heading(1) + Heading(2) + _T("\tHR\n"));
  EXPECT_EQ(GetSEAGraphCaption(3), CString());
  EXPECT_EQ(GetSEAGraphCaption(4), CString());
  // A control without a row gives a lone line feed, unlike control 4, whose row exists but is
  // empty.
  EXPECT_EQ(GetSEAGraphCaption(99), CString(_T("\n"))) << "no row";
}

// Line graphs: the description alone without algorithm or item, the item
// of the algorithm feeding the channel for 96; templated ones alike.
TEST_F(GraphCaptionsTest, LineGraphCaptions) {
  // Control 1 has item 2 but algorithm 0, and control 2 has algorithm 62 but item -1: either one
  // missing is enough to drop the item line.
  OpenScreen({_T("INSERT INTO Linegraph (ControlID, ChannelNumber, ChannelDescription, AlgorithmID, ArrayItem) VALUES (1, 5, 'Alpha', 0, 2)"),
              _T("INSERT INTO Linegraph (ControlID, ChannelNumber, ChannelDescription, AlgorithmID, ArrayItem) VALUES (2, 5, 'Bands', 62, -1)"),
              _T("INSERT INTO Linegraph (ControlID, ChannelNumber, ChannelDescription, AlgorithmID, ArrayItem) VALUES (3, 20, 'Feed', 96, 2)"),
              _T("INSERT INTO TemplatedLinegraph (ControlID, ChannelNumber, ChannelDescription, AlgorithmID, ArrayItem) VALUES (4, 5, 'Bands', 62, 1)")});
  EXPECT_EQ(GetLinegraphCaption(1), CString(_T("Alpha\n")));
  EXPECT_EQ(GetLinegraphCaption(2), CString(_T("Bands\n")));
  const CString item = GetArrayItemName(73, 2, false);
  // An empty name would let the comparison below pass without showing that any item was named.
  ASSERT_FALSE(item.IsEmpty());
  EXPECT_EQ(GetLinegraphCaption(3), _T("Feed:\n\t") + item + _T("\n"));
  EXPECT_EQ(GetTemplatedLinegraphCaption(4), _T("Bands:\n\t") + GetArrayItemName(62, 1, false) + _T("\n"));
  // Control 1 exists in Linegraph, so this also shows that the two families do not read each
  // other's table.
  EXPECT_EQ(GetTemplatedLinegraphCaption(1), CString(_T("\n"))) << "a row of the other family";
}

// Histograms and multi-line graphs: Y1 only without headings, both axes
// with them, item mode naming items under the first channel, a multi-line
// axis of six channels listing four; the Lissajous one-line and two-line
// forms.
TEST_F(GraphCaptionsTest, TwoAxisLegendsAndLissajous) {
  // Control 2 is in item mode: items 0 and 3 belong to channel 20, whose algorithm 96 leads to 73,
  // and the channel in slot 5 brings in the second axis.
  OpenScreen({_T("INSERT INTO Histogram (ControlID, SignalChannelNumber, SignalChannelDescription, SignalChannelNumber2, SignalChannelDescription2) VALUES (1, 3, 'EMG', 4, 'EDA')"),
              _T("INSERT INTO Histogram (ControlID, SignalChannelNumber, SignalChannelDescription, AlgorithmID1, ArrayItem1, ArrayItem2, SignalChannelNumber5, SignalChannelDescription5) VALUES (2, 20, 'Feed', 96, 0, 3, 6, 'HR')"),
              _T("INSERT INTO MultiLine (ControlID, Y1NumberOfChannels, Channel1Description, Channel2Description, Channel3Description, Channel4Description, Y2Axis, Y2NumberOfChannels, Channel5Description) VALUES (3, 6, 'A', 'B', 'C', 'D', FALSE, 1, 'E')"),
              _T("INSERT INTO MultiLine (ControlID, Y1NumberOfChannels, Channel1Description, Y2Axis, Y2NumberOfChannels, Channel5Number, Channel5Description, AlgorithmID2, ArrayItem5, ArrayItem6) VALUES (4, 1, 'A', TRUE, 2, 5, 'Bands', 62, 0, 1)"),
              _T("INSERT INTO Lissajous (ControlID, Channel1Description, Channel2Description, ConnectionType) VALUES (5, 'X', 'Y', 0)"),
              _T("INSERT INTO Lissajous (ControlID, Channel1Description, Channel2Description, ConnectionType) VALUES (6, 'Pair', 'Y', 1)")});
  EXPECT_EQ(BuildHistogramLegend(1), CString(_T("\tEMG\n\tEDA\n")));
  EXPECT_EQ(BuildHistogramLegend(2), Heading(1) + _T("\tFeed:\n\t") + GetArrayItemName(73, 0, false) + _T("\n\t") +
                                         GetArrayItemName(73, 3, false) + _T("\n") + Heading(2) + _T("\tHR\n"));
  // The row also describes channel 5 as 'E', but its Y2Axis is FALSE, so neither that name nor any
  // heading appears.
  EXPECT_EQ(BuildMultiLineLegend(3), CString(_T("\tA\n\tB\n\tC\n\tD\n"))) << "four of six, no Y2 axis";
  // With Y2Axis TRUE the headings appear, and items 0 and 1 of algorithm 62 are listed below the
  // one description 'Bands'.
  EXPECT_EQ(BuildMultiLineLegend(4), Heading(1) + _T("\tA\n") + Heading(2) + _T("\tBands:\n\t") +
                                         GetArrayItemName(62, 0, false) + _T("\n\t") + GetArrayItemName(62, 1, false) +
                                         _T("\n"));
  EXPECT_EQ(BuildLissajousLegend(5),
            LoadLangString(1076) + _T(": X\n") + LoadLangString(1077) + _T(": Y\n"));
  // ConnectionType 1 takes the first description alone and drops 'Y'; type 0 above labels both.
  EXPECT_EQ(BuildLissajousLegend(6), CString(_T("Pair\n")));
  // No table has a control 42, so all three builders must give the lone line feed of a missing
  // row.
  for (auto* builder : {&BuildHistogramLegend, &BuildMultiLineLegend, &BuildLissajousLegend})
    EXPECT_EQ(builder(42), CString(_T("\n")));
}

}  // namespace graph_captions_test
