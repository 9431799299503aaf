// The interface switch (type 12): drives the switch output of one of the
// session's encoders. While a session runs the switch follows a channel
// (on while its last valid value is above 50) or another instrument's
// output state, inverted when it is normally off; at pause, stop and
// refresh it rests at its normal position.
#pragma once

#include "instruments/CInstrument.h"

class CMenu;

class CSwitchInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7010;
  static constexpr int kType = 12;
  static constexpr int kNumberId = 8014;
  static constexpr int kPictureId = 8308;
  enum Command : int { kNormallyOn = 33058, kNormallyOff = 33059, kHide = 8066 };

  explicit CSwitchInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  CRect SnapDefaultRect(CRect& rect) override;
  void StartDisplay() override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override { m_paused = false; }
  void RefreshFromSettings() override { GoToNormalPosition(); }
  int GetInstrumentType() override { return kType; }
  bool IsNonVisual() override { return true; }
  bool GetDataInput(int index, InputDescriptor& input) override;

  // The encoders' switches there are: the session's encoders.
  virtual int SwitchCount() const;
  // The context menu's popup, built into `loaded`.
  HMENU BuildContextMenu(CMenu& loaded);

  int m_normalPosition = 0;  // 0 normally on, 1 normally off
  CString m_instrumentName;
  int m_instrumentId = 0;
  int m_switchNumber = 1;
  bool m_fromChannel = false;
  bool m_channelState = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static void OnInputBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void UpdateChannelState(const float* samples, int count);
  void EvaluateSwitch();
  void GoToNormalPosition();
  void SetNormalPosition(int position);
  void OnContextMenu(LPARAM position);
};
