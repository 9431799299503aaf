// A device bridge whose function table is whatever the test put into it:
// the test loads this library itself, fills FakeSessionBridgeTable() and
// lets the code under test load it by the bridge's name.
#include "devices/bridge/Devbridge.h"

namespace {

DeviceFunctionTable& Table() {
  static DeviceFunctionTable table{};
  return table;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) DeviceFunctionTable* FakeSessionBridgeTable() { return &Table(); }

extern "C" __attribute__((visibility("default"))) int APIFunction(int, unsigned code, void* params) {
  if (code != kBridgeFillFunctionTable) return -1;
  *static_cast<DeviceFunctionTable*>(params) = Table();
  return 0;
}
