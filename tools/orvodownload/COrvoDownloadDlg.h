// The download tool's main window: the recorders within reach, the
// sessions stored on the open one, their download into session files and
// their deletion, with a status line and a status bar showing a message,
// the download's progress and its percentage.
//
// Besides the window's own thread, a status thread writes the status line
// every third of a second, a scan thread looks for recorders, an open thread
// opens one, and the wearable library calls back on threads of its own.
// None of them touches the window: each hands over through a message
// posted to it, handled here on the window's thread. What they share lives
// in a block that outlives the window while a detached thread still holds it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DownloadStatus.h"
#include "devices/wearable/api/OrvoApi.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"
#include "mfc/CListCtrl.h"
#include "mfc/CProgressCtrl.h"
#include "mfc/CStatusBar.h"

class COrvoDownloadDlg : public CDialog {
 public:
  enum { IDD = 102 };
  enum : int {
    kDeviceList = 1000, kRefresh = 1001, kOpen = 1002, kClose = 1003, kSessionList = 1004, kDelete = 1005,
    kDeleteAll = 1006, kRaw = 1008, kStopDownload = 1009, kProgress = 1010, kPercent = 1011, kDefaultFolder = 1013,
    kDeviceLabel = 1016, kSessionLabel = 1017, kStatusLine = 1022,
  };
  // The status bar's panes: the message, the progress bar, the percentage.
  static constexpr UINT kIndicators[] = {127, 107, 105};
  // Messages of the window.
  static constexpr UINT kShowStatusLine = WM_USER + 5;   // 1029
  static constexpr UINT kDownloadEvent = 2025;           // wParam status block, lParam callback type
  static constexpr UINT kConnectionNotice = 2026;        // wParam 1: the lost-connection notice
  static constexpr UINT kSelectDevice = 2028;            // wParam: entry of the device list
  static constexpr UINT kScanFinished = WM_APP + 1;      // lParam: the recorders found (ScanResult*)
  static constexpr UINT kConnectionLost = WM_APP + 2;
  static constexpr int kNoDevice = -1;
  // The session list's column that tells a row's download.
  static constexpr int kStatusColumn = 3;

  explicit COrvoDownloadDlg(CWnd* parent = nullptr);
  ~COrvoDownloadDlg() override;

  DownloadState State() const { return shared_->status.State(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnShowStatusLine(WPARAM, LPARAM);
  afx_msg LRESULT OnDownloadEvent(WPARAM, LPARAM type);
  afx_msg LRESULT OnConnectionNotice(WPARAM show, LPARAM);
  afx_msg LRESULT OnSelectDeviceMessage(WPARAM index, LPARAM);
  afx_msg LRESULT OnScanFinished(WPARAM, LPARAM result);
  afx_msg LRESULT OnConnectionLost(WPARAM, LPARAM);
  afx_msg LRESULT OnDropFiles(WPARAM drop, LPARAM);
  afx_msg void OnDeviceSelected();
  afx_msg void OnRefresh();
  afx_msg void OnCloseCommand();
  afx_msg void OnRaw();
  afx_msg void OnStopDownload();
  afx_msg void OnDelete();
  afx_msg void OnDeleteAll();
  afx_msg void OnDefaultFolder();
  DECLARE_MESSAGE_MAP()

 public:
  // What the window's threads and the library's callbacks share.
  struct Shared {
    DownloadStatus status;
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> busy{false};
    std::atomic<bool> retrying{false};
    int dots = 0;  // the status thread's alone
    std::mutex scanMutex;
    std::condition_variable scanWake;
    // Hands a message to the window; false once it is gone.
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  };
  struct ScanEntry {
    CString name;
    int index = 0;
  };
  using ScanResult = std::vector<ScanEntry>;

 private:
  void CreateStatusBar();
  void SetTexts();
  void StartScan();
  void OpenSelectedDevice();
  void CloseDevice();
  void ListStoredSessions();
  void DownloadSelectedSessions();
  bool DownloadOne(int row);
  void ClearSelectedStatus();
  std::vector<int> SelectedRows() const;
  void Enable(std::initializer_list<int> ids, bool on);
  void EnableAfterOpening(bool opened);
  void SetBusy(bool on) { shared_->busy = on; }
  int Box(int text, int caption, UINT type);

  static void StatusLoop(std::shared_ptr<Shared> shared);
  static void ScanLoop(std::shared_ptr<Shared> shared);
  static void OnDeviceEvent(ORVO_DEVICE device, int32_t code, intptr_t value, void* user);
  static void OnDownloadProgress(int32_t type, float value, void* user);

  std::shared_ptr<Shared> shared_;
  CListBox devices_;
  CListCtrl sessions_;
  CProgressCtrl progress_;
  CStatusBar statusBar_;
  CString percentText_;
  CString deviceLabel_;
  int device_ = kNoDevice;
  bool continueQueue_ = false;
  int downloadRow_ = -1;
  std::thread statusThread_;
  std::mutex exitMutex_;
  std::mt19937 random_;
};
