// The damping period every settings dialog takes: none (0), or 0.1 to
// 300 seconds.
#pragma once

class CWnd;

namespace design {

// True for a period the dialogs take; otherwise the user is told the range
// over `owner`.
bool AcceptDampingPeriod(CWnd& owner, double period);

}  // namespace design
