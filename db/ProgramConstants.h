// Constant texts and values of the main program's instruments and lists.
#pragma once

#include "win32/WinTypes.h"

// Font face of the text instrument and of the Z-score instrument.
inline constexpr const TCHAR* kInstrumentFontFace = _T("MS Sans Serif");

// Texts of the Z-score instrument: EEG band names, band-ratio suffixes, the
// asymmetry, coherence and phase labels, and the absolute and relative
// labels.
inline constexpr const TCHAR* kZScoreBandNames[] = {_T("Delta"),  _T("Theta"),  _T("Alfa"),   _T("Beta"),
                                                    _T("H Beta"), _T("Beta 1"), _T("Beta 2"), _T("Beta 3")};
inline constexpr const TCHAR* kZScoreRatioSuffixes[] = {_T("/Theta"), _T("/Alfa"), _T("/Beta"), _T("/HBeta")};
inline constexpr const TCHAR* kZScorePairLabels[] = {_T("ASY"), _T("COH"), _T("PHA")};
inline constexpr const TCHAR* kZScoreAbsoluteLabel = _T("A");
inline constexpr const TCHAR* kZScoreRelativeLabel = _T("R");

// Item data text of a list box.
inline constexpr const TCHAR* kListItemDataText = _T("0");

// Base unit of the boxes of the screen's signal-flow diagram.
inline constexpr int kDiagramBaseUnit = 16;
