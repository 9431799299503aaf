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
  // dropped (the main program drops it too). In template work a Boolean
  // data channel source turns into its computation, or is given by the
  // template's computation.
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
  // The settings, the connection items in template editing, and delete:
  // no duplicate, which would take this switch's number.
  DesignOffer Offer();
  // Commands 6003 and 6004, which only template editing offers.
  void ReselectConnection();
  void ShowConnection();
  // The computations of a Boolean data channel source; true after OK.
  bool ShowComputations();
  bool NumberChangeAllowed();
  int LowestFreeNumber();
  void ShowNumber();
  void WriteRow(CRecSwitch& row) const;
};

}  // namespace design
