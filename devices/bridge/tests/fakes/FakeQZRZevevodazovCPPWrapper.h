// A balance platform wrapper library for tests: the platform's answers and
// its buffered (x, y) pairs as the test sets them, calls recorded by name.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "devices/peripherals/QZRMBProWrapper.h"

struct FakeBalanceState {
  int connectResult = 0;
  bool present = true;
  bool calibrating = false;
  bool calibrated = false;
  double percent = 0;
  std::deque<CppQZRZevevodazovWrapper::Vector2f> pairs;
  int live = 0;  // wrappers made and not yet deleted
  std::vector<std::string> calls;
};

extern "C" FakeBalanceState* FakeBalance_State();
