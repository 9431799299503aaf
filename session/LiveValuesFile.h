// The live values as a file in the data root, for outside programs that
// read a file rather than open the named memory. The channel set keeps the
// named memory; each block tick copies it into the file's mapped pages, so
// a reader of either finds the same values, at most one tick apart.
#pragma once

#include <mutex>

#include "acquisition/LiveValuesLayout.h"
#include "win32/WinTypes.h"

class CLiveValuesFile {
 public:
  CLiveValuesFile() = default;
  CLiveValuesFile(const CLiveValuesFile&) = delete;
  CLiveValuesFile& operator=(const CLiveValuesFile&) = delete;
  ~CLiveValuesFile() { Close(); }

  // Makes the file afresh at the size of the block and copies the block
  // in; false (nothing published) when the file cannot be made or mapped.
  bool Open(const TCHAR* path, const acq::LiveValuesHeader* block);
  // Copies the block into the file; nothing while the file is not open.
  void Publish(const acq::LiveValuesHeader* block);
  void Close();

 private:
  HANDLE file_ = nullptr;
  HANDLE mapping_ = nullptr;
  void* view_ = nullptr;
  size_t size_ = 0;
  // The acquisition thread publishes each block, the window each change of
  // state.
  std::mutex copying_;
};
