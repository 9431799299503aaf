/*
 * Hands out the bound channel set or else a static one, built on the first GetChannelSetInstance
 * call; binding null brings the static one back.
 */
#include "acquisition/ChannelSetInstance.h"

#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"

namespace {

CDBChannelSet* g_boundChannelSet = nullptr;

}  // namespace

CDBChannelSet& GetChannelSetInstance() {
  static CDBChannelSet programSet;
  return g_boundChannelSet ? *g_boundChannelSet : programSet;
}

void BindSessionChannelSet(CDBChannelSet* set) { g_boundChannelSet = set; }

bool RecordedSettingsInUse() { return acq::Acquisition().m_values.applyRecordedChanges; }
