// The bar graph on the canvas: the shared class with the designer's menu and
// shared handlers in front of it, and its design-time operations: made with
// a channel, set up through the single-graph settings, deleted with its
// rows. It loads through the shared loader, whose channel check answers
// every channel present on the canvas.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CBargraphInstrument.h"

struct SingleGraphValues;

namespace design {

class CBargraphInstrument : public ::CBargraphInstrument {
 public:
  using ::CBargraphInstrument::CBargraphInstrument;
  // The computations a bar shows: a plain value.
  static constexpr int kComputationKind = 30;
  static constexpr UINT kDesignSettings = 6002;

  // The shared load, then the template work on the channel.
  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return m_channel != 0 && !(m_inhibit.byChannel && m_inhibit.id == 0); }
  // An inhibiting channel's number may equal a control id: only an
  // inhibiting instrument holds an instrument back or takes its new name.
  bool IsIndependentOf(int controlId) override { return m_inhibit.byChannel || m_inhibit.id != controlId; }
  void OnSourceRenamed(int controlId, const CString& name) override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // The whole [Bargraph] row, and the reference channel's row of a
  // threshold from a signal.
  bool SaveToDatabase() override;
  int GetOutputCount() override { return 1; }
  CString GetOutputName() override { return m_channelDescription; }
  // Command 6002: the single-graph settings; true after OK.
  bool EditDesignSettings();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
  // Moved and sized with the mouse wherever it is pressed.
  void LeaveMouseToControls();
  void TakeValues(SingleGraphValues& values);
  void ApplyValues(const SingleGraphValues& values);
};

}  // namespace design
