// The texts that every channel list, caption and report uses to name
// channels, virtual-channel algorithms, the items of array outputs, EEG
// sites and instrument types. User-visible words come from the language
// library by number.
#pragma once

#include "mfc/CString.h"

#include <array>
#include <cstdint>

// The set's z-score channel compares two EEG sites (76 items) rather than
// four (248 items); kept for the whole run.
extern bool ZScoreTwoSiteMode;
// The sites of the z-score channel's inputs, in input order.
extern std::array<CString, 4> ZScoreSiteNames;

// "1A " for channel 1, "V1 " for channel 101 (and "V401 " for 501).
CString FormatChannelLabel(int channel);
CString GetAlgorithmName(int algorithmId);
int GetArrayItemCount(int algorithmId);
// The name of item itemIndex of an array output. The range text of
// multi-band channels (algorithm 82) needs the channel-set database, which
// is not read here: the band name stands alone.
CString GetArrayItemName(uint8_t algorithmId, int itemIndex, bool shortForm);
CString GetZScoreBandName(uint8_t band, uint8_t measure);
CString GetEEGSiteName(int index);
CString GetZScoreSitePairSuffix(int pair);
CString GetZScoreSitePairName(int pair);
CString GetInstrumentTypeName(int type);
