/*
 * Fills a list control with the screen files of a folder and answers what the user selected in it.
 * After Setup, a fill comes either from the category combo, which leads to FillScreenList, or from
 * a list of names through FillNamedScreens. Both clear the old rows, insert new ones and let
 * FinishFill build the entries, load the thumbnails and sort. Each row's item data then points
 * into m_entries, so rows and entries must be cleared and rebuilt together. m_bPreselect links the
 * parts: it makes a fill select the given names, decides the order ChosenFileNames returns, and
 * falls when the user changes the selection.
 */
#include "review/CScreenPreviewList.h"

#include <algorithm>

#include "datafiles/CCheckScreenComponents.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScreenThumbnail.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "gdi/GdiPlus.h"
#include "mfc/CWnd.h"
#include "review/FilterCombo.h"
#include "review/ScreenDocument.h"
#include "review/SortOrder.h"
#include "datafiles/GlobalOptions.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/Locale.h"

namespace {

constexpr int kTextTooManyScreens = 198;
constexpr int kTextNoScreen = 199;

// The screens of the folder, as the search finds them.
template <class Visit>
void ForEachScreen(const CString& folder, Visit visit) {
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(folder + _T("\\*.scr"), &entry);
  // A failed search has no handle to close, so the visitor is simply not called.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // A folder whose name ends in .scr matches the pattern too and is left out here.
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) visit(CString(entry.cFileName));
  } while (FindNextFile(search, &entry));
  FindClose(search);
}

}  // namespace

// GDI+ is started here and shut down in the destructor, so it is available for as long as the
// object can load thumbnails.
CScreenPreviewList::CScreenPreviewList(Options options) : m_options(std::move(options)) {
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
}

CScreenPreviewList::~CScreenPreviewList() {
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

CString CScreenPreviewList::ScreenFolder() {
  const CString& channelSet = Program().m_strCurrentChannelSetFile;
  // The last four characters are cut off as the file extension: "Alpha.abc" gives the folder
  // "\Screens\Alpha" under the data root. The name must therefore end in a dot and three
  // characters.
  return g_strDataRoot + _T("\\Screens\\") + channelSet.Left(channelSet.GetLength() - 4);
}

bool CScreenPreviewList::Admits(int screenType) const {
  // Type 0 passes in each case, type 1 only with the option, and other types are never listed.
  return screenType == 0 || (screenType == 1 && m_options.admitScriptScreens);
}

void CScreenPreviewList::Setup(CWnd* dialog, CComboBox& combo, CListCtrl& list) {
  // FillCategoryCombo, FillScreenList and OnCategoryChange use this pointer without a check, so
  // they need this overload. After the other one it stays null, which only Clear tests for.
  m_pCombo = &combo;
  Setup(dialog, list);
}

void CScreenPreviewList::Setup(CWnd* dialog, CListCtrl& list) {
  m_pDialog = dialog;
  m_pList = &list;
  list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (size_t i = 0; i < m_options.columns.size(); ++i)
    list.InsertColumn(int(i), LoadLangString(m_options.columns[i].first), LVCFMT_LEFT, m_options.columns[i].second);
  m_thumbnails.AttachTo(list);
  const bool pictures = GlobalOptions.PictureView != 0;
  dialog->CheckDlgButton(kPictureListId, pictures ? BST_CHECKED : BST_UNCHECKED);
  // ModifyStyle takes the bits to remove, then the bits to add. Removing LVS_REPORT leaves the
  // icon view, whose style value is 0; adding it brings the table back.
  list.ModifyStyle(pictures ? LVS_REPORT : 0, pictures ? 0 : LVS_REPORT);
}

void CScreenPreviewList::Preselect(const std::vector<CString>& names) {
  m_preselected = names;
  // An empty list of names lowers the flag, so later fills select nothing.
  m_bPreselect = !names.empty();
}

void CScreenPreviewList::Clear(bool combo) {
  // Rows go before the entries because their item data points at them.
  m_pList->DeleteAllItems();
  m_entries.clear();
  m_thumbnails.Free();
  if (!combo || m_pCombo == nullptr) return;
  m_pCombo->ResetContent();
  m_pCombo->EnableWindow(FALSE);
}

void CScreenPreviewList::FillCategoryCombo() {
  // The object lives to the end of the method, so the FillScreenList call at the bottom still runs
  // under it.
  const CFillingFileList batch(m_options.batchReportPerFill);
  if (m_options.batchReportPerFill) Clear(false);
  m_pCombo->ResetContent();
  m_pCombo->EnableWindow(FALSE);
  const CString folder = ScreenFolder();
  CFilterComboFill fill(*m_pCombo, m_strCategory, kTextAllCategories, kTextNoCategory);
  ForEachScreen(folder, [&](const CString& name) {
    TScreenFileInfo info;
    if (!ReadScreenFileInfo(info, folder + _T("\\") + name, false)) {
      ReportOutdatedDataFile(nullptr, folder + _T("\\") + name);
      return;
    }
    // Only admitted screens add their category, so the combo does not offer one that holds nothing
    // but screens the list would refuse.
    if (Admits(info.ScreenType)) fill.Add(info.Category);
  });
  CString selected;
  // Without an admitted screen, or when Finish fails, the combo stays empty or disabled and no
  // list fill follows.
  if (!fill.AddedAny() || !fill.Finish(selected)) {
    if (m_options.batchReportPerFill) Clear(false);
    return;
  }
  m_pCombo->EnableWindow(TRUE);
  // A preselected entry keeps the category as the dialog gave it.
  if (selected.CompareNoCase(m_strCategory) != 0) m_strCategory = selected;
  FillScreenList(m_strCategory);
}

void CScreenPreviewList::InsertRow(int row, const CString& fileName, const TScreenFileInfo& info) {
  // The last argument is the image index. It equals the row at insertion, which matches the order
  // in which LoadThumbnails passes the files, and it stays with the item when sorting moves it.
  m_pList->InsertItem(row, info.Description, row);
  m_pList->SetItemText(row, 1, fileName);
  if (m_options.categoryColumn) m_pList->SetItemText(row, 2, info.Category);
  // BuildEntries parses this text back into a date, so both must use the same flags and locale.
  m_pList->SetItemText(row, DateColumn(), info.DateModified.Format(0, LOCALE_USER_DEFAULT));
}

void CScreenPreviewList::FillScreenList(const CString& category) {
  const CFillingFileList batch(m_options.batchReportPerFill);
  // Clearing the list takes the selection away, so the document button goes off until
  // OnItemChanged finds a document again.
  m_pDialog->GetDlgItem(kInformationId)->EnableWindow(FALSE);
  Clear(false);
  const int selection = m_pCombo->GetCurSel();
  // The combo item's data tells which kind of filter it stands for, so the special items do not
  // depend on their text. With nothing selected, all categories pass.
  const DWORD_PTR kind = selection == CB_ERR ? filterAll : m_pCombo->GetItemData(selection);
  m_strFolder = ScreenFolder();
  int rows = 0;
  ForEachScreen(m_strFolder, [&](const CString& name) {
    TScreenFileInfo info;
    if (!ReadScreenFileInfo(info, m_strFolder + _T("\\") + name, false)) {
      const CString shown = m_options.fullPathInWarning ? m_strFolder + _T("\\") + name : name;
      ShowAppMessage(m_pDialog->m_hWnd, LoadLangString(kTextCannotOpen) + shown, MB_OK | MB_ICONWARNING);
      return;
    }
    if (!Admits(info.ScreenType) || !PassesFilter(info.Category, category, kind)) return;
    // The row number advances only for a listed screen, so rows stay consecutive when files are
    // skipped.
    InsertRow(rows++, name, info);
  });
  FinishFill();
  // Selecting comes after the sort in FinishFill, so that EnsureVisible scrolls to the row's final
  // place.
  if (m_bPreselect) SelectPreselected();
}

std::vector<CString> CScreenPreviewList::FillNamedScreens(const CString& folder, const std::vector<CString>& names) {
  Clear(false);
  m_strFolder = folder;
  auto among = [](const std::vector<CString>& list, const CString& name) {
    return std::any_of(list.begin(), list.end(), [&](const CString& each) { return each.CompareNoCase(name) == 0; });
  };
  std::vector<CString> missing;
  std::vector<CString> listed;
  int rows = 0;
  for (const CString& name : names) {
    // The names come from a database: each must stay a file of the folder.
    if (!contentcopy::IsPlainName(name)) continue;
    WIN32_FIND_DATA entry{};
    // The search is for one name and serves two ends: it shows whether the file exists and gives
    // the name as the folder spells it.
    const HANDLE search = FindFirstFile(folder + _T("\\") + name, &entry);
    if (search == INVALID_HANDLE_VALUE) {
      if (!among(missing, name)) missing.push_back(name);
      continue;
    }
    FindClose(search);
    const CString found = entry.cFileName;
    // Duplicates are tested on the folder's spelling. For a.scr, A.SCR and b.scr in a folder
    // holding only A.scr, one row A.scr is listed and b.scr is returned as missing.
    if (among(listed, found)) continue;
    TScreenFileInfo info;
    if (!ReadScreenFileInfo(info, folder + _T("\\") + found, false)) {
      if (m_options.unreadableNamedScreenTold)
        ShowAppMessage(m_pDialog->m_hWnd, LoadLangString(kTextCannotOpen) + found, MB_OK | MB_ICONWARNING);
      continue;
    }
    listed.push_back(found);
    InsertRow(rows++, found, info);
  }
  // When the fill stops here, m_entries is still empty from Clear, which is how Sort knows to
  // leave the rows alone.
  if (missing.empty() || !m_options.missingNamedScreenStopsFill) FinishFill();
  return missing;
}

void CScreenPreviewList::FinishFill() {
  // The entries come first because LoadThumbnails takes the file names from them and Sort compares
  // through them. The sort state is reset so that earlier header clicks do not affect the new
  // list.
  BuildEntries();
  LoadThumbnails();
  m_sort.Reset();
  Sort(0);
}

void CScreenPreviewList::BuildEntries() {
  const int rows = m_pList->GetItemCount();
  // The vector gets its full size before any address is taken, since growing it later could move
  // the entries away from the rows' pointers.
  m_entries.resize(size_t(rows));
  for (int row = 0; row < rows; ++row) {
    TScreenListEntry& entry = m_entries[size_t(row)];
    entry.description = m_pList->GetItemText(row, 0);
    entry.fileName = m_pList->GetItemText(row, 1);
    if (m_options.categoryColumn) entry.category = m_pList->GetItemText(row, 2);
    entry.dateModified.ParseDateTime(m_pList->GetItemText(row, DateColumn()), 0, LOCALE_USER_DEFAULT);
  }
  // The entries stay where they are from here on: the rows point at them.
  for (int row = 0; row < rows; ++row) m_pList->SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_entries[size_t(row)]));
}

void CScreenPreviewList::LoadThumbnails() {
  std::vector<CString> files;
  // The list is not sorted yet, so entry i is still row i and picture i belongs to the image index
  // InsertRow gave.
  for (const TScreenListEntry& entry : m_entries) files.push_back(entry.fileName);
  m_thumbnails.Load(m_strFolder, files);
}

void CScreenPreviewList::SelectPreselected() {
  const size_t count = m_preselected.size();
  for (int row = 0; row < m_pList->GetItemCount(); ++row) {
    const CString name = m_pList->GetItemText(row, 1);
    for (size_t i = 0; i < count; ++i) {
      // Names must match exactly, case included. A name the current category does not show is
      // skipped but stays in m_preselected for a later fill.
      if (name != m_preselected[i]) continue;
      m_pList->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      m_pList->EnsureVisible(row, FALSE);
    }
  }
  // The selection notifications above cleared the flag.
  m_bPreselect = true;
}

int CALLBACK CScreenPreviewList::CompareEntries(LPARAM first, LPARAM second, LPARAM sortData) {
  const auto& a = *reinterpret_cast<const TScreenListEntry*>(first);
  const auto& b = *reinterpret_cast<const TScreenListEntry*>(second);
  const SortOrder order = SortOrder::Unpack(sortData);
  // The flag comes from Sort and says that the list has a category column. It shifts the date:
  // column 2 is the category and column 3 the date with it, while column 2 is the date without it.
  const bool review = order.flags != 0;
  int result = 0;
  switch (order.column) {
    case 0: result = CompareListTexts(a.description, b.description); break;
    case 1: result = CompareListTexts(a.fileName, b.fileName); break;
    case 2: result = review ? CompareListTexts(a.category, b.category) : CompareListDates(a.dateModified, b.dateModified); break;
    case 3: result = review ? CompareListDates(a.dateModified, b.dateModified) : 0; break;
    default: break;
  }
  return order.ascending ? result : -result;
}

void CScreenPreviewList::Sort(int column) {
  // Rows listed without their entries (screens were missing) keep their
  // order.
  if (m_entries.empty()) return;
  m_pList->SortItems(&CScreenPreviewList::CompareEntries, m_sort.Click(column, m_options.categoryColumn ? 1 : 0).Pack());
}

bool CScreenPreviewList::FindDocument() {
  // The old document is dropped first, so that DocumentName and DocumentKind do not keep answering
  // for an earlier screen when no row is selected.
  m_document = ScreenDocument{};
  const int row = m_pList->GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return false;
  m_document = FindScreenDocument(Program().m_strCurrentChannelSetFile, m_pList->GetItemText(row, 1));
  return m_document.Found();
}

// Opens what the last FindDocument call found, so that call has to come first.
void CScreenPreviewList::OpenDocument() { OpenScreenDocument(m_document, nullptr); }

void CScreenPreviewList::OnItemChanged(const NMLISTVIEW& change) {
  const bool one = m_pList->GetSelectedCount() == 1;
  // FindDocument runs only for a single selected row. With several rows m_document keeps its
  // earlier value, but the button is disabled.
  m_pDialog->GetDlgItem(kInformationId)->EnableWindow(one && FindDocument());
  // The flag falls when a row becomes selected or loses its whole state. Gaining only the focus
  // keeps it, and so does a deselected row that still has the focus, because its new state is then
  // not 0.
  if ((change.uNewState & LVIS_SELECTED) || (change.uNewState == 0 && change.uOldState != 0)) m_bPreselect = false;
}

void CScreenPreviewList::OnCategoryChange() {
  const int selection = m_pCombo->GetCurSel();
  if (selection == CB_ERR) return;
  CString text;
  m_pCombo->GetLBText(selection, text);
  // Picking the current category again would only read all files anew, so it ends here.
  if (text == m_strCategory) return;
  m_strCategory = text;
  Clear(false);
  m_pList->Invalidate(TRUE);
  // Paints the emptied list at once, so the old rows do not stay on view while the files are read.
  m_pList->UpdateWindow();
  FillScreenList(m_strCategory);
}

void CScreenPreviewList::OnPictureList() {
  const bool pictures = m_pDialog->IsDlgButtonChecked(kPictureListId) == BST_CHECKED;
  m_pList->ModifyStyle(pictures ? LVS_REPORT : 0, pictures ? 0 : LVS_REPORT);
  // Setup reads this option, so the next list opens in the view chosen here.
  GlobalOptions.PictureView = pictures ? 1 : 0;
}

bool CScreenPreviewList::SelectionCountFits() const {
  const UINT selected = m_pList->GetSelectedCount();
  if (selected >= 1 && selected <= 5) return true;
  // No selected row gives the first text, six or more the second.
  ShowWarningMessageId(m_pDialog->m_hWnd, selected == 0 ? kTextNoScreen : kTextTooManyScreens);
  return false;
}

std::vector<CString> CScreenPreviewList::SelectedFileNames() const {
  std::vector<CString> names;
  // The search starts after the given row, so -1 begins at the top and each hit leads on to the
  // next.
  for (int row = m_pList->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_pList->GetNextItem(row, LVNI_SELECTED))
    names.push_back(m_pList->GetItemText(row, 1));
  return names;
}

std::vector<CString> CScreenPreviewList::ChosenFileNames() const {
  const std::vector<CString> selected = SelectedFileNames();
  if (!m_bPreselect) return selected;
  std::vector<CString> ordered;
  // The outer loop sets the order: with C, A, B preselected and rows A, B, C selected, the answer
  // is C, A, B. A preselected name that is no longer selected drops out.
  for (const CString& name : m_preselected)
    for (const CString& row : selected)
      if (row == name) ordered.push_back(row);
  return ordered;
}

bool CScreenPreviewList::GatherNeeds(HWND owner, TScreenNeeds& needs, const std::function<void()>& secondStimulus,
                                     CString* stimulusScreen) const {
  // The needs start from zero, so values from an earlier call do not mix with the flags ORed in
  // below.
  needs = TScreenNeeds{};
  int rememberedKind = 0;
  CCheckScreenComponents checker;
  for (const CString& screen : SelectedFileNames()) {
    int movies = 0, movieKind = 0;
    bool audioCd = false, dvd = false, stimulus = false, stimulusType = false, dvdZoom = false, video = false;
    if (!checker.Check(owner, screen, movies, movieKind, audioCd, dvd, stimulus, stimulusType, dvdZoom, video, true))
      return false;
    // Tested before this screen's flags are merged, so needs.stimulus still speaks of the earlier
    // screens only.
    if (stimulus && needs.stimulus) {
      secondStimulus();
      return false;
    }
    // Written only when a stimulus is found; otherwise the caller's string keeps its value.
    if (stimulus && stimulusScreen != nullptr) *stimulusScreen = screen;
    needs.audioCd |= audioCd;
    needs.dvd |= dvd;
    needs.dvdZoom |= dvdZoom;
    needs.stimulus |= stimulus;
    needs.stimulusType |= stimulusType;
    needs.video |= video;
    // The first screen with movies sets the count and the kind. If it reports 1 movie of kind 1, a
    // later screen of kind 1 leaves the count at 1, while one of kind 2 raises it to 2. From 2 on
    // neither branch applies, so the result stays.
    if (movies > 0 && needs.movieCount < 1) {
      needs.movieCount = movies;
      rememberedKind = movieKind;
    } else if (movies > 0 && needs.movieCount == 1 && movieKind != rememberedKind) {
      needs.movieCount = 2;
      rememberedKind = 0;
    }
  }
  return true;
}
