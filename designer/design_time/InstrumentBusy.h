// An instrument's own modal interaction on the canvas (its menu, a colour
// or settings dialog, the input choice, the delete question): the
// instrument is not ready meanwhile, so the canvas's keyboard commands
// leave it alone, and it is ready again on every way out, an exception
// passing through included.
#pragma once

#include "instruments/CInstrument.h"

namespace design {

class InstrumentBusy {
 public:
  explicit InstrumentBusy(CInstrument& instrument) : m_instrument(instrument) { m_instrument.m_bReady = false; }
  ~InstrumentBusy() { m_instrument.m_bReady = true; }
  InstrumentBusy(const InstrumentBusy&) = delete;
  InstrumentBusy& operator=(const InstrumentBusy&) = delete;

 private:
  CInstrument& m_instrument;
};

}  // namespace design
