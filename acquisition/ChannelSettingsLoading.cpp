// The session settings of a CDBChannelSet's virtual channels: the settings
// blocks, constants and bands of a session settings file, and the setting
// changes a live session has recorded so far.
#include "acquisition/CDBChannelSet.h"

#include <algorithm>

#include "acquisition/ChannelSetNumbers.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SettingsColumns.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/SessionEventStore.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"

namespace {

constexpr int kMaxSelections = 248;
constexpr int kMaxUnitLength = 10;

void CopyRow(const CRecVCSettings& row, TVirtChannelSettings& block) {
  std::fill(std::begin(block.OutputUnit), std::end(block.OutputUnit), u'\0');
  const std::u16string_view unit(static_cast<LPCTSTR>(row.OutputUnit));
  std::copy_n(unit.begin(), std::min<size_t>(unit.size(), kMaxUnitLength), block.OutputUnit);
  CopyNumericSettingsColumns(row, block);
  // The block keeps a 32-bit averaging factor in two halves.
  block.reserved2 = row.AveragingFactor < 0 ? -1 : 0;
}

// Bands outside the block's tables are skipped.
bool ReadBands(CADODatabase& settings, int channel, int algorithm, TVirtChannelSettings& block) {
  CString sql;
  sql.Format(_T("SELECT * FROM ChannelBands WHERE VChannelNumber = %d ORDER BY BandNumber ASC "), channel);
  CRecChannelBands band(&settings);
  if (!OpenRecordQuery(band, sql, true)) return false;
  if (algorithm == kSelectionAlgorithm) std::fill(std::begin(block.OptionSelection), std::end(block.OptionSelection), 0);
  return ForEachRow(band, [&] {
    const int i = band.BandNumber - 1;
    if (algorithm == kBandAlgorithm && i >= 0 && i < kMaxBands) {
      block.BandLCF[i] = band.BandLCF;
      block.BandHCF[i] = band.BandHCF;
      block.BandGain[i] = band.BandGain;
    } else if (algorithm == kSelectionAlgorithm && i >= 0 && i < kMaxSelections) {
      block.OptionSelection[i] = band.OptionSelection ? 1 : 0;
    }
    return true;
  });
}

}  // namespace

bool CDBChannelSet::LoadChannelSettings(const CString& path, bool dropPendingSettings) {
  CADODatabase settings;
  if (!::OpenDataFile(settings, path)) {
    ShowSessionWarningWithName(nullptr, kTextCannotOpen, path);
    return false;
  }
  CRecVCSettings row(&settings);
  CRecGeneralConstant constant(&settings);
  if (!OpenRecordQuery(row, _T("SELECT * FROM VCSettings ORDER BY VChannelNumber ASC "), true) ||
      !OpenRecordQuery(constant, _T("SELECT * FROM GeneralConstants ORDER BY ConstantNumber ASC "), true)) {
    ReportOutdatedDataFile(nullptr, path);
    return false;
  }
  const bool workingCopy = path.CompareNoCase(g_strDataRoot + _T("\\SettingsTemp.dat")) == 0;
  enum class Outcome { kDone, kUnknownChannel, kBandsUnreadable };
  Outcome outcome = Outcome::kDone;
  try {
    ForEachRow(row, [&] {
      CVirtChannel* channel = FindVirtChannel(row.VChannelNumber);
      if (!channel) {
        if (workingCopy) return true;
        outcome = Outcome::kUnknownChannel;
        return false;
      }
      SetLock lock(virtualLock);
      channel->settableValue = row.Constant2;
      if (!channel->settings) return true;
      TVirtChannelSettings& block = *channel->settings;
      CopyRow(row, block);
      block.SettingsChanged = dropPendingSettings ? 0 : 1;
      if (dropPendingSettings) {
        channel->pendingSettings.reset();
        channel->editedSettings.reset();
        channel->settingsPending = 0;
      }
      const int algorithm = int(channel->algorithm);
      if ((algorithm == kBandAlgorithm || algorithm == kSelectionAlgorithm) &&
          !ReadBands(settings, channel->number, algorithm, block)) {
        outcome = Outcome::kBandsUnreadable;
        return false;
      }
      channel->Resize();
      return true;
    });
    if (outcome == Outcome::kDone) {
      ForEachRow(constant, [&] {
        if (CGenConstantChannel* c = FindConstant(constant.ConstantNumber)) c->value = constant.Value;
        return true;
      });
    }
  } catch (CADOException* e) {
    // A row that cannot be read ends the load of the rows; what was taken stays.
    e->Delete();
  }
  if (outcome == Outcome::kBandsUnreadable) ReportOutdatedDataFile(nullptr, path);
  if (outcome != Outcome::kDone) return false;
  if (mode == acq::kModeLive) ReapplyRecordedChanges();
  return true;
}

bool CDBChannelSet::SyncGeneralConstants(const CString& settingsPath, HWND owner) {
  const CString& setName = Program().m_strCurrentChannelSetFile;
  CADODatabase channelSet;
  if (!::OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, setName);
    return false;
  }
  CRecVirtChan takesConstant(&channelSet);
  if (!OpenRecordQuery(takesConstant, _T("SELECT * FROM VirtualChannels WHERE Input2  > 500 ORDER BY VChannelNumber ASC "),
                       true)) {
    ReportOutdatedDataFile(owner, setName);
    return false;
  }
  if (takesConstant.GetRecordCount() == 0) return true;
  CADODatabase settings;
  if (!::OpenDataFile(settings, settingsPath)) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, settingsPath);
    return false;
  }
  CRecGeneralConstant constant(&settings);
  CRecVCSettings row(&settings);
  if (!OpenRecordTables({&constant, &row}, false)) {
    ReportOutdatedDataFile(owner, settingsPath);
    return false;
  }
  try {
    ForEachRow(constant, [&] { return SetChannelValue(constant.ConstantNumber, constant.Value) || true; });
    ForEachRow(takesConstant, [&] {
      CString criteria;
      criteria.Format(_T("ConstantNumber = %d"), int(takesConstant.Input2));
      if (!constant.Find(criteria)) return true;
      criteria.Format(_T("VChannelNumber = %d"), int(takesConstant.VChannelNumber));
      if (!row.Find(criteria)) return true;
      row.Constant2 = constant.Value;
      row.Update();
      return true;
    });
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
  return true;
}

// A live session that reloads its settings keeps the changes it has made
// up to now.
void CDBChannelSet::ReapplyRecordedChanges() {
  const double now = GetSessionTime();
  for (const TMultiSettings& change : CopyMultiSettings()) {
    if (change.time > now) return;
    if (ChangesSettings(change.kind)) StoreVirtChannelSettings(change.number, change.settings);
    if (ChangesValue(change.kind)) SetChannelValue(change.number, change.value);
  }
}
