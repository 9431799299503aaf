// The texts that every channel list, caption and report uses to name
// channels, virtual-channel algorithms, the items of array outputs, EEG
// sites and instrument types. User-visible words come from the language
// library by number.
#pragma once

#include "mfc/CString.h"

class CADODatabase;

#include <array>
#include <cstdint>

// The set's z-score channel compares two EEG sites (76 items) rather than
// four (248 items); kept for the whole run. Written only through
// GetZScoreChannelSettings (datafiles/ChannelSetQueries.h).
extern bool ZScoreTwoSiteMode;
// The sites of the z-score channel's inputs, in input order.
extern std::array<CString, 4> ZScoreSiteNames;

// "1A " for channel 1, "V1 " for channel 101 (and "V401 " for 501).
CString FormatChannelLabel(int channel);
// The language text that names an algorithm: 1500 + id for 1 to 101, the
// names of 35 and 36 again for 102 and 105, 1602 on for 106 to 111; 0 for
// the numbers without a name. The unit database's algorithm names are
// written from it too.
constexpr int AlgorithmNameText(int algorithmId) {
  if (algorithmId >= 1 && algorithmId <= 101) return 1500 + algorithmId;
  if (algorithmId == 102) return 1535;
  if (algorithmId == 105) return 1536;
  if (algorithmId >= 106 && algorithmId <= 111) return 1602 + algorithmId - 106;
  return 0;
}
CString GetAlgorithmName(int algorithmId);
int GetArrayItemCount(int algorithmId);
// The name of item itemIndex of an array output; shortForm abbreviates the
// Z-score measures. A multi-band channel (algorithm 82) of a named channel
// set adds its band's frequency range, read from the set's file (or the
// open database lent).
CString GetArrayItemName(uint8_t algorithmId, int itemIndex, bool shortForm, int channelNumber = 0,
                         const CString& channelSetName = CString(), CADODatabase* channelSetDatabase = nullptr);
CString GetZScoreBandName(uint8_t band, uint8_t measure);
CString GetEEGSiteName(int index);
CString GetZScoreSitePairSuffix(int pair);
CString GetZScoreSitePairName(int pair);
CString GetInstrumentTypeName(int type);
