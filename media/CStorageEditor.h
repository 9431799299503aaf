// The video storage editor: the video library in one list (library mode),
// filtered by kind, shown as thumbnails or as a table, with Add, Edit and
// Delete; a double-click previews a local video or link, or plays a YouTube
// link in the page player, which may give the entry its thumbnail and
// duration. Opened by the launcher's and the session window's "Video
// Storage" commands.
#pragma once

#include "CVideoList.h"
#include "IVideoListOwner.h"
#include "mfc/CDialog.h"

// The library's "Video" and "Video\meta" folders in the data root, made when
// missing; false (after telling the user, over window) when one cannot be.
bool EnsureStorageFolders(CWnd* window);

class CStorageEditor : public CDialog, public IVideoListOwner {
 public:
  enum { IDD = 3244 };
  enum : int {
    kTypeLabel = 8647,
    kTypeChoice = 8648,
    kHint = 8649,
    kPictureView = 8650,
    kListFrame = 8659,
    kAdd = 8360,
    kEdit = 1110,
    kDelete = 4004,
    kClose = 4033,
  };

  // library: the catalogue to edit (the program's when null).
  explicit CStorageEditor(CWnd* parent, CMediaLibrary* library = nullptr);

  CVideoList& List() { return m_list; }

  void OnVideoSelected(CVideoList*, const TMediaItem&) override {}
  void OnVideoDoubleClicked(CVideoList* list, const TMediaItem& entry) override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPictureView();
  afx_msg void OnTypeChange();
  afx_msg void OnAdd();
  afx_msg void OnEdit();
  afx_msg void OnDelete();
  afx_msg void OnClose();
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void PlayWebVideo(const TMediaItem& entry);

  CVideoList m_list;
  bool m_busy = false;  // while the page player is open
};
