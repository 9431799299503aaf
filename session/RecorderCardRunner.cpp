/*
 * Creates one runner on first call, shared by all callers.
 */
#include "session/RecorderCardRunner.h"

RecorderCardRunner& TheRecorderCardRunner() {
  static RecorderCardRunner runner;
  return runner;
}
