/*
 * Copies the algorithm-64 channels of one channel set into parallel arrays and later tests another
 * set against them. Collecting pairs each channel row with its settings row. The count is stored
 * only when all rows have gone through, so a failure at any point leaves a list that reads as
 * empty. The comparison looks channels up by number, so the other set's row order doesn't matter.
 */
#include "datafiles/Algorithm64Channels.h"

#include <algorithm>

#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "db/ChannelSetRecords.h"

namespace {

// The index must be below kMaxAlgorithm64Channels; the caller checks that. A setting added here
// also has to be compared in HoldsAlgorithm64Channels, or differences in it go unnoticed.
void FillEntry(TAlgorithm64ChannelList& list, int i, const CRecAlgSettings& settings) {
  list.nChannel[i] = settings.VChannelNumber;
  list.nType[i] = settings.Type;
  list.nOption[i] = settings.Option;
  list.fRipple[i] = settings.Ripple;
  list.fDamping[i] = settings.Damping;
  list.nAveragingFactor[i] = settings.AveragingFactor;
  list.nOrder[i] = settings.Order;
  list.nFilterCoefficients[i] = settings.NumberOfFilterCoefficients;
  list.fLowCutoff[i] = settings.LowCutoffFrequency;
  list.fHighCutoff[i] = settings.HighCutoffFrequency;
  list.fTimePeriod[i] = settings.TimePeriod;
  list.fCoefficient1[i] = settings.Coefficient1;
  list.fCoefficient2[i] = settings.Coefficient2;
}

}  // namespace

bool CollectAlgorithm64Channels(const CString& channelSetName, TAlgorithm64ChannelList& list, HWND owner) {
  list.nCount = 0;
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + channelSetName)) {
    ShowSessionWarningWithName(owner, 189, channelSetName);
    return false;
  }
  CRecVirtChan channels(&channelSet);
  CRecAlgSettings settings(&channelSet);
  // The ascending order also decides which channels stay when a set has more than 100: those with
  // the lowest numbers.
  if (!OpenRecordQuery(channels, _T("SELECT * FROM VirtualChannels WHERE AlgorithmID = 64 ORDER BY VChannelNumber ASC "),
                       true) ||
      !OpenRecordTables({&settings}, true)) {
    ReportOutdatedDataFile(owner, channelSetName);
    return false;
  }
  int filled = 0;
  const bool complete = ForEachRow(channels, [&] {
    // Once the list is full, the remaining rows are passed over with true, since false would make
    // the whole collection fail.
    if (filled == kMaxAlgorithm64Channels) return true;
    CString criteria;
    criteria.Format(_T("VChannelNumber = %d"), static_cast<int>(channels.VChannelNumber));
    // A channel without a settings row ends the collection, even if earlier entries were filled.
    if (!settings.Find(criteria)) {
      ShowSessionWarning(owner, 583);
      return false;
    }
    FillEntry(list, filled++, settings);
    return true;
  });
  if (!complete) return false;
  list.nCount = filled;
  return true;
}

bool HoldsAlgorithm64Channels(CRecVirtChanSett& settings, const TAlgorithm64ChannelList& list) {
  // The bound keeps the index inside the arrays if the count is above 100. An empty list is held
  // by every set, so the answer is then true.
  for (int i = 0; i < std::min(int(list.nCount), kMaxAlgorithm64Channels); ++i) {
    CString criteria;
    criteria.Format(_T("AlgorithmSettings.VChannelNumber = %d"), int(list.nChannel[i]));
    // The find comes first, as it moves the query to the row whose fields are compared from here
    // on.
    if (!settings.Find(criteria) || settings.AlgorithmID != 64) return false;
    const bool same = settings.Type == list.nType[i] && settings.Option == list.nOption[i] &&
                      settings.Ripple == list.fRipple[i] && settings.Damping == list.fDamping[i] &&
                      settings.AveragingFactor == list.nAveragingFactor[i] && settings.Order == list.nOrder[i] &&
                      settings.NumberOfFilterCoefficients == list.nFilterCoefficients[i] &&
                      settings.LowCutoffFrequency == list.fLowCutoff[i] &&
                      settings.HighCutoffFrequency == list.fHighCutoff[i] &&
                      settings.TimePeriod == list.fTimePeriod[i] && settings.Coefficient1 == list.fCoefficient1[i] &&
                      settings.Coefficient2 == list.fCoefficient2[i];
    if (!same) return false;
  }
  return true;
}
