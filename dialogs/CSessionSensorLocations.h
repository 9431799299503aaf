// The sensor locations stored for the running session, read-only, in a
// window of its own beside the session window: one per session window,
// filled once when it opens. Closing it tells the owner, and the object
// deletes itself once its window is gone.
#pragma once

#include <functional>

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CSessionSensorLocations : public CDialog {
 public:
  enum { IDD = 3253 };
  enum : int { kListId = 4153 };

  // forget: the owner's, called when the window closes.
  CSessionSensorLocations(CWnd* owner, std::function<void()> forget);

  // Creates the window and fills it; false when the window could not be
  // made or the fill failed (the window is then left uncentred).
  bool CreateAndFill();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void PostNcDestroy() override;
  afx_msg void OnClose();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  bool Fill();
  void CentreOnScreen();

  CListCtrl m_list;
  CWnd* m_pOwner;
  std::function<void()> m_forget;
};
