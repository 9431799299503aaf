// The list of video library entries with their thumbnails. In library mode
// it mirrors the whole library (following its change notices), filters by
// kind, sorts by column, takes files and YouTube links dropped from other
// programs, and its Add, Edit and Delete change the library. In play-list
// mode it holds its own ordered copies, which never mix YouTube links with
// other entries. In picture view it marks selected rows with a check mark,
// YouTube links with a badge and thumbnails with a shadow; any list drags
// its selected rows to another (or into its own play list) with the mouse,
// showing where they will go with an insert mark.
#pragma once

#include <map>
#include <vector>

#include "CMediaLibrary.h"
#include "IVideoListOwner.h"
#include "TMediaItem.h"
#include "mfc/CImageList.h"
#include "mfc/CListCtrl.h"
#include "mfc/COleDropTarget.h"

class CVideoList : public CListCtrl {
 public:
  enum : int { kAllEntries = 0, kLocalFiles = 1, kLinks = 2 };

  // library: the catalogue the list shows (the program's when null).
  explicit CVideoList(CMediaLibrary* library = nullptr);
  ~CVideoList() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, bool playlistMode, UINT id = 0);
  void SetOwner(IVideoListOwner* owner) { m_owner = owner; }
  void SetPictureView(bool on);
  void ApplyTypeFilter(int filter, bool force);
  void ReloadFromLibrary();
  void LoadPlaylist(const std::vector<CString>& ids);
  bool AppendEntry(const TMediaItem& entry, bool select);
  bool AddById(const CString& id);
  void AddNewEntry();
  void EditSelected();
  void DeleteSelected(bool confirm);
  // Removes the row (and in library mode its entry from the library); false
  // when the library could not remove it.
  bool DeleteItem(int row);
  void MoveSelectedUp();
  void MoveSelectedDown();
  void SwapItems(int a, int b);
  void SelectById(const CString& id);
  // Puts entries into a play list at a row position, as a drop of rows
  // dragged from source does (moving them when source is this list).
  void InsertEntries(CVideoList* source, const std::vector<TMediaItem>& entries, int position);
  std::vector<TMediaItem> GetSelectedEntries() const;
  std::vector<int> GetSelectedRows() const;

  // What another program dropped (library mode).
  void DropFiles(const std::vector<CString>& paths);
  // True when the text named a YouTube video.
  bool DropText(const CString& text);

  // The catalogue the list shows.
  CMediaLibrary& Library() const { return m_library ? *m_library : CMediaLibrary::Instance(); }
  bool IsPlaylist() const { return m_playlist; }
  const std::vector<TMediaItem>& Sequence() const { return m_sequence; }
  int SortColumn() const { return m_sortColumn; }

  // A play list holds only YouTube links or only other entries.
  static bool MixingAllows(const std::vector<TMediaItem>& sequence, const TMediaItem& entry);
  // Hours, minutes and seconds, each of two digits at least.
  static CString DurationColumnText(double milliseconds);

  // How the drag picture of count thumbnails is tiled: columns, rows and
  // the size of one cell within 196 x 109.
  struct DragLayout {
    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
  };
  static DragLayout DragPictureLayout(int count);

  // Shows the insert mark for a drop at a point of this play list's client
  // area; a drop there puts rows at the answered position (-1: at the end).
  void ShowInsertMarkAt(CPoint point);
  void ClearInsertMark();
  int InsertPosition() const;
  bool IsDragging() const { return m_dragging; }

 protected:
  afx_msg LRESULT OnItemChangedNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnColumnClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnItemChanged(NMHDR* notice, LRESULT* result);
  afx_msg void OnDoubleClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnDestroy();
  afx_msg void OnCustomDraw(NMHDR* notice, LRESULT* result);
  afx_msg void OnBeginDrag(NMHDR* notice, LRESULT* result);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  void DrawItem(LPDRAWITEMSTRUCT) override {}
  DECLARE_MESSAGE_MAP()

 private:
  class CDropTarget : public COleDropTarget {
   public:
    explicit CDropTarget(CVideoList& list) : m_list(list) {}
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

   private:
    CVideoList& m_list;
  };

  void SetItemFromEntry(int row, const TMediaItem& entry);
  void Renumber();
  void Sort();
  const TMediaItem* EntryOfRow(int row) const;
  int RowOfEntry(const TMediaItem* entry) const;
  void ClearRows();
  bool IconView() const;
  void DrawOverlays(HDC dc, int row);
  void DrawInsertMark(HDC dc, int row);
  HBITMAP ComposeDragPicture() const;
  void EndDrag();

  CMediaLibrary* m_library;
  bool m_playlist = false;
  IVideoListOwner* m_owner = nullptr;
  MediaItems m_entries;
  std::vector<TMediaItem> m_sequence;
  int m_filter = kAllEntries;
  int m_sortColumn = 0;
  bool m_sortAscending[4] = {true, true, true, true};
  CImageList m_images;
  std::vector<HBITMAP> m_bitmaps;  // the images' bitmaps, by image index
  CDropTarget m_dropTarget{*this};

  // The overlays, made once.
  HBITMAP m_selectionMark = nullptr;
  HBITMAP m_webVideoBadge = nullptr;

  // A drag of this list's rows.
  bool m_dragging = false;
  CVideoList* m_dragTarget = nullptr;
  std::vector<CVideoList*> m_touched;  // lists that showed an insert mark
  CImageList m_dragImages;
  HBITMAP m_dragPicture = nullptr;
};
