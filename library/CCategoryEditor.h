// The content library of the data root by file type: channel sets, screens
// (of one channel set), scripts and favourites, each row with the
// description, category and date its information block holds. Mode 1 edits
// the description and category of the chosen files; mode 2, the
// development packager, copies chosen screens, scripts or favourites with
// everything they depend on into a package folder. Screens may be shown as
// their pictures instead of a table, as every screen list of the program
// shows them once the user chose so.
#pragma once

#include <thread>
#include <vector>

#include "datafiles/ScreenThumbnail.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/COleDateTime.h"
#include "mfc/CString.h"

struct NMHDR;

class CWarningDlg;

class CCategoryEditor : public CDialog {
 public:
  enum { IDD = 3175 };
  enum : int {
    kFileTypeGroup = 4508, kChannelSetRadio = 1108, kScreenRadio = 4511, kScriptRadio = 4342,
    kFavouriteRadio = 4343, kCriterionLabel = 5014, kCriterion = 4514, kPreview = 4315, kNote = 8248,
    kList = 4513, kDescriptionLabel = 4062, kDescription = 4063, kCategoryLabel = 8396, kCategory = 8397,
    kSave = 1151, kPack = 4527, kClose = 4033,
  };
  enum Mode : int { kEditMode = 1, kPackagerMode = 2 };
  enum FileType : int { kChannelSets = 0, kScreens = 1, kScripts = 2, kFavourites = 3 };

  // The owner that packs one chosen item into a folder of its own (the
  // client browser).
  class IItemPackager {
   public:
    virtual ~IItemPackager() = default;
    virtual void PackItem(const CString& fileName, int fileType, const CString& screenFolder) = 0;
  };

  CCategoryEditor(int mode, CWnd* parent, IItemPackager* packager = nullptr);
  ~CCategoryEditor() override;

  // One listed file, as its information block gave it.
  struct Row {
    CString fileName, description, category;
    COleDateTime dateModified;
    CString typeText;  // encoder type, duration or open/script
    double number = 0;  // encoders or activities; duration or open flag for sorting
    double secondNumber = 0;
  };
  // -1, 0 or 1 for two rows of the file type by a column.
  static int CompareRows(const Row& first, const Row& second, int fileType, int column);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnFileType();
  afx_msg void OnCriterionChange();
  afx_msg void OnColumnClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnListClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnListDblClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnListItemChanged(NMHDR* notice, LRESULT* result);
  afx_msg void OnSave();
  afx_msg void OnPack();
  afx_msg void OnCloseButton();
  afx_msg void OnPictureList();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg LRESULT OnPackagingDone(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRoutedMessageBox(WPARAM wParam, LPARAM request);
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int ChosenFileType() const;
  void SetControlTexts();
  void FillList(bool force);
  void ShowAsPictures(bool pictures);
  void FillProtocolCombo();
  void FillChannelSetCombo();
  bool ListFiles();
  bool ReadRow(const CString& folder, const CString& name, Row& row);
  void Sort(int column);
  bool UpdateSelectionControls();
  void ClearEdits();
  CString FileFolder() const;
  bool SaveRow(int item, bool single, const CString& category);
  void PackageSelection();

  ULONG_PTR m_gdiplusToken = 0;  // the screens' pictures are decoded through GDI+
  int m_nMode;
  IItemPackager* m_pPackager;
  int m_nFileType = 0;
  CListCtrl m_list;
  CComboBox m_criterion;
  ScreenThumbnailList m_thumbnails;
  std::vector<Row> m_rows;
  std::vector<CString> m_channelSetFiles;
  bool m_bAscending = true;
  int m_nSortColumn = -1;
  CString m_strFileName;
  CString m_strScreenFolder;
  int m_nProtocol = -1;
  std::vector<CString> m_packNames;  // what the worker packs
  std::thread m_packagingThread;
  CWarningDlg* m_pWaitDlg = nullptr;
};
