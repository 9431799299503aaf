// The favourites editor: the saved favourites of the data root's "Presets"
// folder, filtered by suite name and category, with their adding, editing
// and deleting. The launcher opens it modally and reads nothing back: every
// command stores its own work.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/COleDateTime.h"
#include "mfc/CString.h"
#include "library/FavouriteSummary.h"
#include "library/FavouriteWorkingCopy.h"
#include "review/ScreenChoiceColumns.h"

struct NMHDR;
struct TFavouriteFileInfo;
class CRecPresetInfo;
class CADODatabase;

class CFavouritesEditor : public CDialog {
 public:
  enum { IDD = 3152, kMenuId = 3153 };
  enum : int {
    kAdd = 4486, kEdit = 4487, kDelete = 4488, kSummary = 4489, kList = 4398, kSuiteLabel = 4647, kSuite = 4648,
    kCategoryLabel = 8396, kCategory = 8397,
  };
  enum : UINT { kAddCommand = 33050, kEditCommand = 33049, kDeleteCommand = 33048, kSummaryCommand = 33047 };
  // What an entry of the suite-name or category combo stands for.
  enum Filter : int { kOneValue = 0, kEmptyValue = 1, kAllValues = 2 };

  // The save dialog lives with the launcher, which hands in how it runs:
  // true after OK, with the file name, texts and date chosen.
  using SaveDialogRunner = std::function<bool(CWnd* owner, bool adding, const CString& editedFile,
                                              const CString& startMenuFolder, TFavouriteSave& chosen)>;

  CFavouritesEditor(CWnd* parent, SaveDialogRunner saveDialog);

  // One row of the list.
  struct TFavouriteListItem {
    CString description;
    CString fileName;
    int32_t openDisplay = 0;
    COleDateTime dateModified;
  };
  // -1, 0 or 1 by the column: description, file name, kind, date.
  static int CompareFavourites(const TFavouriteListItem& first, const TFavouriteListItem& second, int column);
  // Whether a value (suite name or category) passes the entry chosen.
  static bool PassesFilter(const CString& value, const CString& chosen, int filter);

  // The programs-menu group that holds the favourites' links.
  static constexpr const TCHAR* kStartMenuFolder = _T("Veltrane\\Aurelon");

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnClose();
  afx_msg void OnListColumnClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnListKeyDown(NMHDR* notice, LRESULT* result);
  afx_msg void OnDeleteFavourites();
  afx_msg void OnAddFavourite();
  afx_msg void OnEditFavourite();
  afx_msg void OnSummaryFavourite();
  afx_msg void OnListDoubleClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnSuiteNameChanged();
  afx_msg void OnCategoryChanged();
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The saved favourites, each with its information when it could be read.
  struct FavouriteScan;
  // The fills read the folder once for themselves and the fills they lead
  // to (suite names, then categories, then the list): one change reads each
  // file once.
  bool FillFavouriteList();
  bool FillFavouriteList(const FavouriteScan& scan);
  void SortFavourites(int column);

  std::vector<TFavouriteListItem> m_items;  // the rows' item data index this
  CComboBox m_suiteNames;
  CComboBox m_categories;
  CListCtrl m_list;
  bool m_bSortAscending = true;
  int m_nSortColumn = -1;
  CString m_strSuiteName;
  CString m_strCategory;
  bool m_bComponentsChecked = false;
  bool m_bAdding = false;
  bool m_bOpenDisplay = false;
  CString m_strEditedFile;

 private:
  void SetControlTexts();
  void SelectCurrentFavourite();
  // Every saved favourite's information, read once.
  static FavouriteScan ScanFavourites();
  void FillSuiteNames();
  void FillCategories();
  void FillCategories(const FavouriteScan& scan);
  int ChosenEntry(CComboBox& combo, CString& text);
  void AppendRow(const CString& fileName, const TFavouriteFileInfo& info);
  std::vector<CString> SelectedFileNames() const;
  // The edit flow over the prepared working copy; its parts return false
  // when the user stopped it.
  void EditWorkingFavourite();
  bool RunFavouriteDialogs(CADODatabase& database, CRecPresetInfo& row);
  bool ChooseRecordingScreens(CADODatabase& database, CRecPresetInfo& row);
  bool ChooseScripts(CRecPresetInfo& row);
  bool ChooseReviewScreens(CRecPresetInfo& row);
  bool OrderScreens(int mode, CRecPresetInfo& row, int count, const TScreenNames& chosen);
  // Writes the finished favourite and shows it in the list.
  void SaveAndShow(const TFavouriteSave& saved);
  // The category combo's text for a saved category, and its entry (CB_ERR
  // when the combo lacks it).
  static CString CategoryEntryText(const CString& category);
  int CategoryEntry(const CString& text);
  // Whether showing the saved favourite refills the list: its category is
  // in the combo but not the one chosen.
  bool SavedCategoryRefills(const TFavouriteSave& saved);
  // `before`: the favourites as they were before this one was written, when
  // the list is refilled for another category (none otherwise).
  void ShowInList(const TFavouriteSave& saved, const FavouriteScan* before);
  bool SummaryDocumentFree(const CString& working);
  void WriteWordSummary(const CString& copy, const TFavouriteSummaryBookmarks& bookmarks);

  SaveDialogRunner m_runSaveDialog;
};
