/*
 * Both lookups format a SELECT by channel number and pass it through one helper template, which
 * opens the recordset and lets a lambda copy the fields into a local row. The channel query goes
 * to one database and the settings query to the other, whose table name is fixed by the
 * constructor.
 */
#include "UpgradeRowLookup.h"

#include <new>

#include "AlgorithmSettingsMigration.h"
#include "db/CADORecordset.h"

namespace {

// Runs the query read only and hands its only row to `read`; false when it
// has no row or more than one.
template <typename Read>
bool ReadOnlyRow(CADODatabase& database, const CString& query, bool settings, Read read) {
  try {
    CADORecordset row(&database);
    row.Open(CADORecordset::openQuery, query, true);
    bool single = false;
    if (!row.IsEOF()) {
      // The row is copied before it is known whether a second one follows. With two matches IsEOF
      // is still false after MoveNext, so the filled local is dropped and the caller gets nullopt.
      read(row);
      row.MoveNext();
      single = row.IsEOF();
    }
    row.Close();
    return single;
  } catch (CADOException* e) {
    e->Delete();
  } catch (const _com_error&) {
  } catch (const std::bad_alloc&) {
  }
  // Reached only from the three handlers above, since the try block returns on its normal path.
  // Exceptions of other types pass through unchanged.
  throw UpgradeLookupFailure{settings};
}

}  // namespace

std::optional<TVirtualChannelRow> CUpgradeRowLookup::Channel(short vChannelNumber) {
  CString query;
  query.Format(_T("SELECT * FROM VirtualChannels WHERE VChannelNumber = %d"), vChannelNumber);
  TVirtualChannelRow channel;
  if (!ReadOnlyRow(channels_, query, false, [&](CADORecordset& row) {
        const TMigratedChannel read = settingsmigration::ReadChannel(row);
        channel.VChannelNumber = read.VChannelNumber;
        channel.AlgorithmID = static_cast<uint8_t>(read.AlgorithmID);
        channel.Input1 = read.Input1;
      }))
    return std::nullopt;
  return channel;
}

std::optional<TAlgorithmSettingsRow> CUpgradeRowLookup::Settings(short vChannelNumber) {
  CString query;
  query.Format(_T("SELECT * FROM %s WHERE VChannelNumber = %d"), settingsTable_.GetString(), vChannelNumber);
  TAlgorithmSettingsRow settings;
  if (!ReadOnlyRow(settings_, query, true,
                   [&](CADORecordset& row) { settings = settingsmigration::ReadSettings(row); }))
    return std::nullopt;
  return settings;
}
