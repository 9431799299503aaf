// The live control's hidden control panel: a modeless dialog that every
// control object makes, without an owner, on the thread that creates it.
//
// It is the window the control's notifications are posted to when no client
// thread is registered, and it hands each of them to the control, which
// raises the matching event on this thread. For a person it shows the
// control's version and a few sample-delay adjustment commands over all
// channels. OK, Cancel and closing only hide it: it lives as long as its
// control. It carries the control's notification-area icon, shown when the
// settings ask for it; a double click on the icon opens the panel.
#pragma once

#include "devices/live/CQZRTrayIcon.h"
#include "mfc/CComboBox.h"
#include "mfc/CDataExchange.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"

class CQZRLiveControl;

class CQZRLiveConfigDlg : public CDialog {
 public:
  enum { IDD = 1697 };
  static constexpr int kVersionId = 7175;
  static constexpr int kShowTrayIconId = 7172;
  static constexpr int kPriorityId = 7173;
  static constexpr int kInitSdaFiltersId = 7171;
  static constexpr int kGetSdaStateId = 7170;
  static constexpr int kActivateSdaId = 7168;
  static constexpr int kDeactivateSdaId = 7169;
  static constexpr int kOutputId = 7174;

  explicit CQZRLiveConfigDlg(CQZRLiveControl& control);
  // The window goes while the panel is whole, so that its own clean-up runs.
  ~CQZRLiveConfigDlg() override;

  // Makes the hidden window; false when it cannot be made.
  BOOL CreatePanel();
  // The registered message the tray icon calls back with.
  static UINT TrayNotificationMessage();
  // Any thread: the control's tray state changed.
  void SetTrayState(int32_t state) { m_TrayIcon.SetState(state); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnInitSdaFiltersClicked();
  afx_msg void OnGetSdaState();
  afx_msg void OnActivateSda();
  afx_msg void OnDeactivateSda();
  afx_msg LRESULT OnTrayNotification(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTrayTick(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  void SetSdaForAllChannels(bool active);
  // One output line for a channel: "Channel C ---( 07 ) " and the rest.
  CString ChannelLine(int32_t channel, const CString& rest) const;
  void AddOutput(const CString& line);

  CQZRLiveControl& m_Control;
  // The template's controls, each attached to an object of its own class.
  CComboBox m_Priorities;
  CListBox m_Output;
  CQZRTrayIcon m_TrayIcon;
};
