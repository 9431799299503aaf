// Plays one local video or link of the video library in the engine's player
// control and lets the user try the engine's effects with four sliders
// (resizing, tunnel vision, blurring, pixelation). Nothing is stored.
#pragma once

#include "RenderEngine/PlayerControl.h"
#include "mfc/CDialog.h"
#include "mfc/CSliderCtrl.h"

class CVideoStreamPreview : public CDialog {
 public:
  enum { IDD = 8676 };
  enum : int {
    kPlayerArea = 8660,
    kActionsGroup = 8669,
    kResizeLabel = 8651,
    kPixelationLabel = 8652,
    kTunnelLabel = 8653,
    kBlurLabel = 8654,
    kResize = 8655,
    kTunnel = 8656,
    kPixelation = 8657,
    kBlur = 8658,
    kPlayerId = 9001,
  };

  explicit CVideoStreamPreview(CWnd* parent);

  CString m_path;
  COLORREF m_background = RGB(0, 0, 0);
  float m_startSeconds = 0;

  qz::Player_control& Player() { return m_player; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  qz::Player_control m_player;
  CSliderCtrl m_sliders[4];
};
