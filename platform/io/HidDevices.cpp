// The two HID back ends: hidapi on hidraw for real devices, and simulators
// reached over local sockets.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>

#include "io/Hid.h"

#ifdef AURELON_HAVE_HIDAPI
#include <hidapi/hidapi.h>
#endif

namespace io {

namespace hidsim {

// Puts the header and payload in one buffer. A size of 300 (0x012C) goes out as the length bytes
// 0x2C, 0x01; sizes above 0xFFFF do not fit the field and are refused before anything is sent.
bool SendFrame(int fd, uint8_t kind, const void* payload, size_t size) {
  if (size > 0xFFFF) return false;
  std::vector<uint8_t> frame{kind, static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)};
  const auto* bytes = static_cast<const uint8_t*>(payload);
  frame.insert(frame.end(), bytes, bytes + size);
  // A stream socket may take only part of the frame, so the rest is sent until all is out.
  // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end the
  // process.
  for (size_t sent = 0; sent < frame.size();) {
    const ssize_t n = send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace hidsim

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative time-out as "wait for ever"; a deadline already past
// thus becomes a check without waiting.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// ---- Simulated devices ---------------------------------------------------------

std::vector<std::string> SimulatorSockets() {
  std::vector<std::string> sockets;
  const char* text = std::getenv(hidsim::kDevicesVariable);
  if (!text) return sockets;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    // Empty entries are skipped, so "a;;b" gives a and b. For the last entry end is npos, and
    // substr then takes all that is left.
    if (end != 0) sockets.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return sockets;
}

// Returns a connected descriptor that the caller must close, or -1.
int ConnectSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for its terminating null, which the copy below includes.
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Owns the socket and closes it. Requests, their answers and unasked input reports share this one
// stream, so every read goes through Await, which sorts the frames: input reports go to inputs_,
// answers to the caller that waits.
class SimulatedHidDevice final : public HidDevice {
 public:
  explicit SimulatedHidDevice(int fd) : fd_(fd) {}
  ~SimulatedHidDevice() override { close(fd_); }

  // Must succeed before the device is handed out, since Caps returns what is parsed here.
  bool Load() {
    std::vector<uint8_t> descriptor;
    return hidsim::SendFrame(fd_, hidsim::kDescriptorRequest, nullptr, 0) &&
           Await(hidsim::kDescriptor, descriptor, kAnswerMs) &&
           ParseHidReportDescriptor(descriptor.data(), descriptor.size(), caps_);
  }

  const HidCaps& Caps() const override { return caps_; }

  bool IndexedString(int index, std::u16string& text) override {
    const uint8_t request = static_cast<uint8_t>(index);
    std::vector<uint8_t> answer;
    if (!hidsim::SendFrame(fd_, hidsim::kStringRequest, &request, 1)) return false;
    // A kNoString answer ends the wait at once, so a missing string does not cost the whole
    // kAnswerMs.
    if (!Await(hidsim::kString, answer, kAnswerMs)) return false;
    // Two bytes make one UTF-16 unit; an odd last byte is dropped.
    text.assign(answer.size() / 2, u'\0');
    std::memcpy(text.data(), answer.data(), text.size() * 2);
    return true;
  }
  bool ProductString(std::u16string& text) override { return IndexedString(2, text); }
  bool SerialNumberString(std::u16string& text) override { return IndexedString(3, text); }

  bool WriteReport(const uint8_t* report, size_t size, int) override {
    return hidsim::SendFrame(fd_, hidsim::kOutputReport, report, size);
  }

  int ReadReport(uint8_t* buffer, size_t size, int timeoutMs) override {
    // A report queued while another call awaited its answer is served first, without touching the
    // socket, which keeps the reports in order of arrival.
    if (inputs_.empty()) {
      std::vector<uint8_t> ignored;
      // Await fails alike for a time-out and a lost link; broken_ tells them apart.
      if (!Await(0, ignored, timeoutMs)) return broken_ ? -1 : 0;
    }
    const std::vector<uint8_t> report = std::move(inputs_.front());
    inputs_.pop_front();
    // A report longer than the buffer is cut to fit, and its tail is gone, as the report has
    // already left the queue.
    const size_t length = std::min(size, report.size());
    std::memcpy(buffer, report.data(), length);
    return static_cast<int>(length);
  }

  bool SendFeatureReport(const uint8_t* report, size_t size) override {
    std::vector<uint8_t> answer;
    return hidsim::SendFrame(fd_, hidsim::kFeatureReport, report, size) &&
           Await(hidsim::kFeatureAck, answer, kAnswerMs) && !answer.empty() && answer[0] == 1;
  }

  bool FlushInput() override {
    std::vector<uint8_t> ignored;
    // With a time-out of 0, this moves the input reports that have already arrived from the socket
    // into inputs_, so that the clear below drops them along with the older ones. Await treats
    // 0xFF as it does 0: it returns at each input report.
    while (Await(0xFF, ignored, 0)) {
    }
    inputs_.clear();
    return !broken_;
  }

 private:
  static constexpr int kAnswerMs = 2000;

  // Reads frames until one of `kind` arrives (0: an input report), queueing
  // the input reports met on the way; false on time-out or a broken link.
  bool Await(uint8_t kind, std::vector<uint8_t>& payload, int timeoutMs) {
    // Fixed once for the whole call, so each further poll waits only for the time left, not for
    // timeoutMs anew.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      uint8_t frameKind = 0;
      if (!NextFrame(frameKind, payload, deadline)) return false;
      if (frameKind == hidsim::kInputReport) {
        inputs_.push_back(payload);
        if (kind == 0 || kind == 0xFF) return true;
        continue;
      }
      // Frames of another kind fall through and are dropped, such as a late string answer while a
      // feature acknowledgement is awaited.
      if (frameKind == kind) return true;
      if (frameKind == hidsim::kNoString && kind == hidsim::kString) return false;
    }
  }

  // Rebuilds frames from the byte stream, since a recv may end inside a frame or bring several. A
  // partial frame stays in pending_ for the next call, even after a time-out.
  bool NextFrame(uint8_t& kind, std::vector<uint8_t>& payload, Clock::time_point deadline) {
    for (;;) {
      if (pending_.size() >= 3) {
        const size_t length = pending_[1] | pending_[2] << 8;
        // Three header bytes come before the payload, so a length of 300 needs 303 bytes here.
        if (pending_.size() >= 3 + length) {
          kind = pending_[0];
          payload.assign(pending_.begin() + 3, pending_.begin() + 3 + static_cast<std::ptrdiff_t>(length));
          pending_.erase(pending_.begin(), pending_.begin() + 3 + static_cast<std::ptrdiff_t>(length));
          return true;
        }
      }
      // Checked only after the buffer, so whole frames that came before the link broke are still
      // delivered.
      if (broken_) return false;
      pollfd wait{fd_, POLLIN, 0};
      if (poll(&wait, 1, RemainingMs(deadline)) <= 0) return false;
      uint8_t chunk[4096];
      const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      // 0 means the peer closed the stream; that and an error mark the link broken for good, as
      // nothing clears the flag.
      if (n <= 0) {
        broken_ = true;
        return false;
      }
      pending_.insert(pending_.end(), chunk, chunk + n);
    }
  }

  int fd_;
  bool broken_ = false;
  HidCaps caps_;
  std::vector<uint8_t> pending_;
  std::deque<std::vector<uint8_t>> inputs_;
};

// ---- Real devices through hidapi ----------------------------------------------------

#ifdef AURELON_HAVE_HIDAPI

bool HidApiReady() {
  // Initialised at the first call only; the result is kept, so a failed start is not tried again.
  static const bool ready = hid_init() == 0;
  return ready;
}

// hidapi has no call for the descriptor: the hidraw node's sysfs entry has it.
std::vector<uint8_t> HidrawDescriptor(const std::string& node) {
  const size_t slash = node.rfind('/');
  const std::string name = slash == std::string::npos ? node : node.substr(slash + 1);
  std::ifstream in("/sys/class/hidraw/" + name + "/device/report_descriptor", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::u16string FromWide(const wchar_t* text) {
  std::u16string result;
  for (; text && *text; ++text) result.push_back(static_cast<char16_t>(*text));
  return result;
}

// Owns the hidapi handle and closes it, also when Load fails in OpenHidDevice.
class HidApiDevice final : public HidDevice {
 public:
  explicit HidApiDevice(hid_device* device) : device_(device) {}
  ~HidApiDevice() override { hid_close(device_); }

  bool Load(const std::string& node) {
    const std::vector<uint8_t> descriptor = HidrawDescriptor(node);
    return !descriptor.empty() && ParseHidReportDescriptor(descriptor.data(), descriptor.size(), caps_);
  }
  const HidCaps& Caps() const override { return caps_; }

  bool IndexedString(int index, std::u16string& text) override {
    // The conventional indices go to hidapi's named getters; only other indices are asked for by
    // number.
    switch (index) {
      case 1: return Read(hid_get_manufacturer_string, text);
      case 2: return ProductString(text);
      case 3: return SerialNumberString(text);
      default: return Read([index](hid_device* d, wchar_t* s, size_t n) { return hid_get_indexed_string(d, index, s, n); }, text);
    }
  }
  bool ProductString(std::u16string& text) override { return Read(hid_get_product_string, text); }
  bool SerialNumberString(std::u16string& text) override { return Read(hid_get_serial_number_string, text); }

  bool WriteReport(const uint8_t* report, size_t size, int) override {
    return hid_write(device_, report, size) == static_cast<int>(size);
  }
  int ReadReport(uint8_t* buffer, size_t size, int timeoutMs) override {
    // hidraw hands the report id in byte 0 only when the device numbers its
    // reports, as ours do.
    return hid_read_timeout(device_, buffer, size, timeoutMs);
  }
  bool SendFeatureReport(const uint8_t* report, size_t size) override {
    return hid_send_feature_report(device_, report, size) == static_cast<int>(size);
  }
  bool FlushInput() override {
    uint8_t scratch[1024];
    int n = 0;
    // A time-out of 0 keeps the reads from blocking. The loop ends at 0 when nothing waits, or at
    // -1 on failure, and the result below tells the two apart.
    while ((n = hid_read_timeout(device_, scratch, sizeof scratch, 0)) > 0) {
    }
    return n == 0;
  }

 private:
  // Adapts hidapi's string getters, which share one shape: they take the buffer size in
  // characters, not bytes, and return 0 on success.
  template <class Get>
  bool Read(Get get, std::u16string& text) {
    wchar_t buffer[256] = {};
    if (get(device_, buffer, std::size(buffer)) != 0) return false;
    text = FromWide(buffer);
    return true;
  }

  hid_device* device_;
  HidCaps caps_;
};

#endif

}  // namespace

std::vector<HidDeviceInfo> EnumerateHidDevices() {
  std::vector<HidDeviceInfo> devices;
#ifdef AURELON_HAVE_HIDAPI
  if (HidApiReady()) {
    hid_device_info* list = hid_enumerate(0, 0);
    // The paths are copied into our own strings, because the list and its text are freed next.
    for (const hid_device_info* d = list; d; d = d->next) devices.push_back({d->path, d->vendor_id, d->product_id});
    hid_free_enumeration(list);
  }
#endif
  for (const std::string& socketPath : SimulatorSockets()) {
    // A simulator counts as present if it accepts a connection. The probe is closed without a
    // request, so a simulator must outlive a client that leaves at once.
    const int fd = ConnectSocket(socketPath);
    if (fd < 0) continue;
    close(fd);
    devices.push_back({hidsim::kPathPrefix + socketPath, 0, 0});
  }
  return devices;
}

// The prefix picks the back end: "sim:/run/sim/trainer0" connects to /run/sim/trainer0, and other
// paths go to hidapi.
std::unique_ptr<HidDevice> OpenHidDevice(const std::string& path) {
  const std::string prefix = hidsim::kPathPrefix;
  if (path.compare(0, prefix.size(), prefix) == 0) {
    const int fd = ConnectSocket(path.substr(prefix.size()));
    if (fd < 0) return nullptr;
    auto device = std::make_unique<SimulatedHidDevice>(fd);
    // When Load fails, the device is destroyed on return, which closes the socket.
    return device->Load() ? std::move(device) : nullptr;
  }
#ifdef AURELON_HAVE_HIDAPI
  if (!HidApiReady()) return nullptr;
  hid_device* handle = hid_open_path(path.c_str());
  if (!handle) return nullptr;
  auto device = std::make_unique<HidApiDevice>(handle);
  return device->Load(path) ? std::move(device) : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace io
