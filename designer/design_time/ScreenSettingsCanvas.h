// The settings dialogs' view of the screen an instrument is edited on:
// the channel set, the template state and the rename over the screen's own
// host operations; the source and parent lists, the name and dependency
// checks and the instrument's sound over the designer canvas's services.
// A screen that is no designer canvas keeps the refusing defaults for
// those (the lists hold nothing, no name is free, nothing may go, no sound
// is scale-independent), so a dialog there changes nothing it cannot check.
#pragma once

#include "designer/settings/SettingsCanvas.h"

class CEditor;
class CScreen;

namespace design {

class ScreenSettingsCanvas : public SettingsCanvas {
 public:
  explicit ScreenSettingsCanvas(CScreen& screen);

  CString ChannelSetPath() override;
  int TemplateState() override;
  void FillSourceCombo(CComboBox& combo, int controlIdLimit, bool includeVirtualChannels, bool addNoneEntry) override;
  void FillCounterCombo(CComboBox& combo, int controlIdLimit) override;
  void FillParentCombo(CComboBox& combo, int controlIdLimit) override;
  bool IsInstrumentNameUnique(int controlId, const CString& name) override;
  bool CanRemoveInstrumentById(int controlId) override;
  void BroadcastSourceRenamed(int controlId, const CString& name) override;
  bool IsSoundScaleIndependent(int controlId) override;
  void DeleteInstrumentSound(int controlId) override;

 private:
  CScreen& m_screen;
  CEditor* m_editor;
};

}  // namespace design
