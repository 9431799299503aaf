/*
 * Holds the one runner, built on the first call.
 */
#include "session/ClientBrowserRunner.h"

ClientBrowserRunner& TheClientBrowserRunner() {
  static ClientBrowserRunner runner;
  return runner;
}
