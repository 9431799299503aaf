// The session window's DVD player: it follows the shown screen's DVD
// instrument and the session's Start.
#include <utility>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "instruments/CDVDInstrument.h"
#include "instruments/ReviewState.h"
#include "session/CMainFrame.h"
#include "session/DeliveryList.h"
#include "session/SessionDvdPlayer.h"

namespace {
constexpr int kTextDvdFailed = 2272;
constexpr int kConvertedInputs = 7;
}  // namespace

void CMainFrame::ShowScreenDvd(CInstrument* found) {
  auto* instrument = dynamic_cast<CDVDInstrument*>(found);
  dvd::SetDvdInstrument(instrument);
  if (!instrument) {
    if (dvd::HasDvdPlayer()) dvd::PauseDvd(true, this);
    return;
  }
  if (InReviewSession()) return;
  OpenDvdPlayerOnce();
  if (!m_bRunning) return;
  // A running session's new screen takes the DVD as the session has it:
  // playing while the session runs or waits paused by the start option,
  // left as it is while the user has paused the session.
  if (m_bPaused && !m_bStartedPaused) return;
  dvd::ShowDvdInInstrument();
  dvd::PlayDvd();
}

void CMainFrame::OpenDvdPlayerOnce() {
  if (dvd::HasDvdPlayer() || dvd::OpenDvdPlayer(this) || m_bDvdErrorShown) return;
  m_bDvdErrorShown = true;
  ShowAppMessage(m_hWnd, LoadLangString(kTextDvdFailed), MB_OK | MB_ICONERROR);
}

// A converted instrument may now show a video from the Internet: the
// connection is checked once per window, outside review and without a DVD.
void CMainFrame::ReplaceDataCallbacks(CInstrument* from, const InputCallback* fromCallbacks, CInstrument* to,
                                      const InputCallback* toCallbacks) {
  TheDeliveryList().Replace(from, fromCallbacks, to, toCallbacks, kConvertedInputs);
  if (m_bUsesDvd || InReviewSession() || std::exchange(m_bInternetCheckedAfterConversion, true)) return;
  CheckInternetConnection();
}

void CMainFrame::StartSessionDvd() {
  dvd::ShowDvdInInstrument();
  if (!m_bStartOptionsSet) dvd::PlayDvd();
}
