// The exports of QZConnectionServer over the process's one server.
#include <cstring>
#include <vector>

#include "link/ConnectionServer.h"
#include "link/ConnectionServerApi.h"
#include "win32/WinError.h"

#define LINK_EXPORT __attribute__((visibility("default")))

namespace {

// Built on first use and shared by all the exports, so a query before cxsStart finds a stopped
// server, not a missing one.
qzlink::ConnectionServer& Server() {
  static qzlink::ConnectionServer server;
  return server;
}

// The largest payload a client reads: a packet beyond the stream's limit
// would end every client's link, so it is not sent.
constexpr int64_t kMaxPayload = qzlink::kStreamLimit - qzlink::kHeaderSize;

// Answers 0 both for a refused packet and for a Send that fails. The size is computed in 64 bits,
// so two large 32-bit factors cannot overflow. Both signs are tested on their own because -1 * -4
// would pass as a size of 4. Null data is fine when the size is 0.
int32_t SendBytes(int32_t identifier, int32_t type, const void* data, int64_t elementSize, int32_t count) {
  const int64_t size = elementSize * count;
  if (count < 0 || elementSize < 0 || size > kMaxPayload || (size > 0 && data == nullptr)) return 0;
  const auto* bytes = static_cast<const uint8_t*>(data);
  return Server().Send(identifier, type, count, std::span(bytes, static_cast<size_t>(size))) ? 1 : 0;
}

}  // namespace

extern "C" {

// Always 1: whether the server runs is what cxsIsRunning tells.
LINK_EXPORT int32_t cxsStart(int32_t port) {
  // Clears an error left by earlier calls, so that it is not taken for one of this start.
  SetLastError(0);
  Server().Start(static_cast<uint16_t>(port));
  return 1;
}

LINK_EXPORT void cxsStop() { Server().Stop(); }

LINK_EXPORT int32_t cxsIsRunning() { return Server().IsRunning() ? 1 : 0; }

// Elements are 4 bytes wide here, floats or integers alike.
LINK_EXPORT int32_t cxsSend(int32_t identifier, int32_t type, const void* data, int32_t count) {
  return SendBytes(identifier, type, data, 4, count);
}

LINK_EXPORT int32_t cxsSendPacket(int32_t identifier, int32_t type, const void* data, int32_t elementSize,
                                  int32_t count) {
  // Packets of these two types belong to no channel, so whatever identifier the caller gave is
  // replaced.
  if (type == 6 || type == 10) identifier = qzlink::kNoChannel;
  return SendBytes(identifier, type, data, elementSize, count);
}

LINK_EXPORT int32_t cxsSendPercentage(int32_t identifier, int32_t type, const float* data, int32_t count,
                                      float minimum, float maximum) {
  // Types other than these three go out with their values unchanged, and minimum and maximum are
  // ignored.
  if (type != qzlink::kValues && type != qzlink::kThreshold1 && type != qzlink::kThreshold2)
    return SendBytes(identifier, type, data, 4, count);
  // The checks of SendBytes come too late here, since the copy below already reads count floats
  // from data.
  if (count < 0 || count > kMaxPayload / 4 || (count > 0 && data == nullptr)) return 0;
  // The percentages are written to a copy; the caller's array stays as it was.
  std::vector<float> mapped(data, data + count);
  for (float& value : mapped) value = qzlink::PercentOf(value, minimum, maximum);
  return SendBytes(identifier, type, mapped.data(), 4, count);
}

LINK_EXPORT int32_t cxsGetNumberOfConnectedClients() { return Server().ClientCount(); }

LINK_EXPORT int32_t cxsGetClientName(int32_t index, char16_t* name, int32_t size) {
  return Server().ClientName(index, name, size) ? 1 : 0;
}

}  // extern "C"
