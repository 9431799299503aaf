// The captions that stand above a chart in a session report: the names of
// the channels the instrument draws, grouped by axis, one per line ("\n"
// ends each line; a tab starts a channel line under an axis or item
// heading). Each reads the instrument's row of its family's table from the
// generator's screen records, which the graphs section has opened on the
// screen file; an instrument without a row gets "\n", a caption without
// lines.
#pragma once

#include <cstdint>

#include "mfc/CString.h"

// The algorithm whose array items a graph of `channel` names: its own, or
// for algorithm 96 that of the virtual channel feeding the channel in the
// current channel set (0 when there is none).
uint8_t GraphItemAlgorithm(int algorithm, int channel);

// SEA instrument: slots 1 to 4 under Y1 and, when slot 5 is set, slots 5
// to 8 under Y2 with both axis headings.
CString GetSEAGraphCaption(int controlId);
// Single-channel and templated line graphs: the channel's description,
// and the array item it shows when it shows one.
CString GetLinegraphCaption(int controlId);
CString GetTemplatedLinegraphCaption(int controlId);
// Histogram and multi-line graph: up to four channels per axis, or the
// items of one array-valued channel per axis.
CString BuildHistogramLegend(int controlId);
CString BuildMultiLineLegend(int controlId);
// Lissajous instrument: X and Y, or one line for a connected pair.
CString BuildLissajousLegend(int controlId);
