/*
 * Wraps the record set in a function that searches it on each call and copies two fields of the
 * row found.
 */
#include "instruments/VCSettingsLookup.h"

#include "db/SettingsRecords.h"

VirtualChannelLookup LookupInVCSettings(CRecVCSettings& vcSettings) {
  return [&vcSettings](int channel) -> std::optional<VirtualChannelRecord> {
    CString criteria;
    criteria.Format(u"VChannelNumber = %d", channel);
    if (!vcSettings.Find(criteria)) return std::nullopt;
    return VirtualChannelRecord{static_cast<int>(vcSettings.SettingGroup), static_cast<int>(vcSettings.AlgorithmID)};
  };
}
