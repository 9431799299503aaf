// The connections the designer lends an action instrument's settings
// dialog: the canvas's instruments with an on/off output before the
// instrument, the designer's channel dialog for a Boolean data channel, and
// the designer's texts for what only it shows there.
#pragma once

#include "instruments/ActionConnections.h"

class CInstrument;

namespace design {

class ActionConnectionsCanvas : public ActionConnections {
 public:
  explicit ActionConnectionsCanvas(CInstrument& instrument) : m_instrument(instrument) {}

  void FillSources(CComboBox& combo, int controlId, bool addNoneEntry) override;
  CString Text(int number) override;
  bool ChooseChannel(int& channel, CString& description) override;

 private:
  CInstrument& m_instrument;
};

}  // namespace design
