// A computer with one optical drive "sr0" holding a video DVD, as the
// kernel would list and mount it, in a folder of the test's own. While the
// object lives the program's DVD handling looks there, and the lock and
// release requests sent to the drive's tray are kept.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datafiles/DvdDrive.h"

namespace testsupport {

class VideoDvdSystem {
 public:
  explicit VideoDvdSystem(const std::filesystem::path& folder) : saved_(DvdSystemSources()) {
    namespace fs = std::filesystem;
    const fs::path disc = folder / "disc";
    fs::create_directories(disc / "VIDEO_TS");
    fs::create_directories(folder / "dev");
    fs::create_directories(folder / "block");
    for (const char* file : {"VIDEO_TS.IFO", "VTS_01_0.IFO"}) std::ofstream(disc / "VIDEO_TS" / file) << "ifo";
    std::ofstream(folder / "cdrom-info") << "CD-ROM information\n\ndrive name:\tsr0\n";
    std::ofstream(folder / "mounts") << MountField((folder / "dev" / "sr0").string()) << " " << MountField(disc.string())
                                     << " udf ro 0 0\n";
    TrayRequests().clear();
    DvdSystemSources() = {(folder / "cdrom-info").string(), (folder / "block").string(), (folder / "mounts").string(),
                          (folder / "dev").string(), &RecordTray};
  }
  // The tray is released first: no lock is left over for later tests.
  ~VideoDvdSystem() {
    LockDvdTray(0);
    DvdSystemSources() = saved_;
  }
  VideoDvdSystem(const VideoDvdSystem&) = delete;
  VideoDvdSystem& operator=(const VideoDvdSystem&) = delete;

  // Every request the tray was sent, in order: true locks, false releases.
  static std::vector<bool>& TrayRequests() {
    static std::vector<bool> requests;
    return requests;
  }

 private:
  static bool RecordTray(const std::string&, bool lock) {
    TrayRequests().push_back(lock);
    return true;
  }
  // A path as the mount table writes it: blanks escaped.
  static std::string MountField(std::string path) {
    for (size_t at = path.find(' '); at != std::string::npos; at = path.find(' ', at)) path.replace(at, 1, "\\040");
    return path;
  }

  DvdSystem saved_;
};

}  // namespace testsupport
