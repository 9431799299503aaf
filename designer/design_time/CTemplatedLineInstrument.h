// The templated line on the canvas: the shared class with the designer's
// menu and shared handlers in front of it, and its design-time operations:
// made with a channel in the canvas's colours, set up through the
// single-graph settings (its curve read again from its file once, from its
// start), deleted with its row. It loads through the shared loader, whose
// channel check answers every channel present on the canvas; a curve whose
// file is gone is switched off with its name.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CTemplatedLineInstrument.h"

struct SingleGraphValues;

namespace design {

class CTemplatedLineInstrument : public ::CTemplatedLineInstrument {
 public:
  using ::CTemplatedLineInstrument::CTemplatedLineInstrument;
  static constexpr int kComputationKind = 30;
  static constexpr UINT kDesignSettings = 6002;

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override {
    return m_inputs[0].channel != 0 && !(m_inhibitByChannel && m_inhibitId == 0);
  }
  bool IsIndependentOf(int controlId) override { return m_inhibitByChannel || m_inhibitId != controlId; }
  void OnSourceRenamed(int controlId, const CString& name) override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // The whole row, found or added.
  bool SaveToDatabase() override;
  int GetOutputCount() override { return 1; }
  CString GetOutputName() override { return m_inputs[0].description; }
  // Command 6002: the single-graph settings; true after OK.
  bool EditDesignSettings();
  void TakeValues(SingleGraphValues& values) const;
  void ApplyValues(const SingleGraphValues& values);
  // The chart from the settings: series, curve, scale, trace and lines.
  void RedrawFromSettings();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
};

}  // namespace design
