// A RIFF WAVE file read into memory: its format (the 18-byte WAVEFORMATEX
// and any extra bytes of a compressed format) and the bytes of its "data"
// chunk.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "win32/HResult.h"
#include "win32/WinTypes.h"

#pragma pack(push, 1)
struct WAVEFORMATEX {
  uint16_t wFormatTag;
  uint16_t nChannels;
  uint32_t nSamplesPerSec;
  uint32_t nAvgBytesPerSec;
  uint16_t nBlockAlign;
  uint16_t wBitsPerSample;
  uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

#define WAVE_FORMAT_PCM 1

class CStimWaveReader {
 public:
  // E_FAIL for a file that cannot be read, is not RIFF/WAVE, or lacks a
  // complete "fmt " chunk or a "data" chunk. The name is a file only: the
  // programs on this platform are plain executables with no "WAVE" or
  // "WAV" resources to look a name up in.
  HRESULT Open(const std::u16string& name);
  // Parses bytes already in memory (what Open reads from the file).
  HRESULT OpenBytes(std::vector<uint8_t> bytes);
  // Up to `size` bytes of the data from the read position.
  HRESULT Read(BYTE* buffer, DWORD size, DWORD* read);
  HRESULT ResetFile();
  // The "data" chunk's size, cut to what the file holds; 0 when closed.
  DWORD GetSize() const { return open_ ? static_cast<DWORD>(data_.size()) : 0; }
  void Close();

  const WAVEFORMATEX* Format() const { return open_ ? &format_ : nullptr; }
  std::span<const uint8_t> ExtraFormatBytes() const { return extra_; }

 private:
  std::vector<uint8_t> bytes_;
  WAVEFORMATEX format_{};
  std::vector<uint8_t> extra_;
  std::span<const uint8_t> data_;
  size_t position_ = 0;
  bool open_ = false;
};
