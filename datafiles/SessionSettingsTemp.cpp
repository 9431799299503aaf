/*
 * Builds the session's working settings database by copying a template over the previous file and
 * then adding rows taken from the favourite, the channel set and the unit database.
 * CreateSessionSettingsTemp runs the steps in a fixed order: file copy, earlier session's rows,
 * favourite, channel set and, last, the trailer. The copying helpers work on pairs of recordsets,
 * reading the source's current row and appending to the target. The first step that fails makes
 * the whole build return false and leaves the file as far as it was filled.
 */
#include "datafiles/SessionSettingsTemp.h"

#include "datafiles/CurrentChannelSetTables.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingsColumns.h"
#include "datafiles/SettingsRowCopies.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/UnitDatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/DatabaseMaintenance.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "db/UnitRecords.h"
#include "win32/FileApi.h"

namespace {

constexpr int kTextFileDoesNotMatch = 1422;

// Names the template because the working copy is a plain copy of it, so tables that do not match
// came from there.
void ReportWorkingCopyTables(HWND owner) { ShowSessionWarningFormatted(owner, kTextFileDoesNotMatch, _T("Settings.emp")); }

// The algorithm-64 rows of an earlier session's "Settings.dat", open for the
// whole build.
struct EarlierSeeds {
  // Declared before the recordset that holds its address: members are destroyed in reverse order,
  // so the recordset goes first.
  CADODatabase database;
  CRecVCSettings rows{&database};
  // Set only when the query gave at least one row. While it is false, algorithm-64 channels are
  // handled like the others.
  bool available = false;
};

// An earlier session without algorithm-64 rows is not a failure: the result is true and available
// stays false. Only a file that cannot be opened or queried stops the build.
bool OpenEarlierSeeds(HWND owner, const CString& folder, EarlierSeeds& seeds) {
  const CString path = folder + _T("\\Settings.dat");
  if (!OpenDataFile(seeds.database, path)) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, path);
    return false;
  }
  if (!OpenRecordQuery(seeds.rows, _T("SELECT * FROM VCSettings WHERE AlgorithmID = 64 ORDER BY VChannelNumber ASC "),
                       true)) {
    ReportOutdatedDataFile(owner, _T("Settings.dat"));
    return false;
  }
  seeds.available = seeds.rows.GetRecordCount() > 0;
  return true;
}

// The review columns come from the open display when the preferences keep
// one set of settings per display and the favourite reviews with another
// channel set.
void CopySessionSettingsRow(const CRecPresetInfo& preset, CRecSessionSettings& row) {
  // The comparison ignores case, so "Alpha" and "ALPHA" count as the same channel set and the
  // favourite's own review columns are used.
  const bool reviewFromOpenDisplay = preset.OpenSession && g_bODMultiSetting &&
                                     preset.ODChannelSetFileName.CompareNoCase(preset.RRChannelSetFileName) != 0;
  if (reviewFromOpenDisplay) {
    row.RRChannelSetFileName = preset.ODChannelSetFileName;
    row.RRScreenNumber = preset.ODScreenNumber;
    row.RRScreen1FileName = preset.ODScreen1FileName;
    row.RRScreen2FileName = preset.ODScreen2FileName;
    row.RRScreen3FileName = preset.ODScreen3FileName;
    row.RRScreen4FileName = preset.ODScreen4FileName;
    row.RRScreen5FileName = preset.ODScreen5FileName;
  } else {
    row.RRChannelSetFileName = preset.RRChannelSetFileName;
    row.RRScreenNumber = preset.RRScreenNumber;
    row.RRScreen1FileName = preset.RRScreen1FileName;
    row.RRScreen2FileName = preset.RRScreen2FileName;
    row.RRScreen3FileName = preset.RRScreen3FileName;
    row.RRScreen4FileName = preset.RRScreen4FileName;
    row.RRScreen5FileName = preset.RRScreen5FileName;
  }
  row.AutoRejection = preset.AutoRejection;
  row.ODChannelSetFileName = preset.ODChannelSetFileName;
  // A favourite that opens a display fills the display and export columns, the other kind the two
  // script names. The columns of the branch not taken stay as AddNew left them.
  if (preset.OpenSession) {
    row.ODScreenNumber = preset.ODScreenNumber;
    row.ODScreen1FileName = preset.ODScreen1FileName;
    row.ODScreen2FileName = preset.ODScreen2FileName;
    row.ODScreen3FileName = preset.ODScreen3FileName;
    row.ODScreen4FileName = preset.ODScreen4FileName;
    row.ODScreen5FileName = preset.ODScreen5FileName;
    row.ExcelFileName = preset.ExcelFileName;
    row.ExportFileName = preset.ExportFileName;
    row.AutoExcelLaunch = preset.AutoExcelLaunch;
  } else {
    row.ScriptFileName = preset.ScriptFileName;
    row.ReviewScriptFileName = preset.ReviewScriptFileName;
  }
}

void CopyStatistics(CRecODStatistics& from, CRecODStatistics& to) {
  // The columns must be set between AddNew and Update, which stores the row. Returning true lets
  // the walk go on; false would end it.
  ForEachRow(from, [&] {
    to.AddNew();
    to.VirtualChannelNumber = from.VirtualChannelNumber;
    to.ChannelDescription = from.ChannelDescription;
    to.TrendColor = from.TrendColor;
    to.Review = from.Review;
    to.AlgorithmID = from.AlgorithmID;
    to.ItemIndex = from.ItemIndex;
    to.Update();
    return true;
  });
}

void CopyRejections(CRecRejection& from, CRecRejection& to) {
  ForEachRow(from, [&] {
    AppendRejectionCopy(from, to);
    return true;
  });
}

// The favourite's screens, statistics and rejection rules.
bool CopyFavourite(HWND owner, CADODatabase& workingCopy) {
  CADODatabase favourite;
  // The global holds a bare file name with its extension, so the folder is put in front here. The
  // caller skips this function when the name is empty.
  if (!OpenDataFile(favourite, g_strDataRoot + _T("\\Presets\\") + g_strCurrentFavourite)) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, g_strCurrentFavourite);
    return false;
  }
  CRecPresetInfo preset(&favourite, false);
  CRecODStatistics presetStatistics(&favourite, false);
  CRecRejection presetRejections(&favourite);
  if (!OpenRecordTables({&preset, &presetStatistics, &presetRejections}, false)) {
    ReportOutdatedDataFile(owner, g_strCurrentFavourite);
    return false;
  }
  // Exactly one preset row is accepted. None or two are refused before anything is written to the
  // working copy.
  if (preset.GetRecordCount() != 1) {
    ShowSessionWarning(owner, kTextRecordNotFound);
    return false;
  }
  CRecSessionSettings sessionSettings(&workingCopy);
  CRecODStatistics statistics(&workingCopy, true);
  CRecRejection rejections(&workingCopy);
  if (!OpenRecordTables({&sessionSettings, &statistics, &rejections}, false)) {
    ReportWorkingCopyTables(owner);
    return false;
  }
  sessionSettings.AddNew();
  CopySessionSettingsRow(preset, sessionSettings);
  sessionSettings.Update();
  // Statistics go over only for a favourite that opens a display; the rejection rules are copied
  // in both cases.
  if (preset.OpenSession) CopyStatistics(presetStatistics, statistics);
  CopyRejections(presetRejections, rejections);
  return true;
}

// The channel set's tables read for the working copy.
struct WorkingCopyTables {
  // The four recordsets share the database passed in, so it has to outlive this object.
  explicit WorkingCopyTables(CADODatabase* database)
      : name(database), settings(database), constants(database), bands(database) {}
  CRecChannelSetName name;
  CRecVCSettings settings;
  CRecGeneralConstant constants;
  CRecChannelBands bands;
};

// Copies every constant and band of the channel set, whether or not a channel refers to it. The
// name comes from the program's current channel set, not from a source row.
void CopyConstantsAndBands(CurrentChannelSetTables& from, WorkingCopyTables& to) {
  to.name.AddNew();
  to.name.ChannelSetName = Program().m_strCurrentChannelSetFile;
  to.name.Update();
  to.name.Close();
  ForEachRow(from.constants, [&] {
    AppendConstantCopy(from.constants, to.constants);
    return true;
  });
  ForEachRow(from.bands, [&] {
    AppendBandCopy(from.bands, to.bands);
    return true;
  });
}

// One VCSettings row for the current virtual channel, when it gets one;
// false (after text 583) when its algorithm, constant or settings are missing.
bool AddChannelSettingsRow(HWND owner, CurrentChannelSetTables& set, CRecAlgorithm& algorithms, WorkingCopyTables& working,
                           EarlierSeeds* seeds) {
  // A reference to the recordset itself: its fields are those of the row that the walk in
  // CopyChannelSet has reached.
  const CRecVirtChan& channel = set.channels;
  // Find also moves the recordset to the matching row, and SettingGroup below is read from there.
  if (!algorithms.Find(FormatCriteria(_T("AlgorithmID = %d"), channel.AlgorithmID))) {
    ShowSessionWarning(owner, kTextRecordNotFound);
    return false;
  }
  // A channel fed by another channel needs a row only for settings of its own.
  if (channel.Input2 != 0 && algorithms.SettingGroup == 0) return true;
  CRecVCSettings& row = working.settings;
  row.AddNew();
  row.VChannelNumber = channel.VChannelNumber;
  row.AlgorithmID = channel.AlgorithmID;
  row.AlgorithmName.Empty();
  const bool seeded = seeds && seeds->available && channel.AlgorithmID == 64;
  if (seeded) {
    // Looks the seed up by virtual channel number. If the earlier session has 12.5 for channel 5
    // and nothing for channel 6, they start with 12.5 and -1.
    const bool found = seeds->rows.Find(FormatCriteria(_T("VChannelNumber = %d"), channel.VChannelNumber));
    row.InputMin = found ? seeds->rows.InputMin : -1.0f;
  }
  // Input2 selects one of three cases. 0 takes the constant kept with the channel; 503 looks up
  // general constant 503 and stores its value; 12 means another channel, and both columns stay as
  // AddNew left them.
  if (channel.Input2 == 0) {
    row.Input2 = TRUE;
    row.Constant2 = channel.Constant2;
  } else if (channel.Input2 > 500) {
    if (!set.constants.Find(FormatCriteria(_T("ConstantNumber = %d"), channel.Input2))) {
      ShowSessionWarning(owner, kTextRecordNotFound);
      return false;
    }
    row.Input2 = FALSE;
    row.Constant2 = set.constants.Value;
  }
  row.SettingGroup = algorithms.SettingGroup;
  if (row.SettingGroup != 0) {
    // Only a non-zero setting group needs a source row. A channel of group 0 gets its row without
    // these columns and without this check.
    if (!set.settings.Find(FormatCriteria(_T("VChannelNumber = %d"), channel.VChannelNumber))) {
      ShowSessionWarning(owner, kTextRecordNotFound);
      return false;
    }
    CopySettingsColumns(set.settings, row, seeded);
  }
  row.Update();
  return true;
}

bool CopyChannelSet(HWND owner, CADODatabase& workingCopy, EarlierSeeds* seeds) {
  CurrentChannelSetTables set;
  if (!set.Open(owner)) return false;
  WorkingCopyTables working(&workingCopy);
  if (!OpenRecordTables({&working.name, &working.settings, &working.constants, &working.bands}, false)) {
    ReportWorkingCopyTables(owner);
    return false;
  }
  CopyConstantsAndBands(set, working);
  // Declared before the algorithm recordset, so it outlives it. The table is opened once and
  // searched for each channel.
  CADODatabase unit;
  if (!OpenUnitDatabase(owner, unit)) return false;
  CRecAlgorithm algorithms(&unit);
  if (!CADORecordset::OpenTableChecked(&algorithms, true)) return false;
  // The first channel that fails ends the walk, and its false becomes the result. A channel that
  // needs no row returns true, so the walk goes on.
  return ForEachRow(set.channels, [&] { return AddChannelSettingsRow(owner, set, algorithms, working, seeds); });
}

}  // namespace

CString SessionSettingsTempPath() { return g_strDataRoot + _T("\\SettingsTemp.dat"); }

bool CreateSessionSettingsTemp(HWND owner, const CString& earlierSessionFolder) {
  const CString path = SessionSettingsTempPath();
  // FALSE lets CopyFile overwrite an existing file, so rows of the previous build are gone before
  // new ones are added.
  if (!CopyFile(g_strAppFolder + _T("\\Settings.emp"), path, FALSE)) {
    ShowSessionWarning(owner, kTextNoNewFile);
    return false;
  }
  EarlierSeeds seeds;
  const bool withEarlierSession = !earlierSessionFolder.IsEmpty();
  if (withEarlierSession && !OpenEarlierSeeds(owner, earlierSessionFolder, seeds)) return false;
  {
    // The inner block ends this object's life before the trailer is written to the same file.
    CADODatabase workingCopy;
    if (!workingCopy.Open(path)) {
      ShowSessionWarningWithName(owner, kTextCannotOpen, _T("SettingsTemp.dat"));
      return false;
    }
    // Having no favourite is a normal case: the session settings, statistics and rejections then
    // stay as the template has them.
    if (!g_strCurrentFavourite.IsEmpty() && !CopyFavourite(owner, workingCopy)) return false;
    if (!CopyChannelSet(owner, workingCopy, withEarlierSession ? &seeds : nullptr)) return false;
  }
  seeds.rows.Close();
  seeds.database.Close();
  WriteSessionFileTrailer(path, false, IsJet4DatabaseFile(path));
  return true;
}
