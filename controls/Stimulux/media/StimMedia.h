// What the stimulus media helpers share within a process: the output sample
// rate of every generated sound, the two memory flags the control reports,
// and the result codes of the display and sound calls.
#pragma once

#include "win32/HResult.h"
#include "win32/WinTypes.h"

#define DDERR_SURFACELOST static_cast<HRESULT>(0x887601C2L)
#define DDERR_NODIRECTDRAWHW static_cast<HRESULT>(0x88760233L)

namespace stim {

// 44100 Hz: the sound layer mixes at any rate, so the lower rate of old
// systems is never chosen.
inline constexpr unsigned kStimSampleRate = 44100;
unsigned StimSampleRate();
void SetStimSampleRate(unsigned rate);

// Pictures and sounds live in ordinary memory here: nothing is ever placed
// in video memory or in a hardware buffer, so neither flag is ever set.
bool PictureInSystemMemory();
bool SoundInSoftware();

}  // namespace stim
