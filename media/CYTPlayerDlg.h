// Plays one YouTube link of the video library in the web view's video page
// and lets the user try the page's effects (size, tunnel vision, blur,
// opacity), seek, pause and take a snapshot. The dialog works on a copy of
// the entry: the snapshot becomes its thumbnail and the page's duration its
// duration, which the caller reads after the dialog closed.
#pragma once

#include "TMediaItem.h"
#include "media/WebpaneApi.h"
#include "mfc/CDialog.h"
#include "mfc/CSliderCtrl.h"

// The message the video page's events arrive with (wParam the event,
// lParam the progress data).
constexpr UINT WM_YT_PLAYER_EVENT = 11024;

class CYTPlayerDlg : public CDialog {
 public:
  enum { IDD = 3261 };
  enum : int {
    kPageArea = 4676,
    kPosition = 4672,
    kPlayPause = 4588,
    kPositionLabel = 8174,
    kDurationLabel = 8173,
    kActionsGroup = 8669,
    kSizeLabel = 8651,
    kOpacityLabel = 8652,
    kTunnelLabel = 8653,
    kBlurLabel = 8654,
    kVolume = 4673,
    kSpeed = 4674,
    kSize = 4675,
    kOpacity = 4677,
    kBlur = 4678,
    kTunnel = 4679,
    kSnapshot = 4682,
  };

  CYTPlayerDlg(CWnd* parent, TMediaItem entry, bool showSnapshot);

  // The entry copy with what the dialog learnt (thumbnail, duration).
  const TMediaItem& Entry() const { return m_entry; }
  // True once the page reported playing progress.
  bool ProgressSeen() const { return m_progressSeen; }
  bool IsBusy() const { return m_busy; }

  // Seconds as "hhh:mm:ss".
  static CString TimeText(int seconds);

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPlayPause();
  afx_msg void OnSnapshot();
  afx_msg void OnCloseButton();
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnPageEvent(WPARAM event, LPARAM data);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void SetUpSliders();
  void ShowTimes(int position, int duration);
  void OnProgress(int position, int duration);
  CSliderCtrl& Slider(int id);

  TMediaItem m_entry;
  const bool m_showSnapshot;
  bool m_busy = false;
  bool m_cued = false;
  bool m_progressSeen = false;
  bool m_playing = false;
  QZR_WEBVIEW m_view = nullptr;
  CSliderCtrl m_sliders[7];
};
