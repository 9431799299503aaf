// The percentage instrument on the canvas: the shared class with the
// designer's menu and shared handlers in front of it, and its design-time
// operations: made with a channel and its settings, the calculation type
// it was designed with on loading, deleted with its row.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CPercentageInstrument.h"

struct PercentageValues;

namespace design {

class CPercentageInstrument : public ::CPercentageInstrument {
 public:
  using ::CPercentageInstrument::CPercentageInstrument;
  static constexpr int kComputationKind = 30;
  static constexpr UINT kDesignSettings = 6002;

  // The designer shows the calculation type the screen was designed with,
  // not the one a session last switched to; then the template work on the
  // channel.
  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return m_channel != 0 && !(m_inhibit.byChannel && m_inhibit.id == 0); }
  bool IsIndependentOf(int controlId) override { return m_inhibit.byChannel || m_inhibit.id != controlId; }
  void OnSourceRenamed(int controlId, const CString& name) override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // The whole [PercentageInstrument] row.
  bool SaveToDatabase() override;
  int GetOutputCount() override { return 1; }
  CString GetOutputName() override { return m_channelDescription; }
  // Command 6002: the percentage settings; true after OK.
  bool EditDesignSettings();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
  void ShowLook();
  void TakeValues(PercentageValues& values);
  void ApplyValues(const PercentageValues& values);
};

}  // namespace design
