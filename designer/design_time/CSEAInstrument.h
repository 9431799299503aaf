// The synchronized event average on the canvas: the shared class with the
// designer's menu and shared handlers in front of it, and its design-time
// operations: made with up to four event-average channels on each axis
// whose event windows agree, its line colours, background and settings,
// deleted with its row, and shown with sample lines since the canvas has
// no data.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CSEAInstrument.h"

struct SEAValues;

namespace design {

class CSEAInstrument : public ::CSEAInstrument {
 public:
  using ::CSEAInstrument::CSEAInstrument;
  // The event-average channels, and the computations of a template.
  static constexpr int kComputationKind = 4;

  // The shared load, then the template work on the slots and the preview.
  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  // Up to four channels for Y1, then for Y2; false when the first choice
  // was cancelled.
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return YChannelCount > 0; }
  // Its row written whole, found or added.
  bool SaveToDatabase() override;
  void DeleteOwnRows(CADODatabase& screen) override;

  // Command 6000: the line colours; 6001: the background; 6002: the
  // settings; 6003: the channels again. True when something changed.
  bool EditLineColours();
  bool EditBackground();
  bool EditDesignSettings();
  bool ReselectChannels();
  // The event window of the channels from the channel set's settings
  // rows: a channel without a row is passed over, the others must agree.
  // False when they differ or the set cannot be read (both told), or when
  // no channel has a row (quietly).
  bool ReadEventTiming();
  // Sample lines: four points for the single channel, stepped lines
  // otherwise.
  void DrawDesignPreview();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The designer shows its own language library's texts.
  CString EventTimingText(int number) const override;
  // A screen's channels need their event window; a template's inputs are
  // worked on after the load.
  bool LoadEventWindow() override { return ConversionMode != 0 || ReadEventTiming(); }

 private:
  DesignOffer Offer();
  bool OnDesignCommand(UINT command);
  // An axis's channel choice into its slots; false when cancelled.
  bool ChooseAxis(int axis);
  int ConvertSlotsForTemplate();
  // The time before and after the event of the channel's settings row;
  // none without a row.
  static std::optional<std::pair<double, double>> ChannelEventWindow(CADODatabase& set, int channel);
  void ClearShadowUnlessSingle();
  // The slots the line colours dialog offers, in its order: the used ones,
  // or in template work each axis's first slot, the second axis only with
  // connections. None when the working file cannot tell them.
  std::optional<std::vector<int>> ColouredSlots();
  // In template work an axis is drawn by its first slot: a chosen axis
  // whose first slot has the background's colour gets the contrast colour.
  void ContrastTemplateAxes(bool y1Chosen, bool y2Chosen);
  bool ApplyingTemplate() const;
  // An applied template stored one line per axis: the further channels
  // chosen for an axis are drawn as wide as its first line, in the
  // contrast colour.
  void StyleLikeTheFirstLines();
  void Refresh(bool grid);
  void TakeValues(SEAValues& values) const;
  void ApplyValues(const SEAValues& values);
};

}  // namespace design
