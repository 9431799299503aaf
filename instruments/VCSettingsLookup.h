// The virtual channels of a channel set as its [VCSettings] rows describe
// them, for the instruments that judge which of their inputs' settings
// their menus may open.
#pragma once

#include "instruments/InstrumentBlocks.h"

class CRecVCSettings;

// Finds a channel's row by its number on the open record set, which must
// outlive the lookup.
VirtualChannelLookup LookupInVCSettings(CRecVCSettings& vcSettings);
