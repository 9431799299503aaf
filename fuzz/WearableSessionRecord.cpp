// The wearable session record that the device bridge fills from a session
// file's header or a device's answer: any bytes give the record's facts or
// none, never a read past them; facts come only from a whole record with a
// finite, non-negative duration, a sensor mask of 0 to 3 and texts within
// their fields.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "session/RecorderSessionItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto facts = ReadWearableSessionRecord({data, size});
  if (!facts) return 0;
  if (size < sizeof(WearableSessionRecord) || !std::isfinite(facts->duration) || facts->duration < 0 ||
      facts->sensorMask < 0 || facts->sensorMask > 3 ||
      facts->deviceText.GetLength() > TWearableSessionFacts::kDeviceTextField ||
      facts->clientName.GetLength() > TWearableSessionFacts::kClientNameField)
    std::abort();
  CyclesFillDuration(*facts);
  WearableStartDate(facts->startTime);
  return 0;
}
