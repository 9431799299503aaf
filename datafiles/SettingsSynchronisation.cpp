/*
 * Brings a settings file into step with the current channel set, table by table: statistics,
 * constants, channel settings, then bands. The unit database's algorithm table tells which
 * channels have settings to store. The helpers communicate through the current row of shared
 * recordsets: a successful Find places a table on the row that the following lines read, so moving
 * a Find changes what gets copied. Rows are written as the steps run, and a later failure does not
 * undo them here.
 */
#include "datafiles/SettingsSynchronisation.h"

#include "datafiles/CurrentChannelSetTables.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SettingsColumns.h"
#include "datafiles/SettingsRowCopies.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/UnitDatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "db/UnitRecords.h"

namespace {

// The tables work on the connection handed in, which must outlive them; the caller declares it
// first, so it is destroyed last.
struct SettingsFileTables {
  explicit SettingsFileTables(CADODatabase* database)
      : statistics(database, true), constants(database), settings(database), bands(database) {}
  CRecODStatistics statistics;
  CRecGeneralConstant constants;
  CRecVCSettings settings;
  CRecChannelBands bands;
};

// Statistics of vanished channels go; a channel's own statistic (algorithm
// 0) follows its description.
void SyncStatistics(SettingsFileTables& file, CurrentChannelSetTables& set) {
  // Runs backward because rows may be deleted on the way. After a successful Find the set stands
  // on the statistic's channel, whose description can then be compared and copied; a difference in
  // letter case alone changes nothing.
  ForEachRowBackward(file.statistics, [&] {
    if (!set.channels.Find(FormatCriteria(_T("VChannelNumber = %d"), file.statistics.VirtualChannelNumber))) {
      file.statistics.Delete();
    } else if (file.statistics.AlgorithmID == 0 &&
               file.statistics.ChannelDescription.CompareNoCase(set.channels.Description) != 0) {
      file.statistics.ChannelDescription = set.channels.Description;
      file.statistics.Update();
    }
    return true;
  });
}

// New constants are added, renamed ones take the new description and keep
// their value, removed ones go.
void SyncConstants(SettingsFileTables& file, CurrentChannelSetTables& set) {
  ForEachRow(set.constants, [&] {
    if (!file.constants.Find(FormatCriteria(_T("ConstantNumber = %d"), set.constants.ConstantNumber))) {
      AppendConstantCopy(set.constants, file.constants);
    } else if (file.constants.Description.CompareNoCase(set.constants.Description) != 0) {
      file.constants.Description = set.constants.Description;
      file.constants.Update();
    }
    return true;
  });
  // The second pass goes the other way, from file to set; constants added by the first pass are
  // found in the set and stay.
  ForEachRowBackward(file.constants, [&] {
    if (!set.constants.Find(FormatCriteria(_T("ConstantNumber = %d"), file.constants.ConstantNumber))) {
      file.constants.Delete();
    }
    return true;
  });
}

// Writes or rewrites the VCSettings row of the set's current channel when it
// needs it; false after text 583.
bool SyncChannelRow(HWND owner, SettingsFileTables& file, CurrentChannelSetTables& set, CRecAlgorithm& algorithms) {
  // A reference to the current row, not a copy: a Find on set.channels in this function would
  // change the channel under it and upset the caller's loop.
  const CRecVirtChan& channel = set.channels;
  if (!algorithms.Find(FormatCriteria(_T("AlgorithmID = %d"), channel.AlgorithmID))) {
    ShowSessionWarning(owner, kTextRecordNotFound);
    return false;
  }
  const bool hasSettings = algorithms.SettingGroup > 0;
  // Besides checking, this Find places set.settings on the channel's row, from which the columns
  // are copied further down.
  if (hasSettings && !set.settings.Find(FormatCriteria(_T("VChannelNumber = %d"), channel.VChannelNumber))) {
    ShowSessionWarning(owner, kTextRecordNotFound);
    return false;
  }
  CRecVCSettings& row = file.settings;
  const bool exists = row.Find(FormatCriteria(_T("VChannelNumber = %d"), channel.VChannelNumber));
  // In the channel Input2 is a number, with 0 meaning a constant as second input; in the file's
  // row it is a flag that is true for that case.
  const bool constantInput = channel.Input2 == 0;
  const bool flagMismatch = !exists || (row.Input2 != FALSE) != constantInput;
  const bool algorithmChange = !exists || row.AlgorithmID != channel.AlgorithmID;
  // Rows of 57 and 81 are written on each run, yet when their algorithm has also changed the full
  // copy below takes precedence over the refresh.
  const bool refreshOnly = exists && (channel.AlgorithmID == 57 || channel.AlgorithmID == 81);
  // A new channel with Input2 = 3 and no settings gets no row, while one with Input2 = 0 does. An
  // existing row with matching flag and algorithm is left alone, apart from 57 and 81, so values
  // edited in the file survive.
  const bool write = refreshOnly || (!exists && (constantInput || hasSettings)) ||
                     (exists && (flagMismatch || (algorithmChange && hasSettings)));
  if (!write) return true;
  if (!exists) row.AddNew();
  row.VChannelNumber = channel.VChannelNumber;
  row.AlgorithmID = channel.AlgorithmID;
  row.AlgorithmName.Empty();
  if (flagMismatch) {
    row.Input2 = constantInput ? TRUE : FALSE;
    row.Constant2 = constantInput ? channel.Constant2 : 0.0f;
  }
  // An Input2 above 500 is the number of a general constant: 501 stores the value of constant 501.
  // This has to follow the flag block, which has just set Constant2 to 0 for such a channel.
  if (!exists && channel.Input2 > 500) {
    if (!set.constants.Find(FormatCriteria(_T("ConstantNumber = %d"), channel.Input2))) {
      ShowSessionWarning(owner, kTextRecordNotFound);
      return false;
    }
    row.Input2 = FALSE;
    row.Constant2 = set.constants.Value;
  }
  // Values kept for the former algorithm have no meaning for the new one, so the settings columns
  // are replaced as a whole.
  if (algorithmChange) {
    row.SettingGroup = algorithms.SettingGroup;
    if (hasSettings) {
      CopySettingsColumns(set.settings, row);
    } else {
      ClearSettingsColumns(row);
    }
  } else if (refreshOnly && hasSettings) {
    // The Z-score form and the averaging of algorithm 81 are the channel
    // set's to decide; without a settings row there is nothing to refresh.
    if (channel.AlgorithmID == 81) row.AveragingFactor = set.settings.AveragingFactor;
    if (channel.AlgorithmID == 57) row.NumberOfFilterCoefficients = set.settings.NumberOfFilterCoefficients;
  }
  row.Update();
  return true;
}

// Rows of vanished channels go, and so do rows of channels fed by another
// channel whose algorithm has no settings; false after text 583.
bool RemoveChannelRows(HWND owner, SettingsFileTables& file, CurrentChannelSetTables& set, CRecAlgorithm& algorithms) {
  return ForEachRowBackward(file.settings, [&] {
    const bool exists = set.channels.Find(FormatCriteria(_T("VChannelNumber = %d"), file.settings.VChannelNumber));
    if (!exists) {
      file.settings.Delete();
      return true;
    }
    if (!algorithms.Find(FormatCriteria(_T("AlgorithmID = %d"), file.settings.AlgorithmID))) {
      ShowSessionWarning(owner, kTextRecordNotFound);
      return false;
    }
    // Such a row has neither a constant nor settings to hold. A channel switched from a constant
    // to channel 3 first gets its flag cleared by SyncChannelRow and then loses its row here.
    if (set.channels.Input2 != 0 && algorithms.SettingGroup == 0) file.settings.Delete();
    return true;
  });
}

// Channel and band number together identify a band; the algorithm is not compared.
CString BandCriteria(const CRecChannelBands& band) {
  return FormatCriteria(_T("VChannelNumber = %d AND BandNumber = %d"), band.VChannelNumber, band.BandNumber);
}

// Bands are only touched when the two files hold different numbers of them.
void SyncBands(SettingsFileTables& file, CurrentChannelSetTables& set) {
  if (set.bands.GetRecordCount() > 0 && set.bands.GetRecordCount() != file.bands.GetRecordCount()) {
    ForEachRow(set.bands, [&] {
      if (file.bands.Find(BandCriteria(set.bands))) return true;
      AppendBandCopy(set.bands, file.bands);
      return true;
    });
  }
  // The count is taken again after the additions. With bands 1 to 4 in the set and 1, 2 and 9 in
  // the file, 3 and 4 are added, 5 differs from 4, and 9 is removed below. A set without bands
  // skips the additions and empties the file's table.
  if (set.bands.GetRecordCount() == file.bands.GetRecordCount()) return;
  ForEachRowBackward(file.bands, [&] {
    if (!set.bands.Find(BandCriteria(file.bands))) file.bands.Delete();
    return true;
  });
}

}  // namespace

// No pause before the answer: the files are released as their connections
// close, so the session may open them again at once.
bool SyncSettingsWithChannelSet(HWND owner, const CString& settingsPath) {
  CADODatabase settingsFile;
  if (!OpenDataFile(settingsFile, settingsPath)) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, settingsPath);
    return false;
  }
  CurrentChannelSetTables set;
  if (!set.Open(owner)) return false;
  SettingsFileTables file(&settingsFile);
  if (!OpenRecordTables({&file.statistics, &file.constants, &file.settings, &file.bands}, false)) {
    ReportOutdatedDataFile(owner, _T("Settings.dat"));
    return false;
  }
  // These two steps need no algorithm data, so they run before the unit database is opened and
  // stay done if that fails.
  SyncStatistics(file, set);
  SyncConstants(file, set);
  CADODatabase unit;
  if (!OpenUnitDatabase(owner, unit)) return false;
  CRecAlgorithm algorithms(&unit);
  if (!CADORecordset::OpenTableChecked(&algorithms, true)) return false;
  if (!ForEachRow(set.channels, [&] { return SyncChannelRow(owner, file, set, algorithms); })) return false;
  // Runs after the rows are rewritten, since it looks up the algorithm stored in the file's row.
  // It also moves set.channels by Find, so it cannot be merged into the loop over that table.
  if (!RemoveChannelRows(owner, file, set, algorithms)) return false;
  SyncBands(file, set);
  return true;
}
