#include "RenderEngine/VideoCaptureDevices.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "win32/Utf.h"

namespace qz {

namespace {

// The number of a "videoN" node, or -1 for any other name.
int VideoNodeNumber(const std::string& name) {
  constexpr std::string_view kPrefix = "video";
  if (!name.starts_with(kPrefix) || name.size() == kPrefix.size()) return -1;
  const std::string digits = name.substr(kPrefix.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  return std::stoi(digits);
}

// The driver's name of a node that captures video; empty for any other.
std::string CaptureCardName(const std::string& path) {
  // A node that cannot be opened or asked is left out: it cannot be told
  // from a camera's metadata node, so counting it would count one camera
  // twice, and a camera the user may not open cannot serve a session.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  v4l2_capability capability{};
  const bool queried = ::ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
  ::close(fd);
  if (!queried) return {};
  // A node's own abilities; the device-wide ones cover its metadata nodes too.
  const uint32_t abilities =
      (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
  if (!(abilities & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE))) return {};
  const auto* card = reinterpret_cast<const char*>(capability.card);
  const std::string name(card, strnlen(card, sizeof capability.card));
  return name.empty() ? path : name;
}

// The entries of AURELON_VIDEO_DEVICES; one without a name or a location
// is left out.
std::vector<Capture_device> StandInDevices() {
  std::vector<Capture_device> devices;
  const char* text = std::getenv("AURELON_VIDEO_DEVICES");
  if (!text) return devices;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view entry = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == entry.size()) continue;
    devices.push_back({win32::FromUtf8(std::string(entry.substr(0, equals))),
                       win32::FromUtf8(std::string(entry.substr(equals + 1)))});
  }
  return devices;
}

}  // namespace

std::vector<Capture_device> ListVideoCaptureDevices(const std::string& folder) {
  std::vector<std::pair<int, std::string>> nodes;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const int number = VideoNodeNumber(entry.path().filename().string());
    if (number >= 0) nodes.emplace_back(number, entry.path().string());
  }
  std::sort(nodes.begin(), nodes.end());
  std::vector<Capture_device> devices;
  for (const auto& [number, path] : nodes) {
    const std::string name = CaptureCardName(path);
    if (!name.empty()) devices.push_back({win32::FromUtf8(name), win32::FromUtf8("v4l2://" + path)});
  }
  for (Capture_device& stand_in : StandInDevices()) devices.push_back(std::move(stand_in));
  return devices;
}

int CountVideoCaptureDevices() { return static_cast<int>(ListVideoCaptureDevices().size()); }

}  // namespace qz
