#include "RecorderConnection.h"

namespace {

constexpr int32_t kAutonomous = 2;
constexpr int32_t kComputerized = 0;
constexpr int32_t kRms = 1;
constexpr int32_t kNoNotch = 0;

}  // namespace

bool PrepareOpenedRecorder(ORVO_DEVICE device) {
  ORVO_DeviceEnableHeartBeat(device, true);
  // The library fills the whole 16-byte record; the mode is its first word.
  OrvoConnectionConfig config{};
  if (ORVO_DeviceGetConnectionConfig(device, &config) != 0 || config.operationMode != kAutonomous) return true;
  return ORVO_DeviceOpenConnection(device, kComputerized, kRms, kNoNotch) == 0;
}
