// Saving the working copy as a screen of the channel set, starting a new
// screen in its place, and the connections report of the saved screen.
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/DatabaseMaintenance.h"
#include "db/ScreenRecords.h"
#include "designer/CEditor.h"
#include "designer/CPanelsmithDlg.h"
#include "designer/CSaveScreen.h"
#include "designer/DesignerWorkingFiles.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "reports/CScreenReport.h"
#include "win32/FileApi.h"
#include "win32/UserCursor.h"

using namespace panelsmith;

namespace {

constexpr int kMidiToneLimitText = 448;
constexpr int kNoFileNameText = 145;
constexpr int kUnsavedChangesText = 439;
constexpr int kContinueAnywayText = 559;
constexpr int kScreenCompactKind = 3;
constexpr COLORREF kDefaultScreenColor = 12618603;
constexpr int kDefaultDisplayMode = 3;
constexpr short kDefaultFrameSeconds = 5;
// The instrument buttons a new screen offers again: the instruments a
// screen may hold only once.
constexpr UINT kOnceOnlyButtons[] = {32837, 32945, 32952, 32841, 32836, 32784};

// Cuts off the last four characters, a dot and a three-letter extension: "Alpha.xyz" gives
// "Alpha". Spaces at either end go too, as Windows doesn't keep a trailing space in a folder name.
CString SetFolderName(const CString& channelSetFile) {
  CString name = channelSetFile.Left(channelSetFile.GetLength() - 4);
  name.Trim();
  return name;
}

}  // namespace

// True says that the command was recognised, not that the save or the report succeeded.
bool CEditor::OnFileCommand(UINT command) {
  switch (command) {
    case kSaveCommand: OnSave(); return true;
    case kSaveAsCommand: OnSaveAs(); return true;
    case kNewCommand: OnNewScreen(); return true;
    case kConnectionsCommand: OnInstrumentConnections(); return true;
    default: return false;
  }
}

// Exactly the maximum number of tones still passes; beyond that the warning names the count found
// and the save is stopped.
bool CEditor::CheckMidiToneChannels() {
  const int tones = CountMidiFeedbackRows(nullptr, -1);
  if (tones <= kMaxMidiToneChannels) return true;
  CString text;
  text.Format(PanelsmithText(kMidiToneLimitText).GetString(), tones);
  ShowWarning(text);
  return false;
}

// A new screen without a file name is sent on to OnSaveAs, which makes its own connection check.
// Otherwise the save is unforced, so SaveScreen does nothing for an unmodified screen.
void CEditor::OnSave() {
  if (!CheckMidiToneChannels()) return;
  if (m_isNewScreen && !m_hasFileName) return OnSaveAs();
  if (m_fileName.IsEmpty()) return ShowWarning(PanelsmithText(kNoFileNameText));
  if (CheckAllInstrumentsConnected()) SaveScreen(false, m_fileName);
}

void CEditor::OnSaveAs() {
  // Both checks come before the dialog, so the user isn't asked for a name for a screen that can't
  // be saved yet.
  if (!CheckMidiToneChannels() || !CheckAllInstrumentsConnected()) return;
  CSaveScreen dialog(m_mainDialog->channelSetFile, !m_hasFileName, this);
  if (dialog.DoModal() != IDOK) return;
  m_description = dialog.m_description;
  m_category = dialog.m_category;
  // The main dialog keeps its own copy of both texts, which AddNewScreenInfoRow reads for the next
  // new screen.
  m_mainDialog->screenDescription = dialog.m_description;
  m_mainDialog->screenCategory = dialog.m_category;
  SaveScreen(true, dialog.m_fileName);
}

CString CEditor::ScreensFolder() const {
  return g_strDataRoot + u"\\Screens\\" + SetFolderName(m_mainDialog->channelSetFile);
}

// Creates the parent before the channel set's folder and stops if the parent fails. The second
// path has to name the same folder as ScreensFolder.
bool CEditor::EnsureScreensFolder() {
  const CString text = PanelsmithText(kFolderProblemText);
  return EnsureDataRootSubfolder(u"Screens", m_hWnd, text) &&
         EnsureDataRootSubfolder(u"Screens\\" + SetFolderName(m_mainDialog->channelSetFile), m_hWnd, text);
}

// Writes the rows into the working copy, closes it, compacts it, adds the trailer and copies the
// result over the screen file, then opens the working copy again. Once the database has been
// closed, each way out goes through ReopenWorkingCopy, because the canvas keeps editing that file.
// Forced saving skips the test for changes, as a new name needs a file even if nothing was edited.
bool CEditor::SaveScreen(bool forced, const CString& fileName) {
  if (!forced && !m_isModified) return false;
  // The hourglass while the file is written; the next mouse move brings
  // back the canvas's cursor.
  ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  // Filled by StoreScreenInfo while the database is open and written into the trailer after it has
  // been closed.
  TScreenFileInfo info;
  try {
    if (!RebuildComponents()) return false;
    if (!StoreScreenInfo(fileName, info)) return false;
    // An instrument that can't be saved brings a warning, but the rest of the screen is still
    // written.
    if (!SaveAllInstruments()) ShowWarning(PanelsmithText(kCannotUpdateText));
  } catch (CADOException* error) {
    error->Delete();
    ShowWarning(PanelsmithText(kCannotUpdateText));
    return false;
  }
  // Compacting and copying work on the file itself, so the connection has to let go of it first.
  ScreenDatabase().Close();
  const CString workingCopy = DesignerWorkingCopyPath();
  const CString destination = ScreensFolder() + u"\\" + fileName;
  if (!EnsureScreensFolder()) {
    ReopenWorkingCopy();
    return false;
  }
  // The format is read before compacting, which rewrites the file.
  const bool jet4 = IsJet4DatabaseFile(workingCopy);
  CompactDatabaseFile(workingCopy, g_strDataRoot, kScreenCompactKind);
  // Comes after compacting, which would otherwise rebuild the file without it, and before the
  // copy, so that the saved screen carries it.
  WriteDesignerScreenTrailer(info, workingCopy, jet4);
  if (!ReplaceScreenFile(workingCopy, destination)) {
    CString text;
    text.Format(PanelsmithText(kCannotCreateFileText).GetString(), destination.GetString());
    ShowWarning(text);
    // The canvas goes on with its working copy: a second save may succeed.
    ReopenWorkingCopy();
    return false;
  }
  if (!ReopenWorkingCopy()) return false;
  RedrawClient();
  const int dot = fileName.ReverseFind(u'.');
  // The picture takes the screen's name without its extension: "Alpha.xyz" is written as "Alpha"
  // in the same folder. A name without a dot, or with one just at its start, gets no picture.
  if (dot > 0) WritePicture(ScreensFolder() + u"\\" + fileName.Left(dot));
  // Reached after the file is in place, so a failed save leaves the screen marked as modified and
  // under its old name.
  m_isModified = false;
  m_isNewScreen = forced;
  m_hasFileName = true;
  m_fileName = fileName;
  SetWindowText(fileName);
  return true;
}

// One open recordset serves the whole loop. A failure is remembered, but the remaining instruments
// are still saved.
bool CEditor::SaveAllInstruments() {
  CRecControlInfo placements(&ScreenDatabase());
  if (!CADORecordset::OpenTableChecked(&placements, false)) return false;
  bool whole = true;
  for (CInstrument* instrument : Instruments()) whole &= SaveInstrument(*instrument, placements);
  return whole;
}

// For a single instrument, as before a paste; it opens a placement recordset of its own.
bool CEditor::SaveInstrument(CInstrument& instrument) {
  CRecControlInfo placements(&ScreenDatabase());
  return CADORecordset::OpenTableChecked(&placements, false) && SaveInstrument(instrument, placements);
}

// The result is true when the instrument's own rows were written and, if it has a window, its
// placement as well. An instrument without a window has its rows saved and no placement.
bool CEditor::SaveInstrument(CInstrument& instrument, CRecControlInfo& placements) {
  // The rows first: a new instrument's are added before its placement
  // makes it part of the screen, and one whose rows could not be written
  // is not placed (it would load as nothing). A loaded instrument keeps
  // where it was moved to whatever its rows did.
  bool rows = false;
  try {
    rows = instrument.SaveToDatabase();
  } catch (CADOException* error) {
    error->Delete();
  }
  if (!instrument.m_hWnd || (!rows && !instrument.m_bHasRecord)) return rows;
  CRect rect;
  instrument.GetWindowRect(&rect);
  ClientWindow()->ScreenToClient(&rect);
  CString criterion;
  criterion.Format(u"ControlID = %d", instrument.m_controlId);
  try {
    // The id is set just on an added row; an existing placement is found by it and overwritten.
    if (!placements.Find(criterion)) {
      placements.AddNew();
      placements.ControlID = static_cast<short>(instrument.m_controlId);
    }
    placements.Type = static_cast<BYTE>(instrument.GetInstrumentType());
    placements.Name = instrument.m_name;
    placements.Left = rect.left;
    placements.Top = rect.top;
    placements.Width = rect.Width();
    placements.Height = rect.Height();
    if (!placements.Update()) {
      // Drops the pending edit, so that the shared recordset is usable for the next instrument.
      placements.CancelUpdate();
      return false;
    }
  } catch (CADOException* error) {
    error->Delete();
    placements.CancelUpdate();
    return false;
  }
  instrument.m_bHasRecord = true;
  // A loaded instrument whose rows failed has its position stored by now but is still reported as
  // a failure.
  return rows;
}

// Copies rather than moves, since the working copy is needed for further editing. A partial file
// left from an earlier attempt is overwritten, and one that can't be completed or renamed is
// deleted.
bool CEditor::ReplaceScreenFile(const CString& workingCopy, const CString& destination) {
  // Written beside the old file and renamed over it: the old screen stays
  // whole until the new one is complete.
  const CString partial = destination + u".partial";
  if (!::CopyFile(workingCopy, partial, FALSE)) {
    ::DeleteFile(partial);
    return false;
  }
  if (::MoveFileEx(partial, destination, MOVEFILE_REPLACE_EXISTING)) return true;
  ::DeleteFile(partial);
  return false;
}

// Does nothing if the database is already open. On failure it warns and closes the canvas itself,
// so callers have just to return.
bool CEditor::ReopenWorkingCopy() {
  const CString workingCopy = DesignerWorkingCopyPath();
  if (ScreenDatabase().IsOpen() || ScreenDatabase().Open(workingCopy)) return true;
  ShowWarning(PanelsmithText(kCannotOpenText) + workingCopy);
  CloseCanvas();
  return false;
}

// Cancel keeps the current screen, No drops its changes and Yes saves them first. After that the
// working copy is replaced by a fresh copy of the template, and a failure from then on closes the
// canvas, as there is no screen left to show.
void CEditor::OnNewScreen() {
  if (m_isModified) {
    const int answer = ::MessageBox(m_hWnd, PanelsmithText(kSaveChangesText), g_strAppTitle,
                                    MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      if (!CheckAllInstrumentsConnected()) return;
      OnSave();
    }
  }
  // The file is about to be overwritten, which an open connection would prevent.
  if (ScreenDatabase().IsOpen()) ScreenDatabase().Close();
  DeleteAllInstruments();
  const CString workingCopy = DesignerWorkingCopyPath();
  if (!::CopyFile(g_strAppFolder + u"\\Screens.emp", workingCopy, FALSE)) {
    CString text;
    text.Format(PanelsmithText(kCannotCreateFileText).GetString(), workingCopy.GetString());
    ShowWarning(text);
    CloseCanvas();
    return;
  }
  if (!ScreenDatabase().Open(workingCopy)) {
    ShowWarning(PanelsmithText(kCannotOpenText) + workingCopy);
    CloseCanvas();
    return;
  }
  AudioCdInUse = false;
  m_isModified = false;
  m_hasFileName = false;
  m_isNewScreen = true;
  m_fileName.Empty();
  m_category.Empty();
  m_description.Empty();
  // Ids start again, so the next one counted up from here is 1.
  m_maxControlId = 0;
  // It pointed to an instrument that DeleteAllInstruments has removed.
  m_copiedInstrument = nullptr;
  m_statusBar.ClearInstrumentId();
  // Has to come before AddNewScreenInfoRow, which stores the background and screen type set here.
  // It also marks the screen as modified again, so a new screen starts out with something to save.
  ApplyNewScreenDefaults();
  if (!AddNewScreenInfoRow()) return CloseCanvas();
  for (UINT button : kOnceOnlyButtons) m_toolBar.GetToolBarCtrl().EnableButton(static_cast<int>(button), TRUE);
}

void CEditor::ApplyNewScreenDefaults() {
  SetDisplayMode(1);
  m_timeFrameSeconds = kDefaultFrameSeconds;
  SetTimeWindow(kDefaultFrameSeconds);
  m_reviewTimeFrameSeconds = kDefaultFrameSeconds;
  m_screenType = 0;
  m_backgroundType = 1;
  m_backgroundColor = kDefaultScreenColor;
  m_backgroundDisplayMode = kDefaultDisplayMode;
  // Follows the settings above because the menu marks are derived from them.
  CheckOptionItems();
  MarkModified();
  SetModifiedTitle();
  RedrawClient();
}

// Adds a row without looking for one, as it runs on a fresh copy of the template. On false
// OnNewScreen closes the canvas.
bool CEditor::AddNewScreenInfoRow() {
  CRecScreenInfo& row = ScreenInfoRecord();
  try {
    if (!CADORecordset::OpenTableChecked(&row, false)) return false;
    row.AddNew();
    row.BackgroundType = m_backgroundType != 0;
    row.BackgroundColor = static_cast<int>(m_backgroundColor);
    row.ScreenType = static_cast<short>(m_screenType);
    row.ChannelSet = m_mainDialog->channelSetFile;
    row.Description = m_mainDialog->screenDescription;
    row.Category = m_mainDialog->screenCategory;
    row.DateModified = COleDateTime::GetCurrentTime();
    row.Update();
    row.Close();
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
  return true;
}

// The report reads the saved screen file, so unsaved edits would be missing from it. A modified
// screen still flagged as new is refused; for others the user may go on with the saved state.
void CEditor::OnInstrumentConnections() {
  if (m_isModified) {
    if (m_isNewScreen) return ShowWarning(PanelsmithText(kUnsavedChangesText));
    const CString question = PanelsmithText(kUnsavedChangesText) + u"\n" + PanelsmithText(kContinueAnywayText);
    if (::MessageBox(m_hWnd, question, g_strAppTitle, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
  }
  CScreenReport report(this);
  report.m_screenFile = ScreensFolder() + u"\\" + m_fileName;
  report.DoModal();
}
