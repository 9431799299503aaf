// The library's process-wide settings: the trace flag word and the log
// callback, read without a lock at every trace point.
#pragma once

#include <cstdint>
#include <string_view>

#include "devices/wearable/api/OrvoApi.h"

namespace QZR::Orvo {

enum TraceFlag : uint32_t {
  kTraceSequence = 0x1,
  kTraceHeartbeat = 0x2,
  kTraceStreamHeader = 0x4,
  kTraceReceived = 0x8,
  kTraceSent = 0x10,
  kTraceInvalidHeader = 0x20,
  kTraceUnknownPackage = 0x100,
  kTraceEvent = 0x200,
  kTraceAnswer = 0x800,
  kTraceRequest = 0x2000,
  kTraceTimeout = 0x4000,
};

uint32_t Flags();
void SetFlags(uint32_t flags);
inline bool Tracing(uint32_t flag) { return (Flags() & flag) != 0; }
void SetLogCallback(OrvoLogCallback callback);
bool HasLogCallback();
// One line to the log callback, cut to 8191 bytes; nothing without one.
void OrvoLog(int32_t kind, std::string_view text);
// Bytes as decimal numbers in brackets: "[192][65]".
std::string BracketBytes(const uint8_t* bytes, size_t count);

}  // namespace QZR::Orvo
