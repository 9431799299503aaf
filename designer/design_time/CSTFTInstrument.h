// The short-time Fourier transform on the canvas: the shared class with
// the designer's menu and shared handlers in front of it, and its
// design-time operations: made with a spectrogram channel and the block
// geometry its settings give (a fixed one while no channel tells), its
// colours and settings, deleted with its row.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CSTFTInstrument.h"

struct STFTValues;

namespace design {

class CSTFTInstrument : public ::CSTFTInstrument {
 public:
  using ::CSTFTInstrument::CSTFTInstrument;

  // The shared load, its cursors off.
  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return ChannelNumber != 0; }
  // Its row written whole, found or added.
  bool SaveToDatabase() override;
  void DeleteOwnRows(CADODatabase& screen) override;

  // The geometry of a spectrogram of one second at 256 samples per second
  // in 17 frames of 64 bins, for an instrument no channel tells.
  void SetDesignDefaults();
  // The three charts' cursors read values of a reviewed session; the canvas
  // has none, so they stay off there whatever session the program is in.
  void ShowChartTools(bool on);

  // Command 6000: the frequency and signal lines; 6001: the background;
  // 6002: the settings; 6003: the channel again. True when something
  // changed.
  bool EditLineColours();
  bool EditBackground();
  bool EditDesignSettings();
  bool ReselectChannel();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Without a channel, or without its rate (told), the fixed geometry.
  bool TakeChannelGeometry() override;
  // The template work on the row's channel, before the load takes its
  // geometry.
  int CheckChannelAtLoad() override;

 private:
  DesignOffer Offer();
  bool OnDesignCommand(UINT command);
  // Laid out and drawn as the shared class does, the cursors then off.
  void Redraw();
  void TakeValues(STFTValues& values) const;
  void ApplyValues(const STFTValues& values);
};

}  // namespace design
