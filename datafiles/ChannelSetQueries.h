// One fact about a virtual channel of a channel-set file, looked up without
// loading the whole channel set: the form and sites of its Z-score channel
// and the frequency range of a band. Each function opens the file (a name
// under the data root's Channels folder) through the data-file check and
// closes it again, unless the caller lends an open database.
#pragma once

#include <array>

#include "mfc/CString.h"

class CADODatabase;
struct TVirtChannelSettings;
struct HWND__;
using HWND = HWND__*;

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

// ZScoreSiteNames from the site indexes of a Z-score channel's inputs; in
// the two-site layout the third and fourth names stay as they were.
void TakeZScoreSiteNames(const std::array<int, 4>& sites, bool twoSites);

// The AlgorithmID of the virtual channel that is input 1 (input 1) or
// input 2 (any other) of vChannel; 0 when that input is not a virtual
// channel of the file or on any failure. An empty set name is told (text
// 6043), an unreadable table reported as outdated.
int GetVirtChannelInputAlgorithm(HWND owner, const CString& channelSetName, int vChannel, int input);

// The descriptions of the raw inputs of a Z-score channel (with follow, of
// the channel that is its input 1): two in the two-site layout
// (ZScoreTwoSiteMode), four through the two intermediate channels in the
// four-site one; a name whose channel is not found is left alone. 0 done
// (also for a file without virtual channels), 1 a table failed (reported),
// 2 the file did not open, 3 the channel is not in the file.
int GetVirtChannelInputNames(HWND owner, const CString& channelSetName, int vChannel, bool follow,
                             std::array<CString, 4>& names);

// The channel's AlgorithmID and the stored settings of its AlgorithmSettings
// row in a settings block (fields without a row stay as they were), with
// its constant when asked: what a program that runs no channel set tells of
// a virtual channel. False when the file does not open or the channel is
// not in it.
bool GetVirtChannelSettingsRow(const CString& channelSetName, int vChannel, TVirtChannelSettings& block,
                               int& algorithm, float* constant = nullptr);

// The AlgorithmID of the channel; 0 when it is not there exactly once.
int GetVirtChannelAlgorithm(HWND owner, const CString& channelSetName, int vChannel);

// Criteria over [SensorType] for the sensor category 1 to 17; empty for
// other values.
CString GetSensorTypeFilter(int category);
