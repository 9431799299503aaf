// Snapkeeper: makes sure every screen in the channel-set folders of the
// data root's Screens folder has its picture. After the user's Yes it runs
// the screen designer's open-and-save run on each screen without a ".jpg"
// beside it, one at a time, waiting for each, while the dialog counts the
// screens. It refuses to start while a screen designer runs, and a run
// without anybody at the screen ends as if the user said No.
#pragma once

#include <atomic>
#include <thread>

#include "mfc/CDialog.h"
#include "mfc/CProgressCtrl.h"

class CSnapkeeperDlg : public CDialog {
 public:
  enum { IDD = 102 };
  static constexpr int kPictureId = 1001;
  static constexpr int kMessageId = 1002;
  static constexpr int kProgressTextId = 1003;
  static constexpr int kProgressBarId = 1004;
  // The worker's progress message: wParam the running number, lParam 2;
  // lParam 1 at the end.
  static constexpr UINT kWorkerMessage = 0x8016;

  // unattended: nobody can answer Yes or No.
  explicit CSnapkeeperDlg(bool unattended, CWnd* owner = nullptr);
  ~CSnapkeeperDlg() override;

  static void RegisterTemplate();
  // Whether a process's program is a screen designer.
  static bool IsScreenDesignerRunning();
  // The screens counted by the last run.
  int Total() const { return m_nTotal; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void StartThumbnailThread();
  void ThumbnailThread();
  // Starts the designer on one screen and waits for it to end.
  void RunDesigner(const CString& screen, const CString& channelSet) const;
  void OnWorkerMessage(WPARAM number, LPARAM what);

  const bool m_bUnattended;
  CString m_strAppFolder;
  CString m_strDataRoot;
  std::atomic<int> m_nTotal{0};
  std::thread m_worker;
  CProgressCtrl m_progress;
  HBITMAP m_picture = nullptr;
};
