// The tonic of a musical key as a MIDI note number, for the feedback that
// plays a value's place on a scale.
#pragma once

// Key indexes 0 to 11 are major keys, 12 to 23 minor keys; the octave
// counts from 1. Keys without a tonic of their own (0, 15 and any other
// number) start at C.
int GetScaleNoteNumber(int key, int octave);
