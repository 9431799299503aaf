// The lookups of the element-selection repair on the databases of an
// upgrade: a channel from a channel set's VirtualChannels, its settings
// from AlgorithmSettings (a channel set) or VCSettings (a session copy).
// Each answers a row only when exactly one matches; a database failure is
// thrown as an UpgradeLookupFailure that names which of the two failed, so
// that a step can log it under its own words.
#pragma once

#include "datafiles/AlgorithmSettingsCheck.h"
#include "mfc/CString.h"

class CADODatabase;

struct UpgradeLookupFailure {
  bool settings = false;
};

class CUpgradeRowLookup : public IAlgorithmRowLookup {
 public:
  CUpgradeRowLookup(CADODatabase& channels, CADODatabase& settings, LPCTSTR settingsTable)
      : channels_(channels), settings_(settings), settingsTable_(settingsTable) {}

  std::optional<TVirtualChannelRow> Channel(short vChannelNumber) override;
  std::optional<TAlgorithmSettingsRow> Settings(short vChannelNumber) override;

 private:
  CADODatabase& channels_;
  CADODatabase& settings_;
  CString settingsTable_;
};
