// A page of the preferences: a child dialog shown in the preferences' tab
// control. It loads its controls from GlobalOptions when it is created and
// leaves its values in its members and controls for the dialog's OK.
#pragma once

#include "mfc/CDialog.h"

class COptionsPage : public CDialog {
 public:
  COptionsPage(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_nTemplateId(templateId) {}

  // Creates the page as a hidden child of the preferences dialog.
  virtual BOOL CreatePage(CWnd* parent);
  // The page's caption and every control text, from the language library.
  virtual void LoadTexts() = 0;
  // Whether the page may be left, or the dialog closed, now.
  virtual BOOL CanLeavePage() { return TRUE; }
  // The page's own work at OK; the dialog takes the values itself.
  virtual BOOL ApplyPage() { return TRUE; }

  // The tab text, set by LoadTexts.
  CString m_strCaption;

 protected:
  BOOL OnInitDialog() override;
  // Keys pass untranslated to the preferences dialog (Ctrl+Tab and its
  // sisters change the page).
  BOOL PreTranslateMessage(MSG* pMsg) override { return FALSE; }

 private:
  UINT m_nTemplateId;
};
