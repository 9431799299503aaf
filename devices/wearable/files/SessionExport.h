// Turns the file of a biofeedback session into float channel data: the
// samples of the phases the session kept, converted by the sensors of the
// header, in blocks of 128 per channel. The session file is outside input:
// every count in it is checked against the file before it is trusted.
#pragma once

#include <cstdint>
#include <string>

#include "devices/wearable/api/OrvoApi.h"

namespace QZR::Orvo::Files {

// Every refusal and every read or write failure.
inline constexpr uint32_t kExportFailed = 5;

struct ExportRequest {
  std::u16string sessionPath;
  std::u16string exportPath;
  bool option = false;
  uint32_t* sampleCount = nullptr;
  OrvoExportCallback progress = nullptr;
  void* user = nullptr;
  int32_t typeA = 0;
  int32_t typeB = 0;
};

// 0, kExportFailed, or the C library's error number when a file cannot be
// opened.
uint64_t ExportRecordedSession(const ExportRequest& request);

}  // namespace QZR::Orvo::Files
