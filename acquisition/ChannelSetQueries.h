// One fact about a virtual channel of a channel-set file, looked up without
// loading the whole channel set: the form and sites of its Z-score channel
// and the frequency range of a band. Each function opens the file (a name
// under the data root's Channels folder) through the data-file check and
// closes it again, unless the caller lends an open database.
#pragma once

#include "mfc/CString.h"

class CADODatabase;

// Takes the set's first virtual channel of algorithm 57 and its
// AlgorithmSettings row: twoSites is true for the two-site layout (no
// filter coefficients), false for the four-site one (3), and
// ZScoreSiteNames gets the sites of its inputs. Answers 0 done, -1 when the
// set has no Z-score channel, 1 when the file does not open, 2 or 3 when its
// virtual channels or settings cannot be read, 4 for any other layout (the
// flag is then left alone). Callers pass ZScoreTwoSiteMode; shows nothing.
int GetZScoreChannelSettings(const CString& channelSetName, bool& twoSites);

// "%.1f - %.1f" of band bandIndex (from 0) of the virtual channel, e.g.
// "8.0 - 12.0"; empty when the file or the query fails or the band is not
// there exactly once. A lent database is used and left open.
CString GetBandRangeText(const CString& channelSetName, int virtualChannel, int bandIndex,
                         CADODatabase* channelSetDatabase = nullptr);
