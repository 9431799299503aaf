#include "session/LiveValuesFile.h"

#include <cstring>

#include "win32/FileApi.h"
#include "win32/FileMapping.h"
#include "win32/KernelObject.h"

bool CLiveValuesFile::Open(const TCHAR* path, const acq::LiveValuesHeader* block) {
  Close();
  if (!block) return false;
  // Readers open the file while the session writes it.
  file_ = CreateFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) file_ = nullptr;
  const size_t size = acq::LiveValuesSize(block->channelCount);
  mapping_ = file_ ? CreateFileMapping(file_, nullptr, PAGE_READWRITE, 0, DWORD(size), nullptr) : nullptr;
  view_ = mapping_ ? MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, size) : nullptr;
  if (!view_) {
    Close();
    return false;
  }
  size_ = size;
  Publish(block);
  return true;
}

void CLiveValuesFile::Publish(const acq::LiveValuesHeader* block) {
  if (!view_ || !block) return;
  // The block's size is fixed once made; a block of another session is
  // not copied over a file made for this one.
  if (acq::LiveValuesSize(block->channelCount) != size_) return;
  std::lock_guard<std::mutex> lock(copying_);
  std::memcpy(view_, block, size_);
}

void CLiveValuesFile::Close() {
  if (view_) UnmapViewOfFile(view_);
  if (mapping_) CloseHandle(mapping_);
  if (file_) CloseHandle(file_);
  view_ = nullptr;
  mapping_ = nullptr;
  file_ = nullptr;
  size_ = 0;
}
