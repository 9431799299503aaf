#include "designer/design_time/ScreenSettingsCanvas.h"

#include "datafiles/ProgramTexts.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"

namespace design {

CString ScreenSettingsCanvas::ChannelSetPath() {
  const CString& set = m_screen.GetChannelSetName();
  return set.IsEmpty() ? CString() : g_strDataRoot + u"\\Channels\\" + set;
}

int ScreenSettingsCanvas::TemplateState() { return m_screen.GetTemplateState(); }

bool ScreenSettingsCanvas::IsInstrumentNameUnique(int controlId, const CString& name) {
  for (CInstrument* instrument : m_screen.Instruments())
    if (instrument->m_controlId != controlId && instrument->m_name.CompareNoCase(name) == 0) return false;
  return true;
}

bool ScreenSettingsCanvas::CanRemoveInstrumentById(int controlId) {
  CInstrument* instrument = m_screen.FindInstrument(-1, controlId, true);
  return instrument && m_screen.CanRemoveInstrument(instrument);
}

void ScreenSettingsCanvas::BroadcastSourceRenamed(int controlId, const CString& name) {
  m_screen.BroadcastSourceRenamed(controlId, name);
}

}  // namespace design
