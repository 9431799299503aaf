// The screens of the current channel set as both screen-choice dialogs show
// them: a category combo (8397) above a list (1107) of the screens of the
// chosen category, shown as a table or as thumbnails (check box 4315),
// sortable by any column, with the information document of the selected
// screen (button 4588), and the needs of the chosen screens gathered on OK.
// The dialog owns one and forwards its notifications to it.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "datafiles/DataFileTrailers.h"
#include "datafiles/ScreenThumbnail.h"
#include "mfc/CComboBox.h"
#include "mfc/CImageList.h"
#include "mfc/CListCtrl.h"
#include "mfc/COleDateTime.h"
#include "mfc/CString.h"
#include "review/ScreenDocument.h"
#include "review/SortOrder.h"

class CWnd;

// One row's texts, the row's item data points at it so that sorting reaches
// them.
struct TScreenListEntry {
  CString description;
  CString fileName;
  CString category;  // filled only where the list shows the category
  COleDateTime dateModified;
};

// What a set of chosen screens needs of a session: each flag is set when one
// screen needs it.
struct TScreenNeeds {
  int movieCount = 0;  // 0, 1 (all movies of one kind) or 2 (mixed kinds)
  bool audioCd = false;
  bool dvd = false;
  bool dvdZoom = false;
  bool stimulus = false;
  bool stimulusType = false;
  bool video = false;
};

class CScreenPreviewList {
 public:
  static constexpr int kCategoryComboId = 8397;
  static constexpr int kListId = 1107;
  static constexpr int kPictureListId = 4315;
  static constexpr int kInformationId = 4588;

  struct Options {
    // Language text and width of each column: description, file name, the
    // category (only when categoryColumn), the date modified (last).
    std::vector<std::pair<int, int>> columns;
    bool categoryColumn = false;
    // Screens of type 1 (the script editor's) are admitted beside type 0.
    bool admitScriptScreens = false;
    // An unreadable screen is named by its full path, else by its file name.
    bool fullPathInWarning = false;
    // The batch-report flag is raised for each fill (else the dialog keeps it
    // raised for its whole life).
    bool batchReportPerFill = false;
    // A fill by names tells of a screen it cannot read (else leaves it out
    // silently).
    bool unreadableNamedScreenTold = true;
    // A fill by names that misses a screen keeps its rows as listed, without
    // pictures or entries, so unsorted and unsortable (the start dialog's,
    // which then refuses to start as selected).
    bool missingNamedScreenStopsFill = false;
  };

  explicit CScreenPreviewList(Options options);
  ~CScreenPreviewList();
  CScreenPreviewList(const CScreenPreviewList&) = delete;
  CScreenPreviewList& operator=(const CScreenPreviewList&) = delete;

  // Columns, extended styles, the thumbnail image list and the picture view
  // of the program-wide option; the dialog has bound both controls.
  void Setup(CWnd* dialog, CComboBox& combo, CListCtrl& list);
  // The same list without a category combo (the start dialog's, the
  // script's screens).
  void Setup(CWnd* dialog, CListCtrl& list);

  // The screens to select after each fill while the preselect flag stands.
  void Preselect(const std::vector<CString>& names);
  bool IsPreselecting() const { return m_bPreselect; }
  void StopPreselecting() { m_bPreselect = false; }
  CString& Category() { return m_strCategory; }

  // The category combo, and through it the list.
  void FillCategoryCombo();
  void FillScreenList(const CString& category);
  // The screens of those names (each once) that the folder holds, named as
  // the folder spells them; a name that is not a plain file name is left
  // out, an unreadable screen is left out (told by its file name where the
  // options say so). Answers the names the folder lacks, each once.
  std::vector<CString> FillNamedScreens(const CString& folder, const std::vector<CString>& names);
  // Empties the list, the entries and the thumbnails (and with the combo
  // also resets and disables it).
  void Clear(bool combo);

  void Sort(int column);
  bool FindDocument();
  void OpenDocument();
  void OnItemChanged(const NMLISTVIEW& change);
  // The category picked in the combo, when it differs from the current one.
  void OnCategoryChange();
  void OnPictureList();

  // Whether 1 to 5 rows are selected; else texts 198 or 199 tell the user.
  bool SelectionCountFits() const;
  // The file names of the selected rows, in list order.
  std::vector<CString> SelectedFileNames() const;
  // The selected rows in list order, or, while the preselect flag stands,
  // the preselected names that are selected, in their given order.
  std::vector<CString> ChosenFileNames() const;
  // Runs the screen-components check on each selected screen in list order
  // and ORs their needs. False (needs undefined) when a check fails (it has
  // told why) or at a second screen with a stimulus instrument, where
  // secondStimulus is called to warn. stimulusScreen, when given, gets the
  // name of the screen with the stimulus instrument.
  bool GatherNeeds(HWND owner, TScreenNeeds& needs, const std::function<void()>& secondStimulus,
                   CString* stimulusScreen = nullptr) const;

  // The screen folder of the current channel set.
  static CString ScreenFolder();

  const CString& DocumentName() const { return m_document.fileName; }
  int DocumentKind() const { return m_document.kind; }

 private:
  bool Admits(int screenType) const;
  int DateColumn() const { return m_options.categoryColumn ? 3 : 2; }
  void InsertRow(int row, const CString& fileName, const TScreenFileInfo& info);
  void BuildEntries();
  void FinishFill();
  void LoadThumbnails();
  void SelectPreselected();
  static int CALLBACK CompareEntries(LPARAM first, LPARAM second, LPARAM sortData);

  Options m_options;
  CWnd* m_pDialog = nullptr;
  CComboBox* m_pCombo = nullptr;
  CListCtrl* m_pList = nullptr;
  ULONG_PTR m_gdiplusToken = 0;  // the thumbnails are decoded through GDI+
  ScreenThumbnailList m_thumbnails;
  std::vector<TScreenListEntry> m_entries;
  CListSortState m_sort;
  CString m_strFolder;  // of the screens listed
  CString m_strCategory;
  std::vector<CString> m_preselected;
  bool m_bPreselect = false;
  ScreenDocument m_document;
};
