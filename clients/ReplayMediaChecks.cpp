#include "clients/ReplayMediaChecks.h"

#include "Common/RenderEngine/AudioProbes.h"
#include "Common/RenderEngine/Driver.h"
#include "acquisition/AudioCdDrives.h"
#include "datafiles/DvdDrive.h"

namespace {

class SystemReplayMediaChecks : public IReplayMediaChecks {
 public:
  bool ProbeOpenGL(int& major, int& minor, bool& swapControl, HWND window) override {
    return qz::ProbeOpenGL(major, minor, swapControl, window);
  }
  int FindAudioCDDrive() override {
    AudioCDDrive.Empty();
    return ::FindAudioCDDrive();
  }
  bool IsAudioCDDriveRemembered() override { return !AudioCDDrive.IsEmpty(); }
  // No chooser of drives exists on this system: a remembered drive is the
  // one that plays.
  bool SelectAudioCDDrive(HWND) override { return !AudioCDDrive.IsEmpty(); }
  int ScanDvdDrives() override { return ::ScanDvdDrives(); }
  void LockDvdTray(bool lock) override { ::LockDvdTray(lock ? 1 : 0); }
  bool IsUsbAudioCodecPresent() override { return ::IsUsbAudioCodecPresent(); }
};

}  // namespace

std::unique_ptr<IReplayMediaChecks> MakeSystemReplayMediaChecks() {
  return std::make_unique<SystemReplayMediaChecks>();
}
