// The designer's selection of several instruments at once.
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/ReviewState.h"

// Marks every instrument and redraws its frame, but leaves the current instrument as it is.
void CScreen::SelectAll() {
  for (CInstrument* instrument : m_instruments) {
    instrument->m_bSelected = true;
    instrument->RedrawFrame();
  }
}

// The current instrument counts even when not marked, and only once when it is: one marked and
// another current give 2.
int CScreen::CountSelectedInstruments() const {
  const CInstrument* current = TheReviewState().currentInstrument;
  int count = 0;
  for (const CInstrument* instrument : m_instruments)
    if (instrument->m_bSelected || instrument == current) ++count;
  return count;
}
