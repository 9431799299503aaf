#pragma once

#include "datafiles/CNumEdit.h"
#include "dialogs/CSettingsEditor.h"

// The constants of the channel a settings instrument shows: mode 0 one
// value (a local constant, or a general constant above channel 500), 1 a
// lower threshold (kept in the settings block) and an upper one (the
// channel's value), 2 the two coefficients of the settings block.
class CVCConstant : public CSettingsEditor {
 public:
  enum { IDD = 7041 };
  enum : int { kSingleId = 4348, kLowerLabelId = 4480, kLowerId = 4478, kUpperLabelId = 4481, kUpperId = 4479 };
  enum Mode : int { kSingle = 0, kThresholds = 1, kCoefficients = 2 };
  static constexpr float kLimit = 10000.0f;

  CVCConstant(ISettingsEditorOwner* owner, int mode);
  int Mode;

  void Apply() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

 private:
  void ApplySingle(double time);
  void ApplyThresholds(double time);
  void ApplyCoefficients(double time);

  CNumEdit m_single;
  CNumEdit m_lower;
  CNumEdit m_upper;
};
