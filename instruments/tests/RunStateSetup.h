// Puts the session and one instrument in a run state, as the context menus
// read it to lock or open an instrument's settings.
#pragma once

#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"

// The session running, paused or frozen, and the instrument running with
// the session and paused on its own or not.
inline void SetRunState(CInstrument& instrument, bool running, bool paused, bool frozen, bool instrumentPaused) {
  TheReviewState().running = running;
  TheReviewState().paused = paused;
  TheReviewState().frozen = frozen;
  instrument.m_running = running;
  instrument.m_paused = instrumentPaused;
}
