#include "instruments/InstrumentFactory.h"

#include "instruments/CBarChildInstrument.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CTemplatedLineInstrument.h"
#include "instruments/CTextInstrument.h"

CInstrument* CreateInstrument(int type, CScreen* host) {
  switch (type) {
    case CBarChildInstrument::kType:
      // Children settle on the screen timer after a stop.
      host->m_timerInstruments = true;
      return new CBarChildInstrument(host);
    case CTextInstrument::kNumericChild:
      host->m_timerInstruments = true;
      return new CTextInstrument(host, static_cast<unsigned>(type));
    case CTextInstrument::kPrompt:
    case CTextInstrument::kLabel:
    case CTextInstrument::kNumeric:
    case CTextInstrument::kCounter:
    case CTextInstrument::kTargetCounter:
    case CTextInstrument::kTimeAbove:
      return new CTextInstrument(host, static_cast<unsigned>(type));
    case CBargraphInstrument::kType:
      return new CBargraphInstrument(host);
    case CLinegraphInstrument::kSingleLine:
    case CLinegraphInstrument::kMultiLine:
      return new CLinegraphInstrument(host, type);
    case CTemplatedLineInstrument::kType:
      return new CTemplatedLineInstrument(host);
    default:
      return nullptr;
  }
}
