// Writes Glancer's two short sounds at build time: "errorsound.wav" (a low
// buzz for data errors) and "Xylo_c.wav" (a bright decaying C for a sensor
// plugged in), 16-bit mono PCM at 22,050 samples per second.
//
//   glancer-make-sounds FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

#pragma pack(push, 1)
// Packed so that it can be written to disk as it stands. WriteTone fills in the two sizes left at
// zero here.
struct WaveHeader {
  char riff[4] = {'R', 'I', 'F', 'F'};
  uint32_t riffSize = 0;
  char wave[4] = {'W', 'A', 'V', 'E'};
  char fmt[4] = {'f', 'm', 't', ' '};
  uint32_t fmtSize = 16;
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint32_t byteRate = 22050 * 2;
  uint16_t blockAlign = 2;
  uint16_t bits = 16;
  char data[4] = {'d', 'a', 't', 'a'};
  uint32_t dataSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WaveHeader) == 44);

// The sample count is cut to a whole number: 0.25 seconds gives 5512.5, so 5512 samples, a
// dataSize of 11024 and a riffSize of 11060.
bool WriteTone(const std::string& path, double frequency, double seconds, double decay, bool square) {
  const int n = static_cast<int>(22050 * seconds);
  std::vector<int16_t> samples(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = i / 22050.0;
    double wave = std::sin(2.0 * std::numbers::pi * frequency * t);
    // Only the sine's sign is kept, and zero counts as positive. The level of 0.6 gives a peak of
    // 7200.
    if (square) wave = wave >= 0 ? 0.6 : -0.6;
    samples[static_cast<size_t>(i)] = static_cast<int16_t>(12000.0 * wave * std::exp(-decay * t));
  }
  WaveHeader header;
  header.dataSize = static_cast<uint32_t>(samples.size() * 2);
  // RIFF counts what follows its first 8 bytes: 44 - 8 = 36 header bytes plus the samples.
  header.riffSize = header.dataSize + 36;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(&header, sizeof header, 1, file) == 1 &&
                       std::fwrite(samples.data(), 2, samples.size(), file) == samples.size();
  // fclose stands first so that the file is closed even after a failed write, and its own failure
  // counts too.
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glancer-make-sounds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  // If the first sound fails, the second is not attempted.
  const bool ok = WriteTone(folder + "/errorsound.wav", 180.0, 0.25, 4.0, true) &&
                  WriteTone(folder + "/Xylo_c.wav", 1046.5, 0.4, 9.0, false);
  return ok ? 0 : 1;
}
