// The wearable link library's exports, bound by name from "Orvo.dll".
#pragma once

#include "devices/bridge/CLibrary.h"
#include "devices/wearable/api/OrvoApi.h"

namespace bridge {

struct COrvoLibrary {
#define ORVO_FUNCTION(name) decltype(&::name) name = nullptr;
#include "devices/bridge/OrvoFunctions.inc"
#undef ORVO_FUNCTION

  // Loads the library and binds every export; false when it or any export
  // is missing.
  bool Load();
  bool IsLoaded() const { return library.IsLoaded(); }

  CLibrary library;
};

}  // namespace bridge
