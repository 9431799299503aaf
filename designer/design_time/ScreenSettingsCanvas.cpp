/*
 * Answers a settings dialog's questions from two sources. The channel set, the template state and
 * a rename go straight to the screen; the lists, the checks and the instrument's sound need the
 * editor, whose pointer is found once in the constructor. Where that pointer is null, the checks
 * answer false and the other calls leave the combo or sound untouched.
 */
#include "designer/design_time/ScreenSettingsCanvas.h"

#include "datafiles/ProgramTexts.h"
#include "designer/CEditor.h"
#include "instruments/CScreen.h"

namespace design {

// The cast is made on a pointer, so a screen of another class gives null here instead of throwing.
ScreenSettingsCanvas::ScreenSettingsCanvas(CScreen& screen)
    : m_screen(screen), m_editor(dynamic_cast<CEditor*>(&screen)) {}

CString ScreenSettingsCanvas::ChannelSetPath() {
  const CString& set = m_screen.GetChannelSetName();
  // Without a channel set the path is empty, not the bare Channels folder.
  return set.IsEmpty() ? CString() : g_strDataRoot + u"\\Channels\\" + set;
}

int ScreenSettingsCanvas::TemplateState() { return m_screen.GetTemplateState(); }

void ScreenSettingsCanvas::FillSourceCombo(CComboBox& combo, int controlIdLimit, bool includeVirtualChannels,
                                           bool addNoneEntry) {
  if (m_editor) m_editor->FillSourceCombo(combo, controlIdLimit, includeVirtualChannels, addNoneEntry);
}

void ScreenSettingsCanvas::FillCounterCombo(CComboBox& combo, int controlIdLimit) {
  if (m_editor) m_editor->FillCounterCombo(combo, controlIdLimit);
}

void ScreenSettingsCanvas::FillParentCombo(CComboBox& combo, int controlIdLimit) {
  if (m_editor) m_editor->FillParentCombo(combo, controlIdLimit);
}

bool ScreenSettingsCanvas::IsInstrumentNameUnique(int controlId, const CString& name) {
  return m_editor && m_editor->IsInstrumentNameUnique(controlId, name);
}

bool ScreenSettingsCanvas::CanRemoveInstrumentById(int controlId) {
  return m_editor && m_editor->CanRemoveInstrumentById(controlId);
}

void ScreenSettingsCanvas::BroadcastSourceRenamed(int controlId, const CString& name) {
  m_screen.BroadcastSourceRenamed(controlId, name);
}

bool ScreenSettingsCanvas::IsSoundScaleIndependent(int controlId) {
  return m_editor && m_editor->IsSoundScaleIndependent(controlId);
}

void ScreenSettingsCanvas::DeleteInstrumentSound(int controlId) {
  if (m_editor) m_editor->DeleteInstrumentSound(controlId);
}

}  // namespace design
