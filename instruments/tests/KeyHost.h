// A host screen that keeps the keys its instruments pass on to the screen's shortcuts.
#pragma once

#include <vector>

#include "ScreenSupport.h"

class KeyHost : public CTestHost {
 public:
  bool HandleKey(UINT key, UINT, UINT) override {
    keys.push_back(key);
    return true;
  }
  std::vector<UINT> keys;
};
