// A library for the module tests: two exports, an ordinal table, a
// module it frees when it is unloaded itself, and an attach that counts its
// calls and refuses the load while AURELON_TEST_MODULE_REFUSE is set.
#include <cstdlib>

#include "win32/Module.h"

namespace {

HMODULE heldModule = nullptr;
int attachCount = 0;

// Libraries free the libraries they loaded when they go.
__attribute__((destructor)) void FreeHeldModule() {
  if (heldModule) FreeLibrary(heldModule);
}

}  // namespace

extern "C" {

int AurelonTestAdd(int a, int b) { return a + b; }

int AurelonTestNegate(int a) { return -a; }

void AurelonTestHoldUntilUnload(HMODULE module) { heldModule = module; }

BOOL AurelonLibraryAttach() {
  ++attachCount;
  return std::getenv("AURELON_TEST_MODULE_REFUSE") ? FALSE : TRUE;
}

int AurelonTestAttachCount() { return attachCount; }

const AurelonOrdinalEntry* AurelonOrdinalTable() {
  static const AurelonOrdinalEntry table[] = {{1, "AurelonTestAdd"}, {7, "AurelonTestNegate"}, {0, nullptr}};
  return table;
}

}  // extern "C"
