/*
 * Keeps the status text and download path behind one mutex, handing each out by value so callers
 * use them without the lock, and chooses the status line's wording from the download state.
 */
#include "DownloadStatus.h"

namespace {

constexpr int kMaxPath = 260;
constexpr int kDotSteps = 3;

}  // namespace

void DownloadStatus::SetStatusText(const CString& text) {
  const std::lock_guard lock(mutex_);
  statusText_ = text;
}

CString DownloadStatus::StatusText() const {
  const std::lock_guard lock(mutex_);
  return statusText_;
}

void DownloadStatus::SetPath(const CString& path) {
  const std::lock_guard lock(mutex_);
  path_ = path.Left(kMaxPath);
}

CString DownloadStatus::Path() const {
  const std::lock_guard lock(mutex_);
  return path_;
}

std::optional<CString> StatusLineText(DownloadState state, int& dots, bool retrying, const CString& path,
                                      const std::function<CString(int)>& text) {
  switch (state) {
    case Scanning: return text(2023);
    case DevicesFound: return text(2008);
    case NoDevice: return text(2035);
    case Opening: return text(2009);
    case ReadingSessions: return text(2022);
    case Ready: return text(2010);
    case Downloading: {
      if (retrying) return text(2007);
      CString line = text(2006) + u" " + path + u" ";
      for (int k = 0; k < dots; ++k) line += u'.';
      // Successive calls draw 0, 1, 2 and again 0 dots; a retry returns earlier and leaves the
      // count alone.
      dots = (dots + 1) % kDotSteps;
      return line;
    }
    case Closing:
    // No value, unlike an empty string, tells the caller there is no line to show.
    case Exiting: return std::nullopt;
  }
  return std::nullopt;
}
