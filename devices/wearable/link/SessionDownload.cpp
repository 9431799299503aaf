#include "devices/wearable/link/SessionDownload.h"

#include "devices/wearable/commands/StoredSessionCommands.h"
#include "win32/Path.h"

namespace QZR::Orvo {

namespace C = Commands;

void SessionDownload::SetCallback(OrvoDownloadCallback callback, void* user) {
  std::lock_guard guard(lock_);
  callback_ = callback;
  user_ = user;
  installed_ = true;
}

uint64_t SessionDownload::Start(const char16_t* path, int32_t index, int32_t format) {
  {
    std::lock_guard guard(lock_);
    if (active_) return kDownloadRefused;
    path_ = win32::NativePath(path ? std::u16string_view(path) : std::u16string_view());
    file_ = std::fopen(path_.c_str(), "w+b");
    if (file_ == nullptr) return kDownloadRefused;
  }
  uint32_t batches = 0;
  const uint64_t status = engine_.Run<C::CommandDownloadStoredSessionRequest, C::CommandDownloadStoredSessionResponse>(
      [&batches](const C::CommandDownloadStoredSessionResponse& answer) { batches = answer.content.value; },
      C::DownloadContent{static_cast<uint16_t>(index), format});
  std::lock_guard guard(lock_);
  if (status != 0) {
    // The empty file stays; the recorder said no.
    active_ = false;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return status;
  }
  batchCount_ = batches;
  next_ = 1;
  lastReported_ = 0;
  completed_ = false;
  active_ = true;
  return 0;
}

void SessionDownload::Notify(int32_t code, float value) const {
  if (callback_) callback_(code, value, user_);
}

void SessionDownload::OnBatch(uint32_t number, const uint8_t* data, size_t length) {
  std::lock_guard guard(lock_);
  if (!installed_ || !active_ || file_ == nullptr) return;
  if (number != next_) {
    // Reported once per missing batch; the recorder is asked for it again.
    if (next_ == lastReported_) return;
    lastReported_ = next_;
    Notify(ORVO_DOWNLOAD_GAP, 0.0f);
    detach_([this, missing = next_] {
      if (engine_.IsOpen())
        engine_.Run<C::CommandDownloadStoredSessionErrorRequest, C::CommandDownloadStoredSessionErrorResponse>(
            {}, C::BatchContent{missing});
    });
    return;
  }
  if (number == 1) Notify(ORVO_DOWNLOAD_STARTED, 0.0f);
  // Flushed batch by batch: the file on disk is what arrived so far.
  if (length > 0 && (std::fwrite(data, 1, length, file_) != length || std::fflush(file_) != 0)) {
    // A file that cannot take the batch is no download: it ends here.
    active_ = false;
    CloseFile();
    return;
  }
  Notify(ORVO_DOWNLOAD_PROGRESS, static_cast<float>(number) / static_cast<float>(batchCount_) * 100.0f);
  next_ = number + 1;
  if (number != batchCount_) return;
  completed_ = true;
  detach_([this] { End(); });
  active_ = false;
  CloseFile();
  Notify(ORVO_DOWNLOAD_COMPLETE, 100.0f);
}

// Under the lock.
void SessionDownload::CloseFile() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  if (!completed_) std::remove(path_.c_str());
}

uint64_t SessionDownload::End() {
  if (!engine_.IsOpen()) {
    EndLocally();
    return OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
  }
  active_ = false;
  {
    std::lock_guard guard(lock_);
    CloseFile();
  }
  return engine_.Run<C::CommandDownloadStoredSessionEndRequest, C::CommandDownloadStoredSessionEndResponse>({});
}

void SessionDownload::EndLocally() {
  active_ = false;
  std::lock_guard guard(lock_);
  CloseFile();
}

}  // namespace QZR::Orvo
