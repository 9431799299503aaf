/*
 * Copies a short UTF-16 string out of shared memory under a named mutex; the open is tried once,
 * so a failed one keeps giving empty names until Close clears the flag.
 */
#include "vcl/StimulusPicture.h"

#include "win32/FileMapping.h"
#include "win32/KernelObject.h"
#include "win32/Sync.h"
#include "win32/Wait.h"

namespace vcl {

std::u16string StimulusPicture::Read() {
  if (!opened_) {
    opened_ = true;
    mutex_ = OpenMutex(MUTEX_ALL_ACCESS, FALSE, kMutexName);
    mapping_ = OpenFileMapping(FILE_MAP_READ, FALSE, kMappingName);
  }
  if (!mutex_ || !mapping_) return {};
  const DWORD wait = WaitForSingleObject(mutex_, 2000);
  // An abandoned mutex is still acquired, so it is read and released as usual.
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return {};
  std::u16string name;
  if (const void* view = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, kMappedBytes)) {
    // At most 127 characters, never past the mapped bytes.
    const auto* text = static_cast<const char16_t*>(view);
    for (size_t i = 0; i < 127 && text[i] != u'\0'; ++i) name.push_back(text[i]);
    UnmapViewOfFile(view);
  }
  ReleaseMutex(mutex_);
  return name;
}

void StimulusPicture::Close() {
  // Nulling the members leaves the destructor's later Close nothing to release.
  for (HANDLE* handle : {&mutex_, &mapping_}) {
    if (*handle) CloseHandle(*handle);
    *handle = nullptr;
  }
  opened_ = false;
}

}  // namespace vcl
