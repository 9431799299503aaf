// com::MemoryStream: the IStream of CreateStreamOnHGlobal, over bytes in
// memory that grow as they are written. Clones share the bytes and keep a
// seek pointer of their own.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "com/Object.h"
#include "com/Stream.h"

namespace com {

class MemoryStream final : public Object<IStream> {
 public:
  struct Bytes {
    std::mutex mutex;
    std::vector<BYTE> data;
  };

  MemoryStream() : bytes_(std::make_shared<Bytes>()) {}
  MemoryStream(std::shared_ptr<Bytes> bytes, ULONGLONG position) : bytes_(std::move(bytes)), position_(position) {}

  HRESULT Read(void* data, ULONG size, ULONG* read) override;
  HRESULT Write(const void* data, ULONG size, ULONG* written) override;
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
  HRESULT SetSize(ULARGE_INTEGER newSize) override;
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override;
  HRESULT Commit(DWORD flags) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) override;
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;
  HRESULT Clone(IStream** copy) override;

 private:
  std::shared_ptr<Bytes> bytes_;
  ULONGLONG position_ = 0;
};

}  // namespace com
