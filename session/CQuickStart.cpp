/*
 * Lets the user pair one client with one favourite and hands the pair on through
 * g_nCurrentClientID and g_strCurrentFavourite. The folder is read once, at opening, into
 * m_favourites. From there the choice narrows in a chain, FillSuites calling FillCategories and
 * that calling FillFavourites, so a change at one level rebuilds what lies below it. m_shown and
 * the rows' item data point into m_favourites, which must therefore stay unchanged while rows
 * exist.
 */
#include "session/CQuickStart.h"

#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/TextNumbers.h"
#include "dialogs/DialogParts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "mfc/CDataExchange.h"
#include "datafiles/BusyCursor.h"
#include "review/FilterCombo.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"
#include "win32/FileFind.h"

namespace {

constexpr DWORD kQuickStartHelpContext = 128;
constexpr int kTextSelectFavourite = 2248;

// The texts of the labels and buttons are left empty here, as OnInitDialog loads them by number.
// The right-hand column ends at x = 513: the boxes at 370 + 143, the favourites at 245 + 268 and
// Cancel at 455 + 58, so a new width has to be carried through all of them.
void RegisterQuickStartTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL;
  // CBS_SORT orders the entries by text, so a position says nothing about the order of adding. The
  // code therefore goes by an entry's text and item data.
  constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT;
  win32::DialogTemplate dialog;
  dialog.cx = 520;
  dialog.cy = 290;
  dialog.items = {
      DialogItemTemplate{CQuickStart::kHeaderId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 5, 506, 10},
      DialogItemTemplate{CQuickStart::kClientLabelId, u"Static", u"", kLabel, 0, 7, 20, 100, 10},
      DialogItemTemplate{CQuickStart::kSearchId, u"Button", u"", kButton, 0, 150, 17, 85, 14},
      DialogItemTemplate{CQuickStart::kClientListId, WC_LISTVIEW, u"", kList, 0, 7, 34, 228, 220},
      DialogItemTemplate{CQuickStart::kSuiteLabelId, u"Static", u"", kLabel, 0, 245, 20, 120, 10},
      DialogItemTemplate{CQuickStart::kSuiteComboId, u"ComboBox", u"", kCombo, 0, 370, 18, 143, 120},
      DialogItemTemplate{CQuickStart::kCategoryLabelId, u"Static", u"", kLabel, 0, 245, 38, 120, 10},
      DialogItemTemplate{CQuickStart::kCategoryComboId, u"ComboBox", u"", kCombo | WS_DISABLED, 0, 370, 36, 143, 120},
      DialogItemTemplate{CQuickStart::kFavouriteLabelId, u"Static", u"", kLabel, 0, 245, 56, 120, 10},
      DialogItemTemplate{CQuickStart::kFavouriteListId, WC_LISTVIEW, u"", kList, 0, 245, 68, 268, 186},
      DialogItemTemplate{CQuickStart::kAddClientId, u"Button", u"", kButton, 0, 7, 264, 120, 18},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 393, 264, 58, 18},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 455, 264, 58, 18},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CQuickStart::IDD), std::move(dialog));
}

// The kind of filter travels as item data of the selected entry. With no selection, as in an empty
// box, the answer is filterAll instead of a read of item -1.
DWORD_PTR SelectedKind(const CComboBox& combo) {
  const int selected = combo.GetCurSel();
  return selected == CB_ERR ? filterAll : combo.GetItemData(selected);
}

CString PresetsFolder() { return g_strDataRoot + _T("\\Presets"); }

}  // namespace

BEGIN_MESSAGE_MAP(CQuickStart, CReviewListDialog)
  ON_CBN_SELCHANGE(CQuickStart::kSuiteComboId, &CQuickStart::OnSuiteChange)
  ON_CBN_SELCHANGE(CQuickStart::kCategoryComboId, &CQuickStart::OnCategoryChange)
  ON_NOTIFY(LVN_COLUMNCLICK, CQuickStart::kClientListId, &CQuickStart::OnClientColumnClick)
  ON_NOTIFY(LVN_COLUMNCLICK, CQuickStart::kFavouriteListId, &CQuickStart::OnFavouriteColumnClick)
  ON_NOTIFY(NM_DBLCLK, CQuickStart::kFavouriteListId, &CQuickStart::OnFavouriteDoubleClick)
  ON_BN_CLICKED(CQuickStart::kSearchId, &CQuickStart::OnClientSearch)
  ON_BN_CLICKED(CQuickStart::kAddClientId, &CQuickStart::OnAddClient)
END_MESSAGE_MAP()

CQuickStart::CQuickStart(CWnd* parent) : CReviewListDialog(IDD, parent, kQuickStartHelpContext) {
  // The static makes the registration run once, at the first construction, however many of these
  // dialogs are opened.
  static const bool registered = (RegisterQuickStartTemplate(), true);
  (void)registered;
}

void CQuickStart::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kClientListId, m_clientList);
  DDX_Control(pDX, kFavouriteListId, m_favouriteList);
  DDX_Control(pDX, kSuiteComboId, m_suites);
  DDX_Control(pDX, kCategoryComboId, m_categories);
}

BOOL CQuickStart::OnInitDialog() {
  CReviewListDialog::OnInitDialog();
  SetWindowText(LoadLangString(2220));
  SetDialogTexts(*this, {{kClientLabelId, 158}, {kSearchId, 2688},        {kSuiteLabelId, 160},
                                       {kCategoryLabelId, 2246}, {kFavouriteLabelId, 2221}, {kAddClientId, 2005},
                                       {IDOK, 1002},           {IDCANCEL, 1003}});
  m_clients.Setup(m_clientList, 185, 70, 86);
  SubclassList(m_clientList);
  {
    CBusyCursor busy;
    m_clients.Fill(m_hWnd, _T("SELECT * FROM Clients WHERE Archived = False"));
  }
  PrepareList(m_favouriteList);
  // The file name column exists even when names are not to be shown, then with width 0, because
  // FillFavourites and OnOK read the name back from column 1. The description takes the freed
  // width: 320 instead of 160.
  const bool names = GlobalOptions.ShowFileNames != 0;
  m_favouriteList.InsertColumn(0, LoadLangString(1025), LVCFMT_LEFT, names ? 160 : 320);
  m_favouriteList.InsertColumn(1, LoadLangString(186), LVCFMT_LEFT, names ? 160 : 0);
  m_reportOnly.emplace();
  // Without a single usable favourite there is nothing to choose, so the dialog ends as cancelled
  // before the filter boxes are filled.
  if (!ReadFavourites()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  FillSuites();
  return TRUE;
}

// Keeps the bare file name, not the path, as that is what becomes the current favourite. The
// result depends on what could be read, not on what was found: three files that all fail give
// three messages and then false.
bool CQuickStart::ReadFavourites() {
  CBusyCursor busy;
  m_favourites.clear();
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(PresetsFolder() + _T("\\*.fvr"), &entry);
  // Reached when no file matches or the folder does not exist; there is no search handle to close
  // on this path.
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const CString path = PresetsFolder() + _T("\\") + entry.cFileName;
    TFavouriteFileInfo info;
    if (!ReadFavouriteFileInfo(info, path, false)) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
      // In a do-while loop, continue goes to the FindNextFile test, so a file that cannot be read
      // is reported once and the search moves on.
      continue;
    }
    m_favourites.push_back({info.Description, entry.cFileName, info.Category, info.SuiteName});
  } while (FindNextFile(search, &entry));
  FindClose(search);
  return !m_favourites.empty();
}

// The remembered text and the kind of the box's selected entry are used together and must agree.
// OnSuiteChange therefore stores the new text before it refills anything; the category works the
// same way.
bool CQuickStart::FitsSuite(const FavouriteEntry& favourite) const {
  return PassesFilter(favourite.suite, m_strSuite, SelectedKind(m_suites));
}

bool CQuickStart::FitsCategory(const FavouriteEntry& favourite) const {
  return PassesFilter(favourite.category, m_strCategory, SelectedKind(m_categories));
}

void CQuickStart::FillSuites() {
  m_suites.ResetContent();
  m_suites.EnableWindow(FALSE);
  CFilterComboFill fill(m_suites, CString(), 956, 966);
  for (const FavouriteEntry& favourite : m_favourites) fill.Add(favourite.suite);
  m_suites.EnableWindow(fill.AddedAny());
  fill.Finish(m_strSuite);
  FillCategories();
}

void CQuickStart::FillCategories() {
  // The rows go first, so that the early return below cannot leave favourites of the former suite
  // on screen.
  m_shown.clear();
  m_favouriteList.DeleteAllItems();
  m_categories.ResetContent();
  m_categories.EnableWindow(FALSE);
  CFilterComboFill fill(m_categories, CString(), 1403, 933);
  for (const FavouriteEntry& favourite : m_favourites)
    if (FitsSuite(favourite)) fill.Add(favourite.category);
  if (!fill.AddedAny()) return;
  m_categories.EnableWindow(TRUE);
  fill.Finish(m_strCategory);
  FillFavourites();
}

void CQuickStart::FillFavourites() {
  CBusyCursor busy;
  m_shown.clear();
  m_favouriteList.DeleteAllItems();
  for (const FavouriteEntry& favourite : m_favourites)
    if (FitsSuite(favourite) && FitsCategory(favourite)) m_shown.push_back(&favourite);
  for (size_t i = 0; i < m_shown.size(); ++i) {
    const int row = m_favouriteList.InsertItem(int(i), m_shown[i]->description);
    m_favouriteList.SetItemText(row, 1, m_shown[i]->fileName);
    // The list view passes the item data of two rows to the comparison function, so each row
    // carries the pointer to its entry.
    m_favouriteList.SetItemData(row, reinterpret_cast<DWORD_PTR>(m_shown[i]));
  }
  // Every refill starts again with column 0, whichever column was clicked before.
  m_favouriteSort.Reset();
  m_favouriteList.SortItems(&CQuickStart::CompareFavourites, m_favouriteSort.Click(0).Pack());
  // After the sort a row number no longer matches an index in m_shown, so the current favourite is
  // looked up by its file name. Letter case counts, and nothing is selected if the filters leave
  // it out.
  for (int row = 0; row < m_favouriteList.GetItemCount(); ++row) {
    if (m_favouriteList.GetItemText(row, 1) != g_strCurrentFavourite) continue;
    m_favouriteList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    m_favouriteList.EnsureVisible(row, FALSE);
  }
}

// The box opens beside the client list, clear of the names it searches.
void CQuickStart::OnClientSearch() {
  // These are screen coordinates: a list with its right edge at 480 and its top at 100 puts the
  // search box at 490, 105.
  CRect list;
  m_clientList.GetWindowRect(&list);
  m_clients.OpenSearch(this, CClientSearch::kOwnerQuickStart, CPoint(list.right + 10, list.top + 5));
}

void CQuickStart::OnAddClient() { m_clients.AddNewClient(); }

void CQuickStart::OnSuiteChange() {
  CString text;
  m_suites.GetLBText(m_suites.GetCurSel(), text);
  // Picking the same suite again changes nothing, which keeps the sorting and the selected row.
  if (text == m_strSuite) return;
  m_strSuite = text;
  FillCategories();
}

void CQuickStart::OnCategoryChange() {
  CString text;
  m_categories.GetLBText(m_categories.GetCurSel(), text);
  if (text == m_strCategory) return;
  m_strCategory = text;
  FillFavourites();
}

void CQuickStart::OnClientColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_clients.Sort(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CQuickStart::OnFavouriteColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Click takes the new column into the sort state, and Pack puts column and direction into the
  // one LPARAM that CompareFavourites unpacks.
  m_favouriteList.SortItems(&CQuickStart::CompareFavourites,
                            m_favouriteSort.Click(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem).Pack());
}

void CQuickStart::OnFavouriteDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // Going through OnOK gives a double click the same checks as the button, including the one for a
  // missing client.
  OnOK();
}

// Both a client and a favourite are needed: the box names the one that is
// missing and the dialog stays open for it.
void CQuickStart::OnOK() {
  if (m_clients.RefuseWhileSearching(m_hWnd)) return;
  // The session is set up afresh from the favourite that is chosen here.
  g_bWorkingSettingsChanged = false;
  const int client = m_clients.SelectedClient();
  if (client == 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextSelectClient), MB_OK | MB_ICONWARNING);
    return;
  }
  const int favourite = m_favouriteList.GetNextItem(-1, LVNI_SELECTED);
  if (favourite < 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextSelectFavourite), MB_OK | MB_ICONWARNING);
    m_favouriteList.SetFocus();
    return;
  }
  // Both globals are set only after both checks, so a refused OK leaves the former pair in place.
  g_nCurrentClientID = client;
  g_strCurrentFavourite = m_favouriteList.GetItemText(favourite, 1);
  EndDialog(IDOK);
}

// Runs as a plain callback without a dialog object, so everything it needs comes in the three
// parameters. Descending order negates the result: 1 becomes -1, while equal texts stay 0.
int CALLBACK CQuickStart::CompareFavourites(LPARAM first, LPARAM second, LPARAM sortData) {
  const auto& a = *reinterpret_cast<const FavouriteEntry*>(first);
  const auto& b = *reinterpret_cast<const FavouriteEntry*>(second);
  const SortOrder order = SortOrder::Unpack(sortData);
  int result = 0;
  if (order.column == 0) result = CompareListTexts(a.description, b.description);
  if (order.column == 1) result = CompareListTexts(a.fileName, b.fileName);
  return order.ascending ? result : -result;
}
