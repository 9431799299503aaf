// The download of one stored session into a file: started by a command,
// fed by the recorder's numbered file-data batches on the receive thread,
// ended by the last batch, by the caller, or by the loss of the link. One
// lock guards every use of the file, so it is closed once and never used
// after that; a file that did not complete is removed.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

#include "devices/wearable/api/OrvoApi.h"
#include "devices/wearable/link/LinkEngine.h"

namespace QZR::Orvo {

// The low-word result of a start while a download runs or whose file cannot
// be created.
inline constexpr uint32_t kDownloadRefused = 9;

class SessionDownload {
 public:
  // Runs work on a thread of its own while the device lives: the receive
  // thread never waits for a command's answer.
  using Detach = std::function<void(std::function<void()>)>;

  SessionDownload(LinkEngine& engine, Detach detach) : engine_(engine), detach_(std::move(detach)) {}
  ~SessionDownload() { EndLocally(); }

  void SetCallback(OrvoDownloadCallback callback, void* user);
  uint64_t Start(const char16_t* path, int32_t index, int32_t format);
  // One file-data package: the batch number and the bytes after it.
  void OnBatch(uint32_t number, const uint8_t* data, size_t length);
  // The caller's end: 0x76 << 32 without a link (the download still ends
  // here), else the end command's status.
  uint64_t End();
  // Ends an active download without a word to the recorder: the link is gone.
  void EndLocally();

 private:
  void Notify(int32_t code, float value) const;
  void CloseFile();

  LinkEngine& engine_;
  Detach detach_;
  std::atomic<bool> active_{false};
  std::atomic<bool> completed_{false};
  std::mutex lock_;
  bool installed_ = false;
  OrvoDownloadCallback callback_ = nullptr;
  void* user_ = nullptr;
  std::string path_;
  std::FILE* file_ = nullptr;
  uint32_t batchCount_ = 0;
  uint32_t next_ = 0;
  uint32_t lastReported_ = 0;
};

}  // namespace QZR::Orvo
