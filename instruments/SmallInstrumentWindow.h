// The window of an instrument without a display of its own (a switch, a
// MIDI splitter): a centred text over a small picture that says what the
// instrument is, 32 × 38 dialog units. Other controls of the instrument
// (a hidden player) are appended to the template.
#pragma once

#include <vector>

#include "mfc/AfxWin.h"
#include "win32/DialogTemplate.h"

namespace small_instrument {

// The fixed size such an instrument keeps on every screen, in pixels.
constexpr int kWidth = 52;
constexpr int kHeight = 64;

enum class Picture { kSwitch, kMusic };

// Registers the template once per id.
void RegisterTemplate(UINT templateId, int textId, int pictureId,
                      std::vector<win32::DialogItemTemplate> extra = {});
// Puts the drawn picture of the kind into the picture control.
void ShowPicture(CWnd& instrument, int pictureId, Picture kind);

}  // namespace small_instrument
