/*
 * Runs the favourites dialog: two combos filter the saved files by suite name and category, and a
 * list shows those that pass. Filling goes one way, suite names, then categories, then rows, and
 * one folder scan is handed down the chain, so a change high up refills what depends on it. The
 * chosen texts live in m_strSuiteName and m_strCategory, while each combo entry's item data tells
 * whether it means one value, the empty value or all values. A list row's item data is its index
 * in m_items, which keeps the two tied together after sorting. Deleting and the summary work from
 * the selected rows' file names.
 */
#include "library/CFavouritesEditor.h"

#include <algorithm>
#include <optional>

#include "datafiles/BusyCursor.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/FolderEntries.h"
#include "datafiles/Folders.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionValues.h"
#include "dialogs/DialogParts.h"
#include "library/FavouriteDeletion.h"
#include "library/FavouriteSummary.h"
#include "library/FavouriteWorkingCopy.h"
#include "reports/CXmlDocument.h"
#include "reports/CXmlNode.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "win32/UserCursor.h"
#include "mfc/CDataExchange.h"
#include "mfc/CWinApp.h"
#include "mfc/MessageMap.h"
#include "review/SortOrder.h"
#include "win32/DialogTemplate.h"
#include "win32/Locale.h"
#include "win32/UserMenu.h"

namespace {

constexpr DWORD kEditorHelpTopic = 127;
constexpr int kCannotOpenFileText = 189;
// ShowInList, in the edit flow, writes the same kind texts with the plain numbers 2140 and 167, so
// a change here has to be made there too, or saved rows would read differently from scanned ones.
constexpr int kOpenKindText = 2140;
constexpr int kScriptKindText = 167;

using win32::DialogItemTemplate;

// The captions given here are placeholders: SetControlTexts replaces them with the language texts
// once the window exists. A control added here with an empty caption needs an entry there as well.
void RegisterEditorResources() {
  using D = CFavouritesEditor;
  constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;
  // There is no CBS_SORT in the shared style, so the suite combo keeps the order of insertion,
  // with the "show all" entry first. Only the category combo adds the sort style, so there an
  // entry's index is known only from what AddString returns.
  constexpr DWORD kCombo = kShown | CBS_DROPDOWNLIST | WS_VSCROLL;
  win32::DialogTemplate dialog;
  dialog.caption = u"Favourites Editor";
  dialog.cx = 570;
  dialog.cy = 300;
  dialog.items = {
      DialogItemTemplate{D::kSuiteLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 9, 115, 8},
      DialogItemTemplate{D::kSuite, u"ComboBox", u"", kCombo, 0, 125, 7, 165, 120},
      DialogItemTemplate{D::kCategoryLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 300, 9, 70, 8},
      DialogItemTemplate{D::kCategory, u"ComboBox", u"", kCombo | CBS_SORT, 0, 373, 7, 190, 120},
      DialogItemTemplate{D::kList, u"SysListView32", u"",
                         kShown | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7, 25, 556, 230},
      DialogItemTemplate{D::kAdd, u"Button", u"", kShown | BS_PUSHBUTTON, 0, 7, 262, 100, 14},
      DialogItemTemplate{D::kEdit, u"Button", u"", kShown | BS_PUSHBUTTON, 0, 117, 262, 100, 14},
      DialogItemTemplate{D::kDelete, u"Button", u"", kShown | BS_PUSHBUTTON, 0, 227, 262, 100, 14},
      DialogItemTemplate{D::kSummary, u"Button", u"", kShown | BS_PUSHBUTTON, 0, 337, 262, 100, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kShown | BS_PUSHBUTTON, 0, 463, 262, 100, 14},
  };
  dialog.menu = D::kMenuId;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(D::IDD), std::move(dialog));
  using Item = win32::MenuResourceItem;
  win32::RegisterMenuResource(MAKEINTRESOURCE(D::kMenuId),
                              {Item(u"Favourite", 0, MF_POPUP,
                                    {Item(u"Add Favourite", D::kAddCommand), Item(u"Edit Favourite", D::kEditCommand),
                                     Item(u"Delete Favourites", D::kDeleteCommand),
                                     Item(u"Summary Favourite", D::kSummaryCommand)})});
}

// With byPosition the item is a zero-based place in the menu, otherwise a command id. The text is
// copied first because dwTypeData takes a writable pointer, which a const CString cannot give.
void SetMenuItemText(HMENU menu, UINT item, bool byPosition, const CString& text) {
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  CString copy = text;
  info.dwTypeData = copy.GetBuffer();
  SetMenuItemInfo(menu, item, byPosition ? TRUE : FALSE, &info);
}

void WarnEditorUser(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING); }

// Keeps the sign of a fraction that a cast to int would lose: two dates six hours apart differ by
// 0.25 days, which gives 1 here but 0 after a cast.
int SignOfDifference(double difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

struct FavouriteSortParam {
  const std::vector<CFavouritesEditor::TFavouriteListItem>* items;
  int column;
  bool ascending;
};

// The first two arguments are the rows' item data, thus indexes into m_items and not row
// positions. The third points to the sort parameters on the caller's stack, which is enough
// because the list sorts before SortItems returns.
int CALLBACK CompareListRows(LPARAM first, LPARAM second, LPARAM param) {
  const auto& sort = *reinterpret_cast<const FavouriteSortParam*>(param);
  const int result = CFavouritesEditor::CompareFavourites((*sort.items)[size_t(first)], (*sort.items)[size_t(second)],
                                                          sort.column);
  return sort.ascending ? result : -result;
}

// The saved favourites' file names, in the order of their names whatever
// order the file system keeps, so the suite names come in the same order
// on every machine.
std::vector<CString> SavedFavouriteFiles() {
  std::vector<CString> names;
  ForEachFolderEntry(FavouritesFolder(), [&](const CString& name, bool isFolder) {
    // The length test drops a file called just ".fvr", which has no name before its extension;
    // "a.fvr", with five characters, passes. The extension is compared without regard to case.
    if (!isFolder && name.GetLength() > 4 && name.Right(4).CompareNoCase(_T(".fvr")) == 0) names.push_back(name);
  });
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return CompareListTexts(a, b) < 0; });
  return names;
}

bool ReadFavouriteInfo(const CString& fileName, TFavouriteFileInfo& info) {
  return ReadFavouriteFileInfo(info, FavouriteFilePath(fileName), false);
}

// The combo's entry whose text equals the value, without regard to case.
int FindComboEntry(CComboBox& combo, const CString& text) {
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString entry;
    combo.GetLBText(i, entry);
    if (entry.CompareNoCase(text) == 0) return i;
  }
  return CB_ERR;
}

int FindComboEntryOfKind(CComboBox& combo, int filter) {
  for (int i = 0; i < combo.GetCount(); ++i) {
    if (int(combo.GetItemData(i)) == filter) return i;
  }
  return CB_ERR;
}

// Adds a suite name or category once: an empty one as the entry of
// `emptyText`; selects it when it is the chosen text. True when added.
bool AddComboValueOnce(CComboBox& combo, const CString& value, int emptyText, const CString& chosen) {
  // An empty value is looked up by its item data and any other by its text. The leading space sets
  // the label of the empty entry apart from ordinary names and puts it ahead of them in the sorted
  // category combo.
  const bool empty = value.IsEmpty();
  const CString text = empty ? _T(" ") + LoadLangString(emptyText) : value;
  if (empty ? FindComboEntryOfKind(combo, CFavouritesEditor::kEmptyValue) != CB_ERR : FindComboEntry(combo, text) != CB_ERR)
    return false;
  // The item data must go to the index AddString returns: in a sorted combo the new entry may land
  // anywhere, not just at the end.
  const int entry = combo.AddString(text);
  combo.SetItemData(entry, empty ? CFavouritesEditor::kEmptyValue : CFavouritesEditor::kOneValue);
  if (text.CompareNoCase(chosen) == 0) combo.SetCurSel(entry);
  return true;
}

// With nothing selected, the "show all" entry is selected and its text
// becomes the chosen one.
void SelectAllWhenNone(CComboBox& combo, CString& chosen) {
  if (combo.GetCurSel() != CB_ERR) return;
  const int all = FindComboEntryOfKind(combo, CFavouritesEditor::kAllValues);
  if (all == CB_ERR) return;
  combo.SetCurSel(all);
  combo.GetLBText(all, chosen);
}

// One warning for every missing and unreadable component of the listed
// favourites.
CString ComponentsWarning(const CStringArray& missing, const CStringArray& unreadable) {
  // The text stays empty when both lists are empty, and FillFavouriteList then shows no message.
  // With one missing and one unreadable file it holds two headed blocks, each name on its own
  // indented line.
  CString text;
  if (missing.GetSize() > 0) {
    text = LoadLangString(6331) + _T("\n\n");
    for (INT_PTR i = 0; i < missing.GetSize(); ++i) text += _T("\t") + missing[i] + _T("\n");
  }
  if (unreadable.GetSize() > 0) {
    if (!text.IsEmpty()) text += _T("\n\n");
    text += LoadLangString(kCannotOpenFileText) + _T("\n\n");
    for (INT_PTR i = 0; i < unreadable.GetSize(); ++i) text += _T("\t") + unreadable[i] + _T("\n");
  }
  return text;
}

}  // namespace

// Each button shares its handler with the menu command of the same action, so both ways in behave
// alike. A new action needs both entries.
BEGIN_MESSAGE_MAP(CFavouritesEditor, CDialog)
  ON_WM_CLOSE()
  ON_MESSAGE(WM_HELP, &CFavouritesEditor::OnHelpRequest)
  ON_NOTIFY(LVN_COLUMNCLICK, CFavouritesEditor::kList, &CFavouritesEditor::OnListColumnClick)
  ON_NOTIFY(LVN_KEYDOWN, CFavouritesEditor::kList, &CFavouritesEditor::OnListKeyDown)
  ON_NOTIFY(NM_DBLCLK, CFavouritesEditor::kList, &CFavouritesEditor::OnListDoubleClick)
  ON_COMMAND(CFavouritesEditor::kAddCommand, &CFavouritesEditor::OnAddFavourite)
  ON_BN_CLICKED(CFavouritesEditor::kAdd, &CFavouritesEditor::OnAddFavourite)
  ON_COMMAND(CFavouritesEditor::kEditCommand, &CFavouritesEditor::OnEditFavourite)
  ON_BN_CLICKED(CFavouritesEditor::kEdit, &CFavouritesEditor::OnEditFavourite)
  ON_COMMAND(CFavouritesEditor::kSummaryCommand, &CFavouritesEditor::OnSummaryFavourite)
  ON_BN_CLICKED(CFavouritesEditor::kSummary, &CFavouritesEditor::OnSummaryFavourite)
  ON_COMMAND(CFavouritesEditor::kDeleteCommand, &CFavouritesEditor::OnDeleteFavourites)
  ON_BN_CLICKED(CFavouritesEditor::kDelete, &CFavouritesEditor::OnDeleteFavourites)
  ON_CBN_SELCHANGE(CFavouritesEditor::kSuite, &CFavouritesEditor::OnSuiteNameChanged)
  ON_CBN_SELCHANGE(CFavouritesEditor::kCategory, &CFavouritesEditor::OnCategoryChanged)
END_MESSAGE_MAP()

CFavouritesEditor::CFavouritesEditor(CWnd* parent, SaveDialogRunner saveDialog)
    : CDialog(IDD, parent), m_runSaveDialog(std::move(saveDialog)) {
  // A function-local static is initialised once, so the template and menu are registered by the
  // first editor constructed and reused by later ones.
  static const bool registered = (RegisterEditorResources(), true);
  (void)registered;
}

// Ties the three control members to their windows. They can be used only after the base
// OnInitDialog has run this exchange.
void CFavouritesEditor::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSuite, m_suiteNames);
  DDX_Control(pDX, kCategory, m_categories);
  DDX_Control(pDX, kList, m_list);
}

BOOL CFavouritesEditor::OnInitDialog() {
  CDialog::OnInitDialog();
  EnsureFavouritesFolder();
  SetControlTexts();
  m_list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const bool fileNames = GlobalOptions.ShowFileNames != 0;
  const int headers[] = {1025, 186, 142, 2046};
  // The file name column is inserted even when file names are not to be shown, only with width 0
  // and its 319 given to the description (638 in all). Selection, deletion and saving read the
  // file name from column 1, so it must never be left out.
  const int widths[] = {fileNames ? 319 : 638, fileNames ? 319 : 0, 40, 133};
  for (int i = 0; i < 4; ++i) m_list.InsertColumn(i, LoadLangString(headers[i]), LVCFMT_LEFT, widths[i]);
  // This has to come before FillSuiteNames, which selects the combo entries that match the texts
  // set here.
  SelectCurrentFavourite();
  const CBusyCursor busy;
  FillSuiteNames();
  return TRUE;
}

void CFavouritesEditor::SetControlTexts() {
  const HMENU menu = ::GetMenu(m_hWnd);
  // The popup itself has no command id, so it is addressed by its position 0; the items inside it
  // are addressed by command.
  SetMenuItemText(menu, 0, true, LoadLangString(3001));
  const HMENU popup = ::GetSubMenu(menu, 0);
  const std::pair<UINT, int> items[] = {
      {kAddCommand, 3002}, {kEditCommand, 3003}, {kDeleteCommand, 3004}, {kSummaryCommand, 3005}};
  for (const auto& [command, text] : items) SetMenuItemText(popup, command, false, LoadLangString(text));
  SetWindowText(LoadLangString(2227));
  SetDialogTexts(*this, {{kSuiteLabel, 160}, {kCategoryLabel, 756}, {IDCANCEL, 1004}, {kAdd, 2223}, {kEdit, 2224},
                         {kDelete, 2225}, {kSummary, 2226}});
}

void CFavouritesEditor::SelectCurrentFavourite() {
  // Both texts stay empty when there is no current favourite or it cannot be read. No combo entry
  // has an empty text, so the fills then fall back to "show all".
  m_strSuiteName.Empty();
  m_strCategory.Empty();
  if (g_strCurrentFavourite.IsEmpty()) return;
  const CFillingFileList scanning;
  TFavouriteFileInfo info;
  if (!ReadFavouriteInfo(g_strCurrentFavourite, info)) return;
  // The label for an empty value must be built exactly as AddComboValueOnce builds it, with the
  // same text number and leading space, or the entry would not be recognised as the chosen one.
  m_strSuiteName = info.SuiteName.IsEmpty() ? _T(" ") + LoadLangString(966) : info.SuiteName;
  m_strCategory = info.Category.IsEmpty() ? _T(" ") + LoadLangString(933) : info.Category;
}

// An entry without info is a file that exists but could not be read. It is kept so that
// FillSuiteNames can report it and the component check still covers it. The definition stands here
// because std::optional needs the complete TFavouriteFileInfo, which the header only declares.
struct CFavouritesEditor::FavouriteScan {
  struct File {
    CString name;
    std::optional<TFavouriteFileInfo> info;
  };
  std::vector<File> files;
};

// While the folder is read an outdated favourite is reported, once, instead
// of being upgraded.
CFavouritesEditor::FavouriteScan CFavouritesEditor::ScanFavourites() {
  FavouriteScan scan;
  const CFillingFileList scanning;
  for (const CString& name : SavedFavouriteFiles()) {
    TFavouriteFileInfo info;
    const bool read = ReadFavouriteInfo(name, info);
    scan.files.push_back({name, read ? std::optional(info) : std::nullopt});
  }
  return scan;
}

void CFavouritesEditor::FillSuiteNames() {
  m_suiteNames.ResetContent();
  const FavouriteScan scan = ScanFavourites();
  // With no saved favourites the categories and the list are not filled at all, and the suite
  // combo stays empty.
  if (scan.files.empty()) return;
  for (const FavouriteScan::File& file : scan.files) {
    if (!file.info) {
      WarnEditorUser(m_hWnd, LoadLangString(kCannotOpenFileText) + FavouriteFilePath(file.name));
      continue;
    }
    // The "show all" entry is added with the first readable favourite, so a folder holding only
    // unreadable files leaves this combo empty. ChosenEntry answers kAllValues for that case.
    if (m_suiteNames.GetCount() == 0)
      m_suiteNames.SetItemData(m_suiteNames.AddString(_T(" ") + LoadLangString(956)), kAllValues);
    AddComboValueOnce(m_suiteNames, file.info->SuiteName, 966, m_strSuiteName);
  }
  SelectAllWhenNone(m_suiteNames, m_strSuiteName);
  FillCategories(scan);
}

int CFavouritesEditor::ChosenEntry(CComboBox& combo, CString& text) {
  // Falls back to the first entry when none is selected, so the filter and the combo always agree.
  // An empty combo gives kAllValues and leaves the text as it was.
  int entry = combo.GetCurSel();
  if (entry == CB_ERR) {
    entry = 0;
    combo.SetCurSel(0);
  }
  if (combo.GetCount() == 0) return kAllValues;
  combo.GetLBText(entry, text);
  return int(combo.GetItemData(entry));
}

// Used after a change of suite name: the folder is read afresh, so files added or removed since
// the last fill are taken into account.
void CFavouritesEditor::FillCategories() { FillCategories(ScanFavourites()); }

void CFavouritesEditor::FillCategories(const FavouriteScan& scan) {
  m_categories.ResetContent();
  const int suiteFilter = ChosenEntry(m_suiteNames, m_strSuiteName);
  const CString all = _T(" ") + LoadLangString(1403);
  const int allEntry = m_categories.AddString(all);
  m_categories.SetItemData(allEntry, kAllValues);
  if (all == m_strCategory) m_categories.SetCurSel(allEntry);
  for (const FavouriteScan::File& file : scan.files) {
    // Only categories of favourites in the chosen suite are offered. If the category chosen before
    // is not among them, nothing gets selected and SelectAllWhenNone below moves the choice to
    // "show all".
    if (!file.info || !PassesFilter(file.info->SuiteName, m_strSuiteName, suiteFilter)) continue;
    AddComboValueOnce(m_categories, file.info->Category, 933, m_strCategory);
  }
  SelectAllWhenNone(m_categories, m_strCategory);
  FillFavouriteList(scan);
}

// For kEmptyValue the chosen text is ignored, since it is only a label. For kOneValue case does
// not count: "Alpha" passes when "ALPHA" is chosen, and an empty value passes only if the chosen
// text is empty too.
bool CFavouritesEditor::PassesFilter(const CString& value, const CString& chosen, int filter) {
  return filter == kAllValues || (filter == kEmptyValue && value.IsEmpty()) ||
         (filter == kOneValue && value.CompareNoCase(chosen) == 0);
}

void CFavouritesEditor::AppendRow(const CString& fileName, const TFavouriteFileInfo& info) {
  const int row = m_list.InsertItem(m_list.GetItemCount(), info.Description);
  m_list.SetItemText(row, 1, fileName);
  m_list.SetItemText(row, 2, LoadLangString(info.OpenSession ? kOpenKindText : kScriptKindText));
  m_list.SetItemText(row, 3, info.DateModified.Format(0, LOCALE_USER_DEFAULT));
  // The size is taken before the item is pushed, so it is the index the item is about to get: the
  // first row stores 0 and its item becomes m_items[0]. Swapping the two steps would point each
  // row one too far.
  m_list.SetItemData(row, DWORD_PTR(m_items.size()));
  m_items.push_back({info.Description, fileName, info.OpenSession ? 1 : 0, info.DateModified});
}

bool CFavouritesEditor::FillFavouriteList() { return FillFavouriteList(ScanFavourites()); }

int CFavouritesEditor::CategoryEntry(const CString& text) { return FindComboEntry(m_categories, text); }

// The list is brought to the saved favourite's category as the favourites
// stood before it was written, so that a favourite new to that list comes
// in as the one selected; but it shows only once its file is written.
void CFavouritesEditor::SaveAndShow(const TFavouriteSave& saved) {
  std::optional<FavouriteScan> before;
  if (SavedCategoryRefills(saved)) before = ScanFavourites();
  // When saving fails the list is left untouched. A null scan tells ShowInList that no refill for
  // another existing category is needed; for example, saving into "B" while "A" is shown passes
  // the scan, saving into "A" passes null.
  if (SaveWorkingCopy(m_hWnd, saved)) ShowInList(saved, before ? &*before : nullptr);
}

bool CFavouritesEditor::FillFavouriteList(const FavouriteScan& scan) {
  const int suiteFilter = ChosenEntry(m_suiteNames, m_strSuiteName);
  const int categoryFilter = ChosenEntry(m_categories, m_strCategory);
  // Items and rows are cleared together, because old item data would otherwise index a vector that
  // no longer matches.
  m_items.clear();
  m_list.DeleteAllItems();
  if (scan.files.empty()) return false;
  CStringArray missing, unreadable;
  {
    const CBusyCursor busy;
    const CFillingFileList scanning;
    for (const FavouriteScan::File& file : scan.files) {
      // The check comes before the filter, so the first fill covers every saved favourite,
      // including those not listed. Its findings are collected and shown as one message after the
      // loop, when the busy cursor is gone.
      if (!m_bComponentsChecked) CheckFavouriteComponents(file.name, m_hWnd, 0, unreadable, missing);
      if (!file.info || !PassesFilter(file.info->SuiteName, m_strSuiteName, suiteFilter) ||
          !PassesFilter(file.info->Category, m_strCategory, categoryFilter))
        continue;
      AppendRow(file.name, *file.info);
    }
  }
  m_bComponentsChecked = true;
  const CString warning = ComponentsWarning(missing, unreadable);
  if (!warning.IsEmpty()) WarnEditorUser(m_hWnd, warning);
  if (m_items.empty()) return false;
  // Forgetting the sort column makes SortFavourites take it as a new one and sort ascending.
  // Without this, a refill of a list already sorted by description would turn it to descending.
  m_nSortColumn = -1;
  SortFavourites(0);
  return true;
}

void CFavouritesEditor::SortFavourites(int column) {
  // The same column again reverses the order; another column starts ascending. ShowInList relies
  // on this: it flips the flag itself first, so that the reversal here brings back the present
  // order.
  if (column == m_nSortColumn) {
    m_bSortAscending = !m_bSortAscending;
  } else {
    m_bSortAscending = true;
    m_nSortColumn = column;
  }
  FavouriteSortParam param{&m_items, column, m_bSortAscending};
  m_list.SortItems(&CompareListRows, reinterpret_cast<DWORD_PTR>(&param));
}

int CFavouritesEditor::CompareFavourites(const TFavouriteListItem& first, const TFavouriteListItem& second,
                                         int column) {
  switch (column) {
    case 0: return CompareListTexts(first.description, second.description);
    case 1: return CompareListTexts(first.fileName, second.fileName);
    case 2: return SignOfDifference(first.openDisplay - second.openDisplay);
    case 3: return SignOfDifference(double(first.dateModified) - double(second.dateModified));
    default: return 0;
  }
}

// Closing the window is the same as pressing the cancel button.
void CFavouritesEditor::OnClose() { OnCancel(); }

LRESULT CFavouritesEditor::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kEditorHelpTopic); }

void CFavouritesEditor::OnListColumnClick(NMHDR* notice, LRESULT* result) {
  SortFavourites(reinterpret_cast<NMLISTVIEW*>(notice)->iSubItem);
  *result = 0;
}

void CFavouritesEditor::OnListKeyDown(NMHDR* notice, LRESULT* result) {
  // The Delete key takes the same path as the button, including the question to the user.
  if (reinterpret_cast<NMLVKEYDOWN*>(notice)->wVKey == VK_DELETE) OnDeleteFavourites();
  *result = 0;
}

// Reads the hidden or visible file name column of each selected row. The names are collected
// before anything is deleted, because row numbers shift once rows go.
std::vector<CString> CFavouritesEditor::SelectedFileNames() const {
  std::vector<CString> names;
  for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
    names.push_back(m_list.GetItemText(row, 1));
  return names;
}

// The files go one by one; one that cannot be removed is reported and the
// others still go, and the links of every removed favourite go after them.
void CFavouritesEditor::OnDeleteFavourites() {
  const int selected = int(m_list.GetSelectedCount());
  if (selected == 0) {
    WarnEditorUser(m_hWnd, LoadLangString(170));
    return;
  }
  CString question;
  question.Format(LoadLangString(169), selected);
  // "No" is the default button, so a stray Enter deletes nothing.
  if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    // Any answer but yes also clears the selection. Each search starts from the row just handled,
    // so clearing that row does not disturb the walk.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
      m_list.SetItemState(row, 0, LVIS_SELECTED);
    return;
  }
  // Only the files really removed come back, so a favourite that could not be deleted keeps its
  // row and its links.
  const std::vector<CString> removed = DeleteFavouriteFiles(m_hWnd, SelectedFileNames());
  for (const CString& name : removed) {
    // Goes from the last row up, so that deleting one does not shift the rows still to be looked
    // at. The items in m_items stay, since removing one would make the indexes held by the
    // remaining rows wrong.
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
      if (m_list.GetItemText(row, 1).CompareNoCase(name) == 0) m_list.DeleteItem(row);
    }
  }
  RemoveFavouriteShortcuts(m_hWnd, kStartMenuFolder, removed);
}

void CFavouritesEditor::OnSuiteNameChanged() {
  const int entry = m_suiteNames.GetCurSel();
  if (entry == CB_ERR) return;
  CString text;
  m_suiteNames.GetLBText(entry, text);
  // Choosing the entry already in force does nothing, which spares reading all the files again.
  if (text == m_strSuiteName) return;
  const CBusyCursor busy;
  m_strSuiteName = text;
  FillCategories();
}

void CFavouritesEditor::OnCategoryChanged() {
  const int entry = m_categories.GetCurSel();
  if (entry == CB_ERR) return;
  CString text;
  m_categories.GetLBText(entry, text);
  if (text == m_strCategory) return;
  m_strCategory = text;
  // The emptied list is drawn before the favourites are read again.
  m_list.DeleteAllItems();
  m_list.Invalidate();
  // Paints at once; a mere Invalidate would wait until this handler returns, after the list has
  // been filled again.
  m_list.UpdateWindow();
  const CBusyCursor busy;
  FillFavouriteList();
}

// The summary of the one selected favourite, rendered in the program's
// report output kind into a folder of its own.
void CFavouritesEditor::OnSummaryFavourite() {
  CXmlDocument document;
  document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  document.AppendTextChild(document.GetRoot(), _T("TYPE"), _T("9"));
  // The summary covers exactly one favourite, so both no selection and several selected rows end
  // with the same message.
  if (m_list.GetSelectedCount() != 1) {
    ShowAppMessage(m_hWnd, LoadLangString(2229), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_strEditedFile = m_list.GetItemText(m_list.GetNextItem(-1, LVNI_SELECTED), 1);
  const CString working = g_strDataRoot + _T("\\Temp\\Favourites.docx");
  const bool word = SessionReportOutput() == kOutputWord;
  // Empty until the checks in ready have passed, so their messages appear without the wait cursor.
  // It is declared out here, not in the lambda, so that the cursor lasts through the writing of
  // the report as well.
  std::optional<ScopedWaitCursor> wait;
  const auto ready = [&] {
    if (!SummaryDocumentFree(working)) return false;
    // The word processor's document is the template's copy, made before
    // the favourite is read: without it there is nothing to fill.
    if (word && !CopyReportTemplate(m_hWnd, _T("Favourites.docx"), working, TemplateCopyFailureText::kTemplateOnly))
      return false;
    wait.emplace();
    return true;
  };
  TFavouriteSummaryBookmarks bookmarks;
  // The favourite is read whole before the word processor starts, so that
  // a database error never leaves it with a half-filled document.
  if (!BuildFavouriteSummary(m_hWnd, m_strEditedFile, document, m_bOpenDisplay, word ? &bookmarks : nullptr, ready))
    return;
  if (word) {
    WriteWordSummary(working, bookmarks);
  } else {
    RenderReportDocument(kFavouriteSummaryReport, document, _T("QZR_FAVOURITES_SUMARY"), m_hWnd);
  }
}

// Word may still hold the summary's working document; false after telling
// the user so.
bool CFavouritesEditor::SummaryDocumentFree(const CString& working) {
  if (!IsFileLocked(working)) return true;
  CString text;
  // The path goes in as a plain character pointer, because Format takes variable arguments and a
  // string object must not be passed through them.
  text.Format(LoadLangString(1166), working.GetString());
  ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONERROR);
  return false;
}

// The texts go after the bookmarks of the template's copy; a missing
// bookmark is reported by its name and the document dropped unsaved.
void CFavouritesEditor::WriteWordSummary(const CString& copy, const TFavouriteSummaryBookmarks& bookmarks) {
  if (!BeginSessionReport(this)) return;
  // The report is finished only when both opening the copy and filling its bookmarks went through,
  // so FinishSessionReport never gets a partly filled document.
  const bool written = RunReportSections(m_hWnd, [&] {
    OpenWordReportCopy(copy);
    for (const auto& [bookmark, text] : bookmarks) InsertAtWordBookmark(bookmark, text);
  });
  if (written) FinishSessionReport(m_hWnd);
}
