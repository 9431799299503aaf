// The filled graph on the canvas: the shared class with the designer's menu
// and shared handlers in front of it, and its design-time operations: made
// with a channel in the canvas's colours, set up through its settings
// dialog, shown with a preview curve, deleted with its row. It loads
// through the shared loader, whose channel check answers every channel
// present on the canvas, and then does the template work on its channel.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CFilledGraphInstrument.h"

struct FilledGraphValues;

namespace design {

class CFilledGraphInstrument : public ::CFilledGraphInstrument {
 public:
  using ::CFilledGraphInstrument::CFilledGraphInstrument;
  static constexpr int kComputationKind = 30;
  static constexpr UINT kDesignSettings = 6002;

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return m_channel != 0 && !(m_inhibitByChannel && m_inhibitId == 0); }
  bool IsIndependentOf(int controlId) override { return m_inhibitByChannel || m_inhibitId != controlId; }
  void OnSourceRenamed(int controlId, const CString& name) override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // The whole row, found or added.
  bool SaveToDatabase() override;
  int GetOutputCount() override { return 1; }
  CString GetOutputName() override { return m_channelDescription; }
  // A new time frame: the time axis and the preview over it, which the
  // new window emptied.
  void ResetTimeAxis() override;
  // Command 6002: the filled graph's settings; true after OK, when the
  // instrument holds them and is drawn again.
  bool EditDesignSettings();
  // The settings as the dialog edits them, and back.
  void TakeValues(FilledGraphValues& values) const;
  void ApplyValues(const FilledGraphValues& values);
  // The chart from the settings: template lines, scale, colours, grid,
  // threshold line, preview and name.
  void RedrawFromSettings();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
  void OnColorCommand(UINT command);
};

}  // namespace design
