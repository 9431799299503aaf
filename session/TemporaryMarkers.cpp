/*
 * Turns a sampled boolean channel into switch markers in two steps: FindRawMarkers reduces the
 * samples to alternating on and off markers, and SelectTemporaryMarkers thins them by time. Longer
 * lists go through SpacedPass twice, and both passes append to one result, the on markers in
 * rising time and then the off markers in falling time. The result is therefore not sorted by
 * time. A cancel ends the walk and returns what was gathered so far.
 */
#include "session/TemporaryMarkers.h"

#include "acquisition/AcquisitionConstants.h"

namespace {

constexpr float kSwitchLevel = 50.0f;

// One pass over neighbouring pairs in the given direction, keeping markers
// of one type spaced from their neighbour and from the last kept.
void SpacedPass(const std::vector<TemporaryMarker>& raw, int type, bool forward, double minOpposite,
                double minIdentical, const std::function<bool()>& cancelled, std::vector<TemporaryMarker>& kept) {
  const int n = static_cast<int>(raw.size());
  bool any = false;
  double last = 0.0;
  for (int step = 0; step + 1 < n; ++step) {
    if (cancelled()) return;
    // The walk has n - 1 steps, so the neighbour stays in range: forward visits 0 to n - 2,
    // backward n - 1 down to 1.
    const int u = forward ? step : n - 1 - step;
    const int other = forward ? u + 1 : u - 1;
    const TemporaryMarker& marker = raw[static_cast<size_t>(u)];
    const double gap = forward ? raw[static_cast<size_t>(other)].time - marker.time
                               : marker.time - raw[static_cast<size_t>(other)].time;
    if (gap < minOpposite || marker.type != type) continue;
    const double spacing = forward ? marker.time - last : last - marker.time;
    // Spacing counts from the last kept marker, not the last seen: with a minimum of 5 s, markers
    // at 0, 3 and 6 s leave 0 and 6.
    if (any && spacing < minIdentical) continue;
    kept.push_back(marker);
    any = true;
    last = marker.time;
  }
}

}  // namespace

bool MarkerWanted(int type, int kind) {
  return (type == kMarkerOn && kind != 0) || (type == kMarkerOff && kind != 1);
}

std::vector<TemporaryMarker> FindRawMarkers(const float* samples, std::size_t count, std::uint32_t rate,
                                            const std::function<bool()>& cancelled) {
  std::vector<TemporaryMarker> markers;
  if (rate == 0) return markers;
  bool started = false;
  bool on = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (samples[i] > acq::kNoDataThreshold) continue;
    const bool now = samples[i] > kSwitchLevel;
    // A run of samples on one side of the level gives one marker, at the run's first sample.
    if (started && now == on) continue;
    started = true;
    on = now;
    markers.push_back({static_cast<double>(i) / rate, now ? kMarkerOn : kMarkerOff});
    if (cancelled()) break;
  }
  return markers;
}

std::vector<TemporaryMarker> SelectTemporaryMarkers(const std::vector<TemporaryMarker>& raw, int kind,
                                                    double minOpposite, double minIdentical,
                                                    const std::function<bool()>& cancelled) {
  std::vector<TemporaryMarker> kept;
  if (raw.size() == 1) {
    if (MarkerWanted(raw[0].type, kind)) kept.push_back(raw[0]);
    return kept;
  }
  if (raw.size() == 2) {
    if (raw[1].time - raw[0].time < minOpposite) return kept;
    for (const TemporaryMarker& marker : raw)
      if (MarkerWanted(marker.type, kind)) kept.push_back(marker);
    return kept;
  }
  SpacedPass(raw, kMarkerOn, true, minOpposite, minIdentical, cancelled, kept);
  SpacedPass(raw, kMarkerOff, false, minOpposite, minIdentical, cancelled, kept);
  return kept;
}
