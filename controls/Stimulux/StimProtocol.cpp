// The stimulus protocols: the protocol thread, its cycle-data handshake
// with the host, its waits on the injectable clock, pause and resume, the
// choice of group pictures, and the timing log.
//
// Nothing here suspends or kills a thread: Pause holds the protocol thread
// at its next wait, Resume releases it, and Stop, Reset and the protocol's
// end wake it and join it at its next wait or cycle boundary.
#include <pthread.h>
#include <sched.h>

#include <cmath>

#include "controls/Stimulux/CQZStimulux2.h"
#include "controls/Stimulux/StimLog.h"
#include "controls/Stimulux/media/StimWait.h"
#include "win32/Message.h"
#include "win32/Time.h"
#include "win32/Timer.h"
#include "win32/User.h"

namespace {

// A time in seconds as whole milliseconds, rounded.
int32_t Ms(float seconds) { return static_cast<int32_t>(std::floor(seconds * 1000.0f + 0.5f)); }

// Asked for the protocol thread; a system that refuses it leaves the
// thread at its normal priority.
void AskHighestPriority() {
  sched_param parameter{};
  parameter.sched_priority = sched_get_priority_max(SCHED_FIFO);
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameter);
}

bool HasPicturePart(SHORT stimType) { return stimType == 1 || stimType == 2; }
bool HasSound(SHORT stimType) { return stimType == 0 || stimType == 2; }

// Whether `later` lies after `earlier` on the wrapping millisecond clock.
bool After(DWORD later, DWORD earlier) { return static_cast<int32_t>(later - earlier) > 0; }

}  // namespace

HRESULT CQZStimulux2::Play() {
  // Success is also the answer when the control is not ready or already plays. Reset therefore
  // clears playing_ before it calls this.
  if (!ready_ || playing_) return S_OK;
  epInitStatus_ = false;
  endedByWindow_ = false;
  windowRedrawn_ = true;
  for (Slot& slot : slots_) slot.position = 0;
  previewActive_ = false;
  // Seeding from A1's seed on each start makes the random group pictures come in the same order
  // for the same seed, and the positions zeroed above restart the sequential groups.
  generator_.seed(static_cast<uint32_t>(slots_[kA1].seed));
  WakeProtocol();
  if (!displayBuilt_) BuildDisplay(windowed_ ? Window() : FindTopLevelParent(), windowed_);
  {
    std::lock_guard lock(displayLock_);
    if (!display_) return E_UNEXPECTED;
    display_->UpdateBounds();
    display_->Clear(0xFFFFFF);
    if (!displayBuilt_) {
      playing_ = false;
      return S_OK;
    }
  }
  if (useCodec_ && HasStimulusSound()) SetTimer(Window(), kCodecTimer, 1000, nullptr);
  if (!thread_.joinable()) StartProtocolThread();
  playing_ = thread_.joinable();
  if (startInFullScreen_ && thread_.joinable()) {
    VARIANT_BOOL done = 0;
    SetFullScreenMode(1, &done);
  }
  return S_OK;
}

void CQZStimulux2::StartProtocolThread() {
  {
    // The flags of an earlier run are cleared before the new thread exists, so it cannot take old
    // cycle data or an old release for its own.
    std::lock_guard lock(waitLock_);
    cycleDataReady_ = false;
    paused_ = false;
    releasePending_ = false;
  }
  threadDone_ = false;
  // Set before the thread starts, because its waits and its cycle loop end as soon as they find
  // playing_ false.
  playing_ = true;
  // The run keeps the protocol it was started with, even if the property changes while it plays.
  const SHORT protocol = protocolType_;
  thread_ = std::thread([this, protocol] {
    AskHighestPriority();
    RunProtocol(protocol);
  });
}

void CQZStimulux2::WakeProtocol() {
  {
    std::lock_guard lock(waitLock_);
    // A waiter remembers the count it saw under this lock and sleeps until it differs, so a wake
    // that comes just before the sleep is not lost.
    ++signal_;
  }
  waitChanged_.notify_all();
}

void CQZStimulux2::JoinProtocolThread() {
  // A thread that joins itself would fail, hence the comparison of ids. After a join the thread is
  // no longer joinable, which lets Play start another.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

HRESULT CQZStimulux2::Stop() {
  {
    std::lock_guard lock(soundLock_);
    // While a preview of a generated sound is active, Stop ends that tone only and returns before
    // it touches the protocol state.
    if (previewActive_ && slots_[kA1].tone) {
      slots_[kA1].tone->Stop();
      slots_[kA1].tone->Reset();
      for (Slot& slot : slots_) slot.position = 0;
      return S_OK;
    }
  }
  epInitStatus_ = false;
  // Must fall before the wake: a thread woken with playing_ still true would compute its deadline
  // again and go on waiting, and the join would last until the wait ran out.
  playing_ = false;
  if (thread_.joinable()) {
    StopCurrentSound();
    WakeProtocol();
    JoinProtocolThread();
  }
  if (!windowed_) LeaveFullScreen();
  paused_ = false;
  endedByWindow_ = false;
  waitingForCycleData_ = true;
  if (Window() != nullptr) InvalidateRect(Window(), nullptr, TRUE);
  LogLine("\n\nSTOP\n\n");
  for (Slot& slot : slots_) slot.position = 0;
  return S_OK;
}

HRESULT CQZStimulux2::Pause() {
  if (!ready_) return S_OK;
  pauseTime_ = timeGetTime();
  LogLine("\n\nPAUSE\n\n");
  if (!playing_ || paused_) return S_OK;
  if (!endedByWindow_ && thread_.joinable()) PauseCurrentSound();
  {
    std::lock_guard lock(waitLock_);
    paused_ = true;
    // The new count makes a running wait return and replace its deadline by the open-ended one of
    // a pause.
    ++signal_;
  }
  waitChanged_.notify_all();
  return S_OK;
}

// The thread goes on after D: as long again as the pause lasted, or the
// rest of the wait it was held in when the pause outlasted that.
HRESULT CQZStimulux2::Resume() {
  if (!ready_ || !playing_ || !paused_) return S_OK;
  if (!endedByWindow_ && thread_.joinable()) {
    const DWORD now = timeGetTime();
    ResumeCurrentSound();
    std::lock_guard lock(waitLock_);
    // Example: a wait of 2000 ms starts at 10000 and is paused at 10500, so r is 1500. Resumed at
    // 11500, p is 1000 and the release comes at 12500; resumed at 14500, p is 4000 and the release
    // comes r later, at 16000. The arithmetic is unsigned: if the pause began after the wait's due
    // time, r wraps to a huge number and p is taken.
    const DWORD p = now - pauseTime_;
    const DWORD r = waitStart_ + requested_ - pauseTime_;
    releaseAt_ = now + (p <= r ? p : r);
    releasePending_ = true;
  }
  {
    std::lock_guard lock(waitLock_);
    // Cleared only after the release time is in place. In the other order the held thread could
    // see neither a pause nor a release and end its wait at the old due time.
    paused_ = false;
    ++signal_;
  }
  waitChanged_.notify_all();
  // WaitWhileHidden holds the protocol until this is set, so a resumed run does not depend on a
  // repaint for it.
  windowRedrawn_ = true;
  return S_OK;
}

HRESULT CQZStimulux2::Reset() {
  if (!ready_) return S_OK;
  epInitStatus_ = false;
  playing_ = false;
  if (thread_.joinable()) {
    StopCurrentSound();
    WakeProtocol();
    JoinProtocolThread();
  }
  paused_ = false;
  endedByWindow_ = false;
  waitingForCycleData_ = true;
  LogLine("\n\nRESET\n\n");
  {
    // The thread has been joined, so the focus picture drawn here is not overdrawn by the old run
    // before Play starts the new one.
    std::lock_guard lock(displayLock_);
    ShowFocus();
    PresentFrame();
  }
  return Play();
}

// Posted by the protocol thread at its end; a message from a thread that a
// Stop or Reset has already joined is stale.
void CQZStimulux2::OnProtocolEnded() {
  if (!thread_.joinable() || !threadDone_) return;
  // threadDone_ was set before the message was posted, so this join waits only for the thread's
  // last steps. playing_ is left as it is.
  JoinProtocolThread();
  if (!windowed_) LeaveFullScreen();
  endedByWindow_ = true;
  InvalidateRect(Window(), nullptr, TRUE);
}

HRESULT CQZStimulux2::SetCycleData(VARIANT_BOOL lastCycle, VARIANT_BOOL targetType, FLOAT iri, FLOAT isi) {
  if (!ready_) return S_OK;
  const bool last = lastCycle != 0;
  const bool target = targetType != 0;
  LogLine("//* SetCycleData is called with :bLastCycle = %d; bTargetType = %d; fIRI = %f; fISI = %f  *//\n",
          last ? 1 : 0, target ? 1 : 0, static_cast<double>(iri), static_cast<double>(isi));
  // Refused data changes nothing the thread reads, so it keeps waiting; the host gets S_OK all the
  // same and learns of the refusal only from the log.
  if (!CheckCycleData(target, iri, isi)) return S_OK;
  {
    // The four values and the flags change under one lock, so the thread copies a set that belongs
    // together. cycleDataReady_ stays set until it is consumed, so data handed over before the
    // thread comes to wait is kept.
    std::lock_guard lock(waitLock_);
    iri_ = iri;
    lastCycle_ = last;
    isi_ = isi;
    target_ = target;
    waitingForCycleData_ = false;
    cycleDataReady_ = true;
    ++signal_;
  }
  waitChanged_.notify_all();
  return S_OK;
}

bool CQZStimulux2::CheckCycleData(bool target, float iri, float isi) {
  auto d = [this](int slot) { return slots_[slot].duration; };
  bool valid = true;
  // A duration equal to its interval is accepted. Example for DUAL GO/NOGO with a target: B1 of
  // 0.2 s and B2 of 0.3 s pass with an ISI of 1.0 and an IRI of 2.0, but an ISI of 0.1 fails
  // because B1 is longer. Types not listed pass unchecked.
  switch (protocolType_) {
    case kSingle: valid = d(kA1) <= iri; break;
    case kSingleGoNogo: valid = d(target ? kB1 : kA1) <= iri; break;
    case kDual: valid = d(kA1) <= isi && d(kA2) <= iri; break;
    case kDualGoNogo:
      valid = target ? d(kB1) <= isi && d(kB2) <= iri : d(kA1) <= isi && d(kA2) <= iri;
      break;
    default: break;
  }
  if (!valid)
    LogLine("*** ASSERT!!!(SetCycleData was called with wrong values.Active X will not play this cycle but wait for "
            "new data!***\n");
  return valid;
}

HRESULT CQZStimulux2::ProtocolWait(BOOL* waiting, LONG* until) {
  if (waiting == nullptr || until == nullptr) return E_POINTER;
  std::lock_guard lock(waitLock_);
  *waiting = inWait_ ? TRUE : FALSE;
  // The later of the due time and a pending release, as WaitMilliseconds itself reckons, so a
  // clock moved to this value lets the wait finish. With no wait running it still holds the due
  // time of the last one.
  DWORD end = waitDue_;
  if (releasePending_ && After(releaseAt_, end)) end = releaseAt_;
  *until = paused_ ? -1 : static_cast<LONG>(end);
  return S_OK;
}

void CQZStimulux2::WaitWhileHidden() {
  // Polled every 20 ms, since these flags are not tied to the condition variable. Time spent here
  // is not counted in the wait that follows, which takes its start time afterwards.
  while (playing_ && (!windowVisible_ || !windowRedrawn_))
    win32::CurrentClock().SleepFor(std::chrono::milliseconds(20));
}

// Waits to an absolute due time on the injectable clock; a pause holds the
// wait until its release, and the wait ends at the later of the two. Stop
// and Reset end it at once.
void CQZStimulux2::WaitMilliseconds(int32_t ms) {
  if (ms < 0) {
    LogLine("*** ERROR! We are asked to wait with negative duration! Just use 0 sec instead.\n");
    ms = 0;
  }
  if (!playing_) return;
  WaitWhileHidden();
  LogLine("ActiveX requested to wait for %d milliseconds.\t", ms);
  // Returns before the shared wait state is touched, so ProtocolWait never shows a wait of zero
  // length.
  if (ms == 0) {
    LogLine("Actual Waiting Time was:  %d \n", 0);
    return;
  }
  bool released = false;
  // Two readings of the start: the wrapping milliseconds serve the pause arithmetic and the log,
  // the nanoseconds serve the deadline.
  const DWORD start = timeGetTime();
  const std::chrono::nanoseconds startTime = stim::ClockNow();
  {
    std::unique_lock lock(waitLock_);
    waitStart_ = start;
    requested_ = static_cast<DWORD>(ms);
    waitDue_ = start + requested_;
    inWait_ = true;
    while (playing_) {
      const DWORD now = timeGetTime();
      // A release that has come due is consumed here, and only then can the loop end. A new pause
      // keeps it pending.
      if (releasePending_ && !paused_ && !After(releaseAt_, now)) {
        releasePending_ = false;
        released = true;
      }
      // The due time, or a later release from a pause.
      std::chrono::nanoseconds deadline = startTime + std::chrono::milliseconds(ms);
      // A release before the due time leaves the deadline alone. Example: a start of 10000, a wait
      // of 2000 and a release at 12500 move the deadline to 2500 ms after the start. The unsigned
      // difference stays right when the millisecond clock wraps.
      if (releasePending_ && After(releaseAt_, waitDue_))
        deadline = startTime + std::chrono::milliseconds(static_cast<int32_t>(releaseAt_ - start));
      // The hour is no limit on a pause: when it runs out, the loop comes round and sets another,
      // since neither exit is open while paused_ is true.
      if (paused_) deadline = stim::ClockNow() + std::chrono::hours(1);
      else if (!releasePending_ && stim::ClockNow() >= deadline) break;
      // Read under the lock that the signalling methods take, so a Pause, Resume or Stop from here
      // on changes the count and ends the sleep. SetCycleData does so too, and the loop then
      // merely goes back to the same deadline.
      const uint64_t seen = signal_;
      stim::WaitToDeadline(lock, waitChanged_, deadline, [&] { return signal_ != seen; });
      // With a release pending the loop must go round once more, so that the top clears it and
      // notes that RESUME is to be logged.
      if (!paused_ && !releasePending_ && stim::ClockNow() >= deadline) break;
    }
    inWait_ = false;
  }
  if (released) LogLine("\n\nRESUME\n\n");
  LogLine("Actual Waiting Time was:  %d \n", static_cast<int>(timeGetTime() - start));
}

bool CQZStimulux2::WaitForCycleData() {
  std::unique_lock lock(waitLock_);
  // Data that came during the previous cycle has already cleared waitingForCycleData_, and the
  // thread passes without waiting. Otherwise it sleeps without a time limit until data or a stop;
  // inWait_ stays false meanwhile, so a host does not see this as a timed wait.
  if (waitingForCycleData_) waitChanged_.wait(lock, [this] { return cycleDataReady_ || !playing_; });
  cycleDataReady_ = false;
  return playing_;
}

// Draws from 0 to n inclusive, each equally likely if the generator's bits are. The shifts fill
// every bit below the highest: n = 5 gives a mask of 7, and draws of 6 or 7 are thrown away and
// repeated. For n = 0 the first draw is masked to 0.
uint32_t CQZStimulux2::RandomIndex(uint32_t n) {
  uint32_t mask = n;
  for (int shift : {1, 2, 4, 8, 16}) mask |= mask >> shift;
  uint32_t value = 0;
  do {
    value = static_cast<uint32_t>(generator_()) & mask;
  } while (value > n);
  return value;
}

// An empty group shows no picture.
CQZStimulux2::PictureChoice CQZStimulux2::ChoosePicture(int index) {
  // Returns indices, not a pointer, because the lock is released before the picture is shown. If
  // the group has shrunk by then, Resolve finds the member out of range and gives null.
  std::lock_guard lock(displayLock_);
  Slot& slot = slots_[index];
  if (slot.visualOption == 0) return {FirstPicture(index)};
  if (slot.visualOption != 2 || slot.groupPictures.empty()) return {};
  const size_t count = slot.groupPictures.size();
  if (slot.selection == 1) return {-1, index, std::min<size_t>(RandomIndex(count - 1), count - 1)};
  // The remainder keeps an old position inside a group that has become smaller. With three
  // pictures, position 2 shows the last one and the next choice is 0 again.
  const PictureChoice choice{-1, index, slot.position % count};
  slot.position = (slot.position + 1) % count;
  return choice;
}

// The pointer belongs to the slot or the picture store, so both callers here hold displayLock_ for
// as long as they use it.
const CStimPicture* CQZStimulux2::Resolve(const PictureChoice& choice) const {
  if (choice.picture >= 0) return Picture(choice.picture);
  if (choice.slot < 0) return nullptr;
  const auto& group = slots_[choice.slot].groupPictures;
  return choice.member < group.size() ? group[choice.member].get() : nullptr;
}

void CQZStimulux2::PublishChosenName(const PictureChoice& choice) {
  std::u16string name;
  {
    std::lock_guard lock(displayLock_);
    const CStimPicture* picture = Resolve(choice);
    if (picture == nullptr) return;
    name = picture->name;
  }
  // The name was copied under the lock, so it can be published after the lock is given up.
  PublishPictureName(name);
}

float CQZStimulux2::UsedSeconds(int index) const {
  const Slot& slot = slots_[index];
  // An alternating stimulus shows two pictures per cycle: 3 cycles of 0.2 s use 1.2 s.
  return slot.visualOption == 1 ? 2.0f * slot.cycles * slot.duration : slot.duration;
}

void CQZStimulux2::ShowAndPresent(const PictureChoice& choice, bool markerOn) {
  std::lock_guard lock(displayLock_);
  ShowPicture(Resolve(choice), markerOn);
  PresentFrame();
}

void CQZStimulux2::FocusAndPresent() {
  std::lock_guard lock(displayLock_);
  ShowFocus();
  PresentFrame();
}

void CQZStimulux2::SoundOffset(int index) {
  if (HasSound(slots_[index].stimType)) StopStimulusSound(index);
}

void CQZStimulux2::PresentStimulus(int index) {
  const Slot& slot = slots_[index];
  if (HasSound(slot.stimType)) StartStimulusSound(index);
  // PicturePart returns only when the pictures' time is over or the run is stopped. The sound
  // started above goes on until CloseCycle ends it.
  if (HasPicturePart(slot.stimType)) PicturePart(index);
  else PublishPictureName(pictureNames_[0]);
}

void CQZStimulux2::PicturePart(int index) {
  const Slot& slot = slots_[index];
  const char* name = SlotName(index);
  const int first = FirstPicture(index);
  if (slot.visualOption == 1) {
    PublishPictureName(pictureNames_[first]);
    for (int cycle = 0; cycle < slot.cycles && playing_; ++cycle) {
      for (int half = 0; half < 2; ++half) {
        LogLine("*** Stim %s_%d displayed ***\n", name, half + 1);
        ShowAndPresent({first + half}, true);
        WaitMilliseconds(Ms(slot.duration));
      }
    }
    return;
  }
  LogLine("*** Stim %s_1 displayed ***\n", name);
  const PictureChoice chosen = ChoosePicture(index);
  PublishChosenName(chosen);
  ShowAndPresent(chosen, true);
  WaitMilliseconds(Ms(slot.duration));
}

// The rest of the cycle on the focus picture; the host may hand over the
// next cycle's data from here on.
void CQZStimulux2::CloseCycle(int index, float iri) {
  WaitWhileHidden();
  if (!playing_) return;
  FocusAndPresent();
  LogLine("*** Focus displayed ***\n");
  // Raised before the waits so that a SetCycleData arriving during them can lower it again. Raised
  // after them, it would wipe out that answer.
  waitingForCycleData_ = true;
  // Example: an IRI of 3.0 s and one picture of 0.5 s give 2000 ms here, then the sound stops, and
  // 500 ms follow. If the pictures leave less than 500 ms, the wait is negative and counts as
  // zero.
  WaitMilliseconds(Ms(iri - UsedSeconds(index)) - 500);
  SoundOffset(index);
  ClearCurrentSound();
  WaitMilliseconds(500);
  LogLine("            \n");
}

// The first stimulus of a dual cycle, confined to ISI - 500 ms from its
// onset so that its sound stops 500 ms before the second stimulus.
void CQZStimulux2::FirstOfDual(int index, float isi) {
  const Slot& slot = slots_[index];
  if (HasSound(slot.stimType)) StartStimulusSound(index);
  const char* name = SlotName(index);
  const int first = FirstPicture(index);
  auto offset = [&] {
    SoundOffset(index);
    ClearCurrentSound();
  };
  auto focus = [&] {
    FocusAndPresent();
    LogLine("*** Focus displayed ***\n");
  };
  if (!HasPicturePart(slot.stimType)) {
    PublishPictureName(pictureNames_[0]);
    focus();
    // An ISI of 2.0 s gives 1500 ms with sound and 500 ms of silence.
    WaitMilliseconds(Ms(isi) - 500);
    offset();
    WaitMilliseconds(500);
    return;
  }
  if (slot.visualOption == 1) {
    PublishPictureName(pictureNames_[first]);
    const int32_t window = Ms(isi) - 500;
    const int32_t n = Ms(slot.duration);
    int32_t t = 0;
    for (int k = 0; k < 2 * slot.cycles && playing_; ++k) {
      const PictureChoice picture{first + k % 2};
      // t is the time from onset at which this picture will end. Example: an ISI of 1.5 s gives a
      // window of 1000 ms; with 2 cycles of 300 ms, three pictures end by 900. The fourth would
      // end at 1200, so r is 100: it is shown 100 ms with the marker, the sound stops, and it
      // stays 200 ms without. Focus fills the last 300 ms.
      t += n;
      LogLine("*** Stim %s_%d displayed ***\n", name, k % 2 + 1);
      if (t <= window) {
        ShowAndPresent(picture, true);
        WaitMilliseconds(n);
        continue;
      }
      // Zero for a picture that starts after the window, which is then shown without the marker
      // for its whole time.
      const int32_t r = std::max(0, n - (t - window));
      if (r > 0) {
        ShowAndPresent(picture, true);
        WaitMilliseconds(r);
      }
      offset();
      ShowAndPresent(picture, false);
      WaitMilliseconds(n - r);
    }
    const auto rest = static_cast<uint32_t>(Ms(isi - 2.0f * slot.cycles * slot.duration));
    if (rest > 500) {
      focus();
      WaitMilliseconds(static_cast<int32_t>(rest - 500));
      offset();
      WaitMilliseconds(500);
    } else {
      offset();
      if (rest > 0) {
        LogLine("*** Focus displayed ***\n");
        FocusAndPresent();
        WaitMilliseconds(static_cast<int32_t>(rest));
      }
    }
    return;
  }
  LogLine("*** Stim %s_1 displayed ***\n", name);
  const PictureChoice chosen = ChoosePicture(index);
  PublishChosenName(chosen);
  ShowAndPresent(chosen, true);
  const auto rest = static_cast<uint32_t>(Ms(isi - slot.duration));
  // Room for the whole picture before the sound stops. An ISI of 2.0 s and a picture of 0.5 s give
  // 500 ms of picture, 1000 ms of focus with sound and 500 ms without.
  if (rest > 500) {
    WaitMilliseconds(Ms(slot.duration));
    focus();
    WaitMilliseconds(static_cast<int32_t>(rest - 500));
    offset();
    WaitMilliseconds(500);
    return;
  }
  // The picture reaches into the last 500 ms. An ISI of 1.0 s and a picture of 0.8 s give 500 ms
  // with the marker, 300 ms without it once the sound has stopped, and 200 ms of focus. When
  // exactly 500 ms remain, the middle step falls away.
  WaitMilliseconds(static_cast<int32_t>(std::floor(isi * 1000.0f - 500.0f + 0.5f)));
  offset();
  if (rest < 500) {
    ShowAndPresent(chosen, false);
    WaitMilliseconds(Ms(slot.duration - (isi - 0.5f)));
  }
  if (isi - slot.duration > 0.0f) {
    focus();
    WaitMilliseconds(Ms(isi - slot.duration));
  }
}

void CQZStimulux2::RunProtocol(SHORT protocol) {
  bool last = false;
  try {
    endedByWindow_ = false;
    WriteHeader(protocol);
    {
      std::lock_guard lock(displayLock_);
      ShowFocus();
      PresentFrame();
      PresentFrame();
    }
    WaitMilliseconds(2500);
    if (playing_) epInitStatus_ = true;
    // The rest of the delay after the first 2500 ms: a delay of 4 s leaves 1500. A delay under 2.5
    // s makes this negative, which counts as no wait.
    WaitMilliseconds(static_cast<int32_t>(delayPeriod_ * 1000.0f) - 2500);
    const bool dual = protocol == kDual || protocol == kDualGoNogo;
    while (!last && playing_) {
      if (!WaitForCycleData()) break;
      bool target = false;
      float iri = 0.0f;
      float isi = 0.0f;
      {
        // Copied for the whole cycle, because from CloseCycle on the host may already store the
        // next cycle's values.
        std::lock_guard lock(waitLock_);
        last = lastCycle_;
        target = target_;
        iri = iri_;
        isi = isi_;
      }
      waitingForCycleData_ = false;
      WaitWhileHidden();
      if (!dual) {
        const int slot = protocol == kSingleGoNogo && target ? kB1 : kA1;
        PresentStimulus(slot);
        CloseCycle(slot, iri);
        continue;
      }
      const bool b = protocol == kDualGoNogo && target;
      FirstOfDual(b ? kB1 : kA1, isi);
      WaitWhileHidden();
      // PresentStimulus starts its sound without looking at playing_, so a run stopped during the
      // first stimulus must leave here.
      if (!playing_) break;
      PresentStimulus(b ? kB2 : kA2);
      CloseCycle(b ? kB2 : kA2, iri);
    }
    epInitStatus_ = false;
    // Posted only when the run ended by itself after its last cycle; Stop and Reset join the
    // thread on their own.
    if (last && playing_) PostEnded();
  } catch (...) {
    epInitStatus_ = false;
    LogLine("Exception caught!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
    PostEnded();
  }
}

// The thread does nothing more once it has told the window.
void CQZStimulux2::PostEnded() {
  // Must precede the message, since OnProtocolEnded ignores one that arrives while this is still
  // false.
  threadDone_ = true;
  PostMessage(Window(), WM_STIM_ENDED, 0, 0);
}

// The option lines of a slot: "2." or "2.1" as the protocol numbers them;
// the SINGLE protocol writes the cycles on a line of their own.
void CQZStimulux2::OptionLines(int index, bool secondLevel, bool singleStyle) {
  const Slot& slot = slots_[index];
  const char* name = SlotName(index);
  const char* plain = secondLevel ? "2.1   " : "2.   ";
  switch (slot.visualOption) {
    case 0: LogLine("%sVisual Stim Option %s:  Single \n", plain, name); break;
    case 1:
      if (singleStyle) {
        LogLine("2.   Visual Stim Option %s: Alternating\n", name);
        LogLine("2.1. Number of Cycles:   %d \n", slot.cycles);
      } else {
        LogLine("%sVisual Stim Option %s: Alternating ;", secondLevel ? "2.1  " : "2.   ", name);
        LogLine("Number of Cycles: %d \n", slot.cycles);
      }
      break;
    case 2: LogLine("%sVisual Stim Option %s:  Group \n", plain, name); break;
    default: break;
  }
}

void CQZStimulux2::WriteHeader(SHORT protocol) {
  if (!logEnabled_ || !stim::StimLog::IsOpen()) return;
  auto d = [this](int slot) { return static_cast<double>(slots_[slot].duration); };
  switch (protocol) {
    case kSingleGoNogo:
      LogLine("1.   Protocol type:      SINGLE GO/NOGO \n");
      OptionLines(kA1, false, false);
      OptionLines(kB1, true, false);
      LogLine("3.   One Image Duration for A1:      %f \n", d(kA1));
      LogLine("3.1  One Image Duration for B1:      %f \n\n", d(kB1));
      break;
    case kDual:
      LogLine("1.   Protocol type:      DUAL \n");
      OptionLines(kA1, false, false);
      OptionLines(kA2, true, false);
      LogLine("3.  One Image Duration for A1:      %f \n", d(kA1));
      LogLine("3.1  One Image Duration for A2:      %f \n\n", d(kA2));
      break;
    case kDualGoNogo:
      LogLine("1.   Protocol type:      DUAL GO/NOGO \n");
      OptionLines(kA1, false, false);
      OptionLines(kA2, false, false);
      OptionLines(kB1, true, false);
      OptionLines(kB2, true, false);
      LogLine("3.1   One Image Duration for A1:      %f \n", d(kA1));
      LogLine("3.2   One Image Duration for A2:      %f \n", d(kA2));
      LogLine("3.3   One Image Duration for B1:      %f \n", d(kB1));
      LogLine("3.4   One Image Duration for B2:      %f \n\n", d(kB2));
      break;
    // Other types are headed as SINGLE, which is also how RunProtocol plays them, with A1.
    default:
      LogLine("1.   Protocol type:      SINGLE \n");
      OptionLines(kA1, false, true);
      LogLine("3.   One Image Duration:      %f \n\n", d(kA1));
      break;
  }
}
