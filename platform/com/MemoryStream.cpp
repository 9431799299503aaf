#include "com/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace com {
namespace {

// Larger streams would not fit the 32-bit sizes of Read and Write anyway.
constexpr ULONGLONG kMaximumSize = 0x7FFFFFFFu;

}  // namespace

HRESULT MemoryStream::Read(void* data, ULONG size, ULONG* read) {
  if (data == nullptr && size > 0) return STG_E_INVALIDPOINTER;
  std::lock_guard lock(bytes_->mutex);
  const auto& bytes = bytes_->data;
  const ULONG available = position_ < bytes.size() ? static_cast<ULONG>(bytes.size() - position_) : 0;
  const ULONG count = std::min(size, available);
  if (count > 0) std::memcpy(data, bytes.data() + position_, count);
  position_ += count;
  if (read != nullptr) *read = count;
  return count == size ? S_OK : S_FALSE;
}

HRESULT MemoryStream::Write(const void* data, ULONG size, ULONG* written) {
  if (data == nullptr && size > 0) return STG_E_INVALIDPOINTER;
  if (written != nullptr) *written = 0;
  std::lock_guard lock(bytes_->mutex);
  auto& bytes = bytes_->data;
  const ULONGLONG end = position_ + size;
  if (end > kMaximumSize) return STG_E_MEDIUMFULL;
  if (end > bytes.size()) bytes.resize(end);
  if (size > 0) std::memcpy(bytes.data() + position_, data, size);
  position_ = end;
  if (written != nullptr) *written = size;
  return S_OK;
}

HRESULT MemoryStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
  LONGLONG base = 0;
  {
    std::lock_guard lock(bytes_->mutex);
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(position_); break;
      case STREAM_SEEK_END: base = static_cast<LONGLONG>(bytes_->data.size()); break;
      default: return STG_E_INVALIDFUNCTION;
    }
  }
  const LONGLONG target = base + move.QuadPart;
  if (target < 0) return STG_E_INVALIDFUNCTION;
  position_ = static_cast<ULONGLONG>(target);
  if (newPosition != nullptr) newPosition->QuadPart = position_;
  return S_OK;
}

HRESULT MemoryStream::SetSize(ULARGE_INTEGER newSize) {
  if (newSize.QuadPart > kMaximumSize) return STG_E_MEDIUMFULL;
  std::lock_guard lock(bytes_->mutex);
  bytes_->data.resize(newSize.QuadPart);
  return S_OK;
}

HRESULT MemoryStream::CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) {
  if (target == nullptr) return STG_E_INVALIDPOINTER;
  std::vector<BYTE> chunk;
  {
    std::lock_guard lock(bytes_->mutex);
    const auto& bytes = bytes_->data;
    const ULONGLONG available = position_ < bytes.size() ? bytes.size() - position_ : 0;
    const ULONGLONG count = std::min(size.QuadPart, available);
    chunk.assign(bytes.begin() + static_cast<ptrdiff_t>(position_),
                 bytes.begin() + static_cast<ptrdiff_t>(position_ + count));
  }
  position_ += chunk.size();
  ULONG copied = 0;
  const HRESULT hr = target->Write(chunk.data(), static_cast<ULONG>(chunk.size()), &copied);
  if (read != nullptr) read->QuadPart = chunk.size();
  if (written != nullptr) written->QuadPart = copied;
  return hr;
}

HRESULT MemoryStream::LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryStream::UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryStream::Stat(STATSTG* stat, DWORD flags) {
  if (stat == nullptr) return STG_E_INVALIDPOINTER;
  *stat = STATSTG{};
  stat->type = STGTY_STREAM;
  std::lock_guard lock(bytes_->mutex);
  stat->cbSize.QuadPart = bytes_->data.size();
  return S_OK;
}

HRESULT MemoryStream::Clone(IStream** copy) {
  return CreateObject<MemoryStream>(IID_IStream, reinterpret_cast<void**>(copy), bytes_, position_);
}

}  // namespace com

HRESULT CreateStreamOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, LPSTREAM* stream) {
  if (stream == nullptr) return E_INVALIDARG;
  *stream = nullptr;
  if (global != nullptr) return E_INVALIDARG;
  return com::CreateObject<com::MemoryStream>(IID_IStream, reinterpret_cast<void**>(stream));
}
