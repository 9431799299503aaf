/*
 * Answers two questions about a disc, opening the device anew for each: the label is read from the
 * volume descriptor as plain bytes, the scrambling is asked of the drive by ioctl. Failures are
 * not reported apart; they give an empty label or false.
 */
#include "media/DvdDisc.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <string_view>

namespace qz {

namespace {

constexpr std::streamoff kVolumeDescriptorOffset = 16 * 2048;
constexpr size_t kVolumeIdOffset = 40;
constexpr size_t kVolumeIdSize = 32;

}  // namespace

std::string ReadVolumeLabel(const std::string& device) {
  if (device.empty()) return std::string();
  std::ifstream disc(device, std::ios::binary);
  char descriptor[kVolumeIdOffset + kVolumeIdSize] = {};
  if (!disc.seekg(kVolumeDescriptorOffset) || !disc.read(descriptor, sizeof descriptor)) return std::string();
  if (descriptor[0] != 1 || std::string_view(descriptor + 1, 5) != "CD001") return std::string();
  std::string label(descriptor + kVolumeIdOffset, kVolumeIdSize);
  // The length 2 keeps the NUL in the set; without it the string would end there and NUL padding
  // would stay in the label.
  const size_t last = label.find_last_not_of(std::string(" \0", 2));
  return last == std::string::npos ? std::string() : label.substr(0, last + 1);
}

bool IsScrambledDisc(const std::string& device) {
  if (device.empty()) return false;
  // On Linux, O_NONBLOCK lets a drive be opened even without a readable disc.
  const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  dvd_struct request{};
  request.type = DVD_STRUCT_COPYRIGHT;
  request.copyright.layer_num = 0;
  const bool scrambled = ::ioctl(fd, DVD_READ_STRUCT, &request) == 0 && request.copyright.cpst != 0;
  ::close(fd);
  return scrambled;
}

}  // namespace qz
