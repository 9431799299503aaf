// The box that reports a failed call of the sound library.
#pragma once

// Nothing for 0. Otherwise an error box captioned with the application
// title: text 6274 with the code and, for 60 (no audio output device), text
// 6250, for any other code the library's own description of it.
void ShowSoundError(int code);
