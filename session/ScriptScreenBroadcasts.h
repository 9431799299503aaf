// The shown screen's broadcasts as a running script sends them: each
// passes the request to every instrument of the session window's screen.
#pragma once

#include "scripts/IScriptScreen.h"

class CMainFrame;

class ScriptScreenBroadcasts : public IScriptScreen {
 public:
  explicit ScriptScreenBroadcasts(CMainFrame& frame) : frame_(frame) {}

  void PrepareNewStep() override;
  void ClearNewStepMark() override;
  void StartInstruments() override;
  void StopInstruments() override;
  void StopAllFeedback() override;
  void RefreshAllInstruments() override;
  void ResumeInstruments() override;
  void LoadFeedbackRecords() override;
  void SetShowWhilePaused() override;
  void ClearShowWhilePaused() override;
  void UpdateConnectedChannelsWindow() override;

 private:
  CMainFrame& frame_;
};
