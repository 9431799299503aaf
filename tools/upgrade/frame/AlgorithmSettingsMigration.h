// The rules that bring stored algorithm settings to their current meaning.
// A channel set keeps them in AlgorithmSettings (ChansetMender), a session
// copy in VCSettings (SessionMender); both tables keep the values under the
// same column names, so one reader, one writer and one set of rules serve
// both. The utilities differ only in how they find the rows and what they
// log, which stays with each of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "datafiles/AlgorithmSettingsCheck.h"
#include "mfc/CString.h"

class CADODatabase;
class CADORecordset;

// The values of one settings row that the rules read or write.
struct TMigratedSettings : TAlgorithmSettingsRow {
  float TimePeriod = 0;
};

// A virtual channel as the rules see it.
struct TMigratedChannel {
  short VChannelNumber = 0;
  int AlgorithmID = 0;
  short Input1 = 0;
  short Input2 = 0;
};

namespace settingsmigration {

// The algorithm lists the steps select their channels or rows by.
inline constexpr int kRangeAlgorithms[] = {34, 74};
inline constexpr int kBandAlgorithms[] = {35, 103, 36, 104};
inline constexpr int kObsoleteAlgorithms[] = {58, 41, 22};
inline constexpr int kStatisticsAlgorithms[] = {23, 24, 25, 26, 27, 46, 76};
inline constexpr int kRepairedAlgorithms[] = {57, 81, 23, 24, 25, 26, 27, 46, 78, 65, 84, 86, 72, 73, 63};
inline constexpr int kGroupedAlgorithms[] = {37, 38, 49, 63, 40, 28, 29, 47, 5, 12, 55, 77};

inline constexpr int kIbiFromEcg = 84;
inline constexpr int kElementSelection = 63;

// "AlgorithmID = a OR AlgorithmID = b ..." over the list.
CString AlgorithmCondition(std::span<const int> algorithms);

TMigratedSettings ReadSettings(CADORecordset& row);
// Writes every value of the rules into the current row (not stored). A
// new row is read first, so that what no rule sets keeps the table's
// default.
void WriteSettings(CADORecordset& row, const TMigratedSettings& settings);
TMigratedChannel ReadChannel(CADORecordset& row);

// The settings rows of one virtual channel in an open settings table (a
// channel set's AlgorithmSettings or a session copy's VCSettings): found
// and made current; a new row with the table's defaults, not yet stored;
// the values written and the row stored.
bool FindChannelSettings(CADORecordset& settings, short channel);
TMigratedSettings AddChannelSettings(CADORecordset& settings, short channel);
void StoreChannelSettings(CADORecordset& settings, const TMigratedSettings& values);

// Whether band coefficients are outside 300 to 2000 Hz or upside down.
bool BandCoefficientsOutOfRange(const TMigratedSettings& settings);

// A range channel (34, 74) becomes the ECG interval channel 84: `found`
// tells whether its row was there before. A row already of algorithm 84
// (or newly made for one) is brought to the current form of its Type.
void MergeIntoIbiFromEcg(int algorithm, bool found, TMigratedSettings& settings);

// A pulse channel (35, 36, 103, 104, now 102 or 105): its row in group 2
// with the Type given, an option of 0 or 1 and coefficients in range;
// false when nothing changed. A pulse algorithm's Type (0 for 35 and 36,
// 1 for 103 and 104) and its successor (102 or 105).
bool ConvertBandSettings(int type, TMigratedSettings& settings);
void StartBandSettings(int type, TMigratedSettings& settings);
int BandType(int algorithm);
int BandSuccessor(int algorithm);

// A new row of a statistics channel, which had none.
void StartStatisticsSettings(int algorithm, TMigratedSettings& settings);

// The per-algorithm repairs of one row; `channel` is the row's channel
// where it is known (a copy's row may have none in its channel set). The
// element selection (63) has its own rule below. Answers whether the row is
// to be stored.
bool RepairSettings(int algorithm, TMigratedSettings& settings, const std::optional<TMigratedChannel>& channel);

// The element selection: count and type from the channel's source (its
// first input), through a matrix (96) to the matrix's own input. The lookup
// throws what its database throws.
struct ElementRepair {
  enum Outcome { store, sourceMissing, sourceSettingsMissing } outcome = store;
  // The virtual channel missing: the source or the matrix's input (as
  // stored) for sourceMissing, the source for sourceSettingsMissing.
  short channel = 0;
};
ElementRepair RepairElementSelection(short input1, TMigratedSettings& settings, IAlgorithmRowLookup& lookup);

// The setting group of the grouped algorithms; false when the row already
// has it and nothing changed.
bool AssignSettingGroup(int algorithm, TMigratedSettings& settings);

}  // namespace settingsmigration
