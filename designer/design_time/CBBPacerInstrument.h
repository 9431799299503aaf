// The binaural-beat pacer on the canvas: the shared class with its
// design-time operations in front of it. A new pacer follows a data channel
// or runs the three default phases, and is kept only when its settings are
// accepted; the designer's save writes the whole row.
#pragma once

#include <vector>

#include "designer/design_time/DesignOffer.h"
#include "instruments/CBBPacerInstrument.h"
#include "instruments/TBBeatInfo.h"

namespace design {

class CBBPacerInstrument : public ::CBBPacerInstrument {
 public:
  using ::CBBPacerInstrument::CBBPacerInstrument;
  static constexpr int kComputationKind = 0;

  // "Phase1" 18 to 10 Hz, "Phase2" at 10 Hz, "Phase3" 10 to 15 Hz, a
  // minute each.
  static std::vector<TBBeatInfo> DefaultPhases();

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool SaveToDatabase() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  bool HasInputsConnected() override { return !ChannelConnection || ChannelNumber != 0; }
  // Command 6002: the settings dialog of the pacer's mode; true after OK.
  bool EditDesignSettings();
  // Command 6003: a channel again, or none.
  void OnSetChannels();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
  bool AskForChannel();
  bool ShowChannelComputations();
  void ShowSettings();
};

}  // namespace design
