// Set Computations of a template's two-input instrument, driven as the user
// answers its computations dialogs, over the connections each group holds.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "mfc/CWnd.h"
#include "win32/Responder.h"

namespace designertest {

// The instrument's input connections made anew: one row of the computation
// for each group given.
inline void ConnectGroups(CADODatabase& screen, int controlId, int algorithm, const std::vector<int>& groups) {
  CString sql;
  sql.Format(u"DELETE FROM InputConnections WHERE ControlID = %d", controlId);
  screen.Execute(sql);
  for (int group : groups) {
    sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
               u"VALUES (%d, %d, %d, 1)", controlId, group, algorithm);
    screen.Execute(sql);
  }
}

// Set Computations with the computations dialogs answered in turn, group 1's
// first; answers how many dialogs were shown.
inline size_t SetComputationsAnswering(CWnd& instrument, const std::vector<INT_PTR>& answers) {
  win32::ScriptedResponder responder;
  for (INT_PTR answer : answers) responder.OnDialog(CShowComputations::IDD, answer, 1);
  instrument.SendMessage(WM_COMMAND, design::DesignTimeMenu::kSetChannels, 0);
  return responder.Requests().size();
}

// One round of Set Computations: the groups that hold rows before it, the
// answers to its dialogs (group 1's first), and whether the stored row then
// has a second input.
struct ComputationsCase {
  const char* what;
  std::vector<int> groupsWithRows;
  std::vector<INT_PTR> answers;
  bool twoChannels;
};

// The instrument saved, and its row as stored: a second input or none, and
// the lower end of the scale that goes with it (-100 or 0).
template <class Row, class Instrument>
void ExpectStoredInputs(Instrument& instrument, CADODatabase& screen, int controlId, bool twoChannels) {
  ASSERT_TRUE(instrument.SaveToDatabase());
  Row row(&screen);
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  CString where;
  where.Format(u"ControlID = %d", controlId);
  ASSERT_TRUE(row.Find(where));
  EXPECT_EQ(row.TwoChannels != 0, twoChannels);
  EXPECT_EQ(row.YMin, twoChannels ? -100.0 : 0.0);
}

}  // namespace designertest
