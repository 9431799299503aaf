/*
 * Turns numbers into display text, mostly by adding an index to the number of a language text or
 * by looking it up in a table. A Z-score item is one flat index that ZScoreItemName splits by
 * division and remainder into measure, site or site pair, and band. ZScoreTwoSiteMode sets the
 * block sizes for that split and the total in GetArrayItemCount, so the two must agree and the
 * mode must be set before either is used. Item indexes are expected to lie below that total.
 */
#include "datafiles/ChannelLabels.h"

#include "datafiles/ChannelSetQueries.h"
#include "datafiles/LanguageTexts.h"

#include <utility>

bool ZScoreTwoSiteMode = false;
std::array<CString, 4> ZScoreSiteNames;

namespace {

// Sites of each site pair, 1-based.
constexpr std::pair<int, int> kSitePairs[6] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
// Bands of each power-ratio pair.
constexpr std::pair<int, int> kBandPairs[10] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2},
                                                {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};

// The order matters: MeasureText uses the value as an index, and ZScoreItemName gets kAbsolute or
// kRelative straight from a division that yields 0 or 1.
enum Measure { kAbsolute, kRelative, kRatio, kAsymmetry, kCoherence, kPhase };

CString MeasureText(int measure, bool shortForm) {
  static constexpr int kLong[6] = {1104, 1105, 1106, 1107, 1108, 1109};
  static constexpr int kShort[6] = {6162, 6163, 6164, 6171, 6172, 6173};
  return LoadLangString(shortForm ? kShort[measure] : kLong[measure]);
}

CString SitePart(int site) {
  CString part;
  part.Format(_T("%s %d"), static_cast<LPCTSTR>(LoadLangString(1110)), site);
  return part;
}

CString Join(std::initializer_list<CString> parts) {
  CString joined;
  for (const CString& part : parts) {
    if (!joined.IsEmpty()) joined += _T(", ");
    joined += part;
  }
  return joined;
}

// A pair measure (asymmetry, coherence, phase) from its index 0, 1, 2 or more.
int PairMeasure(int index) { return index == 0 ? kAsymmetry : index == 1 ? kCoherence : kPhase; }

// With four sites the blocks are 64 single items (2 measures, 4 sites, 8 bands), 40 ratios (4
// sites, 10 band pairs) and 144 pair items (3 measures, 6 site pairs, 8 bands), 248 in all. With
// two sites they are 32, 20 and 24, together 76.
CString ZScoreItemName(int i, bool shortForm) {
  const int singles = ZScoreTwoSiteMode ? 32 : 64;
  const int sitesPerMeasure = ZScoreTwoSiteMode ? 16 : 32;
  const int ratios = ZScoreTwoSiteMode ? 20 : 40;
  if (i < singles) {
    // With four sites, item 45 gives measure 45 / 32 = 1 (relative), site 13 / 8 + 1 = 2 and band
    // 45 % 8 = 5.
    const int measure = i / sitesPerMeasure;
    return Join({MeasureText(measure, shortForm), SitePart((i % sitesPerMeasure) / 8 + 1),
                 GetZScoreBandName(uint8_t(i % 8), uint8_t(measure))});
  }
  if (i < singles + ratios) {
    // With four sites, item 87 gives r = 23: site 3 and band pair 3, which is bands 0 and 4.
    const int r = i - singles;
    return Join({MeasureText(kRatio, shortForm), SitePart(r / 10 + 1), GetZScoreBandName(uint8_t(r % 10), kRatio)});
  }
  const int p = i - singles - ratios;
  // Two sites form a single pair, so the name leaves the pair out and each measure takes 8 items
  // instead of 48.
  if (ZScoreTwoSiteMode) {
    const int measure = PairMeasure(p / 8);
    return Join({MeasureText(measure, shortForm), GetZScoreBandName(uint8_t(p % 8), uint8_t(measure))});
  }
  // Item 180 gives p = 76: measure 76 / 48 = 1 (coherence), pair 28 / 8 = 3 (sites 2-3) and band
  // 76 % 8 = 4.
  const int measure = PairMeasure(p / 48);
  return Join({MeasureText(measure, shortForm), LoadLangString(1417) + GetZScoreSitePairSuffix((p % 48) / 8),
               GetZScoreBandName(uint8_t(p % 8), uint8_t(measure))});
}

CString BandItemName(int i) {
  CString name;
  name.Format(_T("%s %d"), static_cast<LPCTSTR>(LoadLangString(1116)), i + 1);
  return name;
}

CString MultiBandItemName(int i, int channelNumber, const CString& channelSetName, CADODatabase* database) {
  CString name = BandItemName(i);
  // The default channel number 0 and an empty set name both end here, so the database is read only
  // for a virtual channel of a named set.
  if (channelNumber <= 100 || channelSetName.IsEmpty()) return name;
  const CString range = GetBandRangeText(channelSetName, channelNumber, i, database);
  if (range.IsEmpty()) return name;
  return name + _T(": ") + range + LoadLangString(1287);
}

}  // namespace

CString FormatChannelLabel(int channel) {
  CString label;
  // Ten inputs make one encoder: channel 23 gives 22 / 10 + 1 = 3 and 'A' + 2, hence "3C ". The
  // trailing space is part of the label.
  if (channel <= 100)
    label.Format(_T("%d%c "), (channel - 1) / 10 + 1, TCHAR(_T('A') + (channel - 1) % 10));
  else
    label.Format(_T("V%d "), channel - 100);
  return label;
}

CString GetAlgorithmName(int id) {
  const int text = AlgorithmNameText(id);
  return text != 0 ? LoadLangString(text) : CString();
}

int GetArrayItemCount(int id) {
  switch (id) {
    case 57: return ZScoreTwoSiteMode ? 76 : 248;
    case 62: case 79: case 80: case 95: return 4;
    case 73: return 6;
    case 82: return 32;
    case 85: return 3;
    case 86: return 5;
    default: return 0;
  }
}

CString GetArrayItemName(uint8_t id, int i, bool shortForm, int channelNumber, const CString& channelSetName,
                         CADODatabase* channelSetDatabase) {
  switch (id) {
    case 62: case 79: case 80: return BandItemName(i);
    case 82: return MultiBandItemName(i, channelNumber, channelSetName, channelSetDatabase);
    case 73: return LoadLangString(6142 + i);
    case 95: return LoadLangString(1305 + i);
    case 85: return i == 0 ? CString(_T("A")) : i == 1 ? CString(_T("B")) : LoadLangString(1415);
    case 86: return LoadLangString(1410 + i);
    case 57: return ZScoreItemName(i, shortForm);
    default: return CString();
  }
}

CString GetZScoreBandName(uint8_t band, uint8_t measure) {
  // For ratios the band is an index into kBandPairs: 3 joins the texts 1111 and 1115.
  if (measure == kRatio) {
    if (band >= 10) return CString();
    return LoadLangString(1111 + kBandPairs[band].first) + _T(" / ") + LoadLangString(1111 + kBandPairs[band].second);
  }
  if (band <= 4) return LoadLangString(1111 + band);
  // Bands 5 to 7 are numbered parts of band 3 and reuse its text 1114: band 6 becomes that text
  // followed by 2.
  if (band <= 7) {
    CString name;
    name.Format(_T("%s %d"), static_cast<LPCTSTR>(LoadLangString(1114)), band - 4);
    return name;
  }
  return CString();
}

CString GetEEGSiteName(int index) {
  static const TCHAR* const kSites[19] = {_T("Fp1"), _T("Fp2"), _T("F3"), _T("F4"), _T("C3"), _T("C4"), _T("P3"),
                                         _T("P4"),  _T("O1"),  _T("O2"), _T("F7"), _T("F8"), _T("T3"), _T("T4"),
                                         _T("T5"),  _T("T6"),  _T("FZ"), _T("CZ"), _T("PZ")};
  return index >= 0 && index < 19 ? CString(kSites[index]) : CString();
}

CString GetZScoreSitePairSuffix(int pair) {
  if (pair < 0 || pair > 5) return CString();
  CString suffix;
  suffix.Format(_T(" %d-%d"), kSitePairs[pair].first, kSitePairs[pair].second);
  return suffix;
}

CString GetZScoreSitePairName(int pair) {
  // With two sites TakeZScoreSiteNames fills just the first two names, so pair 0 is the one that
  // applies.
  if (pair < 0 || pair > 5) return CString();
  return ZScoreSiteNames[size_t(kSitePairs[pair].first - 1)] + _T("-") +
         ZScoreSiteNames[size_t(kSitePairs[pair].second - 1)];
}

CString GetInstrumentTypeName(int type) {
  static constexpr int kTexts[43] = {601,  602,  603,  604,  605,  606,  607,  608,  609,  610,  611,
                                     1253, 1254, 1255, 612,  613,  614,  615,  616,  828,  829,  830,
                                     831,  832,  833,  862,  863,  864,  865,  2094, 2095, 2194, 6100,
                                     2196, 2197, 1042, 2288, 2289, 2216, 6101, 2570, 6289, 2287};
  // An unknown type gets text 1042, the same text as type 35.
  return LoadLangString(type >= 0 && type < 43 ? kTexts[type] : 1042);
}
