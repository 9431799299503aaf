// The link instrument (type 11): a small logic element of a screen that
// combines the on/off output states of up to five other instruments with
// AND or OR, each input optionally inverted, and turns the result into its
// own output state through a timing machine (start or repeat delay, stop
// delay, limited duration, non-responsive time). It is evaluated once per
// delivery tick through a clock input and shows only its name and a
// picture in a window of fixed size.
#pragma once

#include <array>
#include <cstdint>

#include "instruments/CInstrument.h"
#include "mfc/CStatic.h"

class ActionConnections;
class CMenu;
class CRecLinkInfo;

class CLinkInstrument : public CInstrument {
 public:
  static constexpr int kType = 11;
  static constexpr UINT kTemplateId = 7007;
  static constexpr int kNameLabelId = 8013;
  static constexpr int kPictureId = 8303;
  static constexpr int kInputCount = 5;
  static constexpr int kWidth = 52;
  static constexpr int kHeight = 64;
  enum Mode : std::uint8_t { kUnlimited = 0, kImpulse = 1, kLimited = 2 };
  enum Command : int { kEditSettings = 8081, kEditSettingsDesign = 6002, kHide = 8066 };

  explicit CLinkInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  CRect SnapDefaultRect(CRect& rect) override;
  void StartDisplay() override;
  void RefreshFromSettings() override;
  int GetInstrumentType() override { return kType; }
  bool HasThreshold() override { return true; }
  bool IsNonVisual() override { return true; }
  bool GetDataInput(int index, InputDescriptor& input) override;
  bool IsOutputActive() override { return m_anyInputActive; }

  // One evaluation at session time t (seconds): the inputs combined and the
  // timing machine stepped.
  virtual void UpdateLinkOutput(double t);
  // Records a change of the output state as the link's one crossing of the
  // tick, so that instruments following the link see it.
  void ReportOutputChange(double t);
  // The tick of the clock input: what the session window calls once per
  // delivery tick with the session time.
  void OnTick(double t);
  bool SaveLinkRow();
  // The whole row, from the members: what LoadFromDatabase reads.
  void WriteLinkRow(CRecLinkInfo& row) const;
  void ShowLinkName();
  // The settings dialog; after OK (true) the edited values are taken back
  // and stored, and the inputs are resolved again at the next start.
  // Cancel (false) changes nothing. The designer lends its sources, which
  // the main program only shows.
  bool EditSettings(ActionConnections* sources = nullptr);
  HMENU BuildContextMenu(CMenu& menu);

  // Settings.
  std::array<int, kInputCount> m_inputIds{};
  std::array<CString, kInputCount> m_inputNames;
  std::array<bool, kInputCount> m_inputNot{};
  std::array<bool, kInputCount> m_inputIgnored{};
  std::array<CInstrument*, kInputCount> m_inputs{};
  bool m_operandAnd = true;
  std::uint8_t m_mode = kUnlimited;
  double m_startDelay = 0.0;
  double m_stopDelay = 0.0;
  double m_duration = 0.0;
  double m_notResponsive = 0.0;

  // Timing state.
  bool m_armed = false;
  bool m_previousCondition = false;
  bool m_nonResponsive = false;
  bool m_active = false;
  double m_activationTime = 0.0;
  double m_delayStart = 0.0;
  bool m_anyInputActive = false;
  // The link's row is in the screen file (it was loaded from it); a link
  // that was not gets a new row when it is saved.
  bool m_rowStored = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static void OnClock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  bool Considered(int input) const { return !m_inputIgnored[input] && m_inputs[input]; }
  void ResolveInputs();
  void UpdateAnyInputActive();
  bool CombinedCondition() const;
  void Release(double t);
  void StepImpulse(bool condition, double t);
  void StepInactive(bool condition, double t);
  void StepActive(bool condition, double t);
  void OnContextMenu(CPoint point);

  CStatic m_nameLabel;
  CStatic m_picture;
};
