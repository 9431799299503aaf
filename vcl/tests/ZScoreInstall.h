// Puts a stand-in z-score library where the computation library looks for
// it ("ZScore Biofeedback" beside the computation library), or takes it
// away. Test processes may run side by side: the installation is held under
// a file lock for the life of the object, and a library is replaced by a
// rename, never rewritten in place while another process maps it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "testsupport/FileLock.h"

namespace vcl_test {

class ZScoreInstall {
 public:
  // An empty source leaves no library in place.
  explicit ZScoreInstall(const std::string& vclModule, const std::string& source)
      : folder_(std::filesystem::path(vclModule).parent_path() / "ZScore Biofeedback"),
        lock_(folder_.parent_path() / "ZScore Biofeedback.lock") {
    std::filesystem::create_directories(folder_);
    const std::filesystem::path target = folder_ / "libANI_CDBioFeedBack.so";
    if (source.empty()) {
      std::filesystem::remove(target);
      return;
    }
    const std::filesystem::path staged = folder_ / (".staged." + std::to_string(getpid()));
    std::filesystem::copy_file(source, staged, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(staged, target);
  }
  ZScoreInstall(const ZScoreInstall&) = delete;
  ZScoreInstall& operator=(const ZScoreInstall&) = delete;

 private:
  std::filesystem::path folder_;
  testx::FileLock lock_;
};

}  // namespace vcl_test
