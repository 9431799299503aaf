// MIDI output through the MIDI mapper: short messages to the General MIDI
// synthesiser, heard on the audio output. Every handle open at a time shares
// the one synthesiser; it goes when the last handle closes.
#pragma once

#include "win32/Time.h"

struct HMIDIOUT__;
using HMIDIOUT = HMIDIOUT__*;
using LPHMIDIOUT = HMIDIOUT*;

constexpr UINT MIDI_MAPPER = static_cast<UINT>(-1);
constexpr DWORD CALLBACK_NULL = 0;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MIDIERR_NOTREADY = 67;

// The notice a window gets when a played file has ended: wParam
// MCI_NOTIFY_SUCCESSFUL, lParam the playback's device id.
constexpr UINT MM_MCINOTIFY = 0x03B9;
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
// A play command replaced by another before it ended.
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;

// One device: the synthesiser (0, or MIDI_MAPPER for it).
UINT midiOutGetNumDevs();
// MMSYSERR_NODRIVER when the synthesiser or its SoundFont is missing or no
// audio output opens.
MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
// Every note off and the controllers back to their start, on all channels.
MMRESULT midiOutReset(HMIDIOUT handle);
MMRESULT midiOutClose(HMIDIOUT handle);

namespace sound {

class MidiFilePlayer;

// The player whose file plays into the handle's synthesiser (null stops
// that); the player must live until it is replaced or the handle closes.
MMRESULT AttachMidiPlayer(HMIDIOUT handle, MidiFilePlayer* player);

// Output that nobody hears: while set (before the first open), the MIDI
// output renders only when MixMidiOutput pulls it, as interleaved stereo
// float at 48000 Hz.
void SetMidiOutputToMemory(bool memory);
bool MixMidiOutput(float* out, int frames);

}  // namespace sound
