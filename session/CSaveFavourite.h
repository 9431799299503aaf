// The save-as step of the favourites editor: the favourite in the working
// copy "PresetTemp.fvr" of the data root gets a description, a category, a
// suite name and a file name in "\Presets"; its [PresetInfo] row takes the
// texts and the date, and on request the shortcut maker puts links to it
// in the programs menu and on the desktop. The editor then stores the
// working copy under the chosen name.
#pragma once

#include "mfc/CButton.h"
#include "mfc/CComboBox.h"
#include "mfc/CListCtrl.h"
#include "mfc/COleDateTime.h"
#include "dialogs/CReviewListDialog.h"

class CSaveFavourite : public CReviewListDialog {
 public:
  enum { IDD = 3155 };
  enum ControlId {
    kNoteId = 8248, kDescriptionLabelId = 4062, kDescriptionId = 4063, kSuiteLabelId = 4647, kSuiteId = 4651,
    kSuiteListId = 4650, kCategoryLabelId = 8396, kCategoryId = 4065, kCategoryListId = 4402,
    kFileLabelId = 4410, kFileListId = 4403, kFileNameId = 4066, kShortcutId = 4483, kShortcutButtonId = 4485,
  };

  CSaveFavourite(CWnd* parent, bool newFavourite, const CString& fileName);

  // The file name a typed name is stored under: trimmed, its extension
  // replaced by ".fvr". What a typed name gives.
  struct FileNameCheck {
    int refusal = 0;       // the text that refuses it (2241, 2239), or 0
    CString stored;        // the name stored
    bool renamed = false;  // it differs from the typed name (text 2240)
  };
  static FileNameCheck CheckFileName(CString typed);
  // Runs the shortcut maker in mode 1 for the favourite (its file name) and
  // waits for it; false after text 2290.
  static bool CreateFavouriteShortcuts(HWND owner, const CString& programFolderName, const CString& programFile,
                                       const CString& favourite);

  CString m_strFileName;
  CString m_strDescription;
  CString m_strCategory;
  CString m_strSuiteName;
  // The programs-menu group the links go in; the caller sets it.
  CString m_strProgramFolderName;
  COleDateTime m_dateSaved;
  bool m_bMakeShortcut = false;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSuiteChosen();
  afx_msg void OnCategoryChosen();
  afx_msg void OnFileItemChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void FillInfoLists();
  void ReadWorkingCopyInfo();
  void FillFileList();
  bool StoreWorkingCopyInfo();

  bool m_bNewFavourite;
  CComboBox m_suiteList;
  CComboBox m_categoryList;
  CListCtrl m_fileList;
  CButton m_shortcut;
};

struct TFavouriteSave;
// The favourites editor's save step: the dialog run over the editor; true
// after OK, with the file name, texts and date chosen.
bool RunSaveFavouriteDialog(CWnd* owner, bool adding, const CString& editedFile, const CString& startMenuFolder,
                            TFavouriteSave& chosen);
