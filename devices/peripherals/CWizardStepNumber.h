// The wizard's step number: a blue disc in the corner of the wizard picture
// with the current step (counted from 1), or "End" on the last step.
#pragma once

#include "mfc/CBrush.h"
#include "mfc/CFont.h"
#include "mfc/CPen.h"
#include "mfc/CWnd.h"

class CWizardStepNumber : public CWnd {
 public:
  static constexpr int kSize = 80;
  static constexpr COLORREF kPenColour = 0xE60000;
  static constexpr COLORREF kDiscColour = 0xC80000;

  // Reads the wizard's step index and last step index whenever it paints.
  CWizardStepNumber(const int& stepIndex, const int& lastStepIndex);

  // A child of `parent` of the painter's size, its top-left corner at `topLeft`.
  BOOL Create(CWnd* parent, POINT topLeft);
  // "1", "2", ... or "End".
  CString Text() const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  const int& stepIndex_;
  const int& lastStepIndex_;
  CFont big_;
  CFont small_;
  CPen pen_;
  CBrush brush_;
};
