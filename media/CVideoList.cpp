/*
 * A list control shows media entries in one of two modes fixed at Create. In library mode the rows
 * stand for m_entries, a copy of the library's items by id that can be filtered and sorted; in
 * play list mode they stand for m_sequence, whose order is the user's. Each row's item data is the
 * address of its element in that container, so whatever moves or removes elements must renew or
 * remove the rows too. Additions and edits go to the library, whose change message brings them
 * back to the rows through OnItemChangedNotice. Dragging between lists ends in InsertEntries or
 * DeleteSelected, with the insert mark carrying the drop position.
 */
#include "CVideoList.h"

#include <algorithm>
#include <cmath>

#include "CEditVideo.h"
#include "ExtractVideoId.h"
#include "MediaPlaceholders.h"
#include "RenderEngine/CFreeImage.h"
#include "datafiles/Base64.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "gdi/CustomDraw.h"
#include "gdi/Gdi.h"
#include "mfc/MessageMap.h"
#include "win32/FileApi.h"
#include "win32/GlobalMemory.h"
#include "win32/Path.h"
#include "win32/ShellDrop.h"
#include "win32/Utf.h"

namespace {

// The watch address as people copy it without scheme and host: the site's
// domain, the watch path and the video parameter (20 characters).
constexpr LPCTSTR kBareWatchAddress = _T("youtube.com/watch?v=");
constexpr LPCTSTR kSecureHostPrefix = _T("https://www.");
// Room around each thumbnail in picture view, the name below it.
constexpr int kIconSpacingX = 220;
constexpr int kIconSpacingY = 160;

// The parameter is a copy, so the entry's own text keeps its case.
CString Upper(CString text) { return text.MakeUpper(); }

// Line breaks are stored as marks in the notes. Each mark becomes two dots, so "a{CR}{LF}b" shows
// as "a....b" on its single line.
CString NotesColumnText(CString notes) {
  notes.Replace(_T("{LF}"), _T(".."));
  notes.Replace(_T("{CR}"), _T(".."));
  return notes;
}

// The order of two entries by a column, ascending.
int CompareByColumn(const TMediaItem& a, const TMediaItem& b, int column) {
  switch (column) {
    case 0: return Upper(a.name).Compare(Upper(b.name));
    case 1: return Upper(a.notes).Compare(Upper(b.notes));
    case 2: return a.category.Compare(b.category);
    // Durations run the other way from the texts: the shorter entry compares as greater, so with
    // the ascending flag set 90 s stands before 60 s.
    default: return a.duration < b.duration ? 1 : (a.duration > b.duration ? -1 : 0);
  }
}

struct SortOrder {
  int column;
  bool ascending;
};

// The list hands over the item data of two rows, which are entry addresses, and the address of the
// SortOrder that Sort keeps on its stack.
int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM order) {
  const auto& sort = *reinterpret_cast<const SortOrder*>(order);
  const int result = CompareByColumn(*reinterpret_cast<const TMediaItem*>(first),
                                     *reinterpret_cast<const TMediaItem*>(second), sort.column);
  return sort.ascending ? result : -result;
}

// OnItemChangedNotice drops a change when this answers true, without updating its stored copy. A
// field the list comes to show or use must therefore be compared here as well.
bool SameForTheList(const TMediaItem& a, const TMediaItem& b) {
  return a.name == b.name && a.notes == b.notes && a.path == b.path && a.category == b.category &&
         a.thumbnail == b.thumbnail && a.tnpending == b.tnpending && a.duration == b.duration;
}

// A picture kept as Base64 text, as a bitmap; flipped when it must stand
// the other way up.
HBITMAP BitmapOfText(const CString& text) {
  // The caller owns the bitmap returned and has to delete it.
  Base64 serializer;
  CFreeImage picture;
  picture.SetSerializer(&serializer);
  picture.LoadFromText(win32::ToUtf8(text.GetString()));
  picture.ConvertTo32Bits();
  return picture.CreateBitmapHandle();
}

// Draws the bitmap at (x, y) leaving out the pixels of the key colour.
void DrawKeyed(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, COLORREF key) {
  if (bitmap == nullptr) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  TransparentBlt(dc, x, y, width, height, source, 0, 0, width, height, key);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back before the context is deleted.
  SelectObject(source, old);
  DeleteDC(source);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

bool IsFolder(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVideoList, CListCtrl)
  ON_MESSAGE(WM_MEDIA_ITEM_CHANGED, &CVideoList::OnItemChangedNotice)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CVideoList::OnColumnClick)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CVideoList::OnItemChanged)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CVideoList::OnDoubleClick)
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CVideoList::OnCustomDraw)
  ON_NOTIFY_REFLECT(LVN_BEGINDRAG, &CVideoList::OnBeginDrag)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CVideoList::CVideoList(CMediaLibrary* library)
    : m_library(library),
      m_selectionMark(BitmapOfText(SelectionMarkPicture())),
      m_webVideoBadge(BitmapOfText(WebVideoBadgePicture())) {}

CVideoList::~CVideoList() {
  // The window is destroyed here rather than in the base destructor, so that OnDestroy still runs
  // with this class's members alive. It also ends a drag in progress, which needs m_dragPicture.
  if (m_hWnd != nullptr) DestroyWindow();
  for (HBITMAP bitmap : {m_selectionMark, m_webVideoBadge, m_dragPicture})
    if (bitmap != nullptr) DeleteObject(bitmap);
}

BOOL CVideoList::Create(DWORD style, const RECT& rect, CWnd* parent, bool playlistMode, UINT id) {
  // Set before the window exists, because the rest of Create and the handlers branch on it.
  m_playlist = playlistMode;
  if (!CListCtrl::Create(style | WS_CLIPCHILDREN | LVS_SHOWSELALWAYS, rect, parent, id)) return FALSE;
  if (!m_playlist) {
    m_dropTarget.Register(this);
    DragAcceptFiles(m_hWnd, TRUE);
  } else {
    // LVS_ICON is zero, so taking LVS_REPORT away leaves picture view, whatever style the caller
    // passed.
    ModifyStyle(LVS_REPORT, 0);
  }
  SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Each pair is a text number and a column width; the order is the column numbering that
  // CompareByColumn and SetItemFromEntry use.
  const std::pair<int, int> columns[] = {{6066, 220}, {1025, 230}, {1275, 190}, {1261, 80}};
  for (int i = 0; i < 4; ++i) InsertColumn(i, LoadLangString(columns[i].first), LVCFMT_LEFT, columns[i].second);
  m_images.Create(kThumbnailWidth, kThumbnailHeight, ILC_COLOR24, 0, 4);
  SetImageList(&m_images, LVSIL_NORMAL);
  SetIconSpacing(kIconSpacingX, kIconSpacingY);
  if (!m_playlist) ReloadFromLibrary();
  // Registering comes last, so that change messages find the columns, the image list and the first
  // rows in place.
  Library().RegisterWindow(this);
  return TRUE;
}

// The drop target and the library registration go before the rows, so neither can bring in new
// entries during the clean-up. The base handler comes last because ClearRows still needs the list
// window.
void CVideoList::OnDestroy() {
  if (m_dragging) EndDrag();
  m_dropTarget.Revoke();
  Library().UnregisterWindow(this);
  ClearRows();
  m_images.DeleteImageList();
  CListCtrl::OnDestroy();
}

// ModifyStyle takes the styles to remove first and those to add second; picture view is what
// remains without LVS_REPORT.
void CVideoList::SetPictureView(bool on) { ModifyStyle(on ? LVS_REPORT : 0, on ? 0 : LVS_REPORT); }

void CVideoList::ClearRows() {
  // Rows go first, then the images, then the bitmaps: nothing may still show a bitmap when it is
  // deleted.
  DeleteAllItems();
  if (m_images.GetSafeHandle() != nullptr) m_images.SetImageCount(0);
  for (HBITMAP bitmap : m_bitmaps)
    if (bitmap != nullptr) DeleteObject(bitmap);
  m_bitmaps.clear();
}

// Fractions of a second are cut off and hours do not wrap: 3725900 ms is 3725 s, shown as
// "01:02:05", and 100 hours show as "100:00:00".
CString CVideoList::DurationColumnText(double milliseconds) {
  const long long seconds = static_cast<long long>(milliseconds / 1000);
  CString text;
  text.Format(_T("%02lld:%02lld:%02lld"), seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// Refreshes an existing row, or appends one when row equals the item count. The row keeps the
// address of entry, so callers must pass an element of m_entries or m_sequence, not a temporary.
void CVideoList::SetItemFromEntry(int row, const TMediaItem& entry) {
  HBITMAP bitmap = BitmapOfText(entry.thumbnail);
  int image = -1;
  if (row < GetItemCount()) {
    LVITEM item{LVIF_IMAGE, row};
    GetItem(&item);
    // The image number is read from the row and not taken to be the row number, since sorting and
    // deleting move rows while images stay where they are.
    image = item.iImage;
  }
  // The image list shows the bitmaps themselves: the list keeps them until
  // their image is replaced or the rows go.
  if (image >= 0 && image < static_cast<int>(m_bitmaps.size())) {
    m_images.Replace(image, bitmap, nullptr);
    if (m_bitmaps[image] != nullptr) DeleteObject(m_bitmaps[image]);
    m_bitmaps[image] = bitmap;
  } else {
    // The image's number is also the bitmap's place in m_bitmaps: image 2 makes the vector three
    // long.
    image = m_images.Add(bitmap, static_cast<HBITMAP>(nullptr));
    m_bitmaps.resize(static_cast<size_t>(image) + 1, nullptr);
    m_bitmaps[image] = bitmap;
  }
  if (GetItemCount() < row + 1) InsertItem(row, _T(""));
  SetItem(row, 0, LVIF_PARAM | LVIF_IMAGE, nullptr, image, 0, 0, reinterpret_cast<LPARAM>(&entry));
  SetItemText(row, 0, entry.name);
  SetItemText(row, 1, NotesColumnText(entry.notes));
  SetItemText(row, 2, entry.category);
  SetItemText(row, 3, DurationColumnText(entry.duration));
  RedrawItems(row, row);
}

const TMediaItem* CVideoList::EntryOfRow(int row) const {
  return reinterpret_cast<const TMediaItem*>(GetItemData(row));
}

// Compares addresses, not ids. -1 means that the entry has no row, as when the type filter hides
// it.
int CVideoList::RowOfEntry(const TMediaItem* entry) const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (EntryOfRow(row) == entry) return row;
  return -1;
}

// The sequence may have moved in memory: every row points at its element
// again.
void CVideoList::Renumber() {
  for (int row = 0; row < GetItemCount() && row < static_cast<int>(m_sequence.size()); ++row)
    SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_sequence[row]));
}

void CVideoList::ApplyTypeFilter(int filter, bool force) {
  // force is for callers whose entries changed under the same filter, such as ReloadFromLibrary.
  if (m_playlist || (filter == m_filter && !force)) return;
  m_filter = filter;
  ClearRows();
  for (const auto& [id, entry] : m_entries) {
    const bool local = entry.type == kMediaLocalFile;
    // Any other filter value shows all entries. kLinks covers whatever is not a local file, web
    // videos included.
    if ((filter == kLocalFiles && !local) || (filter == kLinks && local)) continue;
    SetItemFromEntry(GetItemCount(), entry);
  }
  Sort();
}

void CVideoList::ReloadFromLibrary() {
  if (m_playlist) return;
  Library().Rescan();
  // The assignment replaces the elements the rows point at, so the rows must be rebuilt at once;
  // the forced filter call below does that.
  m_entries = Library().GetItems();
  ApplyTypeFilter(m_filter, true);
  Library().EndRescan();
}

void CVideoList::Sort() {
  if (m_playlist) return;
  // The local order may be passed by address because SortItems finishes before it returns. Rows
  // carry their item data along, so m_entries itself is untouched.
  SortOrder order{m_sortColumn, m_sortAscending[m_sortColumn]};
  SortItems(CompareRows, reinterpret_cast<DWORD_PTR>(&order));
}

void CVideoList::OnColumnClick(NMHDR* notice, LRESULT* result) {
  const int column = reinterpret_cast<NMLISTVIEW*>(notice)->iSubItem;
  *result = 0;
  if (column < 0 || column > 3) return;
  // Each column remembers its own direction, and a click reverses it even when another column was
  // the sorted one.
  m_sortAscending[column] = !m_sortAscending[column];
  m_sortColumn = column;
  Sort();
}

// A play list holds either web videos alone or none at all. One holding a local file refuses a web
// video but takes another local file; an empty one takes either kind.
bool CVideoList::MixingAllows(const std::vector<TMediaItem>& sequence, const TMediaItem& entry) {
  if (sequence.empty()) return true;
  const bool webVideos =
      std::any_of(sequence.begin(), sequence.end(), [](const TMediaItem& e) { return e.type == kMediaWebVideo; });
  return webVideos == (entry.type == kMediaWebVideo);
}

bool CVideoList::AppendEntry(const TMediaItem& entry, bool select) {
  if (!m_playlist || !MixingAllows(m_sequence, entry)) return false;
  // Growing the vector can move its elements and leave the earlier rows with stale addresses.
  // Renumber has to come before the selection below, whose notice makes OnItemChanged read the
  // row's entry.
  m_sequence.push_back(entry);
  const int row = static_cast<int>(m_sequence.size()) - 1;
  SetItemFromEntry(row, m_sequence.back());
  Renumber();
  EnsureVisible(row, FALSE);
  if (select) SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  return true;
}

// False when the library does not know the id, or when AppendEntry refuses the entry.
bool CVideoList::AddById(const CString& id) {
  bool found = false;
  const TMediaItem entry = Library().GetItem(id, found);
  return found && AppendEntry(entry, false);
}

void CVideoList::LoadPlaylist(const std::vector<CString>& ids) {
  SendMessage(WM_SETREDRAW, FALSE);
  ClearRows();
  for (const CString& id : ids) AddById(id);
  SendMessage(WM_SETREDRAW, TRUE);
}

void CVideoList::AddNewEntry() {
  if (m_playlist) return;
  CEditVideo dialog(GetParent());
  if (dialog.DoModal() != IDOK) return;
  TMediaItem entry;
  dialog.GetEntry(entry);
  // No row is added here: it appears when the library's change message reaches
  // OnItemChangedNotice.
  Library().AddItem(entry);
}

void CVideoList::EditSelected() {
  const std::vector<TMediaItem> selected = GetSelectedEntries();
  if (selected.empty()) {
    ShowAppMessage(m_hWnd, LoadLangString(2667), MB_OK | MB_ICONWARNING);
    return;
  }
  CEditVideo dialog(GetParent());
  // With several rows selected, the topmost is the one edited.
  dialog.SetEntry(selected.front());
  if (dialog.DoModal() != IDOK) return;
  TMediaItem entry;
  dialog.GetEntry(entry);
  Library().UpdateItem(entry, kMediaUpdateEdit);
}

void CVideoList::DeleteSelected(bool confirm) {
  if (GetSelectedCount() == 0) return;
  if (confirm) {
    CString question;
    question.Format(LoadLangString(169), static_cast<int>(GetSelectedCount()));
    if (::MessageBox(m_hWnd, question, LoadLangString(429), MB_YESNO) == IDNO) return;
  }
  // The search starts from the top each time because a deletion shifts the rows below. A refused
  // deletion leaves its row selected, so without the break the same row would be found forever.
  for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(-1, LVNI_SELECTED))
    if (!DeleteItem(row)) break;
  if (m_playlist) Renumber();
}

bool CVideoList::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  const TMediaItem* entry = EntryOfRow(row);
  // The library decides first: if it refuses, the row and the stored entry both stay.
  if (!m_playlist && entry != nullptr && !Library().DeleteItem(*entry)) return false;
  // The id is copied while the entry can still be read; erasing below needs it after the row has
  // gone.
  const CString id = entry != nullptr ? entry->id : CString();
  CListCtrl::DeleteItem(row);
  if (m_playlist) {
    // In a play list the row number is the index in m_sequence. The row has already gone, so none
    // is left pointing at the erased element.
    m_sequence.erase(m_sequence.begin() + row);
    Renumber();
  } else {
    m_entries.erase(id);
  }
  // Nothing to arrange: the list places its icons by row order, so the rows
  // after this one close up by themselves.
  return true;
}

// Exchanges the contents of two rows and moves the selection from a to b, so a caller can follow
// an entry by passing its new place as b: SwapItems(3, 2) moves row 3 up and leaves row 2
// selected.
void CVideoList::SwapItems(int a, int b) {
  if (!m_playlist || a == b || a < 0 || b < 0 || a >= GetItemCount() || b >= GetItemCount()) return;
  std::swap(m_sequence[a], m_sequence[b]);
  Renumber();
  SetItemFromEntry(a, m_sequence[a]);
  SetItemFromEntry(b, m_sequence[b]);
  SetItemState(b, LVIS_SELECTED, LVIS_SELECTED);
  SetItemState(a, 0, LVIS_SELECTED);
  EnsureVisible(b, FALSE);
  SetFocus();
}

void CVideoList::MoveSelectedUp() {
  const std::vector<int> rows = GetSelectedRows();
  if (rows.empty() || GetItemCount() < 2) return;
  // Of several selected rows the topmost moves; the others lose their selection even when it is
  // already at the top.
  for (size_t i = 1; i < rows.size(); ++i) SetItemState(rows[i], 0, LVIS_SELECTED);
  if (rows.front() > 0) SwapItems(rows.front(), rows.front() - 1);
}

void CVideoList::MoveSelectedDown() {
  const std::vector<int> rows = GetSelectedRows();
  if (rows.empty() || GetItemCount() < 2) return;
  for (size_t i = 1; i < rows.size(); ++i) SetItemState(rows[i], 0, LVIS_SELECTED);
  if (rows.front() < GetItemCount() - 1) SwapItems(rows.front(), rows.front() + 1);
}

// An id that occurs more than once in a play list gets all its rows selected, and the selection
// mark ends on the last of them. Rows that do not match lose both selection and focus.
void CVideoList::SelectById(const CString& id) {
  for (int row = 0; row < GetItemCount(); ++row) {
    const TMediaItem* entry = EntryOfRow(row);
    const bool match = entry != nullptr && entry->id == id;
    SetItemState(row, match ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (match) {
      SetSelectionMark(row);
      EnsureVisible(row, FALSE);
    }
  }
}

void CVideoList::InsertEntries(CVideoList* source, const std::vector<TMediaItem>& entries, int position) {
  if (!m_playlist) return;
  if (source == this) {
    const std::vector<int> rows = GetSelectedRows();
    // Removing the dragged rows shifts the target up by the number of them above it. With A B C D
    // E, dropping B at position 4 removes row 1, makes the position 3 and ends as A C D B E.
    const int before = static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](int r) { return r < position; }));
    // From the bottom up, so the row numbers still to be deleted stay right. entries must be a
    // copy, as the sequence elements go here.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) DeleteItem(*row);
    position -= before;
  }
  // Clears the old selection so that the inserted rows end up as the selected ones.
  for (int row = 0; row < GetItemCount(); ++row) SetItemState(row, 0, LVIS_SELECTED);
  const int first = GetItemCount();
  int added = 0;
  for (const TMediaItem& entry : entries)
    if (AppendEntry(entry, true)) ++added;
  // The entries are now at the end, which is already right for an empty list or a position of -1.
  if (first == 0 || position < 0 || added == 0) return;
  // Each new row climbs by neighbour swaps, keeping the order of the group. With first 3, position
  // 1 and two added, row 3 climbs to 1 and then row 4 to 2; SwapItems takes the selection along.
  for (int k = 0; k < added; ++k)
    for (int row = first + k; row > position + k; --row) SwapItems(row, row - 1);
}

std::vector<int> CVideoList::GetSelectedRows() const {
  std::vector<int> rows;
  // Rows come out in ascending order, which the move methods and InsertEntries rely on.
  for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) rows.push_back(row);
  return rows;
}

// Answers copies, which stay valid when the rows or their elements are deleted afterwards.
std::vector<TMediaItem> CVideoList::GetSelectedEntries() const {
  std::vector<TMediaItem> entries;
  for (int row : GetSelectedRows())
    if (const TMediaItem* entry = EntryOfRow(row)) entries.push_back(*entry);
  return entries;
}

LRESULT CVideoList::OnItemChangedNotice(WPARAM wParam, LPARAM) {
  const TMediaItem& changed = *reinterpret_cast<const TMediaItem*>(wParam);
  if (m_playlist) {
    for (size_t i = 0; i < m_sequence.size(); ++i) {
      // A play list may hold the same entry several times, so the loop goes on after a match and
      // refreshes each occurrence.
      if (m_sequence[i].id != changed.id) continue;
      m_sequence[i] = changed;
      SetItemFromEntry(static_cast<int>(i), m_sequence[i]);
    }
    return 0;
  }
  const auto stored = m_entries.find(changed.id);
  if (stored != m_entries.end()) {
    if (SameForTheList(stored->second, changed)) return 0;
    stored->second = changed;
    // An entry hidden by the filter has no row; its stored copy is still updated, for the next
    // time the rows are built.
    const int row = RowOfEntry(&stored->second);
    if (row >= 0) SetItemFromEntry(row, stored->second);
    return 0;
  }
  // The row must point at the stored element, not at the message's entry. The new row goes to the
  // end and takes its sorted place at the next Sort.
  const TMediaItem& added = m_entries.emplace(changed.id, changed).first->second;
  SetItemFromEntry(GetItemCount(), added);
  EnsureVisible(GetItemCount() - 1, FALSE);
  return 0;
}

void CVideoList::OnItemChanged(NMHDR* notice, LRESULT* result) {
  const auto* change = reinterpret_cast<NMLISTVIEW*>(notice);
  *result = 0;
  // The control also sends this notice for focus changes and for deselection; the owner hears of a
  // row just when it turns from unselected to selected.
  const bool selected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
  if (!selected || m_owner == nullptr || change->iItem < 0) return;
  if (const TMediaItem* entry = EntryOfRow(change->iItem)) m_owner->OnVideoSelected(this, *entry);
}

void CVideoList::OnDoubleClick(NMHDR* notice, LRESULT* result) {
  const int row = reinterpret_cast<NMITEMACTIVATE*>(notice)->iItem;
  *result = 0;
  // A double-click on empty space comes with row -1.
  if (m_owner == nullptr || row < 0 || row >= GetItemCount()) return;
  if (const TMediaItem* entry = EntryOfRow(row)) m_owner->OnVideoDoubleClicked(this, *entry);
}

void CVideoList::DropFiles(const std::vector<CString>& dropped) {
  SendMessage(WM_SETREDRAW, FALSE);
  CString refused;
  for (const CString& given : dropped) {
    // Programs of this desktop hand over their own form of a path: the
    // library keeps the suite's, as its other entries have it.
    const CString path = given.Left(1) == _T("/") ? CString(win32::WindowsPath(win32::ToUtf8(given.GetString())).c_str())
                                                  : given;
    // Folders and files already in the library are passed over silently; files of other types are
    // gathered for one message at the end.
    if (IsFolder(path)) continue;
    if (!CMediaLibrary::IsMediaFile(path)) {
      refused += FileNameOfPath(path) + _T("\n");
      continue;
    }
    if (Library().HasItemWithPath(path)) continue;
    TMediaItem entry;
    entry.path = path;
    entry.name = FileTitleOfPath(path);
    entry.type = kMediaLocalFile;
    Library().AddItem(entry);
  }
  SendMessage(WM_SETREDRAW, TRUE);
  if (!refused.IsEmpty())
    ShowAppMessage(m_hWnd, LoadLangString(2666) + _T("\n") + LoadLangString(2681) + refused, MB_OK | MB_ICONWARNING);
}

bool CVideoList::DropText(const CString& dropped) {
  CString text = dropped;
  if (text.Left(20) == kBareWatchAddress) text = CString(kSecureHostPrefix) + text;
  const CString id = ExtractVideoId(text);
  // False lets OnDrop go on to the next format offered. A recognised entry starts with the video's
  // id as its name.
  if (id.IsEmpty()) return false;
  TMediaItem entry;
  entry.path = text;
  entry.name = id;
  entry.type = kMediaWebVideo;
  Library().AddItem(entry);
  return true;
}

BOOL CVideoList::CDropTarget::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) {
  FORMATETC format{};
  data->BeginEnumFormats();
  while (data->GetNextFormat(&format)) {
    if (format.cfFormat == CF_HDROP) {
      const auto drop = static_cast<HDROP>(data->GetGlobalData(CF_HDROP));
      std::vector<CString> paths;
      // The index 0xFFFFFFFF asks for the number of files instead of a name. The paths are copied
      // out before DragFinish releases the drop's memory.
      const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        TCHAR path[MAX_PATH] = {};
        DragQueryFile(drop, i, path, MAX_PATH);
        paths.emplace_back(path);
      }
      DragFinish(drop);
      m_list.DropFiles(paths);
      break;
    }
    if (format.cfFormat == CF_UNICODETEXT) {
      const CString text(win32::TextOfGlobal(data->GetGlobalData(CF_UNICODETEXT)));
      if (m_list.DropText(text)) break;
    }
  }
  return COleDropTarget::OnDrop(wnd, data, effect, point);
}

// LVS_ICON is zero and cannot be tested as a bit, so the whole type field is compared.
bool CVideoList::IconView() const { return (GetStyle() & LVS_TYPEMASK) == LVS_ICON; }

void CVideoList::OnCustomDraw(NMHDR* notice, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(notice);
  *result = CDRF_DODEFAULT;
  switch (draw->nmcd.dwDrawStage) {
    // The list sends the later drawing stages only on request: this answer asks for the item
    // stages, and the item's own answer asks for the post-paint stage in which DrawOverlays runs
    // on top of the finished item.
    case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT; return;
    case CDDS_ITEMPREPAINT:
      // The check mark shows the selection in picture view: the list draws
      // no highlight of its own over the thumbnail.
      if (IconView()) draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
      *result = CDRF_NOTIFYPOSTPAINT | CDRF_NOTIFYSUBITEMDRAW;
      return;
    case CDDS_ITEMPOSTPAINT: DrawOverlays(draw->nmcd.hdc, static_cast<int>(draw->nmcd.dwItemSpec)); return;
    default: return;
  }
}

void CVideoList::DrawOverlays(HDC dc, int row) {
  if (IconView()) {
    CRect icon;
    GetItemRect(row, &icon, LVIR_ICON);
    const CPoint centre = icon.CenterPoint();
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
      DrawKeyed(dc, m_selectionMark, centre.x - kSelectionMarkSide / 2, centre.y - kSelectionMarkSide / 2,
                kSelectionMarkSide, kSelectionMarkSide, RGB(255, 255, 255));
    }
    const TMediaItem* entry = EntryOfRow(row);
    if (entry != nullptr && entry->type == kMediaWebVideo)
      DrawKeyed(dc, m_webVideoBadge, icon.left, icon.top, kThumbnailWidth, kThumbnailHeight, kWebVideoBadgeKey);
  }
  DrawInsertMark(dc, row);
  if (!IconView()) return;
  CRect icon;
  GetItemRect(row, &icon, LVIR_ICON);
  const CPoint centre = icon.CenterPoint();
  // Five one-pixel steps from dark to light grey form a shadow along the right and bottom edges.
  // LineTo leaves out its end point, so both lines of a step end in one corner: measured from the
  // centre, (98, 54) for the first and (102, 58) for the last.
  static constexpr int kGreys[] = {50, 90, 130, 170, 210};
  for (int i = 0; i < 5; ++i) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(kGreys[i], kGreys[i], kGreys[i]));
    HGDIOBJ old = SelectObject(dc, pen);
    Line(dc, centre.x + 98 + i, centre.y - 50, centre.x + 98 + i, centre.y - 50 + 105 + i);
    Line(dc, centre.x - 93, centre.y + 54 + i, centre.x - 93 + 192 + i, centre.y + 54 + i);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

// A black line along the row's bottom (mark after it) or top (mark before
// it), with a small triangle at each end.
void CVideoList::DrawInsertMark(HDC dc, int row) {
  LVINSERTMARK mark{sizeof(LVINSERTMARK), 0, -1, 0};
  GetInsertMark(&mark);
  // Called for each row drawn; item -1, meaning no mark, matches none of them.
  if (mark.iItem != row) return;
  CRect bounds;
  GetItemRect(row, &bounds, LVIR_BOUNDS);
  // The rectangle's bottom lies just outside the row, hence the one pixel less.
  const int y = (mark.dwFlags & LVIM_AFTER) ? bounds.bottom - 1 : bounds.top;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Line(dc, bounds.left, y, bounds.right, y);
  constexpr int kLeg = 9;
  // kLeg / 2 is 4, so each triangle has an 8 pixel base on the row's edge and its tip 4 pixels
  // further in, on the line.
  const POINT left[] = {{bounds.left, y - kLeg / 2}, {bounds.left, y + kLeg / 2}, {bounds.left + kLeg / 2, y}};
  const POINT right[] = {{bounds.right - 1, y - kLeg / 2}, {bounds.right - 1, y + kLeg / 2},
                         {bounds.right - 1 - kLeg / 2, y}};
  Polygon(dc, left, 3);
  Polygon(dc, right, 3);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

CVideoList::DragLayout CVideoList::DragPictureLayout(int count) {
  DragLayout layout{};
  // A nearly square grid with the row count rounded up: 5 pictures give 2 columns and 3 rows, 3
  // pictures give 2 and 2. The minimum of one column keeps the divisions valid for a count of 0.
  layout.columns = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(count)))));
  layout.rows = (count + layout.columns - 1) / layout.columns;
  // The direction with more cells sets the cell size and the other side follows the thumbnail's
  // proportions, so the whole grid fits into one thumbnail.
  if (layout.columns < layout.rows) {
    layout.cellHeight = kThumbnailHeight / layout.rows;
    layout.cellWidth = layout.cellHeight * kThumbnailWidth / kThumbnailHeight;
  } else {
    layout.cellWidth = kThumbnailWidth / layout.columns;
    layout.cellHeight = layout.cellWidth * kThumbnailHeight / kThumbnailWidth;
  }
  return layout;
}

// The selected rows' thumbnails tiled left to right, top to bottom.
HBITMAP CVideoList::ComposeDragPicture() const {
  const std::vector<int> rows = GetSelectedRows();
  const DragLayout layout = DragPictureLayout(static_cast<int>(rows.size()));
  HDC screen = ::GetDC(nullptr);
  // Made from the screen's context because a new memory context holds a monochrome bitmap and
  // would yield one without colours.
  HBITMAP picture = CreateCompatibleBitmap(screen, kThumbnailWidth, kThumbnailHeight);
  HDC target = CreateCompatibleDC(screen);
  HDC source = CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ oldTarget = SelectObject(target, picture);
  const RECT all{0, 0, kThumbnailWidth, kThumbnailHeight};
  FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetStretchBltMode(target, HALFTONE);
  for (size_t i = 0; i < rows.size(); ++i) {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = rows[i];
    GetItem(&item);
    // A row without a picture leaves its cell white, and the others keep their places.
    if (item.iImage < 0 || item.iImage >= static_cast<int>(m_bitmaps.size()) || m_bitmaps[item.iImage] == nullptr)
      continue;
    const int column = static_cast<int>(i) % layout.columns, line = static_cast<int>(i) / layout.columns;
    HGDIOBJ oldSource = SelectObject(source, m_bitmaps[item.iImage]);
    StretchBlt(target, column * layout.cellWidth, line * layout.cellHeight, layout.cellWidth, layout.cellHeight,
               source, 0, 0, kThumbnailWidth, kThumbnailHeight, SRCCOPY);
    SelectObject(source, oldSource);
  }
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  return picture;
}

void CVideoList::OnBeginDrag(NMHDR* notice, LRESULT* result) {
  *result = 0;
  if (GetSelectedCount() == 0) return;
  SetCursor(LoadCursor(nullptr, IDC_NO));
  // Any picture left from before is freed first. The new one stays in m_dragPicture for the whole
  // drag, and EndDrag deletes it.
  if (m_dragPicture != nullptr) DeleteObject(m_dragPicture);
  m_dragPicture = ComposeDragPicture();
  m_dragImages.DeleteImageList();
  m_dragImages.Create(kThumbnailWidth, kThumbnailHeight, ILC_COLOR24, 1, 0);
  m_dragImages.Add(m_dragPicture, static_cast<HBITMAP>(nullptr));
  CPoint start = reinterpret_cast<NMLISTVIEW*>(notice)->ptAction;
  ClientToScreen(&start);
  m_dragImages.BeginDrag(0, CPoint(kThumbnailWidth / 2, kThumbnailHeight / 2));
  // A null window makes the drag image's coordinates screen coordinates, so OnMouseMove converts
  // the point before DragMove. The capture set below brings mouse moves and the button's release
  // here even over other windows.
  CImageList::DragEnter(nullptr, start);
  ::SetCapture(m_hWnd);
  m_dragging = true;
  m_dragTarget = nullptr;
  m_touched.clear();
}

void CVideoList::OnMouseMove(UINT flags, CPoint point) {
  if (!m_dragging) {
    CListCtrl::OnMouseMove(flags, point);
    return;
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  CImageList::DragMove(screen);
  CRect window;
  GetWindowRect(&window);
  if (screen.y < window.top) Scroll(CSize(0, -1));
  if (screen.y > window.bottom) Scroll(CSize(0, 1));
  // The cast gives null for any window that is not a CVideoList, which also means no drop is
  // possible there.
  auto* target = dynamic_cast<CVideoList*>(CWnd::FromHandlePermanent(::WindowFromPoint(screen)));
  if (target != m_dragTarget && m_dragTarget != nullptr) m_dragTarget->ClearInsertMark();
  m_dragTarget = target;
  SetCursor(LoadCursor(nullptr, target != nullptr ? IDC_ARROW : IDC_NO));
  if (target == nullptr || !target->IsPlaylist()) return;
  // Each play list passed over is noted once, so that OnLButtonUp can clear its mark.
  if (std::find(m_touched.begin(), m_touched.end(), target) == m_touched.end()) m_touched.push_back(target);
  CPoint inTarget = screen;
  target->ScreenToClient(&inTarget);
  target->ShowInsertMarkAt(inTarget);
}

void CVideoList::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_dragging) {
    CListCtrl::OnLButtonUp(flags, point);
    return;
  }
  // Taken before EndDrag, which resets m_dragTarget.
  CVideoList* target = m_dragTarget;
  EndDrag();
  if (target != nullptr && target->IsPlaylist()) {
    // The drop position is read from the target's insert mark, so the marks are cleared after this
    // and not before.
    target->InsertEntries(this, GetSelectedEntries(), target->InsertPosition());
  } else if (target != nullptr && m_playlist) {
    // Rows dragged out of a play list onto the library leave the play list.
    DeleteSelected(false);
  }
  for (CVideoList* touched : m_touched) touched->ClearInsertMark();
  m_touched.clear();
}

void CVideoList::EndDrag() {
  m_dragging = false;
  m_dragTarget = nullptr;
  // Releases the capture only if this window still holds it. OnDestroy calls this method too, when
  // the window goes in the middle of a drag.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CImageList::DragLeave(nullptr);
  CImageList::EndDrag();
  // The image list goes before the bitmap it shows.
  m_dragImages.DeleteImageList();
  if (m_dragPicture != nullptr) DeleteObject(m_dragPicture);
  m_dragPicture = nullptr;
}

void CVideoList::ShowInsertMarkAt(CPoint point) {
  LVINSERTMARK mark{sizeof(LVINSERTMARK), 0, -1, 0};
  if (GetItemCount() > 0) {
    CRect first;
    GetItemRect(0, &first, LVIR_BOUNDS);
    const int height = std::max(1, first.Height());
    // Row 0's top is the header's bottom less what is scrolled away.
    const int offset = point.y - first.top;
    // With row 0 at 24 and rows 20 high, y = 70 gives offset 46 and row 2. Being 6 into that row,
    // less than half, it marks "after row 1"; y = 76 is 12 into it and marks "after row 2". Points
    // above or below the rows are held to the first or last row.
    const int row = std::clamp(offset / height, 0, GetItemCount() - 1);
    if (offset - row * height >= height / 2) {
      mark = LVINSERTMARK{sizeof(LVINSERTMARK), LVIM_AFTER, row, 0};
    } else if (row > 0) {
      mark = LVINSERTMARK{sizeof(LVINSERTMARK), LVIM_AFTER, row - 1, 0};
    } else {
      mark = LVINSERTMARK{sizeof(LVINSERTMARK), 0, 0, 0};
    }
  }
  LVINSERTMARK old{sizeof(LVINSERTMARK), 0, -1, 0};
  GetInsertMark(&old);
  // Mouse moves come often, so an unchanged mark causes no redraw.
  if (old.iItem == mark.iItem && old.dwFlags == mark.dwFlags) return;
  SetInsertMark(&mark);
  // DrawOverlays paints the mark as part of its row, so both the row losing it and the row gaining
  // it must be redrawn.
  for (int row : {old.iItem, mark.iItem})
    if (row >= 0 && row < GetItemCount()) RedrawItems(row, row);
}

void CVideoList::ClearInsertMark() {
  LVINSERTMARK none{sizeof(LVINSERTMARK), 0, -1, 0};
  LVINSERTMARK old{sizeof(LVINSERTMARK), 0, -1, 0};
  // The old mark is read before it is replaced, to know which row to repaint.
  GetInsertMark(&old);
  SetInsertMark(&none);
  if (old.iItem >= 0 && old.iItem < GetItemCount()) RedrawItems(old.iItem, old.iItem);
}

// Below a row: after it; above row 0: the top; no mark: the end. A drop
// that showed no mark goes where an added row goes, not to the top the user
// was never shown.
int CVideoList::InsertPosition() const {
  LVINSERTMARK mark{sizeof(LVINSERTMARK), 0, -1, 0};
  GetInsertMark(&mark);
  // InsertEntries takes -1 as the end of the list. A mark after row 1 gives 2, and one before row
  // 0 gives 0.
  if (mark.iItem < 0) return -1;
  return (mark.dwFlags & LVIM_AFTER) ? mark.iItem + 1 : 0;
}
