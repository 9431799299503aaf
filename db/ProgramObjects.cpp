#include "db/ProgramObjects.h"

#include "win32/Message.h"

ProgramObjects::ProgramObjects() : m_nAVSyncNotConnectedMessage(RegisterWindowMessage(kAVSyncNotConnectedMessage)) {}

// Made on first use, which the program's entry makes before the
// application's start-up; destroyed after main returns. A function-local
// object, so that the platform's own static state exists before it.
ProgramObjects& Program() {
  static ProgramObjects program;
  return program;
}
