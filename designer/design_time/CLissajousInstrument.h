// The Lissajous instrument on the canvas: the shared class with the
// designer's menu and its design-time operations in front of it. It plots
// two channels against each other (a Lissajous plot) or one channel
// against itself a sample later (a Poincare plot), chosen through the
// connection dialog before its channels; its settings edit the scale, the
// trail or newest point, the grid and the damping.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CLissajousInstrument.h"

class CRecLissajous;
struct LissajousValues;

namespace design {

class CLissajousInstrument : public ::CLissajousInstrument {
 public:
  using ::CLissajousInstrument::CLissajousInstrument;
  static constexpr UINT kDesignSettings = 6002;
  static constexpr int kPoincareKind = 25;
  static constexpr int kLissajousKind = 0;

  // The plot kind, then one channel for a Poincare plot (kept in both
  // columns) or the X and Y channels; a new kind starts on the scale 0 to
  // 100. False, with the earlier kind and channels back, when a choice is
  // cancelled.
  bool ChooseInputs() override;
  int CreateAtDesignTime() override;
  // In template work each channel turns into a connection of its group
  // (1 the X or the one channel, 2 the Y channel), or is given by the
  // template's connections.
  int LoadFromDatabase(int controlId) override;
  // The connection dialog's two plots; true after OK.
  bool ChoosePlotKind();
  // Command 6002: the Lissajous settings; true after OK.
  bool EditDesignSettings();
  bool HasInputsConnected() override { return m_channel[0] != 0 && m_channel[1] != 0; }
  void DeleteOwnRows(CADODatabase& screen) override;
  // Its row whole, a new one for an instrument placed since the file was
  // opened.
  bool SaveToDatabase() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.signalColor = &m_foreColor;
    offer.showColors = [this] { ShowColors(); };
    offer.autoScaling = &m_autoScaling;
    offer.largeFont = &m_largeFont;
    offer.showFont = [this] { ApplyFontAndMargins(); };
    // The plot has no sound feedback.
    offer.soundless = true;
    return offer;
  }
  int InputCount() const { return OneChannel() ? 1 : 2; }
  int ChooseNewChannels();
  int ChooseComputations();
  // Command 6003: the plot kind and each channel's computations in
  // template editing, else the kind and the channels.
  void ReselectInputs();
  void ReselectComputations();
  bool ShowComputations(int group);
  // A new kind starts on the scale 0 to 100, the chart laid out for it.
  void StartNewKind();
  // The axes titled "x" and "y" in the contrast of the background.
  void ApplyAxisTitles();
  // The chart in the plot's colours and the titles in the background's
  // contrast, after a colour command.
  void ShowColors();
  // The chart after the settings: the series the plot kind and the newest
  // point ask for in their colours and sizes, the scale and the grid.
  void ShowSettings();
  void WriteRow(CRecLissajous& row) const;
  void TakeValues(LissajousValues& values);
  void ApplyValues(const LissajousValues& values);
};

}  // namespace design
