// Prompts: a sound file played by name, replacing the prompt playing
// before it, on an audio output of its own.
#pragma once

#include "win32/WinTypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_FILENAME = 0x00020000;

// Plays the file (either separator); null stops the prompt. SND_SYNC returns
// when the file has played, SND_ASYNC at once; SND_LOOP (with SND_ASYNC)
// repeats until stopped; SND_NOSTOP fails while a prompt plays. FALSE for a
// file that cannot be played or when no audio output opens (no default
// sound stands in).
BOOL PlaySound(LPCTSTR pszSound, HMODULE hmod, DWORD fdwSound);
