// The broadcasts of the session window's screen that a running script
// sends: each passes its request to every instrument of the screen.
#pragma once

class IScriptScreen {
 public:
  virtual ~IScriptScreen() = default;
  // Sets the screen's new-step mark and resets every instrument for a step.
  virtual void PrepareNewStep() = 0;
  virtual void ClearNewStepMark() = 0;
  virtual void StartInstruments() = 0;
  virtual void StopInstruments() = 0;
  virtual void StopAllFeedback() = 0;
  virtual void RefreshAllInstruments() = 0;
  virtual void ResumeInstruments() = 0;
  virtual void LoadFeedbackRecords() = 0;
  virtual void SetShowWhilePaused() = 0;
  virtual void ClearShowWhilePaused() = 0;
  virtual void UpdateConnectedChannelsWindow() = 0;
};
