// The exports of the link's client library Peerlink, which the animation
// player links. Every call sets the thread's last error (0 on success, else
// 0xA0040201 to 0xA0040212 or the socket's code after a failed connect).
#pragma once

#include <cstdint>

#include "link/PeerChannels.h"

extern "C" {
int32_t cxcInitialize(int32_t version);
void cxcTerminate();
int32_t cxcConnectA(const char* host);
int32_t cxcConnectW(const char16_t* host);
void cxcDisconnect();
int32_t cxcSetPort(int32_t port);
// The poll: -1 bad arguments or not connected, -4 waiting for the client
// id, -5 connection lost, -6 stale, 0 waiting for the first values, else
// the change flags (plus 0x80 on the first data, 0x100 on data again).
int32_t cxcGetStates(qzlink::ChannelState* states, int32_t* count, int32_t first);
int32_t cxcGetFormats(qzlink::ChannelFormat* formats, int32_t* count, int32_t first);
int32_t cxcGetClientId(int32_t* id);
int32_t cxcGetSessionMode(int32_t* mode);
int32_t cxcGetSessionState(int32_t* state);
int32_t cxcGetActionData(int32_t channel, int32_t maximum, float* values, int32_t* count, int32_t* dropped);
int32_t cxcGetDataSampleRate(int32_t channel);
}
