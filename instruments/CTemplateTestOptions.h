// A size edited with a spin control: the template width of a graph with a
// template curve (mode 1), or the point size of the Lissajous cloud with
// the size of its newest point (mode 2), or the test line of the template
// editor (mode 0): one line of 1 to 20 pixels, or two lines 1 to 2000 scale
// units apart. The caller presets the values and reads them back after OK.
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
  enum Mode : int { kTemplateEditor = 0, kTemplateWidth = 1, kPointSizes = 2 };
  static constexpr int kSmallest = 1;
  static constexpr int kLargest = 200;
  static constexpr int kWidestTestLine = 20;
  static constexpr int kWidestTestSpacing = 2000;
  static constexpr DWORD kTemplateWidthHelp = 121;
  static constexpr DWORD kPointSizesHelp = 216;
  // Where the dialog's numbered texts come from: the suite's library unless
  // the program that opens it keeps its own.
  using TextSource = CString (*)(int number);

  // instrument: named on the instrument line in mode 2 (may be null).
  CTemplateTestOptions(CWnd* parent, int mode, CInstrument* instrument = nullptr, TextSource texts = nullptr);

  int Width = 2;
  int SecondSize = 0;
  int TwoLines = 0;  // modes 0 and 1: the template is drawn as two lines

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnTwoLines();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void InitTemplateEditorForm();
  // The test line's range follows the two-lines box.
  void SetTestLineRange(bool twoLines, int position);

  int m_mode;
  CInstrument* m_instrument;
  TextSource m_texts;
  CSpinButtonCtrl m_widthSpin;
  CSpinButtonCtrl m_secondSpin;
};
