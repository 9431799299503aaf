// The session playback behind an encoder: only an encoder playing a session
// file has one; every other encoder answers E_NOTIMPL to its members.
#pragma once

#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRProtocolSSFRecorded.h"
#include "win32/HResult.h"

template <class Action>
HRESULT WithSessionPlayback(CQZREncoder& encoder, Action&& action) {
  auto* session = dynamic_cast<CQZRProtocolSSFRecorded*>(encoder.Protocol());
  if (!session) return E_NOTIMPL;
  return action(*session);
}
