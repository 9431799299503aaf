/*
 * Holds the settings, lifetime, painting and message handling of a stimulus control, and the table
 * that exposes it to scripting hosts. Making the window builds the display and then the sound
 * system, and only when both succeed does ready_ let the host load pictures. Setters mostly store
 * into slots or flags and return S_OK even when they ignore a value out of range. Pictures and the
 * display are guarded by displayLock_, the sound system by soundLock_ and the current picture's
 * name by nameLock_, because a protocol thread works beside the host's calls. Destruction stops
 * and joins that thread before it frees anything the thread could use.
 */
#include "controls/Stimulux/CQZStimulux2.h"

#include <cstdarg>

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "Common/RenderEngine/AudioProbes.h"
#include "controls/Stimulux/StimLog.h"
#include "controls/Stimulux/StimProcess.h"
#include "controls/Stimulux/media/StimMedia.h"
#include "gdi/Gdi.h"
#include "win32/KernelObject.h"
#include "win32/Message.h"
#include "win32/User.h"

namespace {

// Texts a host reads back are copies: an empty text for an index outside
// the list.
HRESULT CopyText(const std::u16string* text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = SysAllocString(text != nullptr ? text->c_str() : u"");
  return S_OK;
}

// VARIANT_TRUE (-1) is kept as 1; other values as given.
VARIANT_BOOL AsStored(VARIANT_BOOL value) { return value == -1 ? 1 : value; }
// Takes both the automation form and the stored form of true; other nonzero values, such as 2,
// count as false.
bool IsTrue(VARIANT_BOOL value) { return value == -1 || value == 1; }

}  // namespace

CQZStimulux2::CQZStimulux2() : Control(CLSID_QZStimulux2, DIID__IQZStimulux2Events, {}) {
  // The monitor sizes must be known first, since the choice below tests and copies them.
  ChooseMonitorSize();
  stim::ProcessState& process = stim::Process();
  // A secondary monitor chosen earlier may be gone: an empty size would
  // leave every display of the control unbuildable.
  if (process.monitorChoice == 2 && (secondaryWidth_ <= 0 || secondaryHeight_ <= 0)) process.monitorChoice = 1;
  const bool secondary = process.monitorChoice == 2;
  process.fullWidth = secondary ? secondaryWidth_ : primaryWidth_;
  process.fullHeight = secondary ? secondaryHeight_ : primaryHeight_;
  background_ = CreateSolidBrush(bgColor_);
  // The log belongs to the process, not to this object, so one left open by an earlier control is
  // closed before this one starts.
  stim::StimLog::Close();
  useCodec_ = IsUsbAudioCodecPresent();
}

CQZStimulux2::~CQZStimulux2() {
  // The order matters: the flag is cleared first so that the woken thread finds playing_ false and
  // can finish. Joining without the wake could block for the rest of a long wait.
  playing_ = false;
  WakeProtocol();
  JoinProtocolThread();
  if (mapping_ != nullptr) CloseHandle(mapping_);
  if (mutex_ != nullptr) CloseHandle(mutex_);
  DestroyStimWindow();
  // Windows refuses to unregister a class while a window of it exists, so the stimulus window is
  // destroyed first.
  UnregisterClass(u"Stim Window", nullptr);
  if (background_ != nullptr) DeleteObject(background_);
  {
    std::lock_guard lock(displayLock_);
    // The pictures go before the display they were loaded for.
    DeleteAllPictures();
    display_.reset();
  }
  ReleaseAllSounds();
  stim::StimLog::Close();
  stim::ProcessState& process = stim::Process();
  // compare_exchange_strong needs a variable it can overwrite, hence the local copy of `this`. The
  // owner is cleared only if it is still this control; one created later that has taken over keeps
  // its place.
  CQZStimulux2* self = this;
  process.owner.compare_exchange_strong(self, nullptr);
}

// Takes the zero-based slot index without a check, so 2 gives "B1". Host calls number the same
// slots from 1.
const char* CQZStimulux2::SlotName(int slot) {
  static const char* const names[kSlots] = {"A1", "A2", "B1", "B2"};
  return names[slot];
}

void CQZStimulux2::LogLine(const char* format, ...) {
  if (!logEnabled_) return;
  va_list args;
  va_start(args, format);
  stim::StimLog::WriteV(format, args);
  va_end(args);
}

void CQZStimulux2::OnWindowMade() { OnCreateControl(); }

// The window exists: the display on it (or, to start in full screen, on
// the host's top-level window), then the sound system; only with both is
// the control ready.
void CQZStimulux2::OnCreateControl() {
  // RegisterWindowMessage gives every program that registers the same text the same number, which
  // lets these messages serve as signals between programs.
  msgFullScreen_ = RegisterWindowMessage(u"QZR_VCL_STIM_FULL_SCREEN");
  msgNotFullScreen_ = RegisterWindowMessage(u"QZR_VCL_STIM_NOT_FULL_SCREEN");
  msgAvSyncLost_ = RegisterWindowMessage(u"QZR_AVSYNC_NOT_CONNECTED");
  // If the display fails, ready_ stays false and neither the owner nor the sound system is
  // touched.
  if (BuildDisplay(windowed_ ? Window() : FindTopLevelParent(), windowed_) != S_OK) return;
  stim::Process().owner = this;
  // The display devices are the monitors: nothing to enumerate beside them.
  if (InitSound(useCodec_)) ready_ = true;
}

// Picture indexes count from 0 to 8, so 9 yields an empty text and still S_OK.
HRESULT CQZStimulux2::GetFileName(SHORT index, BSTR* name) {
  return CopyText(index >= 0 && index < kPictures ? &pictureNames_[index] : nullptr, name);
}

HRESULT CQZStimulux2::put_ProtocolType(SHORT type) {
  protocolType_ = type;
  return S_OK;
}

HRESULT CQZStimulux2::put_BgColor(LONG color) {
  const auto colour = static_cast<COLORREF>(color);
  // Setting the same colour again keeps the brush and avoids a needless repaint.
  if (colour == bgColor_) return S_OK;
  bgColor_ = colour;
  if (background_ != nullptr) DeleteObject(background_);
  background_ = CreateSolidBrush(colour);
  Repaint();
  return S_OK;
}

HRESULT CQZStimulux2::put_Stretch(VARIANT_BOOL stretch) {
  stretch_ = AsStored(stretch);
  return S_OK;
}

HRESULT CQZStimulux2::put_KeepRatio(VARIANT_BOOL keep) {
  keepRatio_ = AsStored(keep);
  return S_OK;
}

HRESULT CQZStimulux2::get_Status(VARIANT_BOOL* status) {
  return ReadValue(static_cast<VARIANT_BOOL>(waitingForCycleData_ ? 1 : 0), status);
}

HRESULT CQZStimulux2::GetAudioFileName(SHORT index, BSTR* name) {
  // Stimuli are numbered from 1 for the host: index 1 reads slots_[0] and index 4 reads slots_[3].
  return CopyText(ValidSlot(index) ? &slots_[index - 1].audioFile : nullptr, name);
}

HRESULT CQZStimulux2::get_StimDuration(SHORT index, FLOAT* seconds) {
  return ReadValue(ValidSlot(index) ? slots_[index - 1].duration : 0.0f, seconds);
}

HRESULT CQZStimulux2::put_StimDuration(SHORT index, FLOAT seconds) {
  // A negative duration is dropped and the old one kept. NaN fails the comparison too, so it is
  // never stored.
  if (ValidSlot(index) && seconds >= 0.0f) slots_[index - 1].duration = seconds;
  return S_OK;
}

HRESULT CQZStimulux2::get_VisualStimOption(SHORT index, SHORT* option) {
  // Here -1 marks an invalid index. It cannot be mistaken for a setting, because the setter
  // rejects negative options.
  return ReadValue(ValidSlot(index) ? slots_[index - 1].visualOption : static_cast<SHORT>(-1), option);
}

HRESULT CQZStimulux2::put_VisualStimOption(SHORT index, SHORT option) {
  if (ValidSlot(index) && option >= 0) slots_[index - 1].visualOption = option;
  return S_OK;
}

HRESULT CQZStimulux2::get_NumberOfCycles(SHORT index, SHORT* cycles) {
  return ReadValue(ValidSlot(index) ? slots_[index - 1].cycles : static_cast<SHORT>(-1), cycles);
}

HRESULT CQZStimulux2::put_NumberOfCycles(SHORT index, SHORT cycles) {
  if (ValidSlot(index) && cycles >= 0) slots_[index - 1].cycles = cycles;
  return S_OK;
}

HRESULT CQZStimulux2::get_StimType(SHORT index, SHORT* type) {
  if (type == nullptr) return E_POINTER;
  // For an invalid index the caller's variable is left as it was, unlike the other slot getters,
  // which write a substitute.
  if (ValidSlot(index)) *type = slots_[index - 1].stimType;
  return S_OK;
}

HRESULT CQZStimulux2::put_StimType(SHORT index, SHORT type) {
  if (ValidSlot(index)) slots_[index - 1].stimType = type;
  return S_OK;
}

HRESULT CQZStimulux2::CreateLogFile(VARIANT_BOOL create) {
  logEnabled_ = IsTrue(create);
  return S_OK;
}

HRESULT CQZStimulux2::SystemMemUsed(SHORT index, VARIANT_BOOL* used) {
  // Index 1 asks about pictures; every other index asks about sound.
  const bool flag = index == 1 ? stim::PictureInSystemMemory() : stim::SoundInSoftware();
  return ReadValue(static_cast<VARIANT_BOOL>(flag ? 1 : 0), used);
}

HRESULT CQZStimulux2::SetStartInFullScreen(VARIANT_BOOL start) {
  startInFullScreen_ = AsStored(start);
  return S_OK;
}

HRESULT CQZStimulux2::put_DelayPeriod(FLOAT seconds) {
  if (seconds >= 0.0f) delayPeriod_ = seconds;
  return S_OK;
}

HRESULT CQZStimulux2::get_EPInitStatus(VARIANT_BOOL* status) {
  return ReadValue(static_cast<VARIANT_BOOL>(epInitStatus_ ? 1 : 0), status);
}

HRESULT CQZStimulux2::GetCurrentImage(BSTR* name) {
  // The lock keeps the text from changing while it is being copied, as names are published while a
  // protocol runs.
  std::lock_guard lock(nameLock_);
  return CopyText(&currentName_, name);
}

// The name is stored first; the picture is loaded when the display stands
// (else when it is built).
HRESULT CQZStimulux2::StorePicture(std::unique_ptr<CStimPicture>& place, std::u16string& name, BSTR given,
                                   VARIANT_BOOL* loaded) {
  name = given != nullptr ? given : u"";
  std::lock_guard lock(displayLock_);
  // Without a display, success means only that the name was noted; whether the file can be loaded
  // shows later.
  if (!displayBuilt_) {
    *loaded = 1;
    return S_OK;
  }
  if (!LoadPicture(place, name)) {
    // One failed load makes the whole control not ready, so later SetFileName and SetGroupFileName
    // calls report 0 until ready_ is set again.
    ready_ = false;
    *loaded = 0;
    return S_FALSE;
  }
  *loaded = 1;
  return S_OK;
}

HRESULT CQZStimulux2::SetFileName(SHORT index, BSTR name, VARIANT_BOOL* loaded) {
  if (loaded == nullptr) return E_POINTER;
  if (!ready_ || Window() == nullptr) {
    *loaded = 0;
    return S_OK;
  }
  // Index 99 names the log file instead of a picture, so it has to be tested before the range
  // check that would discard it.
  if (index == kLogIndex) {
    logFileName_ = name != nullptr ? name : u"";
    // A log that is already open stays on its file; the new name is only stored.
    if (logEnabled_ && !stim::StimLog::IsOpen()) stim::StimLog::Open(logFileName_);
    *loaded = 1;
    return S_OK;
  }
  // An index outside the list reports loaded although nothing is stored, so hosts cannot use the
  // result to detect a wrong index.
  if (index < 0 || index >= kPictures) {
    *loaded = 1;
    return S_OK;
  }
  return StorePicture(pictures_[index], pictureNames_[index], name, loaded);
}

HRESULT CQZStimulux2::SetNumberOfGroupImages(SHORT stim, SHORT count) {
  if (!ValidSlot(stim) || count < 1) return S_OK;
  std::lock_guard lock(displayLock_);
  Slot& slot = slots_[stim - 1];
  slot.groupNames.assign(static_cast<size_t>(count), std::u16string());
  // Clearing before resizing destroys the old pictures. Resizing alone would keep those at the
  // front, which would then no longer match the emptied names.
  slot.groupPictures.clear();
  slot.groupPictures.resize(static_cast<size_t>(count));
  // A new group starts from its first member again.
  slot.position = 0;
  return S_OK;
}

HRESULT CQZStimulux2::SetGroupFileName(SHORT stim, SHORT index, BSTR name, VARIANT_BOOL* loaded) {
  if (loaded == nullptr) return E_POINTER;
  if (!ready_) {
    *loaded = 0;
    return S_OK;
  }
  // The group is empty until SetNumberOfGroupImages gives it a size. After a count of 3, indexes 0
  // to 2 are accepted. The cast loses nothing, since the count came in as a SHORT.
  if (!ValidSlot(stim) || index < 0 || index >= static_cast<SHORT>(slots_[stim - 1].groupNames.size())) {
    *loaded = 1;
    return S_OK;
  }
  Slot& slot = slots_[stim - 1];
  return StorePicture(slot.groupPictures[index], slot.groupNames[index], name, loaded);
}

HRESULT CQZStimulux2::SetVisualStimSelection(SHORT stim, SHORT selection) {
  // A selection other than 0 or 1 falls back to 0, so 5 is stored as 0 rather than ignored.
  if (ValidSlot(stim)) slots_[stim - 1].selection = selection < 0 || selection > 1 ? 0 : selection;
  return S_OK;
}

HRESULT CQZStimulux2::SetRandomSeed(SHORT stim, LONG seed) {
  if (ValidSlot(stim)) slots_[stim - 1].seed = seed;
  return S_OK;
}

HRESULT CQZStimulux2::SetSessionMode(SHORT mode) {
  sessionMode_ = mode;
  return S_OK;
}

// The sound system is made again with memory output, its sounds rebuilt;
// a control that was not ready only for want of an audio device becomes
// ready.
HRESULT CQZStimulux2::UseMemoryOutput() {
  {
    // The sound lock is released at the end of this block, so it is not held here when
    // displayLock_ is taken further down.
    std::lock_guard lock(soundLock_);
    memoryOutput_ = true;
    soundInitialised_ = false;
  }
  // With no window yet the flags are enough: OnCreateControl calls InitSound once the window
  // exists.
  if (Window() == nullptr) return S_OK;
  if (!InitSound(useCodec_)) return E_FAIL;
  std::lock_guard lock(displayLock_);
  if (displayBuilt_) ready_ = true;
  return S_OK;
}

HRESULT CQZStimulux2::Mix(float* stereo, UINT frames) {
  std::lock_guard lock(soundLock_);
  if (stereo == nullptr) return E_POINTER;
  if (!soundSystem_) {
    // Each frame holds a left and a right sample, so 480 frames clear 960 floats. Without a sound
    // system the caller gets silence and S_FALSE. Widening before the product keeps a large count
    // from wrapping.
    std::fill(stereo, stereo + 2 * static_cast<size_t>(frames), 0.0f);
    return S_FALSE;
  }
  return soundSystem_->Mix(stereo, frames);
}

void CQZStimulux2::OnDraw(HDC hdc, const RECT& bounds) {
  // Only a running protocol on a ready, visible control shows stimuli; in any other state the
  // background brush fills the area.
  const bool idle = !playing_ || endedByWindow_ || !ready_ || !windowVisible_;
  if (idle) {
    FillRect(hdc, &bounds, background_);
    return;
  }
  // In full screen the stimuli are on another window, so there is nothing to paint here.
  if (!windowed_) return;
  std::lock_guard lock(displayLock_);
  if (!display_) return;
  // The bounds are brought up to date first, so the frame is presented where the window is now.
  display_->UpdateBounds();
  display_->Present();
}

bool CQZStimulux2::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    // Answering 1 tells Windows the background is done, so it is not erased between frames, which
    // would flicker.
    case WM_ERASEBKGND: {
      std::lock_guard lock(displayLock_);
      if (display_) display_->UpdateBounds();
      *result = 1;
      return true;
    }
    case WM_TIMER:
      OnTimerControl(wParam);
      *result = 0;
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      const POINT at = MousePoint(lParam);
      // Event 1 is the left button and event 2 the right, each with the position as two LONG
      // values.
      FireEvent(message == WM_LBUTTONDOWN ? 1 : 2, {_variant_t(static_cast<LONG>(at.x)), _variant_t(static_cast<LONG>(at.y))});
      *result = 0;
      return true;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      *result = 0;
      return true;
    // Arriving as a window message, the end of a protocol is handled on the thread that owns the
    // window.
    case WM_STIM_ENDED:
      OnProtocolEnded();
      *result = 0;
      return true;
    default:
      return false;
  }
}

namespace {

using S = CQZStimulux2;
// Late-bound hosts may store these numbers, so existing ids must stay fixed and a new member needs
// an unused one. The getter and setter of a property share an id, as with 8 for BgColor.
// MethodResult is used where the last parameter is an output pointer, which becomes the return
// value of the call in script.
const com::DispatchMember<S> kMembers[] = {
    com::MethodResult<&S::GetFileName>(u"GetFileName", 1),
    com::PropGet<&S::get_ProtocolType>(u"ProtocolType", 2),
    com::PropPut<&S::put_ProtocolType>(u"ProtocolType", 2),
    com::Method<&S::Play>(u"Play", 3),
    com::Method<&S::Stop>(u"Stop", 4),
    com::Method<&S::Pause>(u"Pause", 5),
    com::Method<&S::Resume>(u"Resume", 6),
    com::Method<&S::Reset>(u"Reset", 7),
    com::PropGet<&S::get_BgColor>(u"BgColor", 8),
    com::PropPut<&S::put_BgColor>(u"BgColor", 8),
    com::PropGet<&S::get_Stretch>(u"Stretch", 9),
    com::PropPut<&S::put_Stretch>(u"Stretch", 9),
    com::PropGet<&S::get_KeepRatio>(u"KeepRatio", 10),
    com::PropPut<&S::put_KeepRatio>(u"KeepRatio", 10),
    com::PropGet<&S::get_Status>(u"Status", 11),
    com::MethodResult<&S::GetAudioFileName>(u"GetAudioFileName", 12),
    com::PropGet<&S::get_StimDuration>(u"StimDuration", 13),
    com::PropPut<&S::put_StimDuration>(u"StimDuration", 13),
    com::Method<&S::SetCycleData>(u"SetCycleData", 14),
    com::PropGet<&S::get_VisualStimOption>(u"VisualStimOption", 15),
    com::PropPut<&S::put_VisualStimOption>(u"VisualStimOption", 15),
    com::PropGet<&S::get_NumberOfCycles>(u"NumberOfCycles", 16),
    com::PropPut<&S::put_NumberOfCycles>(u"NumberOfCycles", 16),
    com::PropGet<&S::get_StimType>(u"StimType", 17),
    com::PropPut<&S::put_StimType>(u"StimType", 17),
    com::Method<&S::CreateLogFile>(u"CreateLogFile", 18),
    com::MethodResult<&S::SetFullScreenMode>(u"SetFullScreenMode", 19),
    com::MethodResult<&S::GetVidMemAvail>(u"GetVidMemAvail", 20),
    com::MethodResult<&S::SystemMemUsed>(u"SystemMemUsed", 21),
    com::Method<&S::SetStartInFullScreen>(u"SetStartInFullScreen", 22),
    com::Method<&S::PlayGeneratedSound>(u"PlayGeneratedSound", 23),
    com::PropPut<&S::put_GeneratedSound>(u"GeneratedSound", 24),
    com::MethodResult<&S::ValidateWaveFile>(u"ValidateWaveFile", 25),
    com::MethodResult<&S::GetDirectXError>(u"GetDirectXError", 26),
    com::MethodResult<&S::SetAudioFileName>(u"SetAudioFileName", 27),
    com::MethodResult<&S::SetFileName>(u"SetFileName", 28),
    com::PropGet<&S::get_DelayPeriod>(u"DelayPeriod", 29),
    com::PropPut<&S::put_DelayPeriod>(u"DelayPeriod", 29),
    com::PropGet<&S::get_EPInitStatus>(u"EPInitStatus", 30),
    com::MethodResult<&S::ReinitDirectSound>(u"ReinitDirectSound", 31),
    com::MethodResult<&S::GetCurrentImage>(u"GetCurrentImage", 32),
    com::Method<&S::SetNumberOfGroupImages>(u"SetNumberOfGroupImages", 33),
    com::MethodResult<&S::SetGroupFileName>(u"SetGroupFileName", 34),
    com::Method<&S::SetVisualStimSelection>(u"SetVisualStimSelection", 35),
    com::Method<&S::SetRandomSeed>(u"SetRandomSeed", 36),
    com::Method<&S::SetSessionMode>(u"SetSessionMode", 37),
};

}  // namespace

// The unused parameter only selects the table by interface type. The returned span stays valid
// because the array has static storage.
std::span<const com::DispatchMember<CQZStimulux2>> CQZStimulux2::DispatchMembers(std::type_identity<IQZStimulux2>) {
  return kMembers;
}
