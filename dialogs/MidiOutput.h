// The program's one MIDI output, shared by every instrument that gives
// live MIDI feedback. It remembers which notes are sounding and each
// channel's program, so a held note is not struck again and a program is
// sent only when it changes. Every call does nothing while the output is
// closed (also after a failed open). User-interface thread only.
#pragma once

#include <cstdint>

bool OpenMidiOut();
void CloseMidiOut();
bool IsMidiOutOpen();
void MidiNoteOn(int channel, int note, int velocity, int program);
void MidiNoteOff(int channel, int note, int unused = 0);
void MidiProgramChange(int channel, int program);
void MidiSwitchNote(int channel, int oldNote, int newNote, int program);

// What the output believes is sounding; 255 is an unknown program (each
// channel's after a close; 0 before the first one).
bool IsMidiNoteOn(int channel, int note);
int MidiChannelProgram(int channel);
