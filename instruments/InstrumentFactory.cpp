/*
 * Turns a type number into a new instrument object on a host screen. Each case names the constant
 * of the class it creates, so the numbers stay with the classes, and two classes claiming the same
 * number would not compile as duplicate case labels. Classes that serve several types also receive
 * the number itself. Before some constructions a flag is raised, on the host or program-wide, and
 * no path here lowers one again.
 */
#include "instruments/InstrumentFactory.h"

#include "datafiles/SessionValues.h"

#include "instruments/C3DInstrument.h"
#include "instruments/CAVIInstrument.h"
#include "instruments/CBBPacerInstrument.h"
#include "instruments/CBarChildInstrument.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CConnectionInstrument.h"
#include "instruments/CCorrelationInstrument.h"
#include "instruments/CDVDInstrument.h"
#include "instruments/CEPInstrument.h"
#include "instruments/CFFTInstrument.h"
#include "instruments/CFilledGraphInstrument.h"
#include "instruments/CGrowingShapeInstrument.h"
#include "instruments/CHistogramInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CLinkInstrument.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CMultiBandInstrument.h"
#include "instruments/CPaletteInstrument.h"
#include "instruments/CPercentageInstrument.h"
#include "instruments/CPictureInstrument.h"
#include "instruments/CPacerChildInstrument.h"
#include "instruments/CPacerInstrument.h"
#include "instruments/CPeriodicInstrument.h"
#include "instruments/CSEAInstrument.h"
#include "instruments/CSTFTInstrument.h"
#include "instruments/CScaleInstrument.h"
#include "instruments/CSettingsInstrument.h"
#include "instruments/CSplitterInstrument.h"
#include "instruments/CSwitchInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CTemplatedLineInstrument.h"
#include "instruments/CTextInstrument.h"
#include "instruments/CVideoStreamInstrument.h"
#include "instruments/CZScoreInstrument.h"

// The host must exist: it is written to directly for some types and handed to each constructor. A
// raised flag concerns the whole screen, so one instrument of such a type is enough to set it for
// all the others.
CInstrument* CreateInstrument(int type, CScreen* host) {
  switch (type) {
    case CBarChildInstrument::kType:
      // Children settle on the screen timer after a stop.
      host->m_timerInstruments = true;
      return new CBarChildInstrument(host);
    // The numeric child is kept apart from the other text types only for this flag; the object
    // created is of the same class.
    case CTextInstrument::kNumericChild:
      host->m_timerInstruments = true;
      return new CTextInstrument(host, static_cast<unsigned>(type));
    // Six types share one class and differ only by the number passed on, so a new text type needs
    // both a label here and handling in that class.
    case CTextInstrument::kPrompt:
    case CTextInstrument::kLabel:
    case CTextInstrument::kNumeric:
    case CTextInstrument::kCounter:
    case CTextInstrument::kTargetCounter:
    case CTextInstrument::kTimeAbove:
      return new CTextInstrument(host, static_cast<unsigned>(type));
    case CBargraphInstrument::kType:
      return new CBargraphInstrument(host);
    case C3DInstrument::kType:
      return new C3DInstrument(host);
    case CCorrelationInstrument::kType:
      return new CCorrelationInstrument(host);
    case CFFTInstrument::kType:
      return new CFFTInstrument(host);
    case CHistogramInstrument::kType:
      // Raised before the object is built, so the constructor already finds it set on its host.
      // The periodic instrument asks for the same flag.
      host->m_spectralHistory = true;
      return new CHistogramInstrument(host);
    case CLissajousInstrument::kType:
      return new CLissajousInstrument(host);
    case CMultiBandInstrument::kType:
      return new CMultiBandInstrument(host);
    case CSTFTInstrument::kType:
      return new CSTFTInstrument(host);
    case CPeriodicInstrument::kType:
      host->m_spectralHistory = true;
      return new CPeriodicInstrument(host);
    case CFilledGraphInstrument::kType:
      return new CFilledGraphInstrument(host);
    // Single and multiple lines are one class; without the type argument the object could not tell
    // which of the two it is.
    case CLinegraphInstrument::kSingleLine:
    case CLinegraphInstrument::kMultiLine:
      return new CLinegraphInstrument(host, type);
    case CTemplatedLineInstrument::kType:
      return new CTemplatedLineInstrument(host);
    case CLinkInstrument::kType:
      return new CLinkInstrument(host);
    case CConnectionInstrument::kType:
      return new CConnectionInstrument(host);
    case CPercentageInstrument::kType:
      return new CPercentageInstrument(host);
    case CScaleInstrument::kType:
      return new CScaleInstrument(host);
    case CGrowingShapeInstrument::kType:
      return new CGrowingShapeInstrument(host);
    case CSwitchInstrument::kType:
      return new CSwitchInstrument(host);
    case CSplitterInstrument::kType:
      return new CSplitterInstrument(host);
    case CZScoreInstrument::kType:
      return new CZScoreInstrument(host);
    case CPacerInstrument::kType:
      return new CPacerInstrument(host);
    case CSettingsInstrument::kType:
      // Unlike the other flags this one is global, so it tells that a settings instrument was
      // created on some screen, not on which.
      g_bSettingsInstrumentPresent = true;
      return new CSettingsInstrument(host);
    case CSEAInstrument::kType:
      return new CSEAInstrument(host);
    case CPacerChildInstrument::kType:
      return new CPacerChildInstrument(host);
    case CBBPacerInstrument::kType:
      return new CBBPacerInstrument(host);
    case CVideoStreamInstrument::kType:
      return new CVideoStreamInstrument(host);
    case CDVDInstrument::kType:
      return new CDVDInstrument(host);
    case CMovieInstrument::kType:
      return new CMovieInstrument(host);
    case CEPInstrument::kType:
      return new CEPInstrument(host);
    // Both kinds of video share a class, which is told by the type which one to be.
    case CAVIInstrument::kVideoType:
    case CAVIInstrument::kHtml5Type:
      return new CAVIInstrument(host, type);
    case CPaletteInstrument::kType:
      return new CPaletteInstrument(host);
    case CPictureInstrument::kType:
      return new CPictureInstrument(host);
    // An unknown number creates nothing and raises no flag, so a caller has to test the result
    // before using it.
    default:
      return nullptr;
  }
}
