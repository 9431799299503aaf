// Before a report, every histogram of the shown screen goes back to all of
// the session's data, whatever step the user had stepped it to.
#include "instruments/CHistogramInstrument.h"
#include "session/CMainFrame.h"

void CMainFrame::ShowAllHistograms() {
  for (CInstrument* instrument : Instruments())
    if (instrument->GetInstrumentType() == CHistogramInstrument::kType)
      if (auto* histogram = dynamic_cast<CHistogramInstrument*>(instrument)) histogram->ShowStep(0);
}
