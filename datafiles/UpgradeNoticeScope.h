// While a session is being started, filed or imported, the first data file
// that needs upgrading asks the user once (the auto-modify notice), and an
// earlier refusal no longer holds. The scope marks that time.
#pragma once

#include "datafiles/DataFileCheck.h"

class UpgradeNoticeScope {
 public:
  UpgradeNoticeScope() { g_bSessionStartPending = true; }
  ~UpgradeNoticeScope() { g_bSessionStartPending = false; }
  UpgradeNoticeScope(const UpgradeNoticeScope&) = delete;
  UpgradeNoticeScope& operator=(const UpgradeNoticeScope&) = delete;
};
