// The z-score instrument on the canvas: the shared class with the
// designer's menu and shared handlers in front of it (its background
// colour stays with the shared class's own handler), and its design-time
// operations: made with a z-score channel, its font and settings, a sample
// frame to show them, deleted with its row like every other instrument.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CZScoreInstrument.h"

struct ZScoreValues;

namespace design {

class CZScoreInstrument : public ::CZScoreInstrument {
 public:
  using ::CZScoreInstrument::CZScoreInstrument;
  // The z-score channels, and the computations of a template.
  static constexpr int kComputationKind = 8;
  static constexpr UINT kDesignSettings = 6002;
  static constexpr UINT kDesignFont = 6008;

  // The shared load, then the template work on the channel.
  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return Channel != 0; }
  // Its row written whole, found or added.
  bool SaveToDatabase() override { return SaveAllSettings(); }
  void DeleteOwnRows(CADODatabase& screen) override;

  // Command 6008: the cells' font; 6002: the settings. True after OK.
  bool EditFont();
  bool EditDesignSettings();
  // Every cell shows a made-up value: value k of the frame is k / 100,
  // value 10 a large negative one.
  void ShowSampleFrame();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
  void TakeValues(ZScoreValues& values) const;
  void ApplyValues(const ZScoreValues& values);
};

}  // namespace design
