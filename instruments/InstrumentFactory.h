// The instrument factory's type table: the class that serves each
// instrument type number of [ControlInfo].[Type].
#pragma once

class CInstrument;
class CScreen;

// A new instrument of the type on the host (it adds itself to the host's
// list), or null for a type no class serves: 35 and numbers above 42. Sets
// the host flags that some types ask for.
CInstrument* CreateInstrument(int type, CScreen* host);
