// Zeroing the EMG inputs of the connected encoders: with zeroing cables
// plugged in, the device averages every listed input for three seconds and
// holds the zero it reached; the offsets it settled on are shown and kept
// in "ChannelOffset.dat" for the current channel set, from which the
// session window gives them back to the device later.
#pragma once

#include "datafiles/ChannelOffsetFile.h"
#include "dialogs/CDeviceInputsDialog.h"

class CZeroCheck : public CDeviceInputsDialog {
 public:
  enum { IDD = 3013 };
  static constexpr int kListId = 4302;
  static constexpr int kZeroId = 4038;
  static constexpr UINT_PTR kZeroTimer = 1;
  // The run's two settling waits (milliseconds).
  static constexpr UINT kSettleMs = 500;
  static constexpr UINT kRefineMs = 2500;
  static constexpr DWORD kHelpContext = 11;

  explicit CZeroCheck(CWnd* parent);

  bool ZeroRunning() const { return m_nZeroStage != kIdle; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnZeroChannels();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()

 private:
  // A zero run goes on from the dialog's timer, so that the user-interface
  // thread (and a live session's delivery on it) keeps running meanwhile.
  enum ZeroStage { kIdle, kSettling, kRefining };

  bool ReadStoredOffsets();
  void ShowStoredOffsets();
  bool StartZeroRun();
  bool RefineZeroRun();
  bool ReadNewOffsets();
  void FinishZeroRun(bool completed);
  void StoreOffsets();

  TChannelOffsetRecord m_offsets{};
  ZeroStage m_nZeroStage = kIdle;
};
