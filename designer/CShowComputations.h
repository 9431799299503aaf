// The computations dialog (612): what one input group of an instrument of
// a screen template takes its data from, sensor types and computations
// (virtual channel algorithms). On OK the group's [InputConnections] rows
// are replaced by the choice.
#pragma once

#include <vector>

#include "mfc/CDialog.h"
#include "mfc/CListBox.h"

class CADODatabase;
class CEditor;

class CShowComputations : public CDialog {
 public:
  enum { IDD = 612 };
  enum : int {
    kSensorList = 1001,
    kComputationList = 1002,
    kAllSensors = 1003,
    kSelectedSensors = 1004,
    kAllComputations = 1005,
    kSelectedComputations = 1006,
  };
  // The connection options of a row.
  enum Option : int { kEverySensor = 0, kOneComputation = 1, kEveryComputation = 2, kSensorType = 4 };
  static constexpr int kSensorTypes = 17;

  struct Request {
    int kind = 0;  // the instrument's computation kind
    int controlId = 0;
    int group = 1;
    bool sensorsShown = true;
    bool choiceRequired = true;
  };
  struct Choice {
    bool allSensors = false;
    std::vector<int> sensors;  // codes 1 to 17
    bool allComputations = false;
    std::vector<int> computations;  // algorithm ids
    bool Empty() const { return sensors.empty() && computations.empty(); }
  };

  CShowComputations(CEditor* canvas, const Request& request);

  // Replaces the group's rows by the choice (none when it is empty); false,
  // with the rows as they were, when they cannot be read or written.
  static bool WriteGroupRows(CADODatabase& screen, const Request& request, const Choice& choice);

  BOOL OnInitDialog() override;

 protected:
  void OnOK() override;

 private:
  void FillSensors();
  void FillComputations();
  void ShowStoredChoice();
  // The rows of the two options of one list: the "every" option checks its
  // radio button, the other selects its item.
  void ShowStoredRows(CADODatabase& screen, int firstOption, int secondOption, int everyRadio, int selectedRadio,
                      CListBox& list);
  Choice ReadChoice();
  static void Selected(CListBox& list, std::vector<int>& values);

  CEditor* m_canvas;
  Request m_request;
  CListBox m_sensors;
  CListBox m_computations;
};
