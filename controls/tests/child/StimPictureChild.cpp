// A second process for the stimulus control's shared-memory tests.
//   StimPictureChild read <out>          writes the published picture name,
//                                        as the computation library reads it
//   StimPictureChild hold <ready> <done> holds the name's mutex from when it
//                                        makes <ready> until <done> exists
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "vcl/StimulusPicture.h"
#include "win32/Sync.h"
#include "win32/Utf.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  if (mode == "read") {
    vcl::StimulusPicture reader;
    std::ofstream(argv[2]) << win32::ToUtf8(reader.Read());
    return 0;
  }
  if (mode == "hold" && argc == 4) {
    HANDLE mutex = CreateMutex(nullptr, TRUE, vcl::StimulusPicture::kMutexName);
    if (mutex == nullptr) return 1;
    std::ofstream(argv[2]) << "held";
    for (int i = 0; i < 6000 && !std::filesystem::exists(argv[3]); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
  }
  return 2;
}
