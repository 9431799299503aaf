// The View menu's instrument visibility list.
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "session/CHideShowInstruments.h"
#include "session/CMainFrame.h"

// Runs the visibility dialog on the current instrument's control id, or 0 without one;
// m_hidingMode is set only while it is open.
void CMainFrame::OnHideInstruments() {
  const CInstrument* selected = TheReviewState().currentInstrument;
  m_hidingMode = true;
  CHideShowInstruments dialog(this, selected ? selected->m_controlId : 0, m_strScreenName);
  dialog.DoModal();
  m_hidingMode = false;
}
