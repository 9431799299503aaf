// The damping period the graphs' settings dialogs accept: none (0) or a
// tenth of a second to five minutes. Anything else is refused with the
// limits shown, and the dialog stays open.
#pragma once

class CWnd;

namespace damping_period {

inline constexpr double kShortest = 0.1;
inline constexpr double kLongest = 300.0;

// True when the period is accepted; else tells the user over the dialog.
bool Accept(CWnd& dialog, double period);

}  // namespace damping_period
