// The screen commands of the session window: showing one of the session's
// five screens, leaving the shown one, their order, the screen's
// information document and the style of its background picture.
#include <algorithm>

#include "acquisition/AcquisitionValues.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Formatting.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "db/CADORecordset.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "instruments/CInstrument.h"
#include "mfc/CCmdUI.h"
#include "review/CScreenOrder.h"
#include "review/ScreenDocument.h"
#include "review/SessionWindowIds.h"
#include "reports/TimeFrames.h"
#include "scripts/CProtocol.h"
#include "session/CMainFrame.h"

using namespace sessionwnd;

namespace {

constexpr int kTextScreenChange = 636;
constexpr int kTextSessionOpen = 667;
constexpr int kTextFirstScreenTip = 32800;

// The time frame a command stands for, as a screen file stores it: whole
// seconds, -1 fit to the activity, -2 fit to the session.
int StoredTimeFrame(UINT command) {
  if (const int index = TimeFrameIndex(command); index >= 0) return kTimeFrames[index].seconds;
  if (command == kFitToActivity) return -1;
  if (command == kFitToSession) return -2;
  return kTimeFrames[4].seconds;
}

}  // namespace

void CMainFrame::OnScreenCommand(UINT id) {
  const int chosen = static_cast<int>(id - kScreen1) + 1;
  if (chosen == m_nCurrentScreen) return;
  m_nCurrentScreen = chosen;
  m_wndToolBar.CheckButton(static_cast<int>(id), TRUE);
  PrepareScreenSwitch();
}

void CMainFrame::PrepareScreenSwitch() {
  if (m_bRunning && !m_bPaused) MarkScreenChange();
  TheSessionWindowGlobals().screenSwitching = true;
  if (m_componentsChanged) ResetScreenComponents();
  ReloadScreen();
  const bool live = InLiveSession();
  // Processing goes on in a pause: the new screen's instruments take the
  // data from here on.
  if (m_bPaused && live && GlobalOptions.ProcessingInPause != 0) {
    m_channelSet.Resume();
    StartInstruments();
  }
  if (live) SetStatusText(kTimePane, LoadLangString(kTextSessionOpen) + FormatSecondsHMS(static_cast<float>(m_dStopTime)));
}

// A recording keeps when the user switched screens: a screen-change event
// labelled with the screen switched to.
void CMainFrame::MarkScreenChange() {
  if (!InLiveSession()) return;
  CString label;
  label.Format(LoadLangString(kTextScreenChange).GetString(), m_nCurrentScreen);
  const double time = m_channelSet.GetSessionTime();
  AddSessionEvent(time, kEventScreenChanged, label);
  BroadcastEventMarker(time, kEventScreenChanged, label);
}

// Leaves the shown screen: its instruments keep their changed settings and
// the screen its time frame; then, in an open display or a review, the
// chosen screen is shown.
void CMainFrame::ReloadScreen() {
  if (m_strScreenName.IsEmpty()) return;
  if (m_pProtocol) m_pProtocol->ForgetShownScreen();
  if (m_bBusy && m_bPaused) {
    ResumeInstruments();
    m_bPaused = false;
  }
  // The screen's file is closed while it shows: it is opened again only
  // when an instrument has changed settings to write.
  const auto& shown = Instruments();
  const bool changed =
      std::any_of(shown.begin(), shown.end(), [](const CInstrument* instrument) { return instrument->m_bModified; });
  if (changed && OpenScreenFile(m_strScreenName)) {
    SaveModifiedInstruments();
    CloseScreenFile();
  }
  StopInstruments();
  StopAllFeedback();
  ParkVideoWindows();
  StoreScreenTimeFrame();
  UnwireInputs();
  DeleteAllInstruments();
  const bool reviewing = InReviewSession() && m_channelSet.mode == acq::kModeStored;
  if (!reviewing) m_channelSet.SetConsumersActive(false);
  m_strScreenName.Empty();
  TheReviewState().currentInstrument = nullptr;
  CloseScreenFile();
  if (m_bBusy) return;
  UpdateScaleControls();
  TheSessionWindowGlobals().lastScaleInstrument = nullptr;
  SetStatusText(kTimePane, CString());
  if (m_bOpenDisplay || InReviewSession()) {
    DisableRestoreButton();
    const bool changedBefore = TheReviewState().reviewChanged;
    ShowCurrentScreen(m_bRunning && !m_bPaused);
    if (!changedBefore) ClearReviewChangedFlag();
    return;
  }
  RestoreCaption();
  SetActivityProgressPos(0);
}

// The time frame shown goes into the screen's row, for a review or for the
// other modes; a row that already holds it is not written.
void CMainFrame::StoreScreenTimeFrame() {
  if (!m_wndTimeFrameCombo.m_hWnd || !OpenScreenFile(m_strScreenName)) return;
  const int frame = StoredTimeFrame(static_cast<UINT>(GetComboSelectionData(m_wndTimeFrameCombo)));
  CRecScreenInfo& row = ScreenInfoRecord();
  row.Close();
  if (CADORecordset::OpenTableChecked(&row, false) && row.GetRecordCount() > 0) {
    const bool review = InReviewSession();
    const int stored = review ? row.ReviewTimeFrame : row.DefaultTimeFrame;
    if (stored != frame) {
      row.Edit();
      (review ? row.ReviewTimeFrame : row.DefaultTimeFrame) = static_cast<short>(frame);
      row.Update();
    }
  }
  CloseScreenFile();
}

// The new order keeps the shown screen: its mark and button move with it.
void CMainFrame::OnScreenOrder() {
  CScreenOrder dialog(CurrentSessionMode(), this);
  dialog.m_nScreenCount = m_nScreenCount;
  for (int i = 0; i < kScreenSlots; ++i) dialog.m_strScreens[i] = m_strScreenFiles[i];
  if (dialog.DoModal() != IDOK) return;
  for (int i = 0; i < m_nScreenCount; ++i) {
    m_strScreenFiles[i] = dialog.m_strScreens[i];
    CString description;
    GetScreenDescription(description, m_strScreenFiles[i], m_hWnd, true);
    m_strScreenDescriptions[i] = description.IsEmpty() ? LoadLangString(kTextFirstScreenTip + i) : description;
    if (m_strScreenFiles[i].CompareNoCase(m_strScreenName) != 0) continue;
    m_nCurrentScreen = i + 1;
    if (CMenu* menu = GetMenu())
      menu->CheckMenuRadioItem(kScreen1, kScreen5, kScreen1 + static_cast<UINT>(i), MF_BYCOMMAND);
    m_wndToolBar.CheckButton(static_cast<int>(kScreen1) + i, TRUE);
  }
  // Each button's tip names the screen now in its place.
  if (!m_pToolTip || !m_pToolTip->m_hWnd) return;
  for (int i = 0; i < kScreenSlots; ++i) {
    const CString tip = i < m_nScreenCount ? m_strScreenDescriptions[i] : LoadLangString(kTextFirstScreenTip + i);
    m_pToolTip->UpdateTipText(tip, &m_wndToolBar, kScreen1 + static_cast<UINT>(i));
  }
}

ScreenDocument CMainFrame::CurrentScreenDocument() {
  return FindScreenDocument(GetChannelSetName(), m_strScreenName);
}

void CMainFrame::OnScreenInfo() { OpenScreenDocument(CurrentScreenDocument(), m_hWnd); }

// The background picture keeps its ratio (2) or fills the screen (3); the
// choice is stored where the background comes from: the script or the
// screen file.
void CMainFrame::OnBackgroundStyle(UINT id) {
  const int style = id == kBackgroundKeepRatio ? 2 : 3;
  if (style == m_backgroundDisplayMode) return;
  m_backgroundDisplayMode = style;
  if (!m_strScriptPicture.IsEmpty() && m_pProtocol) {
    StoreScriptBackgroundStyle(style);
  } else if (OpenScreenFile(m_strScreenName)) {
    CRecScreenInfo& row = ScreenInfoRecord();
    row.Close();
    if (CADORecordset::OpenTableChecked(&row, false) && row.GetRecordCount() > 0) {
      row.Edit();
      row.DisplayMode = static_cast<std::uint8_t>(style);
      row.DateModified = COleDateTime::GetCurrentTime();
      row.Update();
    }
    CloseScreenFile();
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CMainFrame::StoreScriptBackgroundStyle(int style) {
  const CString& script = Program().m_strCurrentScriptFile;
  CADODatabase file;
  if (!OpenDataFile(file, g_strDataRoot + u"\\Scripts\\" + script)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + script, MB_OK | MB_ICONWARNING);
    return;
  }
  CRecProtocol row(&file, false);
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  if (row.GetRecordCount() > 0) {
    row.Edit();
    row.KeepRatio = style == 2;
    row.DateModified = COleDateTime::GetCurrentTime();
    row.Update();
  }
  row.Close();
}

// Offered while a picture is the background of an idle window; the mark
// shows the picture's style.
void CMainFrame::UpdateBackgroundStyleItem(CCmdUI& item) {
  const bool offered = IsIdle() && m_backgroundType == 0;
  item.Enable(offered);
  if (offered && (m_backgroundDisplayMode == 2 || m_backgroundDisplayMode == 3))
    item.SetRadio(item.m_nID == (m_backgroundDisplayMode == 2 ? kBackgroundKeepRatio : kBackgroundFit));
}
