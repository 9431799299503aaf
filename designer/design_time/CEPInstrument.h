// The evoked-potential instrument on the canvas: the shared class with its
// design-time operations in front of it. A screen holds one; it takes an
// evoked-potential channel and the settings of its stimuli, whose kinds
// follow the channel's protocol. The designer's load needs no stimulus
// devices; its save writes the row, the picture groups and the files as
// the screen's components.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "instruments/CEPInstrument.h"

namespace design {

class CEPInstrument : public ::CEPInstrument {
 public:
  using ::CEPInstrument::CEPInstrument;
  static constexpr UINT kToolButton = 32952;
  static constexpr int kComputationKind = 7;

  // The stimuli a protocol uses get kind 0, the others -1.
  static void ResetStimulusKinds(EPSettings& settings);
  // After a new channel: the stimuli its protocol needs come into use, the
  // ones it has no room for go.
  static void AdjustStimulusKinds(EPSettings& settings);

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool SaveToDatabase() override;
  bool DeleteAtDesignTime() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  bool HasInputsConnected() override { return m_channel != 0; }
  std::optional<CString> SettingsQuestion() override;
  // Command 6003: another channel, its stimuli adjusted; the old channel
  // comes back when its settings are not confirmed.
  void OnSetChannels();
  // Command 6001: the background colour, the screen changed only by
  // another colour than the one it has.
  void EditBackground();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
  // The designer's load: a channel whose protocol is no longer the one the
  // stimuli were set for is taken off, in the row too, and the user told.
  void DropChannelOfOtherProtocol(CRecEPInstrument& row);
};

}  // namespace design
