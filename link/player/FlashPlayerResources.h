// The animation player's resources: its dialog templates, menu and the
// numbers of their items, registered once per process.
#pragma once

#include "win32/WinTypes.h"

namespace flashplayer {

enum : UINT {
  kAboutDialog = 100,
  kAboutSysCommand = 16,
  kMainDialog = 102,
  kMainIcon = 104,
  kMainMenu = 105,
  kComputerIcon = 107,
  kWorkgroupIcon = 108,
  kRestorePositionSysCommand = 256,
  kFlashControl = 1000,
  kLoadFlash = 1003,
  kConnectToPc = 1004,
  kDisconnect = 1005,
  kExit = 1007,
  kAbout = 1008,
  kAlwaysOnTop = 1009,
  kStatusBar = 1010,
  kSelectComputerDialog = 3136,
  kComputerList = 4373,
  kWorkgroups = 4374,
  kListComputers = 4375,
  kWorkgroupLabel = 4376,
  kConnectToMyComputer = 4377,
};

inline constexpr const char16_t* kFlashClassId = u"{D27CDB6E-AE6D-11CF-96B8-444553540000}";

// The templates, the menu and the icons (which the player draws itself).
void RegisterFlashPlayerResources();

}  // namespace flashplayer
