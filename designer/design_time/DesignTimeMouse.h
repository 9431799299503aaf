// On the canvas an instrument is moved and sized with the mouse wherever it
// is pressed. The controls an instrument draws with (a chart, its caption)
// would take the left press themselves; on the canvas they hand it to the
// instrument, whose hit test gives its border or its caption.
#pragma once

class CWnd;

namespace design {

void LeaveMouseToInstrument(CWnd& control);

}  // namespace design
