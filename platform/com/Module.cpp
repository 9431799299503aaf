#include "com/Module.h"

#include <atomic>

namespace com {
namespace {

std::atomic<LONG> locks{0};

}  // namespace

void LockModule() { ++locks; }
void UnlockModule() { --locks; }
LONG ModuleLockCount() { return locks.load(); }

}  // namespace com
