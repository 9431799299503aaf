// The binaural-beat pacer's chart look, the bounds its settings dialogs
// hold their values to, and the refusal of a value out of them.
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"

namespace bbeat {

// The pacer's track, its phase marks and guide, in the instrument and in
// the settings preview, all lie on the line y = 50.
constexpr double kLineY = 50.0;
constexpr COLORREF kBoundaryColor = 0x00D2FF;
constexpr int kBoundarySize = 30;

constexpr double kLowestBase = 100.0;
constexpr double kHighestBase = 1000.0;
constexpr double kHighestBeat = 45.0;
constexpr int kHelpTopic = 209;

// False, after the box and with the focus on the edit, when the base is out
// of 100..1000.
bool CheckBase(CDialog& dialog, CNumEdit& edit, double value);
// Beats must lie in (0, 45].
bool CheckBeat(CDialog& dialog, CNumEdit& edit, double value);
// A time in (0, highest], refused with the time text and both bounds.
bool CheckTime(CDialog& dialog, CNumEdit& edit, double value, int highest);
// Any refusal of this pacer's dialogs: the warning box, then the edit
// focused with its text selected.
void Refuse(CDialog& dialog, CNumEdit& edit, const CString& text);

}  // namespace bbeat
