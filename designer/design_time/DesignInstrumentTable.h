// The canvas's type table: the design-time class that serves each
// instrument type the designer places and loads, 0 to 41.
#pragma once

class CInstrument;
class CScreen;

namespace design {

// A new instrument of the type on the canvas (it adds itself to the
// canvas's list), or null for a type no design-time class serves
// (42 and above). Child instruments
// set the canvas's flag that lets them follow their parents on its timer.
CInstrument* CreateDesignInstrument(int type, CScreen* canvas);

}  // namespace design
