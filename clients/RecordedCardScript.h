// What a recorder card says of a session it recorded while it ran a script:
// the activities, steps and event marks as numbered tuples, turned into the
// session's outline and event times.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "dialogs/TDownloadOutline.h"

// A long tuple of the selected recorded session: (item, index).
using RecordedTupleReader = std::function<int32_t(int32_t item, int32_t index)>;

// The outline of the recorded script: per activity its cycles and two step
// entries per recorded step, the first of 1 s and the second of the rest
// of the step's seconds; an activity lasts the whole seconds of its steps
// times its cycles. The tuples come from a card, so counts, cycles and
// durations that are negative or beyond a recorder's reach give nothing.
std::optional<TDownloadOutline> ReadRecordedOutline(const RecordedTupleReader& tuple);

// The times (seconds) of the event marks, from their ticks at the tick
// rate, up to the first mark that is negative or after the session's end.
std::vector<double> ReadRecordedEventTimes(const RecordedTupleReader& tuple, float tickRate, double sessionSeconds);

// The duration cut down to whole sixteenths of a second, as recordings are
// stored.
double WholeSixteenths(double seconds);
