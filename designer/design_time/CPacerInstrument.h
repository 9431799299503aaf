// The breathing pacer on the canvas: the shared class with its design-time
// operations in front of it. A new pacer follows a data channel or, when
// the user declines one, runs on its own rates; the designer's load keeps
// its channel and settles its timing, and its save writes the whole row.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "instruments/CPacerInstrument.h"

namespace design {

class CPacerInstrument : public ::CPacerInstrument {
 public:
  using ::CPacerInstrument::CPacerInstrument;
  // The computations of a pacer's channel in template work: any value.
  static constexpr int kComputationKind = 0;

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool SaveToDatabase() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // An independent pacer needs no input.
  bool HasInputsConnected() override { return !ChannelConnection || ChannelNumber != 0; }
  // The cycle at the target rate (a pacer that follows a channel or breathes
  // stably starts there, a stepping one at its start rate), redrawn. The
  // stored durations and rates stay as they are: the designer saves them.
  void RecalculateTiming();
  // Command 6002: the pacer's settings; true after OK.
  bool EditDesignSettings();
  // Command 6003: a channel again, or none.
  void OnSetChannels();
  // Command 6004: the channel the pacer follows.
  void OnShowConnectedChannels();
  // Command 6006: the feedback sound; the switch is kept for the save.
  void OnSound();
  // What "Show Connected Channel(s)" shows of a pacer (the beat pacer's
  // too, which names an independent one differently): in template editing
  // the computations of a connected pacer, else the channel it follows.
  static void ShowConnections(CInstrument& pacer, bool connected, int channel, const CString& description,
                              int independentText);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void TimeLoadedPacer() override;

 private:
  DesignOffer Offer();
  // The rate the preview's cycle is drawn at: a row without a usable
  // target rate is drawn at the default one and stored as it was.
  double PreviewRate() const;
  // The breath curve and its symbol in the pacer's look and cycle.
  void RedrawCurve();
  // "Do you want to connect the pacer to a data channel?"
  bool AskForChannel();
  bool ShowChannelComputations();
  // The chart in the background's and the curve's colours.
  void ShowColors();
};

}  // namespace design
