// The settings dialogs' view of the screen an instrument is edited on:
// the channel set, the template state, the name and dependency checks and
// the rename, over the screen's own host operations. The source and parent
// lists and the instrument's sound come with the canvas's services; until
// it offers them here they keep the refusing defaults (the lists hold only
// "None", no sound is scale-independent).
#pragma once

#include "designer/settings/SettingsCanvas.h"

class CScreen;

namespace design {

class ScreenSettingsCanvas : public SettingsCanvas {
 public:
  explicit ScreenSettingsCanvas(CScreen& screen) : m_screen(screen) {}

  CString ChannelSetPath() override;
  int TemplateState() override;
  bool IsInstrumentNameUnique(int controlId, const CString& name) override;
  bool CanRemoveInstrumentById(int controlId) override;
  void BroadcastSourceRenamed(int controlId, const CString& name) override;

 private:
  CScreen& m_screen;
};

}  // namespace design
