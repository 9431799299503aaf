// Temporary markers from a boolean channel (values about 0 and 100): where
// it switches on (event type 7) or off (type 8), thinned by the minimum
// times between opposite and between identical markers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "datafiles/SessionEventRecords.h"

struct TemporaryMarker {
  double time;
  int type;  // 7 on, 8 off
};

inline constexpr int kMarkerOn = kEventTemporaryOn;
inline constexpr int kMarkerOff = kEventTemporaryOff;

// Which markers the user wants: 0 off only, 1 on only, 2 both.
bool MarkerWanted(int type, int kind);

// The switches of the samples (rate per second): the first valid sample and
// every crossing of 50; samples above the no-data threshold are skipped.
// cancelled is asked after each marker and stops the walk.
std::vector<TemporaryMarker> FindRawMarkers(const float* samples, std::size_t count, std::uint32_t rate,
                                            const std::function<bool()>& cancelled);

// The markers to add to the session: one alone when wanted, two only when
// the minimum time between opposite markers lies between them, more through
// a forward pass over the on markers and a backward pass over the off
// markers. The removals over the whole event list come after, with the
// session's other events.
std::vector<TemporaryMarker> SelectTemporaryMarkers(const std::vector<TemporaryMarker>& raw, int kind,
                                                    double minOpposite, double minIdentical,
                                                    const std::function<bool()>& cancelled);
