/*
 * Creates the tip control on the first non-null text and feeds it the button's messages from
 * PreTranslateMessage.
 */
#include "datafiles/CToolTipButton.h"

namespace {

constexpr UINT_PTR kToolId = 1;

}  // namespace

CToolTipButton::CToolTipButton() = default;

CToolTipButton::~CToolTipButton() {
  // The tip's window is destroyed here, before the unique_ptr deletes its object.
  if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->DestroyWindow();
}

void CToolTipButton::CreateToolTip() {
  if (m_pToolTip) return;
  m_pToolTip = std::make_unique<CToolTipCtrl>();
  m_pToolTip->Create(this);
  m_pToolTip->Activate(TRUE);
}

void CToolTipButton::SetTooltipText(LPCTSTR text, BOOL activate) {
  if (!text) return;
  CreateToolTip();
  // The tool is added once, with the client rectangle of that moment; later calls change only the
  // text and the activation.
  if (m_pToolTip->GetToolCount() == 0) {
    CRect client;
    GetClientRect(&client);
    m_pToolTip->AddTool(this, text, &client, kToolId);
  }
  m_pToolTip->UpdateTipText(text, this, kToolId);
  m_pToolTip->Activate(activate);
}

BOOL CToolTipButton::PreTranslateMessage(MSG* pMsg) {
  // The tip sees the mouse over the button, so it shows when the mouse rests.
  if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->RelayEvent(pMsg);
  return CButton::PreTranslateMessage(pMsg);
}
