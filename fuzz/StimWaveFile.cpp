// Wave files a user names as a stimulus sound: the RIFF chunk walk, the
// "fmt " chunk with the extra bytes of other formats, the "data" chunk cut
// to the file, and the decoding into samples.
#include <cstdint>
#include <vector>

#include "controls/Stimulux/media/CStimWaveReader.h"
#include "controls/Stimulux/media/CStimWaveSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CStimWaveReader reader;
  if (reader.OpenBytes(std::vector<uint8_t>(data, data + size)) != S_OK) return 0;
  BYTE buffer[64];
  DWORD read = 0;
  while (reader.Read(buffer, sizeof buffer, &read) == S_OK && read > 0) {
  }
  (void)CStimWaveSound::Decode(reader);
  return 0;
}
