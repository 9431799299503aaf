// The video stream instrument's settings dialog: for each of its six
// feedback actions (resizing, tunnel, volume, play, blur, pixelation) what a
// true input does and its time or volume values.
#pragma once

#include "instruments/CActionSettingsDialog.h"

// A second choice brings the normal picture or sound (enlarge, tunnel out,
// high volume, resume, normal image, normal image); the times are those of
// resizing, tunnel, blur and pixelation.
using VideoStreamSettingsValues = ActionSettingsValues;

class CVideoStreamSettings : public CActionSettingsDialog {
 public:
  enum { IDD = 7069 };
  static const ActionItems kActionItems[ActionSettingsValues::kActions];
  enum : int {
    kResizeTime = 8300,
    kTunnelTime = 8624,
    kBlurTime = 8635,
    kPixelationTime = 8646,
  };

  CVideoStreamSettings(CWnd* parent, const VideoStreamSettingsValues& values,
                       ActionConnections* connections = nullptr);
};
