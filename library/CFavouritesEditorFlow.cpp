// The favourites editor's edit flow: the kind of a new favourite, the
// selection dialogs that fill the working copy in their fixed order, the
// question whether to keep it, the save dialog, and the saved favourite
// stored and shown in the list.
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionValues.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "export/CExcelExportOptions.h"
#include "library/CFavouriteEditorWelcome.h"
#include "library/CFavouritesEditor.h"
#include "review/CScreenOrder.h"
#include "review/CSelectChannelSet.h"
#include "review/CSelectProtocol.h"
#include "review/CSelectRejectionChannels.h"
#include "review/CSelectReviewScreens.h"
#include "review/CSelectScreens.h"
#include "review/CSetODStatistics.h"
#include "win32/Locale.h"

namespace {

const TCHAR kWorkingCopyFileName[] = _T("PresetTemp.fvr");

void WarnFlowUser(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING); }

// The screen order modes: the recording screens and the review screens.
constexpr int kRecordingOrder = 0;
constexpr int kReviewOrder = 2;

// Shows the editor again however the flow ends.
class CShownAgain {
 public:
  explicit CShownAgain(CWnd& editor) : m_editor(editor) {}
  ~CShownAgain() { m_editor.ShowWindow(SW_SHOW); }
  CShownAgain(const CShownAgain&) = delete;
  CShownAgain& operator=(const CShownAgain&) = delete;

 private:
  CWnd& m_editor;
};

// Whether the edited favourite already holds review statistics; false
// after the outdated-file report.
bool HoldsReviewStatistics(HWND owner, CADODatabase& database, bool& holds) {
  CRecODStatistics statistics(&database, true);
  try {
    statistics.Open(CADORecordset::openQuery, _T("SELECT * FROM ODStatistics WHERE Review = TRUE"), true);
  } catch (CADOException* failure) {
    failure->Delete();
    ReportOutdatedDataFile(owner, kWorkingCopyFileName);
    return false;
  }
  holds = !statistics.IsEOF();
  statistics.Close();
  return true;
}

CString& CurrentChannelSet() { return Program().m_strCurrentChannelSetFile; }

}  // namespace

void CFavouritesEditor::OnListDoubleClick(NMHDR*, LRESULT* result) {
  OnEditFavourite();
  *result = 0;
}

// Without a working copy there is nothing to add to: the user is told so
// before being asked for the new favourite's kind.
void CFavouritesEditor::OnAddFavourite() {
  if (!CopyNewWorkingCopy(m_hWnd)) return;
  ShowWindow(SW_HIDE);
  CFavouriteEditorWelcome welcome(this);
  if (welcome.DoModal() != IDOK) {
    ShowWindow(SW_SHOW);
    return;
  }
  m_bAdding = true;
  m_bOpenDisplay = welcome.m_nChoice == CFavouriteEditorWelcome::kOpenDisplay;
  if (!AddNewFavouriteRow(m_hWnd, m_bOpenDisplay)) {
    ShowWindow(SW_SHOW);
    return;
  }
  EditWorkingFavourite();
}

void CFavouritesEditor::OnEditFavourite() {
  m_bAdding = false;
  if (m_list.GetSelectedCount() != 1) {
    WarnFlowUser(m_hWnd, LoadLangString(2229));
    return;
  }
  m_strEditedFile = m_list.GetItemText(m_list.GetNextItem(-1, LVNI_SELECTED), 1);
  bool openDisplay = false;
  if (!MakeEditingCopy(m_hWnd, m_strEditedFile, openDisplay)) return;
  m_bOpenDisplay = openDisplay;
  ShowWindow(SW_HIDE);
  g_strCurrentFavourite = m_strEditedFile;
  EditWorkingFavourite();
  g_strCurrentFavourite.Empty();
}

void CFavouritesEditor::EditWorkingFavourite() {
  CShownAgain shown(*this);
  bool dialogsDone = false;
  {
    CADODatabase database;
    if (!OpenDataFile(database, FavouriteWorkingCopyPath())) {
      WarnFlowUser(m_hWnd, LoadLangString(189) + FavouriteWorkingCopyPath());
      return;
    }
    // The database numbers the row: the key column is never written.
    CRecPresetInfo row(&database, true);
    if (!CADORecordset::OpenTableChecked(&row, false)) return;
    row.Edit();
    dialogsDone = RunFavouriteDialogs(database, row);
    // A stopped flow keeps none of the row's pending changes.
    if (!dialogsDone) row.CancelUpdate();
  }
  if (!dialogsDone) return;
  CSelectRejectionChannels rejection(this, 1, nullptr);
  rejection.DoModal();
  if (ShowAppMessage(m_hWnd, LoadLangString(2230), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  TFavouriteSave chosen;
  if (!m_runSaveDialog || !m_runSaveDialog(this, m_bAdding, m_strEditedFile, kStartMenuFolder, chosen)) return;
  // The editor is back before the file is written, so that what the save
  // has to say stands over it; the list shows the favourite once its file
  // is whole in "Presets".
  ShowWindow(SW_SHOW);
  SaveAndShow(chosen);
}

// Every selection dialog of the favourite's kind, then its review screens;
// the row is stored at the end. False when the user stopped.
bool CFavouritesEditor::RunFavouriteDialogs(CADODatabase& database, CRecPresetInfo& row) {
  if (!(m_bOpenDisplay ? ChooseRecordingScreens(database, row) : ChooseScripts(row))) return false;
  if (!ChooseReviewScreens(row)) return false;
  return row.Update();
}

bool CFavouritesEditor::ChooseRecordingScreens(CADODatabase& database, CRecPresetInfo& row) {
  const CString formerChannelSet = row.ODChannelSetFileName;
  CSelectScreens screens(this, 1);
  if (screens.DoModal() != IDOK) return false;
  const bool channelSetChanged = CurrentChannelSet().CompareNoCase(formerChannelSet) != 0;
  if (!OrderScreens(kRecordingOrder, row, screens.m_nScreenCount, screens.m_strScreens)) return false;
  row.ODChannelSetFileName = CurrentChannelSet();
  CSetODStatistics recording(this, 4, FALSE);
  recording.DoModal();
  if (g_bODMultiSetting) {
    // Multi settings: the review keeps the recording's channel set.
    row.RRChannelSetFileName = CurrentChannelSet();
  } else {
    // A changed recording set starts the choice from itself, not from the
    // review set stored with the former one.
    if (!CString(row.RRChannelSetFileName).IsEmpty() && !channelSetChanged) CurrentChannelSet() = row.RRChannelSetFileName;
    CSelectChannelSet channelSets(0, this, 1);
    if (channelSets.DoModal() != IDOK || channelSets.m_strSelectedFile.IsEmpty()) return false;
    CurrentChannelSet() = channelSets.m_strSelectedFile;
  }
  CSetODStatistics review(this, 4, TRUE);
  review.m_bMarkFromRecordingSet =
      m_bAdding && CurrentChannelSet().CompareNoCase(CString(row.ODChannelSetFileName)) == 0;
  bool exportOptions = false;
  if (review.DoModal() == IDOK) {
    exportOptions = review.m_bStatisticsWritten;
  } else if (!m_bAdding && !HoldsReviewStatistics(m_hWnd, database, exportOptions)) {
    return false;
  }
  if (!exportOptions) return true;
  CExcelExportOptions options(true, this);
  options.m_strExportFileName = row.ExportFileName;
  options.m_strWorkbook = row.ExcelFileName;
  options.m_nAutoLaunch = row.AutoExcelLaunch ? 1 : 0;
  if (options.DoModal() == IDOK) {
    row.ExportFileName = options.m_strExportFileName;
    row.ExcelFileName = options.m_strWorkbook;
    row.AutoExcelLaunch = options.m_nAutoLaunch != 0;
  }
  return true;
}

bool CFavouritesEditor::ChooseScripts(CRecPresetInfo& row) {
  CSelectProtocol recording(this, 0, 1);
  recording.m_bAllChannelSets = true;
  CurrentChannelSet() = row.ODChannelSetFileName;
  Program().m_strCurrentScriptFile = row.ScriptFileName;
  if (recording.DoModal() != IDOK) return false;
  row.ODChannelSetFileName = CurrentChannelSet();
  row.ScriptFileName = Program().m_strCurrentScriptFile;
  // Made now, it lists the scripts of the channel set just chosen.
  CSelectProtocol review(this, 3, 1);
  if (review.DoModal() != IDOK) return false;
  row.RRChannelSetFileName = CurrentChannelSet();
  row.ReviewScriptFileName = Program().m_strCurrentScriptFile;
  return true;
}

bool CFavouritesEditor::ChooseReviewScreens(CRecPresetInfo& row) {
  CSelectReviewScreens screens(this, true, 2, m_bOpenDisplay);
  screens.m_bFavourite = true;
  if (screens.DoModal() != IDOK) return false;
  if (!OrderScreens(kReviewOrder, row, screens.m_nScreenCount, screens.m_strScreens)) return false;
  row.RRChannelSetFileName = CurrentChannelSet();
  return true;
}

// The chosen screens go into the row's recording or review screens, by
// the order dialog's mode. One screen needs no order. Several open the
// order dialog in the stored order when they are the stored screens, else
// in the order of selection.
bool CFavouritesEditor::OrderScreens(int mode, CRecPresetInfo& row, int count, const TScreenNames& chosen) {
  const auto write = [mode, &row](int orderedCount, const TScreenNames& ordered) {
    if (mode == kRecordingOrder)
      WriteODScreens(row, orderedCount, ordered);
    else
      WriteRRScreens(row, orderedCount, ordered);
  };
  if (count <= 1) {
    write(1, TScreenNames{chosen[0]});
    return true;
  }
  int storedCount = 0;
  TScreenNames stored;
  if (mode == kRecordingOrder)
    ReadODScreens(row, storedCount, stored);
  else
    ReadRRScreens(row, storedCount, stored);
  CScreenOrder order(mode, this);
  order.m_nScreenCount = count;
  order.m_bDoNotStore = true;
  order.m_strScreens = chosen;
  if (storedCount == count) {
    order.m_strScreens = stored;
    for (int i = 0; i < count; ++i) {
      bool found = false;
      for (int j = 0; j < storedCount && !found; ++j) found = stored[size_t(j)].CompareNoCase(chosen[size_t(i)]) == 0;
      if (!found) {
        order.m_strScreens = chosen;
        break;
      }
    }
  }
  if (order.DoModal() != IDOK) return false;
  write(order.m_nScreenCount, order.m_strScreens);
  return true;
}

CString CFavouritesEditor::CategoryEntryText(const CString& category) {
  return category.IsEmpty() ? _T(" ") + LoadLangString(933) : category;
}

bool CFavouritesEditor::SavedCategoryRefills(const TFavouriteSave& saved) {
  const int chosen = m_categories.GetCurSel() == CB_ERR ? 0 : m_categories.GetCurSel();
  const int entry = CategoryEntry(CategoryEntryText(saved.category));
  return entry != CB_ERR && entry != chosen;
}

// The saved favourite's category is chosen in the combo; the favourite's
// row is updated in place, or appended, selected and sorted in.
void CFavouritesEditor::ShowInList(const TFavouriteSave& saved, const FavouriteScan* before) {
  m_strCategory = CategoryEntryText(saved.category);
  const int entry = CategoryEntry(m_strCategory);
  if (entry == CB_ERR) {
    // A category new to the combo has no other favourite to list.
    const int added = m_categories.AddString(m_strCategory);
    m_categories.SetItemData(added, saved.category.IsEmpty() ? kEmptyValue : kOneValue);
    m_categories.SetCurSel(added);
    m_items.clear();
    m_list.DeleteAllItems();
  } else if (before != nullptr) {
    m_categories.SetCurSel(entry);
    FillFavouriteList(*before);
  }
  const CString date = saved.dateModified.Format(0, LOCALE_USER_DEFAULT);
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (m_list.GetItemText(row, 1).CompareNoCase(saved.fileName) != 0) continue;
    m_list.SetItemText(row, 0, saved.description);
    m_list.SetItemText(row, 3, date);
    TFavouriteListItem& item = m_items[m_list.GetItemData(row)];
    item.description = saved.description;
    item.dateModified = saved.dateModified;
    return;
  }
  const int row = m_list.InsertItem(m_list.GetItemCount(), saved.description);
  m_list.SetItemText(row, 1, saved.fileName);
  m_list.SetItemText(row, 2, LoadLangString(m_bOpenDisplay ? 2140 : 167));
  m_list.SetItemText(row, 3, date);
  m_list.SetItemData(row, DWORD_PTR(m_items.size()));
  m_items.push_back({saved.description, saved.fileName, m_bOpenDisplay ? 1 : 0, saved.dateModified});
  for (int other = m_list.GetNextItem(-1, LVNI_SELECTED); other >= 0; other = m_list.GetNextItem(other, LVNI_SELECTED))
    m_list.SetItemState(other, 0, LVIS_SELECTED);
  m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  // Sorted again in its present order.
  m_bSortAscending = !m_bSortAscending;
  SortFavourites(m_nSortColumn);
  m_list.EnsureVisible(m_list.GetNextItem(-1, LVNI_SELECTED), FALSE);
}
