/*
 * Looks up single facts with SQL queries on a channel-set file and turns them into a status code
 * or a display text. The Z-score lookup goes from the virtual channel's number to its settings row
 * and leaves the site names in the shared ZScoreSiteNames. The band lookup shares only the path
 * helper with it and can run on a database the caller has open.
 */
#include "acquisition/ChannelSetQueries.h"

#include "acquisition/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "db/ChannelSetRecords.h"

namespace {

CString ChannelSetPath(const CString& name) { return g_strDataRoot + _T("\\Channels\\") + name; }

// The Z-score channel keeps its layout and input sites in columns that
// other algorithms use for filter settings.
enum ZScoreLayout { kTwoSites = 0, kFourSites = 3 };

void TakeSiteNames(const CRecAlgSettings& settings, bool twoSites) {
  ZScoreSiteNames[0] = GetEEGSiteName(settings.Type);
  ZScoreSiteNames[1] = GetEEGSiteName(settings.Order);
  // With two sites, entries 2 and 3 keep what an earlier call left there, so readers must go by
  // the layout flag.
  if (twoSites) return;
  ZScoreSiteNames[2] = GetEEGSiteName(static_cast<int>(settings.Ripple));
  ZScoreSiteNames[3] = GetEEGSiteName(static_cast<int>(settings.Damping));
}

}  // namespace

int GetZScoreChannelSettings(const CString& channelSetName, bool& twoSites) {
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, ChannelSetPath(channelSetName))) return 1;
  CRecVirtChan channels(&channelSet);
  if (!OpenRecordQuery(channels, _T("SELECT * FROM VirtualChannels WHERE AlgorithmID = 57"), true)) return 2;
  if (channels.GetRecordCount() == 0) return -1;
  CString sql;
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
  // Reached only for a known layout, so an error return leaves the earlier site names untouched.
  TakeSiteNames(settings, twoSites);
  return 0;
}

CString GetBandRangeText(const CString& channelSetName, int virtualChannel, int bandIndex,
                         CADODatabase* channelSetDatabase) {
  // Declared before the record set so that it outlives it; it stays unopened when the caller lends
  // a database.
  CADODatabase own;
  CADODatabase* database = channelSetDatabase;
  if (!database) {
    if (!OpenDataFile(own, ChannelSetPath(channelSetName))) return CString();
    database = &own;
  }
  CString sql;
  // Stored band numbers count from 1, so bandIndex 0 asks for BandNumber 1.
  sql.Format(_T("SELECT * FROM ChannelBands WHERE VChannelNumber = %d AND BandNumber = %d"), virtualChannel,
             bandIndex + 1);
  CRecChannelBands band(database);
  if (!OpenRecordQuery(band, sql, true) || band.GetRecordCount() != 1) return CString();
  CString range;
  range.Format(_T("%.1f - %.1f"), static_cast<double>(band.BandLCF), static_cast<double>(band.BandHCF));
  return range;
}
