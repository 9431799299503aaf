// The dialog templates of the calibration control library: the wizard, its
// legend and the component list. Registered once, by number.
#pragma once

namespace senscal {

inline constexpr unsigned kWizardTemplate = 2657;
inline constexpr unsigned kLegendTemplate = 2656;
inline constexpr unsigned kAboutTemplate = 3616;
// The legend's picture control.
inline constexpr int kLegendPictureId = 9262;

void RegisterTemplates();

}  // namespace senscal
