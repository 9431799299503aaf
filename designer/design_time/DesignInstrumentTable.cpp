#include "designer/design_time/DesignInstrumentTable.h"

#include "designer/design_time/C3DInstrument.h"
#include "designer/design_time/CAVIInstrument.h"
#include "designer/design_time/CBBPacerInstrument.h"
#include "designer/design_time/CBarChildInstrument.h"
#include "designer/design_time/CBargraphInstrument.h"
#include "designer/design_time/CConnectionInstrument.h"
#include "designer/design_time/CCorrelationInstrument.h"
#include "designer/design_time/CDVDInstrument.h"
#include "designer/design_time/CEPInstrument.h"
#include "designer/design_time/CFFTInstrument.h"
#include "designer/design_time/CFilledGraphInstrument.h"
#include "designer/design_time/CGrowingShapeInstrument.h"
#include "designer/design_time/CHistogramInstrument.h"
#include "designer/design_time/CLinegraphInstrument.h"
#include "designer/design_time/CLinkInstrument.h"
#include "designer/design_time/CLissajousInstrument.h"
#include "designer/design_time/CMovieInstrument.h"
#include "designer/design_time/CMultiBandInstrument.h"
#include "designer/design_time/CPacerChildInstrument.h"
#include "designer/design_time/CPacerInstrument.h"
#include "designer/design_time/CPaletteInstrument.h"
#include "designer/design_time/CPercentageInstrument.h"
#include "designer/design_time/CPeriodicInstrument.h"
#include "designer/design_time/CPictureInstrument.h"
#include "designer/design_time/CSEAInstrument.h"
#include "designer/design_time/CSTFTInstrument.h"
#include "designer/design_time/CScaleInstrument.h"
#include "designer/design_time/CSettingsInstrument.h"
#include "designer/design_time/CSplitterInstrument.h"
#include "designer/design_time/CSwitchInstrument.h"
#include "designer/design_time/CTemplatedLineInstrument.h"
#include "designer/design_time/CTextInstrument.h"
#include "designer/design_time/CVideoStreamInstrument.h"
#include "designer/design_time/CZScoreInstrument.h"
#include "instruments/CScreen.h"

namespace design {

namespace {

// The Flash animation, which only the designer still makes, is an
// animation kind.
constexpr int kFlashAnimationType = 35;

}  // namespace

CInstrument* CreateDesignInstrument(int type, CScreen* canvas) {
  switch (type) {
    case ::CBarChildInstrument::kType:
      canvas->m_timerInstruments = true;
      return new CBarChildInstrument(canvas);
    case ::CTextInstrument::kNumericChild:
      canvas->m_timerInstruments = true;
      return new CTextInstrument(canvas, static_cast<unsigned>(type));
    case ::CTextInstrument::kPrompt:
    case ::CTextInstrument::kLabel:
    case ::CTextInstrument::kNumeric:
    case ::CTextInstrument::kCounter:
    case ::CTextInstrument::kTargetCounter:
    case ::CTextInstrument::kTimeAbove:
      return new CTextInstrument(canvas, static_cast<unsigned>(type));
    case ::CLinegraphInstrument::kSingleLine:
    case ::CLinegraphInstrument::kMultiLine:
      return new CLinegraphInstrument(canvas, type);
    case ::CAVIInstrument::kVideoType:
    case kFlashAnimationType:
      return new CAVIInstrument(canvas, type);
    case ::CBargraphInstrument::kType: return new CBargraphInstrument(canvas);
    case ::CPaletteInstrument::kType: return new CPaletteInstrument(canvas);
    case ::CFFTInstrument::kType: return new CFFTInstrument(canvas);
    case ::C3DInstrument::kType: return new C3DInstrument(canvas);
    case ::CLinkInstrument::kType: return new CLinkInstrument(canvas);
    case ::CSwitchInstrument::kType: return new CSwitchInstrument(canvas);
    case ::CSplitterInstrument::kType: return new CSplitterInstrument(canvas);
    case ::CMovieInstrument::kType: return new CMovieInstrument(canvas);
    case ::CGrowingShapeInstrument::kType: return new CGrowingShapeInstrument(canvas);
    case ::CHistogramInstrument::kType:
      canvas->m_trendInstruments = true;
      return new CHistogramInstrument(canvas);
    case ::CScaleInstrument::kType: return new CScaleInstrument(canvas);
    case ::CCorrelationInstrument::kType: return new CCorrelationInstrument(canvas);
    case ::CSEAInstrument::kType: return new CSEAInstrument(canvas);
    case ::CSettingsInstrument::kType: return new CSettingsInstrument(canvas);
    case ::CPercentageInstrument::kType: return new CPercentageInstrument(canvas);
    case ::CFilledGraphInstrument::kType: return new CFilledGraphInstrument(canvas);
    case ::CPictureInstrument::kType: return new CPictureInstrument(canvas);
    case ::CLissajousInstrument::kType: return new CLissajousInstrument(canvas);
    case ::CDVDInstrument::kType: return new CDVDInstrument(canvas);
    case ::CSTFTInstrument::kType: return new CSTFTInstrument(canvas);
    case ::CConnectionInstrument::kType: return new CConnectionInstrument(canvas);
    case ::CEPInstrument::kType: return new CEPInstrument(canvas);
    case ::CPacerInstrument::kType: return new CPacerInstrument(canvas);
    case ::CTemplatedLineInstrument::kType: return new CTemplatedLineInstrument(canvas);
    case ::CPacerChildInstrument::kType: return new CPacerChildInstrument(canvas);
    case ::CMultiBandInstrument::kType: return new CMultiBandInstrument(canvas);
    case ::CPeriodicInstrument::kType: return new CPeriodicInstrument(canvas);
    case ::CBBPacerInstrument::kType: return new CBBPacerInstrument(canvas);
    case ::CZScoreInstrument::kType: return new CZScoreInstrument(canvas);
    case ::CVideoStreamInstrument::kType: return new CVideoStreamInstrument(canvas);
    default: return nullptr;
  }
}

}  // namespace design
