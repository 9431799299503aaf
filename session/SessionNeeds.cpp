/*
 * Checks one after another the devices that the chosen screens call for and stops at the first
 * need that is not met. CheckSessionNeeds sets the order, and its helpers count and scan the
 * hardware through one shared table of probes, filled with the program's own functions on first
 * use. The needs travel both ways: the DVD check may ask for a tray lock, and the camera check
 * replaces the number needed by the number selected.
 */
#include "session/SessionNeeds.h"

#include "Common/RenderEngine/Driver.h"
#include "RenderEngine/CCameraPreview.h"
#include "RenderEngine/VideoCaptureDevices.h"
#include "acquisition/AudioCdDrives.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/TextNumbers.h"
#include "instruments/CAudioCdDriveSelect.h"
#include "session/CFocuslineDlg.h"
#include "sound/AudioDevice.h"
#include "win32/Utf.h"

namespace {

constexpr int kTextSyncSensorIsDefault = 1085;
constexpr int kTextTooFewCaptureDevices = 721;

// The default-device warning is given once in a run of the program.
bool g_syncDefaultWarningShown = false;

int PreviewCameras(CFocuslineDlg& launcher, int needed) {
  CCameraPreview preview(&launcher, needed);
  // A cancelled preview returns before the list is cleared, so the launcher keeps its earlier
  // choice of cameras.
  if (preview.DoModal() != IDOK) return -1;
  launcher.m_selectedCameraDevices.clear();
  return preview.GetSelectedCameras(launcher.m_selectedCameraDevices);
}

std::vector<std::u16string> SoundOutputDescriptions() {
  std::vector<std::u16string> names;
  for (const std::string& name : sound::AudioDevice::OutputNames()) names.push_back(win32::FromUtf8(name));
  return names;
}

SessionNeedsProbes ProgramProbes() {
  SessionNeedsProbes probes;
  probes.countCdDrives = [] { return static_cast<int>(OpticalDriveDevices().size()); };
  probes.findAudioCd = [] {
    // The outcome is read from the global AudioCDDrive, so a value left by an earlier search must
    // go first or it would pass for a disc found now.
    AudioCDDrive.Empty();
    FindAudioCDDrive();
    return !AudioCDDrive.IsEmpty();
  };
  probes.chooseAudioCdDrive = &SelectAudioCDDrive;
  probes.scanDvdDrives = &ScanDvdDrives;
  probes.lockDvdTray = [](bool lock) { LockDvdTray(lock ? 1 : 0); };
  probes.probeOpenGL = &qz::ProbeOpenGL;
  probes.soundDevices = &SoundOutputDescriptions;
  probes.countCaptureDevices = &qz::CountVideoCaptureDevices;
  probes.previewCameras = &PreviewCameras;
  return probes;
}

// Looks for the name anywhere in the description, so text around it does no harm. The constant's
// trailing space counts: a description that ends at "CODEC" does not match.
bool SyncSensorPresent(const std::vector<std::u16string>& devices) {
  for (const std::u16string& name : devices)
    if (name.find(kSyncSensorDevice) != std::u16string::npos) return true;
  return false;
}

}  // namespace

bool IsSyncSensorConnected() { return SyncSensorPresent(TheSessionNeedsProbes().soundDevices()); }

void WarnIfSyncSensorIsDefault(HWND owner) {
  const std::vector<std::u16string> devices = TheSessionNeedsProbes().soundDevices();
  // The list must be known to hold something before front() is called.
  const bool isDefault = !devices.empty() && devices.front().find(kSyncSensorDevice) != std::u16string::npos;
  // The flag is set only after the message was shown, so calls made while another device is the
  // default do not use up the one warning.
  if (!isDefault || g_syncDefaultWarningShown) return;
  ShowAppMessage(owner, LoadLangString(kTextSyncSensorIsDefault), MB_OK | MB_ICONWARNING);
  g_syncDefaultWarningShown = true;
}

namespace {

int AskLauncher(CFocuslineDlg& launcher, const CString& text, UINT type) { return ShowAppMessage(launcher.m_hWnd, text, type); }

int CheckAudioCd(CFocuslineDlg& launcher) {
  const SessionNeedsProbes& probes = TheSessionNeedsProbes();
  const int drives = probes.countCdDrives();
  if (drives == 0) {
    AskLauncher(launcher, LoadLangString(kTextNoCdDrive), MB_OK | MB_ICONWARNING);
    return kNeedsDeclined;
  }
  // With several drives the one that plays is the user's choice, as it is
  // when none holds an audio disc yet.
  const bool found = probes.findAudioCd();
  // One drive with a disc passes without a question; two drives, or one without a disc, open the
  // choice.
  if ((found && drives == 1) || probes.chooseAudioCdDrive(launcher.m_hWnd)) return kNeedsMet;
  launcher.ShowLauncherButtons(true);
  return kNeedsCancelled;
}

int CheckDvd(CFocuslineDlg& launcher, SessionNeeds& needs) {
  if (TheSessionNeedsProbes().scanDvdDrives() == 0) {
    // The user may go on without a disc, but No is the default button, so Enter alone declines.
    const CString question = LoadLangString(kTextNoDvd) + LoadLangString(kTextContinue);
    return AskLauncher(launcher, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES ? kNeedsMet : kNeedsDeclined;
  }
  // Only notes the wish; the tray itself is not locked here. A tray already locked leaves the flag
  // as it came.
  if (!IsDvdTrayLocked()) needs.lockDvdTray = true;
  return kNeedsMet;
}

int CheckSyncSensor(CFocuslineDlg& launcher, const SessionNeeds& needs) {
  std::vector<std::u16string> devices = TheSessionNeedsProbes().soundDevices();
  // The devices are asked for anew after each Retry, so a sensor plugged in meanwhile can be
  // found. Cancel is the default button and ends the loop.
  while (!SyncSensorPresent(devices)) {
    if (AskLauncher(launcher, LoadLangString(kTextSyncSensorMissing), MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) !=
        IDRETRY)
      return kNeedsDeclined;
    devices = TheSessionNeedsProbes().soundDevices();
  }
  if (needs.warnDefaultAudio) WarnIfSyncSensorIsDefault(launcher.m_hWnd);
  return kNeedsMet;
}

int CheckCameras(CFocuslineDlg& launcher, SessionNeeds& needs) {
  int selected = 0;
  if (needs.cameraCount > 0) {
    const SessionNeedsProbes& probes = TheSessionNeedsProbes();
    // With 2 cameras needed and 1 available, Yes leads to a preview that still asks for 2. With
    // none available, Yes skips the preview and the count becomes 0.
    const int available = probes.countCaptureDevices();
    if (available < needs.cameraCount &&
        AskLauncher(launcher, LoadLangString(kTextTooFewCaptureDevices), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return kNeedsDeclined;
    if (available > 0) {
      selected = probes.previewCameras(launcher, needs.cameraCount);
      // Only a negative number means cancelled; a selection of 0 cameras goes on.
      if (selected < 0) {
        launcher.ShowLauncherButtons(true);
        return kNeedsCancelled;
      }
    }
  }
  needs.cameraCount = selected;
  return kNeedsMet;
}

}  // namespace

// Returns a reference to the one table, so a probe replaced through it is used by later checks.
SessionNeedsProbes& TheSessionNeedsProbes() {
  static SessionNeedsProbes probes = ProgramProbes();
  return probes;
}

// Assigns into the existing table, so references taken earlier stay valid.
void ResetSessionNeedsProbes() { TheSessionNeedsProbes() = ProgramProbes(); }

int CheckSessionNeeds(CFocuslineDlg& launcher, SessionNeeds& needs) {
  if (needs.needsAudioCd) {
    if (const int result = CheckAudioCd(launcher); result != kNeedsMet) return result;
  }
  if (needs.needsDvd) {
    if (const int result = CheckDvd(launcher, needs); result != kNeedsMet) return result;
  }
  if (needs.needsSyncSensor) {
    if (const int result = CheckSyncSensor(launcher, needs); result != kNeedsMet) return result;
  }
  // Comes last because it overwrites cameraCount; when an earlier check fails, the number needed
  // is still there. A lockDvdTray set by the DVD check stays set even if a later check fails.
  return CheckCameras(launcher, needs);
}
