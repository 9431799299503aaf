// The session's DVD player window: one per session window, opened when a
// screen with a DVD instrument loads, moved between the session window and
// the DVD instrument, started, paused and stopped with the session and
// closed with the session window. The player and its readiness are
// published in TheSessionDvd for the DVD instrument. User-interface thread
// only.
#pragma once

#include <functional>
#include <memory>

class CDVDInstrument;
class CQZDVDMain;
class CWnd;

namespace dvd {

// Makes the player (its window not yet made); tests put their own in.
using PlayerMaker = std::function<std::unique_ptr<CQZDVDMain>()>;
void SetPlayerMaker(PlayerMaker maker);

// The DVD instrument that shows the player: the first of the shown screen,
// or none.
void SetDvdInstrument(CDVDInstrument* instrument);
CDVDInstrument* DvdInstrument();
bool HasDvdPlayer();

// Opens the player on the disc of the DVD drive, a child of `window`
// (control id 5017). Without a video DVD there is no player and no failure;
// false when the player could not be made or its disc not opened.
bool OpenDvdPlayer(CWnd* window);
void CloseDvdPlayer();
// A stop follows a pause: the player skips the play the stop would give.
void NotifyDvdBeforeStop();
// Pauses the disc; `detach` moves the player out of the instrument (which
// shows its place mat) into `newParent`.
void PauseDvd(bool detach, CWnd* newParent);
// Moves the player, as it plays or stands, out of the instrument into
// `window`, before the instrument's window goes with its screen.
void ParkDvdPlayer(CWnd* window);
// The player waits outside the instrument that is to show it.
bool DvdPlayerParked();
// The player in the instrument, playing.
void PlayDvd();
// The player in the instrument; its display started the first time.
void ShowDvdInInstrument();
// The disc stopped at its bookmark, the instrument showing its place mat.
void StopDvd();

}  // namespace dvd
