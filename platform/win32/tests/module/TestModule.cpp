// A library for the module tests: two exports and an ordinal table.
#include "win32/Module.h"

extern "C" {

int AurelonTestAdd(int a, int b) { return a + b; }

int AurelonTestNegate(int a) { return -a; }

const AurelonOrdinalEntry* AurelonOrdinalTable() {
  static const AurelonOrdinalEntry table[] = {{1, "AurelonTestAdd"}, {7, "AurelonTestNegate"}, {0, nullptr}};
  return table;
}

}  // extern "C"
