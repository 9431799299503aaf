/*
 * Looks up single facts about the virtual channels of a named channel set, each time through a
 * connection of its own unless the caller lends one. A Find moves the record object to another row
 * and its fields then show that row, so input numbers are copied before the next search.
 * GetZScoreChannelSettings also fills the shared site names, and ZScoreTwoSiteMode decides how
 * GetVirtChannelInputNames walks from a channel to its inputs. Result codes differ from function
 * to function, and several use 0 both for a failure and for nothing found.
 */
#include "datafiles/ChannelSetQueries.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelNumberRanges.h"
#include "datafiles/ChannelSetPath.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/ChannelSetRecords.h"

namespace {

// The Z-score channel keeps its layout and input sites in columns that
// other algorithms use for filter settings.
enum ZScoreLayout { kTwoSites = 0, kFourSites = 3 };

constexpr int kTextNoChannelSet = 6043;

CString NumberCriteria(LPCTSTR column, int number) {
  CString criteria;
  criteria.Format(_T("%s = %d"), column, number);
  return criteria;
}

// True means that the name is empty and the user has been told, so the caller stops.
bool TellEmptyName(HWND owner, const CString& channelSetName) {
  if (!channelSetName.IsEmpty()) return false;
  ShowSessionWarning(owner, kTextNoChannelSet);
  return true;
}

// The description of a channel of the file; false when it is not there.
bool FindDescription(CRecVirtChan& virtualChannels, CRecPhysChan& physicalChannels, int number, CString& name) {
  // Every number above 100 is searched among the virtual channels, a constant's number above 500
  // included.
  if (acq::IsPhysicalNumber(number)) {
    if (!physicalChannels.Find(NumberCriteria(_T("PChannelNumber"), number))) return false;
    name = physicalChannels.Description;
    return true;
  }
  if (!virtualChannels.Find(NumberCriteria(_T("VChannelNumber"), number))) return false;
  name = virtualChannels.Description;
  return true;
}

// The names of the two inputs of the current row, taken before the finds
// move it.
void TakeInputNames(CRecVirtChan& virtualChannels, CRecPhysChan& physicalChannels, CString* names) {
  const int first = virtualChannels.Input1;
  const int second = virtualChannels.Input2;
  // An input that is not found leaves its name as the caller set it, since the result is not
  // looked at.
  FindDescription(virtualChannels, physicalChannels, first, names[0]);
  FindDescription(virtualChannels, physicalChannels, second, names[1]);
}

}  // namespace

void TakeZScoreSiteNames(const std::array<int, 4>& sites, bool twoSites) {
  // With two sites the last two shared names keep what they held before. A site number outside 0
  // to 18 gives an empty name.
  const size_t count = twoSites ? 2 : 4;
  for (size_t k = 0; k < count; ++k) ZScoreSiteNames[k] = GetEEGSiteName(sites[k]);
}

// Returns 0 when the layout was read, -1 when the set has no Z-score channel, 1 when the file does
// not open, 2 or 3 when the first or second query fails, and 4 for an unknown layout. Only 0
// changes twoSites and the site names.
int GetZScoreChannelSettings(const CString& channelSetName, bool& twoSites) {
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, ChannelSetPath(channelSetName))) return 1;
  CRecVirtChan channels(&channelSet);
  if (!OpenRecordQuery(channels, _T("SELECT * FROM VirtualChannels WHERE AlgorithmID = 57"), true)) return 2;
  if (channels.GetRecordCount() == 0) return -1;
  CString sql;
  // The settings of one channel speak for the whole set; further Z-score channels are not looked
  // at.
  sql.Format(_T("SELECT * FROM AlgorithmSettings WHERE VChannelNumber = %d"), static_cast<int>(channels.VChannelNumber));
  // A missing row reads as all zero: two sites, both the first site.
  CRecAlgSettings settings(&channelSet);
  if (!OpenRecordQuery(settings, sql, true)) return 3;
  switch (settings.NumberOfFilterCoefficients) {
    case kTwoSites:
      twoSites = true;
      break;
    case kFourSites:
      twoSites = false;
      break;
    default:
      return 4;
  }
  // The four columns are the sites of inputs 1 to 4, and the last two lose any fraction. Type 4
  // and Order 5 with two sites give C3 and C4.
  TakeZScoreSiteNames({settings.Type, settings.Order, static_cast<int>(settings.Ripple),
                       static_cast<int>(settings.Damping)},
                      twoSites);
  return 0;
}

CString GetBandRangeText(const CString& channelSetName, int virtualChannel, int bandIndex,
                         CADODatabase* channelSetDatabase) {
  CADODatabase own;
  CADODatabase* database = channelSetDatabase;
  // A lent connection stays open for its owner; one opened here lives in own, which must outlast
  // the record object that uses it.
  if (!database) {
    if (!OpenDataFile(own, ChannelSetPath(channelSetName))) return CString();
    database = &own;
  }
  CString sql;
  // Stored bands count from 1, so index 0 reads BandNumber 1.
  sql.Format(_T("SELECT * FROM ChannelBands WHERE VChannelNumber = %d AND BandNumber = %d"), virtualChannel,
             bandIndex + 1);
  CRecChannelBands band(database);
  if (!OpenRecordQuery(band, sql, true) || band.GetRecordCount() != 1) return CString();
  CString range;
  // Limits of 8 and 12.5 give "8.0 - 12.5"; the unit is left to the caller.
  range.Format(_T("%.1f - %.1f"), static_cast<double>(band.BandLCF), static_cast<double>(band.BandHCF));
  return range;
}

int GetVirtChannelInputAlgorithm(HWND owner, const CString& channelSetName, int vChannel, int input) {
  if (TellEmptyName(owner, channelSetName)) return 0;
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, ChannelSetPath(channelSetName))) return 0;
  CRecVirtChan channels(&channelSet);
  if (!OpenRecordTables({&channels}, true)) {
    ReportOutdatedDataFile(owner, channelSetName);
    return 0;
  }
  if (!channels.Find(NumberCriteria(_T("VChannelNumber"), vChannel))) return 0;
  // Any input other than 1 means the second. The number is copied because the next search moves
  // the row.
  const int feeding = input == 1 ? channels.Input1 : channels.Input2;
  // Only virtual channels have an algorithm, so an input that is not among them gives 0.
  if (!channels.Find(NumberCriteria(_T("VChannelNumber"), feeding))) return 0;
  return channels.AlgorithmID;
}

// Returns 0 when done, 1 when the tables cannot be opened, 2 when the file cannot, and 3 when the
// channel or the one to follow is missing.
int GetVirtChannelInputNames(HWND owner, const CString& channelSetName, int vChannel, bool follow,
                             std::array<CString, 4>& names) {
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, ChannelSetPath(channelSetName))) return 2;
  CRecVirtChan virtualChannels(&channelSet);
  CRecPhysChan physicalChannels(&channelSet);
  if (!OpenRecordTables({&virtualChannels, &physicalChannels}, true)) {
    ReportOutdatedDataFile(owner, channelSetName);
    return 1;
  }
  // A set without virtual channels counts as done, with the names untouched.
  if (virtualChannels.GetRecordCount() == 0) return 0;
  if (!virtualChannels.Find(NumberCriteria(_T("VChannelNumber"), vChannel))) return 3;
  // Following steps down one level, to the channel that feeds the first input, and takes the names
  // from there.
  if (follow && !virtualChannels.Find(NumberCriteria(_T("VChannelNumber"), virtualChannels.Input1))) return 3;
  if (ZScoreTwoSiteMode) {
    TakeInputNames(virtualChannels, physicalChannels, &names[0]);
    return 0;
  }
  // Four sites: each input is a channel of two raw inputs.
  const int intermediate[2] = {virtualChannels.Input1, virtualChannels.Input2};
  // Pair 0 fills names 0 and 1, pair 1 fills names 2 and 3. A missing intermediate channel leaves
  // its two names unchanged, and the result is still 0.
  for (int pair = 0; pair < 2; ++pair) {
    if (virtualChannels.Find(NumberCriteria(_T("VChannelNumber"), intermediate[pair])))
      TakeInputNames(virtualChannels, physicalChannels, &names[size_t(2 * pair)]);
  }
  return 0;
}

bool GetVirtChannelSettingsRow(const CString& channelSetName, int vChannel, TVirtChannelSettings& block,
                               int& algorithm, float* constant) {
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, ChannelSetPath(channelSetName))) return false;
  try {
    CString sql;
    sql.Format(_T("SELECT * FROM VirtualChannels WHERE VChannelNumber = %d"), vChannel);
    CRecVirtChan channel(&channelSet);
    if (!OpenRecordQuery(channel, sql, true) || channel.IsEOF()) return false;
    algorithm = channel.AlgorithmID;
    if (constant) *constant = channel.Constant2;
    sql.Format(_T("SELECT * FROM AlgorithmSettings WHERE VChannelNumber = %d"), vChannel);
    CRecAlgSettings row(&channelSet);
    // The algorithm and the constant are already set, so this still succeeds without a settings
    // row or when its query fails. The block then keeps the caller's values, which should
    // therefore be set beforehand.
    if (!OpenRecordQuery(row, sql, true) || row.IsEOF()) return true;
    block.InputMin = row.InputMin;
    block.InputMax = row.InputMax;
    block.OutputMin = row.OutputMin;
    block.OutputMax = row.OutputMax;
    block.TimePeriod = row.TimePeriod;
    block.LowCutoffFrequency = row.LowCutoffFrequency;
    block.HighCutoffFrequency = row.HighCutoffFrequency;
    block.Order = row.Order;
    block.Coefficient1 = row.Coefficient1;
    block.Coefficient2 = row.Coefficient2;
    block.AveragingFactor = row.AveragingFactor;
    block.Option = row.Option;
    block.Type = row.Type;
    block.Ripple = row.Ripple;
    block.Damping = row.Damping;
    block.NumberOfFilterCoefficients = row.NumberOfFilterCoefficients;
    return true;
  } catch (CADOException* error) {
    // The exception arrives as a pointer, so the handler has to release it.
    error->Delete();
    return false;
  }
}

int GetVirtChannelAlgorithm(HWND owner, const CString& channelSetName, int vChannel) {
  if (TellEmptyName(owner, channelSetName)) return 0;
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, ChannelSetPath(channelSetName))) return 0;
  CString sql;
  sql.Format(_T("SELECT * FROM VirtualChannels WHERE VChannelNumber = %d"), vChannel);
  CRecVirtChan channel(&channelSet);
  if (!OpenRecordQuery(channel, sql, true)) {
    ReportOutdatedDataFile(owner, channelSetName);
    return 0;
  }
  // Exactly one row is required; 0 stands for a missing channel as well as for the failures above.
  return channel.GetRecordCount() == 1 ? int(channel.AlgorithmID) : 0;
}

// The text is a bare condition, without WHERE, to be placed in a larger query. An unknown category
// gives an empty text.
CString GetSensorTypeFilter(int category) {
  switch (category) {
    case 1: return _T("SensorType = 0 OR SensorType = 19");
    case 2: return _T("SensorType = 1 OR SensorType = 2");
    case 3: return _T("SensorType = 3 OR SensorType = 12 OR SensorType = 15");
    case 12: return _T("SensorType = 20");
    case 13: return _T("SensorType = 13");
    case 14: return _T("SensorType = 14");
    case 15: return _T("SensorType = 16");
    case 16: return _T("SensorType = 17");
    case 17: return _T("SensorType = 18");
    default: break;
  }
  // From 4 to 11 the category equals the sensor type: 7 gives "SensorType = 7". The higher ones do
  // not follow this rule (15 means type 16) and are listed above.
  if (category < 4 || category > 11) return CString();
  return NumberCriteria(_T("SensorType"), category);
}
