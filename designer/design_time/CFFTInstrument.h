// The spectrum instrument on the canvas: the shared class with the
// designer's menu and shared handlers in front of it, and its design-time
// operations: made with one or two spectral channels of one window option,
// its frequency grid taken from the channel, set up through the spectrum
// settings and the band colours, deleted with its row, and shown with a
// random spectrum since the canvas has no data.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CFFTInstrument.h"

struct FFTValues;

namespace design {

class CFFTInstrument : public ::CFFTInstrument {
 public:
  using ::CFFTInstrument::CFFTInstrument;
  // A screen template's range was chosen for the grid of its time window,
  // not of a channel, so template work loads it as stored.
  bool KeepsStoredRange() const override;
  // A template laid over a set that has none of its computations keeps no
  // window: the widest grid stays open until channels are chosen.
  double LimitWithoutChannels() const override;
  // The computations of a spectrum in template work.
  static constexpr int kComputationKind = 2;
  // Without a channel a new instrument in template work takes this grid.
  static constexpr int kTemplateInputRate = 256;

  // The shared load, then the template work on both inputs and the
  // preview.
  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  // Input 1, then input 2 of the same window option and rate, or none.
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return m_channel[0] != 0; }
  // Its row written whole, found or added.
  bool SaveToDatabase() override;
  void DeleteOwnRows(CADODatabase& screen) override;

  // Command 6000: the band colours; 6001: the background, asked about
  // against every band; 6002: the settings; 6003: the inputs again. True
  // when something changed.
  bool EditBandColours();
  bool EditBackground();
  bool EditDesignSettings();
  bool ReselectChannels();

  // The grid of the input: its limit and step from the window option and
  // the input rate.
  void TakeGridFromInput();
  // A random spectrum on the chart, in the visible range; a block under
  // ten points is drawn flat.
  void DrawPreview();
  // The chart laid out again after a change of the settings or inputs,
  // with a new preview.
  void Relayout();
  // The points of the preview block less one, for the grid and the range.
  int PreviewBins() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The template work on the row's channels, where the load checks them:
  // while a screen becomes a template they turn into connections, while a
  // template is applied the connections give them, with their window.
  bool CheckChannelsAtLoad(int kind) override;

 private:
  DesignOffer Offer();
  bool OnDesignCommand(UINT command);
  bool m_convertedAtLoad = false;
  bool m_conversionFailed = false;
  int CreateForTemplate();
  void TakeValues(FFTValues& values) const;
  void ApplyValues(const FFTValues& values);
  CString BandLabel(int band) const;
};

}  // namespace design
