// Where a video stream instrument is to start: the user picks a video of the
// play list and plays it to the position wanted. Files and links play in the
// render engine's player control (positions in seconds); YouTube links play
// in the video page with a small bar of its own (positions in milliseconds,
// whole seconds as the page reports them).
#pragma once

#include <vector>

#include "CVideoList.h"
#include "IVideoListOwner.h"
#include "RenderEngine/PlayerControl.h"
#include "VideoBookmarks.h"
#include "media/WebpaneApi.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CSliderCtrl.h"
#include "mfc/CStatic.h"

class CVideoStreamBookmark : public CDialog, public IVideoListOwner {
 public:
  enum { IDD = 8677 };
  enum : int {
    kPlayerArea = 8660,
    kPlaylistFrame = 4627,
    kPlayerId = 9001,
    kSeekSlider = 11002,
    kPlayButton = 11003,
    kPositionLabel = 11004,
    kDurationLabel = 11005,
    kPageMessage = 11024,
  };
  // How long PlayEntry waits for the page to report the video cued.
  static constexpr DWORD kCueWaitMs = 3000;

  // library: the catalogue the play list's entries come from (the
  // program's when null).
  CVideoStreamBookmark(CWnd* parent, CMediaLibrary* library = nullptr);
  ~CVideoStreamBookmark() override;

  COLORREF m_backgroundColor = RGB(0, 0, 0);
  std::vector<CString> m_playlist;
  CString m_mediaId;
  float m_position = 0.0f;
  // In: the unit the bookmark was stored in; out: the unit of m_position.
  PositionUnit m_positionUnit = PositionUnit::kUnknown;

  bool YouTubeMode() const { return m_youTube; }
  qz::Player_control& Player() { return m_player; }
  CVideoList& PlaylistList() { return m_list; }

  void OnVideoSelected(CVideoList* list, const TMediaItem& entry) override;
  void OnVideoDoubleClicked(CVideoList*, const TMediaItem&) override {}
  void PlayEntry(const TMediaItem& entry, float position);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPlayButton();
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg LRESULT OnPageMessage(WPARAM event, LPARAM data);
  DECLARE_MESSAGE_MAP()

 private:
  CMediaLibrary& Library() const;
  void CreatePage();
  void CreateControlBar(const CRect& area);
  static void SetTextIfChanged(CWnd& window, const CString& text);

  CMediaLibrary* m_library;
  CVideoList m_list;
  qz::Player_control m_player;
  CSliderCtrl m_slider;
  CButton m_button;
  CStatic m_positionText;
  CStatic m_durationText;
  QZR_WEBVIEW m_view = nullptr;
  bool m_youTube = false;
  bool m_cued = false;
  bool m_playing = false;
  bool m_loading = false;
};
