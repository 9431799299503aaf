// The file name of the stimulus picture on screen, which the stimulus
// control publishes in a named shared memory guarded by a named mutex. The
// two handles are opened on the first read and kept until Close.
#pragma once

#include "win32/WinTypes.h"

#include <string>

namespace vcl {

class StimulusPicture {
 public:
  static constexpr const char16_t* kMutexName = u"Local\\MT_CurrentBMPMappingObject";
  static constexpr const char16_t* kMappingName = u"Local\\SM_CurrentBMPMappingObject";
  static constexpr DWORD kMappedBytes = 256;

  StimulusPicture() = default;
  ~StimulusPicture() { Close(); }
  StimulusPicture(const StimulusPicture&) = delete;
  StimulusPicture& operator=(const StimulusPicture&) = delete;

  // Empty when the control publishes nothing or holds the mutex for more
  // than two seconds.
  std::u16string Read();
  void Close();

 private:
  HANDLE mutex_ = nullptr;
  HANDLE mapping_ = nullptr;
  bool opened_ = false;
};

}  // namespace vcl
