// The quick start's choice of client and favourite: the active clients,
// and the favourites of the data root's "Presets" folder filtered by suite
// and category. OK makes both the current ones.
#pragma once

#include <optional>
#include <vector>

#include "datafiles/DataFileCheck.h"
#include "mfc/CComboBox.h"
#include "dialogs/CReviewListDialog.h"
#include "session/ClientList.h"

class CQuickStart : public CReviewListDialog {
 public:
  enum { IDD = 3151 };
  enum ControlId {
    kHeaderId = 8248,
    kClientLabelId = 1016,
    kClientListId = 1018,
    kSearchId = 4629,
    kSuiteLabelId = 4647,
    kSuiteComboId = 4648,
    kCategoryLabelId = 8396,
    kCategoryComboId = 8397,
    kFavouriteLabelId = 4393,
    kFavouriteListId = 4396,
    kAddClientId = 1023,
  };

  struct FavouriteEntry {
    CString description;
    CString fileName;
    CString category;
    CString suite;
  };

  explicit CQuickStart(CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnClientSearch();
  afx_msg void OnAddClient();
  afx_msg void OnSuiteChange();
  afx_msg void OnCategoryChange();
  afx_msg void OnClientColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnFavouriteColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnFavouriteDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // Every favourite of the folder with its information; false when there
  // is none.
  bool ReadFavourites();
  void FillSuites();
  void FillCategories();
  void FillFavourites();
  bool FitsSuite(const FavouriteEntry& favourite) const;
  bool FitsCategory(const FavouriteEntry& favourite) const;
  static int CALLBACK CompareFavourites(LPARAM first, LPARAM second, LPARAM sortData);

  CListCtrl m_clientList;
  CListCtrl m_favouriteList;
  CComboBox m_suites;
  CComboBox m_categories;
  CClientList m_clients;
  std::vector<FavouriteEntry> m_favourites;  // all of the folder
  std::vector<const FavouriteEntry*> m_shown;
  CString m_strSuite;
  CString m_strCategory;
  CListSortState m_favouriteSort;
  // Raised from the favourites' first reading until the dialog goes: a
  // favourite of an earlier version is reported while listed, never
  // upgraded behind the user's choice.
  std::optional<CFillingFileList> m_reportOnly;
};
