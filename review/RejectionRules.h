// The automatic rejection rules of a settings file: one entry per offered
// channel (physical channels for standard rules, Boolean virtual channels
// for Boolean rules), marked when the channel has a rule, and the table
// "Rejection" that stores the marked ones.
#pragma once

#include <vector>

#include "mfc/CString.h"

class CADODatabase;

struct TRejectionPhysItem {
  int channel = 0;  // 1 to 100
  CString label;    // encoder and input, "1A"
  CString description;
  int condition = 0;  // 0 reject above the threshold, 1 below
  int bipolar = 0;    // raw EEG and EMG inputs: their absolute value is judged
  float threshold = 0.0f;
  BYTE marked = 0;
};

struct TRejectionBoolItem {
  int channel = 0;  // 101 to 500
  CString label;    // "V3"
  CString description;
  int condition = 0;  // 1 reject while ON, 0 while OFF
  int scope = 0;      // 1 every channel, 0 the channel itself
  BYTE marked = 0;
  BYTE editable = 0;  // its settings can be edited
};

// One stored row of the table, as the entries read it.
struct TRejectionRow {
  int channel = 0;
  int condition = 0;
  float threshold = 0.0f;
  int scope = 0;
};

// Whether a physical channel's sensor type gives a bipolar signal.
bool IsBipolarSensorType(int sensorType);

// Reads the rows of the table "Rejection" in table order; false when the
// table cannot be opened (the open reports an outdated file).
bool ReadRejectionRows(CADODatabase& database, std::vector<TRejectionRow>& rows);

// Replaces the rows of the table "Rejection" with one row per marked entry,
// physical entries first, in one transaction: on any failure nothing of the
// table changes and the answer is false.
bool WriteRejectionRows(CADODatabase& database, const std::vector<TRejectionPhysItem>& physical,
                        const std::vector<TRejectionBoolItem>& boolean);
