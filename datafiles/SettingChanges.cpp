/*
 * Carries settings between a channel set in memory, the list of recorded changes and the settings
 * database. One path saves edited blocks and constants to the file; another writes the recorded
 * changes there; a third applies those changes in memory up to a given time. The recorded changes
 * come as a snapshot sorted by time, so a later change overwrites an earlier one. Rows are written
 * one by one, so a failure returns false with earlier rows already updated. Opening a recording
 * for review ends by loading the working settings into the connected channel set.
 */
#include "datafiles/SettingChanges.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionChannelSet.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingsColumns.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/SessionEventStore.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"

namespace {

constexpr int kBandAlgorithm = 82;       // 32 bands of frequencies and gains
constexpr int kSelectionAlgorithm = 87;  // a selection among the Z-score items
constexpr int kBandCount = 32;
constexpr int kSelectionCount = 248;

CString BandQuery(int channel) {
  CString sql;
  sql.Format(_T("SELECT * FROM ChannelBands WHERE VChannelNumber = %d ORDER BY BandNumber ASC "), channel);
  return sql;
}

// The number of Z-score items in use: the two-site form has 76.
int SelectionLimit() { return ZScoreTwoSiteMode ? 76 : kSelectionCount; }

// A band row's entry of the block; rows numbered outside the block's range
// have none and are left alone.
bool BandIndex(short bandNumber, int count, int& index) {
  // Band numbers count from 1 and the arrays from 0: with a count of 32, band 1 gives 0 and band
  // 32 gives 31, while 0 and 33 are refused. The index is set even then, so use it only after
  // true.
  index = bandNumber - 1;
  return index >= 0 && index < count;
}

// Works on the band recordset's current row and calls Update only when it has set a column. For
// other algorithms it does nothing.
void WriteBandRow(CRecChannelBands& band, int algorithm, const TVirtChannelSettings& block) {
  int index = 0;
  if (algorithm == kBandAlgorithm && BandIndex(band.BandNumber, kBandCount, index)) {
    band.BandLCF = block.BandLCF[index];
    band.BandHCF = block.BandHCF[index];
    band.BandGain = block.BandGain[index];
    band.Update();
  } else if (algorithm == kSelectionAlgorithm && BandIndex(band.BandNumber, kSelectionCount, index)) {
    band.OptionSelection = block.OptionSelection[index] != 0 ? TRUE : FALSE;
    band.Update();
  }
}

// The band rows of a band or selection channel from an edited block; false
// when they cannot be opened (reported as an outdated file).
bool SaveBandRows(CADODatabase& file, int channel, int algorithm, const TVirtChannelSettings& block) {
  CRecChannelBands bands(&file);
  if (!OpenRecordQuery(bands, BandQuery(channel), false)) {
    ReportOutdatedDataFile(nullptr, file.GetFileName());
    return false;
  }
  // Changes existing rows only. Unlike StoreSelectionRows, it neither adds a row for a selected
  // item nor deletes one.
  ForEachRow(bands, [&] {
    WriteBandRow(bands, algorithm, block);
    return true;
  });
  return true;
}

// The selection of a recorded change: selected items in use keep (or get) a
// row, the others lose theirs.
void StoreSelectionRows(CRecChannelBands& bands, int channel, const TVirtChannelSettings& block) {
  const int limit = SelectionLimit();
  // Runs to 248 even when the limit is 76, so an existing row numbered 77 or higher is reached and
  // deleted.
  for (int n = 1; n <= kSelectionCount; ++n) {
    const bool selected = block.OptionSelection[n - 1] != 0;
    // Find moves to the row that Update or Delete then acts on. If items 5 and 7 are selected and
    // rows exist for 5 and 6, row 5 is rewritten, row 6 deleted and row 7 added.
    if (bands.Find(FormatCriteria(_T("BandNumber = %d"), n))) {
      if (n <= limit && selected) {
        bands.AlgorithmID = kSelectionAlgorithm;
        bands.BandGain = 1.0f;
        bands.OptionSelection = TRUE;
        bands.Update();
      } else {
        bands.Delete();
      }
    } else if (selected) {
      bands.AddNew();
      bands.VChannelNumber = static_cast<short>(channel);
      bands.AlgorithmID = kSelectionAlgorithm;
      bands.BandNumber = static_cast<short>(n);
      bands.BandGain = 1.0f;
      bands.OptionSelection = TRUE;
      bands.Update();
    }
  }
}

// One recorded change of a virtual channel into its VCSettings row (current)
// and its bands; false when the band rows cannot be opened.
bool StoreChannelChange(HWND owner, const CString& path, CADODatabase& file, CRecVCSettings& row,
                        const TMultiSettings& change) {
  if (ChangesValue(change.kind)) row.Constant2 = change.value;
  // A change of the value alone ends here. Its settings block is filled only for kinds that change
  // settings, and applying a zeroed block would overwrite the row's columns.
  if (change.kind == kMultiSettingsValue) {
    row.Update();
    return true;
  }
  ApplySettingsBlock(change.settings, row);
  row.Update();
  // The stored row decides the algorithm, and only the two with band rows go on to open the band
  // table.
  const int algorithm = row.AlgorithmID;
  if (algorithm != kBandAlgorithm && algorithm != kSelectionAlgorithm) return true;
  const int channel = change.number;
  CRecChannelBands bands(&file);
  if (!OpenRecordQuery(bands, BandQuery(channel), false)) {
    ReportOutdatedDataFile(owner, path);
    return false;
  }
  if (algorithm == kSelectionAlgorithm) {
    StoreSelectionRows(bands, channel, change.settings);
    return true;
  }
  // Recorded band changes never add or remove bands.
  ForEachRow(bands, [&] {
    WriteBandRow(bands, algorithm, change.settings);
    return true;
  });
  return true;
}

}  // namespace

bool SaveVirtualChannelSettings(HWND owner, ISessionChannelSet& channelSet, const CString& settingsPath) {
  CADODatabase file;
  if (!OpenDataFile(file, settingsPath)) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, _T("SettingsTemp.dat"));
    return false;
  }
  {
    // Lives only in this block, so the settings recordset is gone before the constants are opened
    // on the same file.
    CRecVCSettings rows(&file);
    if (!CADORecordset::OpenTableChecked(&rows, false)) return false;
    const bool saved = ForEachRow(rows, [&] {
      TVirtChannelView channel;
      // The file's rows drive the save: an edited channel without a row is not added, and a row
      // whose channel is unknown or unedited is kept as it is.
      if (!channelSet.FindVirtChannel(rows.VChannelNumber, channel) || !channel.bSettingsEdited ||
          !channel.pEditedSettings) {
        return true;
      }
      const TVirtChannelSettings& block = *channel.pEditedSettings;
      rows.Constant2 = channel.fConstant2;
      ApplySettingsBlock(block, rows);
      const int algorithm = rows.AlgorithmID;
      // The bands are written before this row's own Update, so a band table that cannot be opened
      // ends the save before the row is stored.
      if ((algorithm == kBandAlgorithm || algorithm == kSelectionAlgorithm) &&
          !SaveBandRows(file, rows.VChannelNumber, algorithm, block)) {
        return false;
      }
      rows.Update();
      return true;
    });
    if (!saved) return false;
  }
  CRecGeneralConstant constants(&file);
  if (!OpenRecordQuery(constants, _T("SELECT * FROM GeneralConstants ORDER BY ConstantNumber ASC "), false)) {
    // Without an owner window this failure is passed back with no message.
    if (owner) ReportOutdatedDataFile(nullptr, _T("SettingsTemp.dat"));
    return false;
  }
  ForEachRow(constants, [&] {
    float value = 0.0f;
    // A constant that the channel set does not know keeps its stored value.
    if (channelSet.GetConstantValue(constants.ConstantNumber, value)) {
      constants.Value = value;
      constants.Update();
    }
    return true;
  });
  return true;
}

// Applies the changes in order of time, so of two values recorded for a channel at 10 and 20
// seconds the second one remains in the file.
bool StoreMultiSettings(HWND owner, const CString& settingsPath) {
  const std::vector<TMultiSettings> changes = CopyMultiSettings();
  // Having no recorded changes counts as success, and the file is not even opened.
  if (changes.empty()) return true;
  CADODatabase file;
  if (!OpenDataFile(file, settingsPath)) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, settingsPath);
    return false;
  }
  CRecVCSettings rows(&file);
  CRecGeneralConstant constants(&file);
  if (!OpenRecordTables({&rows, &constants}, false)) {
    ReportOutdatedDataFile(owner, settingsPath);
    return false;
  }
  for (const TMultiSettings& change : changes) {
    const int channel = change.number;
    // Numbers above 500 are general constants, the rest virtual channels: 503 goes to constant 503
    // and 12 to channel 12. A number without a row in the file is passed over and is not an error.
    if (channel > 500) {
      if (constants.Find(FormatCriteria(_T("ConstantNumber = %d"), channel))) {
        constants.Value = change.value;
        constants.Update();
      }
      continue;
    }
    if (!rows.Find(FormatCriteria(_T("VChannelNumber = %d"), channel))) continue;
    if (!StoreChannelChange(owner, settingsPath, file, rows, change)) return false;
  }
  return true;
}

bool g_bSuppressSettingsReplay = false;

void ReplaySettingsChangesUntil(ISessionChannelSet& channelSet, double sessionTime) {
  // Starts again from the working settings, so that moving back from 60 to 20 does not keep a
  // change made at 40. If they cannot be loaded, no change is applied.
  if (!channelSet.LoadChannelSettings(SessionSettingsTempPath(), true)) return;
  for (const TMultiSettings& change : CopyMultiSettings()) {
    // The list is sorted by time, so the first later change ends the replay. A change exactly at
    // sessionTime is still applied.
    if (change.time > sessionTime) break;
    if (ChangesSettings(change.kind)) channelSet.StoreVirtChannelSettings(change.number, change.settings);
    if (ChangesValue(change.kind)) channelSet.SetChannelValue(change.number, change.value);
  }
}

bool OpenSessionDataForReview(HWND owner, ISessionChannelSet& channelSet, int processingMode,
                              const CString& recordingPath) {
  channelSet.SetProcessingMode(processingMode);
  channelSet.OpenDataFile(recordingPath);
  // The result of opening is read from whether a recording is mapped. Nothing has been connected
  // yet, so this path has no channel set to undo.
  if (!channelSet.HasMappedRecording()) {
    ShowSessionWarning(owner, 421);
    return false;
  }
  const CString setPath = g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile;
  // The second argument is true for Centigrade, which is unit 0.
  if (!channelSet.ConnectChannelSet(setPath, g_nTemperatureUnit == 0, owner, nullptr)) {
    channelSet.CloseDataFile(false, false);
    channelSet.RemoveAll(true);
    return false;
  }
  if (!channelSet.LoadChannelSettings(SessionSettingsTempPath(), false)) {
    // Undoes both earlier steps before the message, closing the recording and emptying the channel
    // set, so the caller is not left with a set that lacks its settings.
    channelSet.CloseDataFile(false, false);
    channelSet.RemoveAll(true);
    ShowSessionWarningWithName(owner, kTextCannotOpen, SessionSettingsTempPath());
    return false;
  }
  return true;
}
