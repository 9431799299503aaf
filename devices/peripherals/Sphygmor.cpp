/*
 * Runs a blood pressure monitor behind an FTDI USB converter for the qzbp exports. qzbpOpen finds
 * the monitor, opens a session and starts one worker thread; from then on the worker does the I/O
 * and the exports only read or change the shared Driver under its lock. A measurement goes from
 * Ready through Measuring to Reading: qzbpStart requests it, the worker starts it and stores the
 * result, and qzbpGetData hands it out once. The state is then Measuring until a link reset
 * succeeds and makes it Ready again. qzbpClose only asks the worker to stop.
 */
#include "devices/peripherals/Sphygmor.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include <algorithm>
#include <system_error>

#include "io/D2xx.h"

namespace {

constexpr const char* kMonitorDescription = "AND Medical USB Device";
constexpr uint8_t kWakeUp[] = {0x11};
constexpr uint8_t kOpenSession[] = {0x02, 'C', 'P', 'C', '0', '5', ';'};
constexpr uint8_t kStartMeasurement[] = {0x02, 'C', 'P', 'C', '4', '0', ':'};
constexpr uint8_t kEndSession[] = {0x02, 'C', 'P', 'C', '0', '4', ':'};
constexpr size_t kAckBytes = 6;
constexpr size_t kResultBytes = 10;
constexpr int kReadTimeoutMs = 3000;
constexpr uint32_t kPollMs = 500;
constexpr uint64_t kKeepAliveMs = 140000;
constexpr uint64_t kPostResultMs = 60000;

class SystemClock final : public SphygmorClock {
 public:
  uint64_t NowMs() override {
    // The added 1 keeps the tick above 0, since activityTick and measurementTick use 0 for not
    // set.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count()) +
           1;
  }
  void WaitMs(uint32_t milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
  void PauseMs(uint32_t milliseconds) override { WaitMs(milliseconds); }
};

// The one connection of the process, shared by the exports and the worker
// under one lock; the link's I/O runs outside it.
struct Driver {
  std::mutex lock;
  SphygmorClock* clock = nullptr;
  // Set by qzbpOpen between joining the old worker and starting the new one, so SetUpLink reads it
  // without the lock.
  int deviceIndex = -1;
  // A link is held from a successful open until the worker ends it; its
  // handle is null while a reset could not set the link up again.
  bool held = false;
  FT_HANDLE link = nullptr;
  int state = kSphygmorNotOpen;
  // Stays true from qzbpStart until the result is stored or the link ends; running turns true only
  // once the monitor has acknowledged the start.
  bool startRequested = false;
  bool running = false;
  bool stopRequested = false;
  uint64_t activityTick = 0;
  uint64_t measurementTick = 0;
  int systolic = 0, diastolic = 0, heartRate = 0;
  std::thread worker;

  SphygmorClock& Clock() {
    static SystemClock system;
    return clock ? *clock : system;
  }

  ~Driver() {
    {
      std::lock_guard guard(lock);
      stopRequested = true;
    }
    // The join is outside the lock because the worker takes the lock to see the flag. A thread
    // still joinable at destruction would terminate the process.
    if (worker.joinable()) worker.join();
  }
};

Driver& TheDriver() {
  static Driver driver;
  return driver;
}

bool Send(FT_HANDLE link, const uint8_t* bytes, size_t count) {
  DWORD written = 0;
  return FT_Write(link, const_cast<uint8_t*>(bytes), static_cast<DWORD>(count), &written) == FT_OK && written == count;
}

// Up to `count` bytes within the time-out, as the converter's read with its
// time-out gives them; nothing on a failed read. The time-out runs on the
// driver's clock, as its other pauses do.
std::optional<std::vector<uint8_t>> Receive(Driver& d, FT_HANDLE link, size_t count, int timeoutMs) {
  std::vector<uint8_t> bytes;
  const uint64_t end = d.Clock().NowMs() + timeoutMs;
  while (bytes.size() < count) {
    uint8_t chunk[32];
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(count - bytes.size(), sizeof chunk));
    if (FT_Read(link, chunk, wanted, &got) != FT_OK) return std::nullopt;
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got > 0) continue;
    // The deadline is checked only after an empty read, so bytes that keep coming can carry the
    // call past it. On time-out the caller gets what has arrived and has to check the size.
    if (d.Clock().NowMs() >= end) break;
    d.Clock().PauseMs(2);
  }
  return bytes;
}

enum class Ack { Yes, No, Unread };

Ack ReadAck(Driver& d, FT_HANDLE link) {
  const std::optional<std::vector<uint8_t>> answer = Receive(d, link, kAckBytes, kReadTimeoutMs);
  if (!answer) return Ack::Unread;
  // Silence counts as No; Unread is kept for a failed FT_Read. The first byte is not looked at.
  return answer->size() >= 3 && (*answer)[1] == '7' && (*answer)[2] == '0' ? Ack::Yes : Ack::No;
}

// Two upper-case hexadecimal digits; none for anything else, so a damaged
// result is never taken for a reading.
std::optional<int> HexPair(uint8_t high, uint8_t low) {
  const auto digit = [](uint8_t c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 55;
    return -1;
  };
  const int h = digit(high), l = digit(low);
  if (h < 0 || l < 0) return std::nullopt;
  return h * 16 + l;
}

// Sends the end of the session and lets the converter go.
void EndLink(Driver& d) {
  FT_HANDLE link = nullptr;
  {
    std::lock_guard guard(d.lock);
    link = d.link;
    d.link = nullptr;
  }
  if (link) {
    Send(link, kEndSession, sizeof kEndSession);
    FT_ResetDevice(link);
    FT_Close(link);
  }
  std::lock_guard guard(d.lock);
  d.running = d.startRequested = false;
  d.activityTick = d.Clock().NowMs();
  d.measurementTick = 0;
}

// Opens the converter, sets up its line and opens a session on the monitor;
// 0 or the open code.
int SetUpLink(Driver& d) {
  FT_HANDLE link = nullptr;
  if (FT_Open(d.deviceIndex, &link) != FT_OK) return kSphygmorLinkFailed;
  const bool lineSet = FT_ResetDevice(link) == FT_OK && FT_SetBaudRate(link, 9600) == FT_OK &&
                       FT_SetDataCharacteristics(link, FT_BITS_8, FT_STOP_BITS_2, FT_PARITY_NONE) == FT_OK &&
                       FT_SetFlowControl(link, FT_FLOW_XON_XOFF, 0x11, 0x13) == FT_OK &&
                       FT_SetTimeouts(link, kReadTimeoutMs, 1000) == FT_OK;
  if (!lineSet) {
    FT_Close(link);
    return kSphygmorLinkFailed;
  }
  {
    // Published before the session opens, because EndLink below closes whatever handle d.link
    // holds.
    std::lock_guard guard(d.lock);
    d.link = link;
  }
  Send(link, kWakeUp, sizeof kWakeUp);
  d.Clock().PauseMs(100);
  const bool sent = Send(link, kOpenSession, sizeof kOpenSession);
  d.Clock().PauseMs(100);
  const Ack ack = sent ? ReadAck(d, link) : Ack::Unread;
  if (!sent || ack != Ack::Yes) {
    EndLink(d);
    return !sent ? kSphygmorWriteFailed : ack == Ack::Unread ? kSphygmorAckUnread : kSphygmorAckRefused;
  }
  std::lock_guard guard(d.lock);
  d.activityTick = d.Clock().NowMs();
  // On a reset this is what lets qzbpStart accept a new measurement; a reading not fetched by then
  // is no longer handed out.
  d.state = kSphygmorReady;
  d.startRequested = false;
  return 0;
}

// If the set-up fails, link stays null and held stays true. EndLink has just renewed activityTick,
// so the next attempt falls due after another 140 s with no start pending.
void ResetLink(Driver& d) {
  EndLink(d);
  d.Clock().PauseMs(800);
  SetUpLink(d);
}

void StartStep(Driver& d, FT_HANDLE link) {
  {
    std::lock_guard guard(d.lock);
    if (!d.startRequested || d.running) return;
  }
  // A failed write or acknowledgement leaves the request for the next round.
  if (!Send(link, kStartMeasurement, sizeof kStartMeasurement) || ReadAck(d, link) != Ack::Yes) return;
  std::lock_guard guard(d.lock);
  d.state = kSphygmorMeasuring;
  d.measurementTick = d.activityTick = d.Clock().NowMs();
  d.running = true;
}

void ResultStep(Driver& d, FT_HANDLE link) {
  {
    std::lock_guard guard(d.lock);
    if (d.state != kSphygmorMeasuring || !d.startRequested || !d.running) return;
  }
  const std::optional<std::vector<uint8_t>> message = Receive(d, link, kResultBytes, kReadTimeoutMs);
  std::optional<int> a, b, c;
  if (message && message->size() == kResultBytes) {
    const std::vector<uint8_t>& m = *message;
    a = HexPair(m[2], m[3]), b = HexPair(m[4], m[5]), c = HexPair(m[6], m[7]);
  }
  // A short or damaged message is dropped whole, and the next round reads again.
  if (!a || !b || !c) {
    d.Clock().PauseMs(100);
    return;
  }
  std::lock_guard guard(d.lock);
  // The first pair is the difference between the pressures: 28, 50 and 48 in hexadecimal are 40,
  // 80 and 72, giving 120 over 80 and a rate of 72.
  d.systolic = *a + *b;
  d.diastolic = *b;
  d.heartRate = *c;
  d.state = kSphygmorReading;
  d.startRequested = d.running = false;
  d.measurementTick = d.Clock().NowMs();
}

// A result does not renew activityTick, so after a measurement the 140 s count from its
// acknowledged start.
bool KeepAliveDue(Driver& d) {
  std::lock_guard guard(d.lock);
  return !d.startRequested && d.activityTick != 0 && d.Clock().NowMs() - d.activityTick > kKeepAliveMs;
}

// measurementTick counts from the result's arrival. It is 0 after a link set-up, so a start still
// waiting for its acknowledgement, which is also Measuring with running false, does not match.
bool PostResultPauseOver(Driver& d) {
  std::lock_guard guard(d.lock);
  return d.state == kSphygmorMeasuring && d.measurementTick != 0 && !d.running &&
         d.Clock().NowMs() - d.measurementTick > kPostResultMs;
}

void Work(Driver& d) {
  for (;;) {
    d.Clock().WaitMs(kPollMs);
    FT_HANDLE link = nullptr;
    {
      std::lock_guard guard(d.lock);
      if (d.stopRequested) break;
      if (!d.held) continue;
      link = d.link;
    }
    if (link) {
      StartStep(d, link);
      ResultStep(d, link);
    }
    if (KeepAliveDue(d) || PostResultPauseOver(d)) ResetLink(d);
  }
  bool held = false;
  {
    std::lock_guard guard(d.lock);
    held = d.held;
  }
  // held is cleared after the link is closed, so qzbpIsOpened answers 1 until then.
  if (held) EndLink(d);
  std::lock_guard guard(d.lock);
  d.held = false;
  d.state = kSphygmorNotOpen;
}

// The index of the monitor among the converters, or the open code.
int FindMonitor(Driver& d) {
  DWORD count = 0;
  if (FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK) return kSphygmorNoDeviceList;
  if (count == 0) return kSphygmorNoFtdiDevice;
  for (DWORD i = 0; i < count; ++i) {
    char description[64] = {};
    // With FT_LIST_BY_INDEX the first argument is the index itself in pointer form. A converter
    // whose description cannot be read is skipped, and the first match wins.
    if (FT_ListDevices(reinterpret_cast<PVOID>(static_cast<uintptr_t>(i)), description,
                       FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION) != FT_OK)
      continue;
    if (std::strcmp(description, kMonitorDescription) != 0) continue;
    d.deviceIndex = static_cast<int>(i);
    return 0;
  }
  return kSphygmorNoMonitor;
}

}  // namespace

int qzbpOpen() {
  if (!io::IsFtdiLibraryAvailable()) return kSphygmorNoDriver;
  Driver& d = TheDriver();
  // An open connection ends first, its worker with it.
  {
    std::lock_guard guard(d.lock);
    d.stopRequested = true;
  }
  // The old worker closes its link before it ends, so the converter is free for FT_Open below. The
  // join has to be outside the lock, which the worker needs to finish.
  if (d.worker.joinable()) d.worker.join();
  {
    std::lock_guard guard(d.lock);
    d.stopRequested = false;
    d.measurementTick = 0;
    d.activityTick = d.Clock().NowMs();
    d.deviceIndex = -1;
  }
  int code = FindMonitor(d);
  if (code == 0) code = SetUpLink(d);
  {
    std::lock_guard guard(d.lock);
    d.startRequested = d.stopRequested = false;
    if (code != 0) {
      d.link = nullptr;
      return code;
    }
    d.held = true;
  }
  try {
    d.worker = std::thread(Work, std::ref(d));
  } catch (const std::system_error&) {
    EndLink(d);
    std::lock_guard guard(d.lock);
    d.held = false;
    return kSphygmorLinkFailed;
  }
  std::lock_guard guard(d.lock);
  d.state = kSphygmorReady;
  return 0;
}

// Returns at once; the worker sees the flag after its current I/O and a wait of up to 500 ms.
void qzbpClose() {
  Driver& d = TheDriver();
  std::lock_guard guard(d.lock);
  d.stopRequested = true;
}

int qzbpIsOpened() {
  Driver& d = TheDriver();
  std::lock_guard guard(d.lock);
  return d.held ? 1 : 0;
}

int qzbpGetState() {
  Driver& d = TheDriver();
  std::lock_guard guard(d.lock);
  return d.state;
}

// Only records the request; the worker sends the command on a later round. Any state but Ready
// answers busy, a closed connection included.
int qzbpStart() {
  Driver& d = TheDriver();
  std::lock_guard guard(d.lock);
  if (d.startRequested || d.state != kSphygmorReady) return kSphygmorBusy;
  d.startRequested = true;
  d.running = false;
  d.state = kSphygmorMeasuring;
  return 0;
}

int qzbpGetData(int* systolic, int* diastolic, int* heartRate) {
  Driver& d = TheDriver();
  std::lock_guard guard(d.lock);
  if (d.state != kSphygmorReading) return 0;
  if (systolic) *systolic = d.systolic;
  if (diastolic) *diastolic = d.diastolic;
  if (heartRate) *heartRate = d.heartRate;
  // Leaving Reading makes a second call answer 0 and lets PostResultPauseOver apply, 60 s after
  // the result arrived.
  d.state = kSphygmorMeasuring;
  return 1;
}

void SphygmorSetClock(SphygmorClock* clock) {
  Driver& d = TheDriver();
  std::lock_guard guard(d.lock);
  d.clock = clock;
}
