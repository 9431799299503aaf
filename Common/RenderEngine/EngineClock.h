// The engine's clock: milliseconds of the performance counter as a double.
// It runs on the platform's injectable clock, so tests can step fades and
// picture times.
#pragma once

namespace qz {

double NowMilliseconds();

}  // namespace qz
