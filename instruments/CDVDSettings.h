// The DVD instrument's settings dialog: for each of its six inputs (size,
// zoom, volume, play, brightness, saturation) what a true input does and its
// transition time or volume values. The player plays through libvlc, so the
// brightness and saturation panels always show.
#pragma once

#include "instruments/CActionSettingsDialog.h"

class CDVDSettings : public CActionSettingsDialog {
 public:
  enum { IDD = 7048 };
  static const ActionItems kActionItems[ActionSettingsValues::kActions];
  enum : int {
    kSizeTime = 8300,
    kZoomTime = 8264,
    kBrightnessTime = 8597,
    kSaturationTime = 8611,
  };

  // Values' second choices: enlarge, zoom out, high volume, resume,
  // brighten, saturate; times of size, zoom, brightness and saturation.
  CDVDSettings(CWnd* owner, const ActionSettingsValues& values, ActionConnections* connections = nullptr);

 protected:
  // Unless the DVD mode lets the player use both, a source for the size or
  // the zoom input closes the other input's panel.
  void OnSourceChanged(int action) override;

 private:
  void EnableSizeOrZoomGroup(bool zoomGroup, bool enable);

  bool m_sizeExcludesZoom;
};
