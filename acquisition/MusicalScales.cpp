/*
 * Maps a key index to its tonic's semitone above C and adds the octave; a minor key shares the
 * case of the major key with the same tonic.
 */
#include "acquisition/MusicalScales.h"

int GetScaleNoteNumber(int key, int octave) {
  int semitone = 0;
  switch (key) {
    case 1: case 16: semitone = 5; break;
    case 2: case 17: semitone = 10; break;
    case 3: case 18: semitone = 3; break;
    case 4: case 19: semitone = 8; break;
    case 5: case 20: semitone = 1; break;
    case 6: case 21: semitone = 6; break;
    case 7: case 22: semitone = 11; break;
    case 8: case 23: semitone = 4; break;
    case 9: case 12: semitone = 9; break;
    case 10: case 13: semitone = 2; break;
    case 11: case 14: semitone = 7; break;
    default: break;
  }
  // Key 1 in octave 5 gives 60 + 5 - 12 = 53; octave 1 starts at note 0.
  return octave * 12 + semitone - 12;
}
