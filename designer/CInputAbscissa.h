// The number the line template editor shifts or repeats the points chosen in
// its table by, with its sense: the axis a shift moves (mode 1), or whether
// a repeated pattern starts at the value itself or that far after the first
// chosen point (mode 0).
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"

class CInputAbscissa : public CDialog {
 public:
  enum { IDD = 423 };
  enum : int { kPromptId = 1007, kValueId = 1006, kFirstChoiceId = 1563, kSecondChoiceId = 1564, kGroupId = 1565 };
  enum Mode : int { kRepeat = 0, kShift = 1 };
  // The choices: a shift moves the ordinates or the abscissas; a repeat
  // starts at the value or that far after the first chosen point.
  enum Choice : int { kOrdinates = 0, kAbscissas = 1, kAbsolute = 0, kRelative = 1 };

  CInputAbscissa(int mode, CWnd* parent);

  int PointCount = 0;
  int ChoiceMade = 0;
  double Value = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int m_mode;
  CNumEdit m_value;
};
