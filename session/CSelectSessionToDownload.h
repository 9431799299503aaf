// The sessions a recorder has stored, listed for the current client to take
// one: an encoder's memory card (the card import reads the chosen session's
// properties back after OK and imports it itself), a folder of wearable
// session files, or the wearable recorders that are switched on (both of
// these file the chosen session into the client's data and stay open for
// another).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "com/ComTypes.h"
#include "dialogs/CReviewListDialog.h"
#include "dialogs/TDownloadOutline.h"
#include "mfc/CListCtrl.h"
#include "mfc/CProgressCtrl.h"
#include "session/RecorderSessionItem.h"

class CSelectSessionToDownload : public CReviewListDialog, public CDownloadOutlineHolder {
 public:
  enum { IDD = 3034, kMenuId = 3173 };
  enum Source : int { kCardSource = 0, kFolderSource = 1, kWearableSource = 2 };
  enum ControlId : int {
    kSessionListId = 1022,
    kDeviceListId = 4126,
    kDevicesCaptionId = 4660,
    kHeaderId = 4285,
    kInformationId = 4288,
    kDeleteAllId = 4004,
    kUpdateId = 4189,
    kProgressId = 4661,
  };
  enum : UINT { kVersionCommand = 33097 };
  // Posted by the device bridge while a wearable session downloads.
  enum DownloadMessage : UINT {
    kDownloadProgress = 32802,    // lParam: percent done
    kDownloadRepeated = 32803,    // a block is asked for again
    kDownloadFirstBlock = 32804,
    kDownloadLastBlock = 32805,
  };
  enum DownloadState : int {
    kDownloadIdle = 0,
    kDownloadStarted = 1,
    kDownloadReceiving = 2,
    kDownloadFinished = 3,
    kDownloadCancelRequested = 4,
  };
  static constexpr int kInputCount = 10;  // inputs A to J

  CSelectSessionToDownload(CWnd* parent, int source);
  ~CSelectSessionToDownload() override;

  const int m_nSource;

  // The card session chosen (source 0), read by the creator after IDOK.
  DATE m_dtCardSessionDate = 0;  // possibly re-entered by the user
  float m_fCardSessionDuration = 0;
  int m_nRecordedProtocolType = 0;  // 9: the card carries a client number and initials
  int m_nRecordedEncoderModelType = 0;
  CString m_strSerialNumber;
  std::array<int, kInputCount> m_nInputSensorCodes;  // -1 where the input had no sensor
  int m_nSensorMask = -1;                             // bit n: input n had a sensor
  int m_nSelectedRow = -1;
  CString m_strCardClientInitials;
  int m_nCardClientNumber = 0;

  // The folder searched for wearable session files (source 1), set by the
  // creator before DoModal.
  CString m_strSessionFolder;

  int m_nSelectedDevice = -1;
  int m_nDownloadState = kDownloadIdle;

  TDownloadOutline& GetDownloadOutline() override { return m_outline; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDeleteAllSessions();
  afx_msg void OnUpdateDevices();
  afx_msg void OnSessionItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnDeviceItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnSessionDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnSessionManagerVersion();
  afx_msg LRESULT OnDownloadProgress(WPARAM, LPARAM percent);
  afx_msg LRESULT OnDownloadRepeated(WPARAM, LPARAM);
  afx_msg LRESULT OnDownloadFirstBlock(WPARAM, LPARAM);
  afx_msg LRESULT OnDownloadLastBlock(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The filing works on the dialog: its chosen item, outline, progress bar,
  // buttons and download state.
  friend void FileDownloadedSession(CSelectSessionToDownload& dialog);

  void SetDownloadDialogTexts();
  void ListCardSessions();
  void ListWearableSessions();
  std::vector<CString> SessionFileNames() const;
  void ListWearableDevices();
  bool OpenWearableDevices();
  bool OpenWearableSide();
  void FindWearableDevices();
  RecorderSessionItem* SessionItem(int row) const;
  void EnableDownloadButtons(bool enable);
  // Adds the session of the record at the row: 0 added, 1 not added (its
  // cycles do not fill its duration), 2 a row marked as an error.
  int AddWearableSessionRow(int row, const TWearableSessionFacts& facts);
  void ShowSelectedSessionInfo();
  bool TakeCardSession(int row);
  bool ReadCardSessionDate(int row, DATE& date);
  void TakeWearableSession(int row);
  void ForgetSessionItems();
  void CloseWearableSide();

  TDownloadOutline m_outline;
  CListCtrl m_sessionList;
  CListCtrl m_deviceList;
  CProgressCtrl m_progress;
  CString m_strHeader;
  CString m_strInformation;
  std::vector<std::unique_ptr<RecorderSessionItem>> m_items;
  bool m_bBridgeLoaded = false;
  // Set while the filing waits for a device download.
  bool m_bAwaitingDownload = false;
};
