// A size edited with a spin control: the template width of a graph with a
// template curve (mode 1), or the point size of the Lissajous cloud with
// the size of its newest point (mode 2). The caller presets the values and
// reads them back after OK.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CInstrument;

class CTemplateTestOptions : public CDialog {
 public:
  enum { IDD = 7035 };
  enum : int {
    kTwoLinesId = 8108, kWidthEditId = 8109, kWidthSpinId = 8110, kWidthLabelId = 8111, kInstrumentLabelId = 8485,
    kSecondEditId = 8577, kSecondSpinId = 8578, kSecondLabelId = 8579,
  };
  enum Mode : int { kTemplateWidth = 1, kPointSizes = 2 };
  static constexpr int kSmallest = 1;
  static constexpr int kLargest = 200;

  // instrument: named on the instrument line in mode 2 (may be null).
  CTemplateTestOptions(CWnd* parent, int mode, CInstrument* instrument = nullptr);

  int Width = 2;
  int SecondSize = 0;
  int TwoLines = 0;  // mode 1: the template is drawn as two lines

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int m_mode;
  CInstrument* m_instrument;
  CSpinButtonCtrl m_widthSpin;
  CSpinButtonCtrl m_secondSpin;
};
