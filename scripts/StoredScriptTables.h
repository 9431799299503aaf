// What the script compatibility test compares of a script's and a channel
// set's tables, as plain values: taken from the record classes, or read
// straight from a current file (SqliteFileReader) when the stored-session
// selection tests hundreds of candidates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "mfc/CString.h"

class CRecActivity;
class CRecStep;
class CRecPrompt;
class SqliteFileReader;

// The timings of an activity, a step and a prompt, apart from their numbers.
struct ActivityTimes {
  float duration = 0;
  int16_t cycles = 0;
  float cycleDuration = 0;
  int16_t steps = 0;
  bool operator==(const ActivityTimes&) const = default;
};
ActivityTimes TimesOf(const CRecActivity& activity);

struct StepTimes {
  float duration = 0;
  uint8_t screenType = 0;
  int16_t prompts = 0;
  bool operator==(const StepTimes&) const = default;
};
StepTimes TimesOf(const CRecStep& step);

struct PromptTimes {
  float duration = 0;
  bool operator==(const PromptTimes&) const = default;
};
PromptTimes TimesOf(const CRecPrompt& prompt);

// A row with its numbers: activity, step, prompt (as far as the table has
// them).
template <class Times>
struct NumberedTimes {
  int16_t numbers[3] = {};
  Times times;
};

// The first row with those numbers, in the table's order (as Find finds it).
template <class Times>
const NumberedTimes<Times>* FindNumbered(const std::vector<NumberedTimes<Times>>& rows, const int16_t (&numbers)[3]) {
  for (const NumberedTimes<Times>& row : rows)
    if (std::equal(std::begin(numbers), std::end(numbers), std::begin(row.numbers))) return &row;
  return nullptr;
}

struct StoredScriptTables {
  size_t protocolRows = 0;
  // Of the first Protocol row.
  CString channelSet;
  int16_t activities = 0;
  float duration = 0;
  std::vector<NumberedTimes<ActivityTimes>> activityRows;
  std::vector<NumberedTimes<StepTimes>> stepRows;
  std::vector<NumberedTimes<PromptTimes>> promptRows;
};
// False when the reader refuses any of the tables or values.
bool ReadStoredScriptTables(SqliteFileReader& reader, StoredScriptTables& tables);

struct StoredChannelSetTables {
  size_t infoRows = 0;
  // Of the first information row.
  CString description;
  uint8_t encoders = 0;
  uint8_t protocolId = 0;
  int16_t statusWords[4] = {};
  // PChannelNumber and SensorType of every row, in the table's order.
  std::vector<std::pair<int16_t, int16_t>> sensors;

  // The sensor type of the first row of the channel (as Find finds it).
  std::optional<int> SensorOf(int channel) const;
};
bool ReadStoredChannelSetTables(SqliteFileReader& reader, StoredChannelSetTables& tables);
