// The exports of the link's server library QZConnectionServer, which the
// main program links. Results marked BOOL are 0 or 1.
#pragma once

#include <cstdint>

extern "C" {
// 1 when the server runs after the call (check cxsIsRunning as well).
int32_t cxsStart(int32_t port);
void cxsStop();
int32_t cxsIsRunning();
// A packet of count 4-byte elements; 1 when every listed client is ready
// and took it whole (also with none listed), 0 otherwise.
int32_t cxsSend(int32_t identifier, int32_t type, const void* data, int32_t count);
// A packet of count elements of elementSize bytes; types 6 and 10 go out
// with the identifier 9999.
int32_t cxsSendPacket(int32_t identifier, int32_t type, const void* data, int32_t elementSize, int32_t count);
// Types 3, 4 and 5 go out as percentages between minimum and maximum;
// other types as they are.
int32_t cxsSendPercentage(int32_t identifier, int32_t type, const float* data, int32_t count, float minimum,
                          float maximum);
int32_t cxsGetNumberOfConnectedClients();
// The host name of a client (0 = the newest) into size UTF-16 characters.
int32_t cxsGetClientName(int32_t index, char16_t* name, int32_t size);
}
