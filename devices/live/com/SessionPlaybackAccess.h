// The session playback behind an encoder: only an encoder playing a session
// file has one. Every other encoder answers as a playback that stands still:
// its getters give a fixed value (0, a speed of 1.0) and its setters do
// nothing, so a caller that asks every encoder alike (the device bridge
// among them) gets a plain answer for a live encoder instead of a failure.
#pragma once

#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRLiveControl.h"
#include "devices/live/CQZRProtocolSSFRecorded.h"
#include "win32/HResult.h"

template <class Action>
HRESULT WithSessionPlayback(CQZREncoder& encoder, Action&& action) {
  auto* session = dynamic_cast<CQZRProtocolSSFRecorded*>(encoder.Protocol());
  if (!session) return S_OK;
  return action(*session);
}

// Reads one playback property into `out`; `still` is the answer of an
// encoder that plays no session.
template <class T, class Read>
HRESULT ReadSessionPlayback(CQZREncoder& encoder, T* out, T still, Read&& read) {
  *out = still;
  return WithSessionPlayback(encoder, [&](CQZRProtocolSSFRecorded& playback) {
    *out = static_cast<T>(read(playback));
    return S_OK;
  });
}

// Writes one playback property; whatever the playback refuses (a tick out of
// range, a seek the file would not take) a client hears as an invalid
// position.
template <class Write>
HRESULT WriteSessionPlayback(CQZREncoder& encoder, Write&& write) {
  try {
    return WithSessionPlayback(encoder, [&](CQZRProtocolSSFRecorded& playback) {
      write(playback);
      return S_OK;
    });
  } catch (const CQZRAPI_Exception&) {
    return QZRResult(QZRAPI_E_INVALID_POSITION);
  }
}
