/*
 * Reads and rewrites the rejection rules kept in a settings database. A rewrite deletes the stored
 * rows and adds one for each marked item inside a single transaction, so a failure part way brings
 * the earlier rules back. Database exceptions during a rewrite stop here and become a false
 * answer.
 */
#include "review/RejectionRules.h"

#include <algorithm>

#include "datafiles/RecordLoops.h"
#include "db/CADODatabase.h"
#include "db/SettingsRecords.h"

namespace {

constexpr BYTE kBooleanRule = 0;
constexpr BYTE kStandardRule = 1;

void AddRow(CRecRejection& table, BYTE type, int channel, const CString& description, bool condition,
            float threshold, bool scope, bool bipolar) {
  table.AddNew();
  table.Type = type;
  table.ChannelNumber = short(channel);
  table.ChannelDescription = description;
  table.Condition = condition;
  table.ThresholdValue = threshold;
  table.Scope = scope;
  table.Bipolar = bipolar;
  table.Update();
}

}  // namespace

bool IsBipolarSensorType(int sensorType) {
  constexpr int kBipolar[] = {0, 3, 12, 15, 19, 1000};
  return std::find(std::begin(kBipolar), std::end(kBipolar), sensorType) != std::end(kBipolar);
}

bool ReadRejectionRows(CADODatabase& database, std::vector<TRejectionRow>& rows) {
  // Cleared before the open, so a failed read leaves the list empty and not holding old rows.
  rows.clear();
  CRecRejection table(&database);
  if (!CADORecordset::OpenTableChecked(&table, true)) return false;
  ForEachRow(table, [&] {
    rows.push_back({table.ChannelNumber, table.Condition ? 1 : 0, table.ThresholdValue, table.Scope ? 1 : 0});
    return true;
  });
  return true;
}

// A bipolar channel is always stored with Condition 1.
bool WriteRejectionRows(CADODatabase& database, const std::vector<TRejectionPhysItem>& physical,
                        const std::vector<TRejectionBoolItem>& boolean) {
  try {
    CRecRejection table(&database);
    table.OpenTable(CADORecordset::openTable, false);
    database.BeginTrans();
    try {
      ForEachRowBackward(table, [&] { return table.Delete(); });
      for (const TRejectionPhysItem& item : physical) {
        if (!item.marked) continue;
        // Standard rules are stored with a false scope; the Boolean rows below get threshold 0 and
        // a false bipolar flag instead.
        AddRow(table, kStandardRule, item.channel, item.description, item.bipolar ? true : item.condition != 0,
               item.threshold, false, item.bipolar != 0);
      }
      for (const TRejectionBoolItem& item : boolean) {
        if (!item.marked) continue;
        AddRow(table, kBooleanRule, item.channel, item.description, item.condition != 0, 0.0f, item.scope != 0, false);
      }
      table.Close();
      database.CommitTrans();
    } catch (CADOException*) {
      database.RollbackTrans();
      // The same exception object goes on to the outer handler, which deletes it once. That
      // handler also covers a failed open, where there is no transaction to roll back yet.
      throw;
    }
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
  return true;
}
