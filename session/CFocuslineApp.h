// The application object of Focusline: the program-wide start-up, the
// launcher run modally, and the message filter that turns the acquisition
// devices' thread messages and the stimulus control's broadcasts into
// messages for the session window and the impedance-check dialog.
#pragma once

#include <optional>

#include "mfc/CWinApp.h"

// Where the relay may send and what it checks against.
struct TRelayTargets {
  HWND sessionWindow = nullptr;    // the open session window, or null
  HWND impedanceDialog = nullptr;  // the open impedance-check dialog, or null
  unsigned encoders = 0;           // encoders of the current channel set
};

// One relayed message.
struct TRelayedMessage {
  HWND target;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The relay table: what a device's thread message becomes, or nothing when
// it is dropped or not a device message.
std::optional<TRelayedMessage> RelayDeviceMessage(const MSG& msg, const TRelayTargets& targets);

class CFocuslineApp : public CWinApp {
 public:
  CFocuslineApp();

  BOOL InitInstance() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  UINT m_nStimulusFullScreenMessage = 0;
  UINT m_nStimulusNormalScreenMessage = 0;

 protected:
  afx_msg void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  void RelayStimulusMessage(const MSG& msg) const;
};

// The window messages the session window and the impedance dialog receive.
inline constexpr UINT kSessionKeyMessage = 34138;
inline constexpr UINT kSessionDataErrorMessage = 32772;
inline constexpr UINT kSessionDeviceStateMessage = 32773;
inline constexpr UINT kImpedanceResultsMessage = 32774;
inline constexpr UINT kSessionDataGapMessage = 32776;
inline constexpr UINT kSessionStimulusFullScreenMessage = 32777;
inline constexpr UINT kSessionStimulusNormalScreenMessage = 32778;
inline constexpr UINT kSessionWirelessStateMessage = 32806;
// The wireless sensors library's state message to the program's thread.
inline constexpr UINT kWirelessStateThreadMessage = 32882;
// The standard help command.
inline constexpr UINT kHelpCommand = 57670;
