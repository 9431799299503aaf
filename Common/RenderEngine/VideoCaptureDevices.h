// The computer's video capture devices (cameras), as the camera preview
// offers them and the session check counts them: Video4Linux devices that
// capture video, in the order of their device numbers. A device is played
// through the media player by its location.
#pragma once

#include <string>
#include <vector>

namespace qz {

struct Capture_device {
  std::u16string name;      // what the driver calls it
  std::u16string location;  // what the media player opens ("v4l2:///dev/video0")
};

// The capture devices of a device folder ("/dev" on a running system).
// Nodes that only carry metadata, and anything that is not a video
// device, are left out. After them come the stand-ins that the
// environment variable AURELON_VIDEO_DEVICES names ("Desk=/srv/desk.y4m;
// Door=rtsp://door/live"): the player opens their locations as it opens a
// camera's, so that a clip can stand in for a camera.
std::vector<Capture_device> ListVideoCaptureDevices(const std::string& folder = "/dev");
int CountVideoCaptureDevices();

}  // namespace qz
