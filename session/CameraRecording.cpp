/*
 * Keeps one process-wide table of camera windows, a slot for each, and moves them between the
 * session window and the movie instruments that show them. The table owns the capture controls;
 * the shared slot list holds a plain pointer to each beside the instrument paired with it, and the
 * instruments are not owned here. Starting a recording or opening recorded videos makes the
 * controls, pairing decides which instrument shows which camera, attaching or resuming places the
 * windows, and closing releases them. Functions that act on the cameras skip slots without a
 * control.
 */
#include "session/CameraRecording.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CameraSlots.h"
#include "media/CQZVideoCapture.h"
#include "win32/FileApi.h"
#include "win32/Message.h"

namespace cameras {

namespace {

constexpr int kTextCameraError = 2335;
constexpr int kTextNoLiveSound = 2294;
constexpr int kTextNoRecordedSound = 2295;
constexpr int kTextRateRefused = 2713;
constexpr double kResyncPeriod = 10.0;
constexpr double kResyncTolerance = 0.5;

struct CameraTable {
  std::array<std::unique_ptr<CQZVideoCapture>, kSlots> controls;
  // A camera given up during the session stays closed until the cameras
  // are closed.
  std::array<bool, kSlots> abandoned{};
  // The number of devices asked for, including those that failed to open. It may exceed kSlots, so
  // loops over the slots clamp it.
  int count = 0;
  // Closing the cameras leaves this set; only RearmCameraError lets the message appear again.
  bool errorShown = false;
  // Camera windows may have left their instruments: the next attach first
  // shrinks the instruments' old windows.
  bool relayoutPending = false;
  bool pairingMarker = false;
  double lastResync = 0.0;
  CameraMaker maker;
};

CameraTable& Table() {
  static CameraTable table;
  return table;
}

CQZVideoCapture* Control(int slot) { return Table().controls[static_cast<size_t>(slot)].get(); }
// Returns a reference to the pointer, so callers can assign the shared list's entry through it.
CMovieInstrument*& Instrument(int slot) { return TheCameraSlots()[static_cast<size_t>(slot)].instrument; }

// The plain pointer is taken before the move, which empties the parameter. Storing the new control
// destroys the slot's former one, so ReleaseControl takes that one's window down first.
void SetControl(int slot, std::unique_ptr<CQZVideoCapture> control) {
  TheCameraSlots()[static_cast<size_t>(slot)].capture = control.get();
  Table().controls[static_cast<size_t>(slot)] = std::move(control);
}

// The camera's window goes away: an instrument that shows it shows its
// place mat instead.
void ReleaseControl(int slot) {
  CQZVideoCapture* control = Control(slot);
  if (!control) return;
  // Looks through every slot and goes by the attached control, because exchanges can leave the
  // instrument that shows it in another slot.
  for (const CameraSlot& entry : TheCameraSlots()) {
    CMovieInstrument* instrument = entry.instrument;
    if (!instrument || instrument->m_attached != control) continue;
    if (instrument->m_hWnd)
      instrument->ShowPlaceMat();
    else
      instrument->m_attached = nullptr;
  }
  if (control->m_hWnd) control->DestroyWindow();
  SetControl(slot, nullptr);
}

CString CameraFile(const TCHAR* format, const CString& folder, int camera) {
  CString path;
  path.Format(format, folder.GetString(), camera);
  return path;
}

void DeleteFilesOfCamera(const CString& dataRoot, int camera) {
  for (const TCHAR* format : {_T("%s\\Camera%d.m4v"), _T("%s\\Camera%d.mp3")}) {
    const CString path = CameraFile(format, dataRoot, camera);
    if (FileExists(path)) DeleteFile(path);
  }
}

void TellCameraErrorOnce(HWND owner) {
  CameraTable& table = Table();
  if (table.errorShown) return;
  table.errorShown = true;
  ShowAppMessage(owner, LoadLangString(kTextCameraError), MB_OK | MB_ICONERROR);
}

// A camera window, a child of the session window; none when it could not
// be made.
std::unique_ptr<CQZVideoCapture> MakeCamera(CWnd* window, int slot) {
  CameraTable& table = Table();
  std::unique_ptr<CQZVideoCapture> camera = table.maker ? table.maker() : std::make_unique<CQZVideoCapture>();
  // The window starts with no size and gets its place when an instrument takes it. If creation
  // fails, the unique_ptr deletes the object on return.
  if (!camera->CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), window,
                        CQZVideoCapture::kCamera1Id + slot))
    return nullptr;
  return camera;
}

// Camera 1's sound: the camera is asked whether it could take it; when not,
// the user is told and the session window's flag goes down.
void CheckSound(CQZVideoCapture& camera, int slot, const Sound& sound, HWND owner, int refusedText) {
  if (!sound.wanted || slot != 0 || camera.GetSound() != 0) return;
  ShowAppMessage(owner, LoadLangString(refusedText), MB_OK | MB_ICONWARNING);
  if (sound.available) *sound.available = false;
}

// Goes through the slots in order, and a swap is seen by the slots after it. With A in slot 0
// naming camera 1 and B in slot 1 naming camera 0, slot 0 swaps them; slot 1 then finds A, which
// already names its own slot. Flags outside the range are clamped to the nearest slot.
void Pair(bool (*exchange)(int slot, int camera)) {
  std::array<CameraSlot, kSlots>& slots = TheCameraSlots();
  for (int j = 0; j < kSlots; ++j) {
    CMovieInstrument* instrument = slots[static_cast<size_t>(j)].instrument;
    if (!instrument) continue;
    const int camera = std::clamp(instrument->m_cameraFlag, 0, kSlots - 1);
    if (exchange(j, camera))
      std::swap(slots[static_cast<size_t>(j)].instrument, slots[static_cast<size_t>(camera)].instrument);
  }
}

// With two open cameras an instrument that names the other camera changes
// places with that camera's instrument.
void PairByCameraFlags() {
  if (!Control(0) || !Control(1)) return;
  Pair([](int slot, int camera) { return camera != slot; });
}

void ShowInInstrument(int slot) {
  CMovieInstrument* instrument = Instrument(slot);
  if (!instrument) return;
  if (CQZVideoCapture* control = Control(slot)) {
    instrument->HideVideoWindow();
    instrument->AttachVideoWindow(control);
  } else {
    instrument->ShowPlaceMat();
  }
}

void ShowPlaceMats() {
  for (int slot = 0; slot < kSlots; ++slot)
    if (CMovieInstrument* instrument = Instrument(slot); instrument && instrument->m_hWnd) instrument->ShowPlaceMat();
  Table().relayoutPending = true;
}

template <class Action>
void ForEachControl(Action action) {
  for (int slot = 0; slot < kSlots; ++slot)
    if (CQZVideoCapture* control = Control(slot)) action(slot, *control);
}

}  // namespace

// Takes the camera windows out of the instruments, since Windows destroys child windows together
// with their parent. Each is shrunk and hidden before it changes parent, so it does not show up in
// the new one. Without a newParent the desktop becomes the parent.
void DetachCameraWindows(CWnd* newParent) {
  ForEachControl([newParent](int slot, CQZVideoCapture& control) {
    if (!control.m_hWnd) return;
    if (CMovieInstrument* instrument = Instrument(slot)) {
      instrument->ShowPlaceMat();
      Table().relayoutPending = true;
    }
    control.MoveWindow(0, 0, 0, 0, TRUE);
    control.ShowWindow(SW_HIDE);
    ::SetParent(control.m_hWnd, newParent ? newParent->m_hWnd : nullptr);
  });
}

void ShowCamerasInInstruments() {
  // Pairing comes first, as it decides which instrument each slot's camera is shown in.
  PairByCameraFlags();
  for (int slot = 0; slot < kSlots; ++slot) ShowInInstrument(slot);
}

// An empty maker brings back the plain CQZVideoCapture. A maker must return an object, because
// MakeCamera goes on to create its window.
void SetCameraMaker(CameraMaker maker) { Table().maker = std::move(maker); }

void AssignCameraInstruments(CMovieInstrument* first, CMovieInstrument* second) {
  Instrument(0) = first;
  Instrument(1) = second;
}

bool StartCameraRecording(CWnd* window, const CString& folder, const std::vector<std::u16string>& devices, int rate,
                          const Sound& sound) {
  CameraTable& table = Table();
  if (!window) return false;
  // Set before the test for an empty list, so that a start without devices also brings the count
  // to zero.
  table.count = static_cast<int>(devices.size());
  if (devices.empty()) return false;
  const int cameras = std::min(table.count, kSlots);
  for (int slot = 0; slot < cameras; ++slot) {
    table.relayoutPending = true;
    // A repeated call keeps the cameras that are open, retries those that failed, and leaves alone
    // those given up.
    if (Control(slot) || table.abandoned[static_cast<size_t>(slot)]) continue;
    std::unique_ptr<CQZVideoCapture> camera = MakeCamera(window, slot);
    const std::u16string& device = devices[static_cast<size_t>(slot)];
    if (!camera || device.empty()) {
      TellCameraErrorOnce(window->m_hWnd);
      continue;
    }
    // Other functions spell these files with a capital C; Windows ignores case in file names, so
    // they are the same files.
    const CString base = CameraFile(_T("%s\\camera%d"), folder, slot + 1);
    // Removes the sound of an earlier recording under the same name, as this one may record none.
    DeleteFile(base + _T(".mp3"));
    camera->BindDevice(device);
    camera->SetOutputBase(base);
    camera->SetFrameRate(rate);
    // The sound setting must precede CheckSound, which asks the camera what became of it.
    camera->SetSound(sound.wanted && slot == 0 ? 1 : 0);
    CheckSound(*camera, slot, sound, window->m_hWnd, kTextNoLiveSound);
    camera->Start();
    SetControl(slot, std::move(camera));
    table.pairingMarker = false;
  }
  // This goes by the devices asked for, so instruments are exchanged even when a camera failed to
  // open; PairByCameraFlags needs both open.
  if (table.count == 2) {
    // An instrument that names the other camera changes places with that
    // camera's instrument; two naming the same camera change places too,
    // so the second instrument shows camera 1.
    Pair([](int slot, int camera) {
      // With A naming camera 1 and B naming camera 0, slot 0 swaps them and raises the marker. A,
      // now in slot 1, names its own slot while the marker is up: that swaps the slot with itself,
      // which moves nothing, and lowers the marker.
      bool& marker = Table().pairingMarker;
      const bool exchange = (camera != slot && !marker) || (camera == slot && marker);
      if (exchange) marker = camera != slot;
      return exchange;
    });
  }
  // True means that devices were listed, not that a camera opened.
  return true;
}

void OpenRecordedCameraVideos(CWnd* window, const CString& sessionFolder, double replayTime, bool review,
                              const Sound& sound) {
  CameraTable& table = Table();
  for (int slot = 0; slot < kSlots; ++slot) {
    if (Control(slot)) {
      table.relayoutPending = true;
      continue;
    }
    const CString base = CameraFile(_T("%s\\Camera%d"), sessionFolder, slot + 1);
    // An .avi is preferred when both files exist. A slot with neither stays empty without a
    // message.
    const bool avi = FileExists(base + _T(".avi"));
    if (!avi && !FileExists(base + _T(".m4v"))) continue;
    std::unique_ptr<CQZVideoCapture> camera = MakeCamera(window, slot);
    if (!camera) {
      TellCameraErrorOnce(window ? window->m_hWnd : nullptr);
      continue;
    }
    // The start position and the sound are set before the file is opened.
    camera->SetStartPosition(replayTime);
    camera->SetSound(sound.wanted && slot == 0 ? 1 : 0);
    camera->OpenFile(base + (avi ? _T(".avi") : _T(".m4v")));
    CheckSound(*camera, slot, sound, window ? window->m_hWnd : nullptr, kTextNoRecordedSound);
    SetControl(slot, std::move(camera));
    table.relayoutPending = true;
  }
  // Outside a review the windows stay unattached here; ResumeCameras can place them later. The
  // camera count is not touched, so CameraCount does not include replayed videos.
  if (review) ShowCamerasInInstruments();
}

bool HasRecordedCameraAudio(const CString& folder) {
  // Sound is switched on for the first slot alone, so camera 1 is the only one to look for.
  return FileExists(CameraFile(_T("%s\\Camera%d.mp3"), folder, 1));
}

int CameraCount() { return Table().count; }

bool AnyCameraOpen() { return Control(0) != nullptr || Control(1) != nullptr; }

void StartCameras() {
  ForEachControl([](int slot, CQZVideoCapture& control) {
    if (Instrument(slot)) control.Start();
  });
}

void AttachCameraVideos(bool suppress) {
  CameraTable& table = Table();
  // When suppressed, nothing is attached, yet the pending layout still counts as done.
  if (!suppress) {
    for (int slot = 0; slot < std::min(table.count, kSlots); ++slot) {
      CQZVideoCapture* control = Control(slot);
      if (!control) continue;
      if (CMovieInstrument* instrument = Instrument(slot)) {
        instrument->HideVideoWindow();
        instrument->AttachVideoWindow(control);
      }
      // Called for a camera without an instrument too.
      control->Attach();
    }
  }
  table.relayoutPending = false;
}

void PauseCameraRecording(bool detach, CWnd* newParent) {
  ForEachControl([](int, CQZVideoCapture& control) { control.Pause(); });
  if (detach) DetachCameraWindows(newParent);
}

void PauseCameraPlayback(bool detach, CWnd* newParent) {
  ForEachControl([](int, CQZVideoCapture& control) { control.PausePlayback(); });
  if (detach) DetachCameraWindows(newParent);
}

void ResumeCameras(bool pause) {
  CameraTable& table = Table();
  // Counting from zero makes the first periodic check after a late resume act at once: resumed at
  // 125 s, 125 - 0 is past the 10 s period.
  table.lastResync = 0.0;
  PairByCameraFlags();
  for (int slot = 0; slot < kSlots; ++slot) {
    CMovieInstrument* instrument = Instrument(slot);
    if (!instrument) continue;
    // Needed only when windows may have left their instruments; otherwise the attached ones are
    // left in place.
    if (table.relayoutPending) instrument->HideVideoWindow();
    if (CQZVideoCapture* control = Control(slot))
      instrument->AttachVideoWindow(control);
    else
      instrument->ShowPlaceMat();
  }
  // Every camera goes on, also one no instrument shows: a live camera
  // records whether or not the screen shows it, and one left recording
  // through a pause would give a video whose times no longer match the
  // session's.
  ForEachControl([pause](int, CQZVideoCapture& control) {
    if (pause)
      control.PausePlayback();
    else
      control.Start();
  });
  table.relayoutPending = false;
}

void StopCameras() {
  ForEachControl([](int, CQZVideoCapture& control) { control.Stop(); });
  ShowPlaceMats();
}

void EndCameraRecording() {
  // All cameras are paused before any is stopped, so one does not go on recording while the other
  // is being ended.
  const int cameras = std::min(Table().count, kSlots);
  for (int slot = 0; slot < cameras; ++slot)
    if (CQZVideoCapture* control = Control(slot)) control->Pause();
  for (int slot = 0; slot < cameras; ++slot)
    if (CQZVideoCapture* control = Control(slot)) control->Stop();
  ShowPlaceMats();
}

// Leaves the abandoned flags up, so a camera given up stays closed if recording starts again in
// the same session. ReleaseSessionCameras clears them as well.
void CloseCameras() {
  CameraTable& table = Table();
  for (int slot = 0; slot < kSlots; ++slot) {
    ReleaseControl(slot);
    Instrument(slot) = nullptr;
  }
  table.count = 0;
  table.relayoutPending = false;
  table.pairingMarker = false;
  table.lastResync = 0.0;
}

void ReleaseSessionCameras() {
  CloseCameras();
  Table().abandoned = {};
}

void RearmCameraError() { Table().errorShown = false; }

// Moves only cameras whose slot has an instrument; SeekAllCameras moves the others too and asks
// for a new layout.
void SeekCameras(double seconds) {
  ForEachControl([seconds](int slot, CQZVideoCapture& control) {
    if (Instrument(slot)) control.Seek(seconds);
  });
}

void SeekAllCameras(double seconds) {
  ForEachControl([seconds](int, CQZVideoCapture& control) { control.Seek(seconds); });
  Table().relayoutPending = true;
}

void ResyncCameras(double seconds) {
  ForEachControl([seconds](int, CQZVideoCapture& control) {
    const double position = control.GetPosition();
    // With the session at 30.0 s, a camera at 30.4 is left alone and one at 30.6 is moved. A
    // position of exactly 0.0 is never accepted, even when the session is at 0.2 s.
    if (std::abs(position - seconds) <= kResyncTolerance && position != 0.0) return;
    control.Seek(seconds);
    control.Resync();
  });
}

void ResyncCamerasPeriodically(double seconds) {
  CameraTable& table = Table();
  // After a resync at 20 s, calls do nothing until the session reaches 30 s.
  if (seconds - table.lastResync < kResyncPeriod) return;
  table.lastResync = seconds;
  ResyncCameras(seconds);
}

double CameraPlaybackSeconds() {
  // The first open camera gives the time for all; with none open it is 0.
  for (int slot = 0; slot < kSlots; ++slot)
    if (CQZVideoCapture* control = Control(slot)) return control->GetPosition();
  return 0.0;
}

// Cuts to whole seconds: 12.9 gives 12.
int GetCameraPosition() { return static_cast<int>(CameraPlaybackSeconds()); }

void SetCameraPlaybackRate(double speed) {
  // The control takes the rate in thousandths but reports it as a factor: a speed of 1.5 is set as
  // 1500 and should read back as 1.5.
  const int thousandths = static_cast<int>(speed * 1000.0);
  for (int slot = 0; slot < kSlots; ++slot) {
    CQZVideoCapture* control = Control(slot);
    if (!control) continue;
    double rate = 0.0;
    control->GetPlaybackRate(&rate);
    control->SetPlaybackRate(thousandths);
    control->GetPlaybackRate(&rate);
    // The rate is read back because that shows whether the camera took it. Rounding keeps a tiny
    // difference in the factor from counting as a refusal, and a speed that comes to 0 thousandths
    // is refused outright.
    if (thousandths > 0 && std::lround(rate * 1000.0) == thousandths) continue;
    // A camera that cannot play at the speed shows nothing until the
    // cameras are opened again.
    ShowAppMessage(nullptr, LoadLangString(kTextRateRefused), MB_OK | MB_ICONWARNING);
    ReleaseControl(slot);
  }
}

void PlayCameraSpan(double start, double end) {
  ForEachControl([start, end](int, CQZVideoCapture& control) { control.PlaySpan(start, end); });
}

bool RecordedVideoWaiting(const CString& dataRoot, int cameras) {
  for (int camera = 1; camera <= std::min(cameras, kSlots); ++camera)
    if (FileExists(CameraFile(_T("%s\\Camera%d.m4v"), dataRoot, camera))) return true;
  return false;
}

void MoveCameraFilesToSession(const CString& dataRoot, const CString& sessionFolder) {
  for (int camera = 1; camera <= kSlots; ++camera) {
    const CString video = CameraFile(_T("%s\\Camera%d.m4v"), dataRoot, camera);
    // Only files of cameras still open are moved, so this must run before CloseCameras. An
    // abandoned camera has no control and is passed over.
    if (!Control(camera - 1) || !FileExists(video)) continue;
    MoveFile(video, CameraFile(_T("%s\\Camera%d.m4v"), sessionFolder, camera));
    // A camera that recorded no sound has no such file; the move then fails and changes nothing.
    MoveFile(CameraFile(_T("%s\\Camera%d.mp3"), dataRoot, camera),
             CameraFile(_T("%s\\Camera%d.mp3"), sessionFolder, camera));
  }
}

void DeleteCameraFiles(const CString& dataRoot) {
  for (int camera = 1; camera <= kSlots; ++camera) DeleteFilesOfCamera(dataRoot, camera);
}

UINT DeleteRecordedVideoMessage() {
  // Windows returns the same number for the same text in every program of the desktop session, so
  // one registration is enough.
  static const UINT message = RegisterWindowMessage(_T("Delete Recorded Video File"));
  return message;
}

bool CameraDelivering(int slot) {
  if (slot < 0 || slot >= kSlots) return false;
  CQZVideoCapture* control = Control(slot);
  return control != nullptr && control->GetReady() != 0;
}

WPARAM CameraIdentity(int slot) {
  if (slot < 0 || slot >= kSlots) return 0;
  // The control's address serves as the identity and an empty slot gives 0. It names the camera
  // and not the slot, so AbandonCamera can tell a camera from one that later takes its place.
  return reinterpret_cast<WPARAM>(Control(slot));
}

bool AbandonCamera(WPARAM identity, const CString& dataRoot) {
  CameraTable& table = Table();
  for (int slot = 0; slot < kSlots; ++slot) {
    CQZVideoCapture* control = Control(slot);
    if (!control || reinterpret_cast<WPARAM>(control) != identity) continue;
    control->Stop();
    // The instrument is cleared only after the release, which needs it to show the place mat. The
    // files go last, once the control that wrote them is stopped and destroyed.
    ReleaseControl(slot);
    Instrument(slot) = nullptr;
    // The session's camera count stays: the other camera still records to
    // the end and is shown, ended and moved with the session.
    table.abandoned[static_cast<size_t>(slot)] = true;
    DeleteFilesOfCamera(dataRoot, slot + 1);
    return true;
  }
  // No open camera has this identity, for example because it was closed before the request
  // arrived; nothing is deleted.
  return false;
}

}  // namespace cameras
