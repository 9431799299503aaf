// A push button with a tool tip of its own, made on first use; the client
// search window and the replay buttons use it.
#pragma once

#include <memory>

#include "mfc/CButton.h"
#include "mfc/CToolTipCtrl.h"

class CToolTipButton : public CButton {
 public:
  CToolTipButton();
  ~CToolTipButton() override;

  // Gives the button's one tool its text (nothing for a null text) and
  // activates or deactivates the tip.
  void SetTooltipText(LPCTSTR text, BOOL activate = TRUE);
  // The tip, once it exists.
  CToolTipCtrl* GetToolTip() { return m_pToolTip.get(); }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  void CreateToolTip();

  std::unique_ptr<CToolTipCtrl> m_pToolTip;
};
