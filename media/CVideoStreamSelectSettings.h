// The play list of a video stream instrument put together from the video
// library: the library on the left, the play list on the right, with Add,
// Delete and the two moves. YouTube links and other entries never mix in
// one play list.
#pragma once

#include <vector>

#include "CVideoList.h"
#include "IVideoListOwner.h"
#include "mfc/CDialog.h"

class CVideoStreamSelectSettings : public CDialog, public IVideoListOwner {
 public:
  enum { IDD = 8674 };
  enum : int {
    kTypeLabel = 8647,
    kTypeChoice = 8648,
    kHint = 8649,
    kPictureView = 8650,
    kLibraryFrame = 8659,
    kPlaylistLabel = 4642,
    kPlaylistFrame = 4627,
    kAdd = 8360,
    kDelete = 4004,
    kPrevious = 8377,
    kNext = 8378,
  };
  // The buttons' icons among the program's pictures.
  enum : int { kNextIcon = 3239, kPreviousIcon = 3240, kAddIcon = 3242, kDeleteIcon = 3243 };

  // library: the catalogue the lists show (the program's when null).
  CVideoStreamSelectSettings(CWnd* parent, CMediaLibrary* library = nullptr);

  std::vector<CString> m_playlist;
  COLORREF m_backgroundColor = RGB(0, 0, 0);

  CVideoList& LibraryList() { return m_library; }
  CVideoList& PlaylistList() { return m_list; }

  void OnVideoSelected(CVideoList* list, const TMediaItem& entry) override;
  void OnVideoDoubleClicked(CVideoList* list, const TMediaItem& entry) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPictureView();
  afx_msg void OnTypeChange();
  afx_msg void OnAdd();
  afx_msg void OnDelete() { m_list.DeleteSelected(true); }
  afx_msg void OnPrevious() { m_list.MoveSelectedUp(); }
  afx_msg void OnNext() { m_list.MoveSelectedDown(); }
  DECLARE_MESSAGE_MAP()

 private:
  CVideoList m_library;
  CVideoList m_list;
};
