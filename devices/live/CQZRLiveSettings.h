// The live control's program-wide settings, kept in the user's registry
// under "Software\Veltrane\QZRLive\Settings". Every control creation sets
// the defaults and then reads the key; a missing key is created with every
// default written, so a user sees what can be tuned.
#pragma once

#include <cstdint>
#include <string>

#include "devices/live/QZRDetectSettings.h"

struct CQZRLiveSettings {
  QZRDetectSettings detect;
  int32_t detectTimeAurelonCorvix = 500;
  int32_t defaultUDPPort = 0;
  int32_t defaultTCPPort = 0;
  int32_t portScanCount = 8;
  std::u16string defaultConnectionHostname = u"localhost";
  int32_t latencyTimer = 2;
  int32_t wtsi = 10;
  int32_t wtp = 0;
  int32_t showTrayIcon = 0;
  std::u16string dumpOnDetectFailureFN;
  double saeFudgeFactor = 0.999;
  int32_t sequencialCOMPortsScan = 0;
  std::u16string sdaFilterBankFile;
  int32_t debugShowZentrTempRawValue = 0;
  int32_t debugShowZentrScRawValue = 0;
  int32_t debugShowZentrBattRawValue = 0;
  int32_t debugSaveRawBinaryStream = 0;
  // Not stored: set on at every creation, changed only from the control panel.
  bool initSdaFiltersWithFirstSample = true;

  static constexpr const char16_t* kKey = u"Software\\Veltrane\\QZRLive\\Settings";

  // The defaults, then whatever the key holds with the right type.
  static CQZRLiveSettings Load();
};

// The settings of the most recent control creation, shared by every control
// object of the process.
CQZRLiveSettings& QZRLiveGlobalSettings();
