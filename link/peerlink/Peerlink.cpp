// The exports of Peerlink over the process's one link.
#include "link/PeerLink.h"
#include "link/PeerlinkApi.h"
#include "win32/CodePage.h"
#include "win32/WinError.h"

// Keeps a function visible to programs that link the library even when it is built with hidden
// symbols.
#define LINK_EXPORT __attribute__((visibility("default")))

namespace {

// Built on the first call of an export, which C++ makes safe between threads, and then shared by
// all of them.
qzlink::PeerLink& Link() {
  static qzlink::PeerLink peer;
  return peer;
}

}  // namespace

extern "C" {

LINK_EXPORT int32_t cxcInitialize(int32_t version) { return Link().Initialize(version) ? 1 : 0; }

LINK_EXPORT void cxcTerminate() { Link().Terminate(); }

// Null and empty names are answered here, since a null cannot be converted to UTF-16. The
// converted text is a temporary that lives until cxcConnectW has returned.
LINK_EXPORT int32_t cxcConnectA(const char* host) {
  if (host == nullptr) {
    SetLastError(0xA0040202);
    return 0;
  }
  if (host[0] == 0) {
    SetLastError(0xA0040203);
    return 0;
  }
  return cxcConnectW(win32::FromCodePage(host, CP_THREAD_ACP).c_str());
}

LINK_EXPORT int32_t cxcConnectW(const char16_t* host) { return Link().Connect(host) ? 1 : 0; }

LINK_EXPORT void cxcDisconnect() { Link().Disconnect(); }

// Nothing here can fail, so the last error is cleared and 1 returned whatever the port.
LINK_EXPORT int32_t cxcSetPort(int32_t port) {
  Link().SetPort(port);
  SetLastError(0);
  return 1;
}

// The result is passed on as it is, not reduced to 1 or 0, because it carries flags and negative
// codes.
LINK_EXPORT int32_t cxcGetStates(qzlink::ChannelState* states, int32_t* count, int32_t first) {
  return Link().GetStates(states, count, first);
}

LINK_EXPORT int32_t cxcGetFormats(qzlink::ChannelFormat* formats, int32_t* count, int32_t first) {
  return Link().GetFormats(formats, count, first) ? 1 : 0;
}

LINK_EXPORT int32_t cxcGetClientId(int32_t* id) { return Link().GetClientId(id) ? 1 : 0; }

LINK_EXPORT int32_t cxcGetSessionMode(int32_t* mode) { return Link().GetSessionMode(mode) ? 1 : 0; }

LINK_EXPORT int32_t cxcGetSessionState(int32_t* state) { return Link().GetSessionState(state) ? 1 : 0; }

LINK_EXPORT int32_t cxcGetActionData(int32_t channel, int32_t maximum, float* values, int32_t* count,
                                     int32_t* dropped) {
  return Link().GetActionData(channel, maximum, values, count, dropped);
}

LINK_EXPORT int32_t cxcGetDataSampleRate(int32_t channel) { return Link().GetDataSampleRate(channel); }

}  // extern "C"
