// The designer's scale dialog. Its opener picks the form and presets the
// values, and reads them back after OK; nothing is stored here. The line
// template editor's form (mode 3) takes the end of the time or frequency
// axis and the amplitude range; the forms of the 3D, periodic and trend
// displays join it with their design-time settings.
//
// Focusline has a scale dialog of the same name for its trend reports; the
// designer links the suite's dialogs, so this one keeps to its namespace.
#pragma once

#include <cstdint>

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"

namespace design {

class CScaleSettings : public CDialog {
 public:
  enum { IDD = 254 };
  enum : int {
    kInstrumentLabelId = 8485,
    kFirstValueId = 1046, kFirstLabelId = 1047,
    kMinimumId = 1040, kMinimumLabelId = 1041,
    kMaximumId = 1042, kMaximumLabelId = 1043,
  };
  enum Mode : uint8_t { k3D = 0, kPeriodic = 1, kTrend = 2, kLineTemplate = 3 };
  static constexpr double kLargestMagnitude = 100000.0;

  explicit CScaleSettings(CWnd* owner);

  uint8_t Mode = kLineTemplate;
  double FirstValue = 0;
  double Minimum = 0;
  double Maximum = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The warning that refuses the values typed; 0 when they are taken.
  int RefusalOf(double first, double minimum, double maximum) const;

  CNumEdit m_first;
  CNumEdit m_minimum;
  CNumEdit m_maximum;
};

}  // namespace design
