/*
 * Loads a MIDI file, opens an output, attaches a player to it and keeps both in a map under a new
 * id. One timer, shared by the playbacks, updates the players. Reaching the end only posts a
 * message with the id; the entry and its output remain until CloseMidiFile is called.
 */
#include "acquisition/MidiFilePlayback.h"

#include <map>
#include <memory>

#include "sound/MidiFile.h"
#include "sound/MidiFilePlayer.h"
#include "sound/MidiOut.h"
#include "win32/Timer.h"
#include "win32/User.h"
#include "win32/Path.h"

namespace {

struct Playback {
  HMIDIOUT output = nullptr;
  std::unique_ptr<sound::MidiFilePlayer> player;
};

std::map<int, Playback>& Playbacks() {
  static std::map<int, Playback> playbacks;
  return playbacks;
}
int g_nextId = 1;
UINT_PTR g_pollTimer = 0;
constexpr UINT kPollPeriodMs = 100;

// The players' end notifications run on the user-interface thread.
void CALLBACK PollPlayers(HWND, UINT, UINT_PTR, DWORD) {
  for (auto& [id, playback] : Playbacks()) playback.player->Update();
}

}  // namespace

int PlayMidiFile(HWND notify, const CString& file) {
  auto midi = std::make_shared<sound::MidiFile>();
  if (midi->Load(win32::NativePath(file.GetString())) != FMOD_OK) return 0;
  HMIDIOUT output = nullptr;
  if (midiOutOpen(&output, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return 0;
  auto player = std::make_unique<sound::MidiFilePlayer>(midi);
  const int id = g_nextId++;
  player->SetEndNotification([notify, id] {
    // Posted rather than sent, so a window that answers with CloseMidiFile does not erase an entry
    // while PollPlayers is still walking the map.
    if (notify) PostMessage(notify, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, id);
  });
  if (sound::AttachMidiPlayer(output, player.get()) != MMSYSERR_NOERROR) {
    midiOutClose(output);
    return 0;
  }
  player->Start(0);
  Playbacks()[id] = Playback{output, std::move(player)};
  // Started with the first playback and stopped when the map becomes empty.
  if (!g_pollTimer) g_pollTimer = SetTimer(nullptr, 0, kPollPeriodMs, PollPlayers);
  return id;
}

void CloseMidiFile(int id) {
  auto found = Playbacks().find(id);
  if (found == Playbacks().end()) return;
  Playback& playback = found->second;
  playback.player->Stop();
  // Detached before the erase below destroys the player, since the output was given only a raw
  // pointer to it.
  sound::AttachMidiPlayer(playback.output, nullptr);
  midiOutClose(playback.output);
  Playbacks().erase(found);
  if (Playbacks().empty() && g_pollTimer) {
    KillTimer(nullptr, g_pollTimer);
    g_pollTimer = 0;
  }
}
