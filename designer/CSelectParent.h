// The parent of a child instrument (dialog 478): for the numeric child one
// of the earlier instruments that drive others, for the pacer child one of
// the earlier breathing pacers. Only instruments with a lower id are
// offered, so no instrument becomes its own or an earlier one's parent.
#pragma once

#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"

class CInstrument;
class SettingsCanvas;

class CSelectParent : public CDialog {
 public:
  enum { IDD = 478 };
  enum : int { kInstrumentId = 8485, kParents = 8200 };
  static constexpr DWORD kHelpContext = 40;
  static constexpr int kNumericChildType = 33;

  // The instrument is also the dialog's parent window; the canvas gives
  // the lists.
  CSelectParent(CInstrument* instrument, SettingsCanvas* canvas);

  // Set by the caller to the current parent; after OK the chosen one, with
  // the chosen entry's text.
  int m_parentId = 0;
  CString m_parentText;

  BOOL OnInitDialog() override;

 protected:
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SelectCurrentParent();

  CInstrument* m_instrument;
  SettingsCanvas* m_canvas;
  CComboBox m_parents;
};
