/*
 * Owns the one DVD player and moves its window between a parking window and the DVD instrument of
 * the shown screen. TheSessionDvd holds only a plain pointer to the player, so each change of the
 * owner is followed by Publish. OpenDvdPlayer has to come first: until it has published a ready
 * player, playing, pausing, parking and stopping do nothing. Parking and stopping set
 * attachPending, which tells the next attach to hide the place mat.
 */
#include "session/SessionDvdPlayer.h"

#include "datafiles/DvdDrive.h"
#include "instruments/CDVDInstrument.h"
#include "media/CQZDVDMain.h"
#include "media/SessionDvd.h"

namespace dvd {

namespace {

constexpr int kPlayerId = 5017;

struct DvdState {
  std::unique_ptr<CQZDVDMain> player;
  // The player window is away from the instrument: the next attach first
  // hides the instrument's place mat.
  bool attachPending = false;
  bool displayStarted = false;
  PlayerMaker maker;
};

DvdState& State() {
  static DvdState state;
  return state;
}

// Whether the player opened the disc: a failing status and anything it
// throws both leave the session without a player.
bool DiscOpened(CQZDVDMain& player) {
  try {
    return player.Restart() >= 0;
  } catch (...) {
    return false;
  }
}

// Publishes the player (none) and its readiness.
void Publish(bool ready) {
  SessionDvd& published = TheSessionDvd();
  published.player = State().player.get();
  // Readiness implies a player: with none, the flag is false whatever the caller passes.
  published.ready = published.player != nullptr && ready;
}

// The player's window into the instrument, or the place mat without one.
void AttachToInstrument(CDVDInstrument& instrument) {
  if (State().attachPending) instrument.HidePlaceMat();
  if (CQZDVDMain* player = State().player.get())
    instrument.AttachPlayerWindow(player);
  else
    instrument.ShowPlaceMat();
}

}  // namespace

void SetPlayerMaker(PlayerMaker maker) { State().maker = std::move(maker); }

void SetDvdInstrument(CDVDInstrument* instrument) { TheSessionDvd().instrument = instrument; }

// The cast holds because SetDvdInstrument, which accepts only a CDVDInstrument, stores the
// pointer.
CDVDInstrument* DvdInstrument() { return static_cast<CDVDInstrument*>(TheSessionDvd().instrument); }

bool HasDvdPlayer() { return State().player != nullptr; }

bool OpenDvdPlayer(CWnd* window) {
  DvdState& state = State();
  // A player that is already open is kept as it is, with its present parent, even if another
  // window is passed.
  if (state.player) return true;
  if (ScanDvdDrives() <= 0) {
    Publish(false);
    return true;
  }
  if (!window) return false;
  state.player = state.maker ? state.maker() : std::unique_ptr<CQZDVDMain>(CreateDvdPlayerWindow());
  // The window starts as a child of size zero, so nothing of it is seen before it is attached to
  // an instrument.
  bool opened = state.player &&
                state.player->CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), window, kPlayerId);
  if (opened && !DiscOpened(*state.player)) {
    // The window is destroyed while its object still exists; the reset below then deletes the
    // object, and Publish finds no player and clears the shared pointer.
    state.player->DestroyWindow();
    opened = false;
  }
  if (!opened) state.player.reset();
  Publish(opened);
  state.attachPending = true;
  state.displayStarted = false;
  return opened;
}

void CloseDvdPlayer() {
  DvdState& state = State();
  // The order is window, object, published pointer. Until Publish runs, the published pointer
  // still names the deleted player, so nothing that reads it may come between.
  if (state.player && state.player->m_hWnd) state.player->DestroyWindow();
  state.player.reset();
  Publish(false);
  SetDvdInstrument(nullptr);
}

void NotifyDvdBeforeStop() {
  if (CQZDVDMain* player = State().player.get()) player->SkipNextPlay();
}

void PauseDvd(bool detach, CWnd* newParent) {
  DvdState& state = State();
  CQZDVDMain* player = state.player.get();
  if (!TheSessionDvd().ready || !player) return;
  player->Pause();
  // Without detach the paused player stays in the instrument.
  if (detach) ParkDvdPlayer(newParent);
}

void ParkDvdPlayer(CWnd* window) {
  DvdState& state = State();
  CQZDVDMain* player = state.player.get();
  if (!TheSessionDvd().ready || !player || !player->m_hWnd) return;
  // With no instrument there is no place mat to show, but the player is still moved to the new
  // parent.
  if (CDVDInstrument* instrument = DvdInstrument()) {
    instrument->ShowPlaceMat();
    state.attachPending = true;
  }
  player->MoveWindow(0, 0, 0, 0, TRUE);
  // The window is shrunk and hidden before it changes parents, so it does not appear in the new
  // one. A null window makes the desktop the parent. SetVideoWindow comes last, when the new
  // parent is in place.
  player->ShowWindow(SW_HIDE);
  ::SetParent(player->m_hWnd, window ? window->m_hWnd : nullptr);
  player->SetVideoWindow();
}

bool DvdPlayerParked() {
  CQZDVDMain* player = State().player.get();
  CDVDInstrument* instrument = DvdInstrument();
  return TheSessionDvd().ready && player && player->m_hWnd && instrument && instrument->m_hWnd &&
         ::GetParent(player->m_hWnd) != instrument->m_hWnd;
}

void PlayDvd() {
  CDVDInstrument* instrument = DvdInstrument();
  if (!TheSessionDvd().ready || !instrument) return;
  // attachPending is left as it is here; ShowDvdInInstrument is the one that clears it.
  AttachToInstrument(*instrument);
  if (CQZDVDMain* player = State().player.get()) player->Play();
}

void ShowDvdInInstrument() {
  DvdState& state = State();
  CDVDInstrument* instrument = DvdInstrument();
  if (!TheSessionDvd().ready || !instrument) return;
  AttachToInstrument(*instrument);
  if (!state.player) return;
  // The display is started once for each opened player; OpenDvdPlayer resets the mark.
  if (!state.displayStarted) {
    instrument->StartDisplay();
    state.displayStarted = true;
  }
  state.attachPending = false;
}

void StopDvd() {
  DvdState& state = State();
  CDVDInstrument* instrument = DvdInstrument();
  if (!TheSessionDvd().ready || !state.player || !instrument) return;
  instrument->ShowFullSize();
  state.player->SaveAndStop();
  instrument->ShowPlaceMat();
  // The place mat now covers the instrument, so the next attach has to hide it.
  state.attachPending = true;
}

}  // namespace dvd
