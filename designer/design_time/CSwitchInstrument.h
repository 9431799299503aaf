// The interface switch on the canvas, which has no display: the shared
// class with the designer's menu and its design-time operations in front
// of it. Its source is an earlier instrument's Boolean output or a Boolean
// data channel, chosen through the connection dialog and the switch's
// settings; its number is one of the channel set's switches, free among
// the canvas's switches, and changes only while the switch is made (or a
// screen converted).
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CSwitchInstrument.h"

class CRecSwitch;
struct SwitchValues;

namespace design {

class CSwitchInstrument : public ::CSwitchInstrument {
 public:
  using ::CSwitchInstrument::CSwitchInstrument;
  static constexpr UINT kDesignSettings = 6002;
  static constexpr int kSwitchesWithoutSet = 4;

  int CreateAtDesignTime() override;
  // A stored switch beyond the set's switches loses its row and is
  // dropped (the main program drops it too).
  int LoadFromDatabase(int controlId) override;
  bool ChooseInputs() override;
  bool SaveToDatabase() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  bool IsIndependentOf(int controlId) override { return m_fromChannel || m_instrumentId != controlId; }
  void OnSourceRenamed(int controlId, const CString& name) override;
  // The channel set's switches, 4 without a channel set.
  int SwitchCount() const override;
  // The connection dialog: a Boolean data channel or an instrument's
  // Boolean output; shown without choice unless enabled. True after OK.
  bool EditConnection(bool enable);
  // The switch settings; true after OK.
  bool EditSwitchSettings(bool allowNumberChange);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.menu = DesignOffer::kInvisibleMenu;
    return offer;
  }
  bool NumberChangeAllowed();
  int LowestFreeNumber();
  void ShowNumber();
  void WriteRow(CRecSwitch& row) const;
};

}  // namespace design
