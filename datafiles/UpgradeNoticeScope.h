// While a session is being started, filed or imported, the first data file
// that needs upgrading asks the user once (the auto-modify notice), and an
// earlier refusal no longer holds. The scope marks that time.
#pragma once

#include "datafiles/DataFileCheck.h"

class UpgradeNoticeScope {
 public:
  UpgradeNoticeScope() { g_bSessionStartPending = true; }
  ~UpgradeNoticeScope() { g_bSessionStartPending = false; }
  // The script choice of a downloaded session ends the notice when it
  // goes; the files the import opens after it ask again.
  void Renew() { g_bSessionStartPending = true; }
  UpgradeNoticeScope(const UpgradeNoticeScope&) = delete;
  UpgradeNoticeScope& operator=(const UpgradeNoticeScope&) = delete;
};
