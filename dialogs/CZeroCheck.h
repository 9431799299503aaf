// Zeroing the EMG inputs of the connected encoders: with zeroing cables
// plugged in, the device averages every listed input for three seconds and
// holds the zero it reached; the offsets it settled on are shown and kept
// in "ChannelOffset.dat" for the current channel set, from which the
// session window gives them back to the device later.
#pragma once

#include <functional>

#include "datafiles/ChannelOffsetFile.h"
#include "dialogs/CDeviceInputsDialog.h"

class CZeroCheck : public CDeviceInputsDialog {
 public:
  enum { IDD = 3013 };
  static constexpr int kListId = 4302;
  static constexpr int kZeroId = 4038;

  explicit CZeroCheck(CWnd* parent);

  // The waits of a zero run (milliseconds); tests step them.
  std::function<void(DWORD)> m_wait;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnZeroChannels();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadStoredOffsets();
  void ReadNewOffsets();
  void StoreOffsets();

  TChannelOffsetRecord m_offsets{};
};
