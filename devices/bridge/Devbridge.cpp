// The library's one export and its unload.
#include "devices/bridge/Devbridge.h"

#include "devices/bridge/BridgeState.h"
#include "devices/bridge/Dispatch.h"
#include "devices/bridge/Entries.h"

extern "C" __attribute__((visibility("default"))) int APIFunction(int deviceSlot, unsigned code, void* params) {
  return bridge::Dispatch(deviceSlot, code, params);
}

namespace {

// Closing the devices when the library goes keeps a recorder of the
// wearable link streaming, so its session and state are left alone.
__attribute__((destructor)) void OnUnload() {
  if (bridge::Bridge().wearableMode) return;
  try {
    bridge::CloseDevices();
    bridge::ReleaseBridge();
  } catch (...) {
  }
}

}  // namespace
