// The state that the main window, its status thread and the wearable link
// library's callbacks share: the state word, the status-line text, the last
// download percentage and the file being downloaded.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "mfc/CString.h"

enum DownloadState : int32_t {
  Scanning = 0,         // device scan under way
  DevicesFound = 1,     // scan ended with recorders, or a recorder was closed
  NoDevice = 2,         // scan ended with no recorder
  Opening = 3,          // a recorder is being opened
  ReadingSessions = 4,  // the stored-session list is being read
  Ready = 5,            // a recorder is open and idle
  Downloading = 6,      // a stored session is being downloaded
  Closing = 8,          // the recorder is being closed
  Exiting = 10,         // the window is closing; threads end
};

class DownloadStatus {
 public:
  DownloadState State() const { return state_.load(); }
  // Any thread may move the state; answers the one it replaces.
  DownloadState Exchange(DownloadState next) { return state_.exchange(next); }

  // The status line is written by the status thread and read by the
  // window thread, so it is handed over under a lock.
  void SetStatusText(const CString& text);
  CString StatusText() const;
  void SetPath(const CString& path);
  CString Path() const;

  std::atomic<float> percent{0.0f};

 private:
  std::atomic<DownloadState> state_{Scanning};
  mutable std::mutex mutex_;
  CString statusText_;
  CString path_;  // up to 260 characters
};

// The status line the status thread shows in a state, with the texts of the
// language library from `text`: none in the states that leave it unchanged.
// While downloading it is text 2006, the file path and 0 to 2 dots (`dots`
// advances after use and wraps), or text 2007 while a packet is asked for
// again.
std::optional<CString> StatusLineText(DownloadState state, int& dots, bool retrying, const CString& path,
                                      const std::function<CString(int)>& text);
