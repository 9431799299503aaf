// A library for the module tests: two exports, an ordinal table, and a
// module it frees when it is unloaded itself.
#include "win32/Module.h"

namespace {

HMODULE heldModule = nullptr;

// Libraries free the libraries they loaded when they go.
__attribute__((destructor)) void FreeHeldModule() {
  if (heldModule) FreeLibrary(heldModule);
}

}  // namespace

extern "C" {

int AurelonTestAdd(int a, int b) { return a + b; }

int AurelonTestNegate(int a) { return -a; }

void AurelonTestHoldUntilUnload(HMODULE module) { heldModule = module; }

const AurelonOrdinalEntry* AurelonOrdinalTable() {
  static const AurelonOrdinalEntry table[] = {{1, "AurelonTestAdd"}, {7, "AurelonTestNegate"}, {0, nullptr}};
  return table;
}

}  // extern "C"
