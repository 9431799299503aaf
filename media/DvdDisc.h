// What the DVD player reads of the disc in the drive itself.
#pragma once

#include <string>

namespace qz {

// The ISO 9660 volume identifier of the disc in a device (or an image file),
// trailing blanks trimmed; empty when there is none to read.
std::string ReadVolumeLabel(const std::string& device);
// Whether the drive says its disc is copy-protected (scrambled): the system
// has no descrambler, so such a disc cannot be played. False for an image
// file or a drive that cannot tell.
bool IsScrambledDisc(const std::string& device);

}  // namespace qz
