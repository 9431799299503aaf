#include "designer/CEditor.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "designer/CAboutDlg.h"
#include "designer/CanvasKeyboardHook.h"
#include "designer/CPanelsmithDlg.h"
#include "designer/CScreenCapture.h"
#include "designer/DesignerHelp.h"
#include "designer/DesignerWorkingFiles.h"
#include "designer/ExchangeFile.h"
#include "designer/PanelsmithResources.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/DesignInstrumentTable.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CInstrument.h"
#include "gdi/Icons.h"
#include "win32/CtlConstants.h"
#include "win32/CtlTypes.h"
#include "win32/HtmlHelp.h"
#include "win32/UserMenu.h"

using namespace panelsmith;

namespace {

constexpr int k3DSpectrumType = 10;
constexpr DWORD kCanvasStyle = 0x04C60000;
constexpr COLORREF kNewScreenBackground = 12618603;
constexpr DWORD_PTR kCanvasHelpContext = 5;
constexpr DWORD_PTR kContentsHelpContext = 1;

// The table of input connections, which screens of older installations
// lack; the working copy gets it so that the instruments can write theirs.
void AddInputConnectionsTable(CADODatabase& database) {
  database.GetTableNames();
  if (database.TableExists(u"InputConnections")) return;
  database.Execute(
      u"CREATE TABLE [InputConnections] ([RecordID] COUNTER PRIMARY KEY, [ControlID] SHORT, [GroupNumber] SHORT, "
      u"[AlgorithmID] SHORT, [ConnectionOption] SHORT DEFAULT 1)");
}

}  // namespace

CEditor::CEditor(CPanelsmithDlg* mainDialog, bool newScreen)
    : m_mainDialog(mainDialog), m_isNewScreen(newScreen), m_fileName(mainDialog->screenFile) {
  m_designMode = true;
}

CEditor::~CEditor() = default;

bool CEditor::CreateCanvas(const CRect& rect) {
  static const bool registered = (RegisterCanvasMenu(), true);
  (void)registered;
  return Create(nullptr, m_mainDialog->screenFile, kCanvasStyle, rect, m_mainDialog, MAKEINTRESOURCE(kCanvasMenu)) !=
         FALSE;
}

CInstrument* CEditor::CreateInstrument(int type) {
  // The design-time classes, with the Flash animation as an animation kind
  // and nothing above 41.
  if (type < 0 || type > kHighestType) return nullptr;
  return design::CreateDesignInstrument(type, this);
}

void CEditor::ReportInstrumentNotCreated(CInstrument* instrument) {
  CString text;
  text.Format(PanelsmithText(kCannotCreateInstrumentText).GetString(), instrument->GetTypeName().GetString());
  ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONERROR);
}

const CString& CEditor::GetChannelSetName() {
  m_channelSetName = m_mainDialog->channelSetFile;
  return m_channelSetName;
}

void CEditor::OnInstrumentSelected(CInstrument* /*previous*/) {
  CInstrument* current = TheReviewState().currentInstrument;
  if (!current || !current->m_hWnd) return;
  CancelPlacement();
  CRect rect;
  current->GetWindowRect(&rect);
  ClientWindow()->ScreenToClient(&rect);
  ShowInstrumentSize(rect.Width(), rect.Height());
  ShowInstrumentPosition(rect.left, rect.top);
  ShowInstrumentId(current->m_controlId);
}

void CEditor::OnInstrumentSetCursor(int x, int y, int show) { m_statusBar.ShowCursor(x, y, show != 0); }

void CEditor::MarkModified() {
  if (m_isModified) return;
  m_isModified = true;
  SetModifiedTitle();
}

void CEditor::SetModifiedTitle() {
  if (!m_hWnd) return;
  const CString name = m_hasFileName ? m_fileName : u"[" + PanelsmithText(kNewScreenText) + u"]";
  SetWindowText(name + u" *");
}

void CEditor::ShowWarning(const CString& text) { ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONWARNING); }

LRESULT CEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      if (CScreen::WindowProc(message, wParam, lParam) == -1) return -1;
      return OnCreateCanvas();
    }
    case WM_TIMER:
      if (wParam != kStartupTimer) break;
      KillTimer(m_startupTimerId);
      m_isModified = true;
      CloseCanvas();
      return 0;
    case WM_CLOSE:
      CloseCanvas();
      return 0;
    case WM_GETMINMAXINFO: {
      CScreen::WindowProc(message, wParam, lParam);
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{kMinimumWidth, kMinimumHeight};
      return 0;
    }
    case WM_ENTERSIZEMOVE:
      GetWindowRect(&m_sizeMoveStart);
      m_statusBar.ShowWindowGeometry(true);
      break;
    case WM_EXITSIZEMOVE: {
      m_statusBar.ShowWindowGeometry(false);
      // Released where it was taken: nothing changed.
      CRect now;
      GetWindowRect(&now);
      if (now != m_sizeMoveStart) MarkModified();
      break;
    }
    case WM_MOVING: {
      const LRESULT result = CScreen::WindowProc(message, wParam, lParam);
      const RECT* rect = reinterpret_cast<const RECT*>(lParam);
      ShowInstrumentPosition(rect->left, rect->top);
      m_windowMovedOrSized = true;
      return result;
    }
    case WM_SIZING: {
      const LRESULT result = CScreen::WindowProc(message, wParam, lParam);
      const RECT* rect = reinterpret_cast<const RECT*>(lParam);
      ShowInstrumentSize(rect->right - rect->left, rect->bottom - rect->top);
      m_windowMovedOrSized = true;
      return result;
    }
    case WM_SYSCOMMAND:
      DeselectAll();
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code != static_cast<UINT>(TBN_DROPDOWN)) break;
      OpenDropDownMenu(static_cast<UINT>(reinterpret_cast<const NMTOOLBAR*>(lParam)->iItem));
      return 0;
    }
    case WM_CONTEXTMENU:
      OpenContextMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_HELP:
      if (reinterpret_cast<const HELPINFO*>(lParam)->iContextType == HELPINFO_WINDOW)
        HtmlHelp(nullptr, HelpFilePath(), HH_HELP_CONTEXT, kCanvasHelpContext);
      return TRUE;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) CancelPlacement();
      break;
    case WM_PARENTNOTIFY: {
      const LRESULT result = CScreen::WindowProc(message, wParam, lParam);
      if (LOWORD(wParam) != WM_LBUTTONDOWN) return result;
      TakePastePoint(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      // The press on a child reaches the canvas as a press of its own too.
      SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lParam);
      return result;
    }
    default:
      break;
  }
  return CScreen::WindowProc(message, wParam, lParam);
}

CString CEditor::HelpFilePath() { return DesignerHelpFilePath(); }

bool CEditor::OnCanvasCommand(UINT command) {
  switch (command) {
    case kCloseCommand:
      CloseCanvas();
      return true;
    case kCloseEditorCommand:
      m_pendingToolCommand = static_cast<int>(kCloseEditorCommand);
      DeselectAll();
      CloseCanvas();
      return true;
    case kAboutCommand: {
      CAboutDlg about(this);
      about.DoModal();
      return true;
    }
    case kContentsCommand:
      HtmlHelp(nullptr, HelpFilePath(), HH_HELP_CONTEXT, kContentsHelpContext);
      return true;
    default:
      return false;
  }
}

void CEditor::PostNcDestroy() {
  CanvasKeyboardHook::Remove(this);
  m_mainDialog->ForgetCanvas();
  CScreen::PostNcDestroy();
}

int CEditor::OnCreateCanvas() {
  m_creating = true;
  const int result = CreateSteps();
  m_creating = false;
  return result;
}

int CEditor::CreateSteps() {
  SetIcon(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(panelsmith::kProgramIcon)), TRUE);
  if (!CreateClientWindow()) return -1;
  if (!m_toolTip.Create(this)) return -1;
  if (!OpenScreenFiles()) return -1;
  try {
    if (!CADORecordset::OpenTableChecked(&ScreenInfoRecord(), false)) return -1;
    m_statusBar.CreateOn(this);
    CreateSessionBars();
    LayoutClientWindow(true);
    ApplyMenuTexts();
    TakeScreenNames();
    AudioCdInUse = false;
    if (m_isNewScreen)
      StartNewScreen();
    else if (!LoadExistingScreen())
      return -1;
    WriteOpeningScreenInfo();
    CheckOptionItems();
    TakeFitReference();
  } catch (CADOException* error) {
    error->Delete();
    ShowWarning(PanelsmithText(kCannotUpdateText));
    return -1;
  } catch (...) {
    ScreenInfoRecord().Close();
    m_mainDialog->SetFocus();
    return -1;
  }
  m_startupTimerId = SetTimer(kStartupTimer, kStartupDelay, nullptr);
  return 0;
}

bool CEditor::OpenScreenFiles() {
  const CString workingCopy = DesignerWorkingCopyPath();
  if (!ScreenDatabase().Open(workingCopy)) {
    ShowWarning(PanelsmithText(kCannotOpenText) + workingCopy);
    CloseCanvas();
    return false;
  }
  try {
    AddInputConnectionsTable(ScreenDatabase());
  } catch (CADOException* error) {
    // Instruments that connect inputs report it when they write.
    error->Delete();
  }
  return CheckChannelSet();
}

bool CEditor::CheckChannelSet() {
  bool twoSites = false;
  const int zScore = GetZScoreChannelSettings(GetChannelSetName(), twoSites);
  if (zScore > 0) {
    if (zScore == 1)
      ShowWarning(PanelsmithText(kChannelSetUnreadableText));
    else if (zScore == 2 || zScore == 3)
      ReportOutdatedDataFile(m_hWnd, g_strDataRoot + u"\\Channels\\" + GetChannelSetName());
    else
      ShowWarning(PanelsmithText(kZScoreUndeterminedText));
    CloseCanvas();
    return false;
  }
  CADODatabase channelSet;
  if (!channelSet.Open(g_strDataRoot + u"\\Channels\\" + GetChannelSetName())) {
    ShowWarning(PanelsmithText(kChannelSetUnreadableText));
    CloseCanvas();
    return false;
  }
  return true;
}

void CEditor::TakeScreenNames() {
  m_fileName = m_mainDialog->screenFile;
  m_category = m_mainDialog->screenCategory;
  m_description = m_mainDialog->screenDescription;
  if (m_description.IsEmpty() && !m_isNewScreen && m_fileName.GetLength() > 4)
    m_description = m_fileName.Left(m_fileName.GetLength() - 4);
}

void CEditor::StartNewScreen() {
  m_timeFrameSeconds = 5;
  m_reviewTimeFrameSeconds = 5;
  m_screenType = 0;
  CRecScreenInfo& info = ScreenInfoRecord();
  info.AddNew();
  info.BackgroundType = 1;
  info.BackgroundColor = static_cast<int>(kNewScreenBackground);
  info.ScreenType = 0;
  MarkModified();
}

bool CEditor::LoadExistingScreen() {
  m_hasFileName = true;
  ApplyScreenInfo();
  const CRecScreenInfo& info = ScreenInfoRecord();
  m_timeFrameSeconds = info.DefaultTimeFrame;
  m_reviewTimeFrameSeconds = m_reviewTimeFrame;
  LoadScreenInstruments(false, true);
  CanvasKeyboardHook::Install(this);
  // Child instruments follow their parents on the screen timer.
  StartScreenTimer();
  return TakeAudioCdInUse();
}

bool CEditor::TakeAudioCdInUse() {
  // The CD plays for one instrument at a time: while one of the screen's
  // plays it, no other instrument's sound dialog offers it.
  CRecFeedback sound(&ScreenDatabase());
  try {
    if (!sound.OpenTable(CADORecordset::openTable, true)) return false;
    for (; !sound.IsEOF() && !AudioCdInUse; sound.MoveNext())
      AudioCdInUse = sound.AudioAbove == kAudioCd || sound.AudioBelow == kAudioCd;
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
  return true;
}

void CEditor::WriteOpeningScreenInfo() {
  CRecScreenInfo& info = ScreenInfoRecord();
  if (!m_isNewScreen && info.IsEOF()) info.AddNew();
  info.ChannelSet = m_mainDialog->channelSetFile;
  info.Description = m_description;
  info.Category = m_mainDialog->screenCategory;
  info.DateModified = COleDateTime::GetCurrentTime();
  info.Update();
  info.Close();
}

CString CEditor::PictureBaseName() const {
  // Only the file name's "." counts: a dot in a folder name gives no name.
  const int dot = m_fileName.ReverseFind(u'.');
  if (m_fileName.IsEmpty() || dot < 0) return CString();
  const CString& set = m_mainDialog->channelSetFile;
  return g_strDataRoot + u"\\Screens\\" + set.Left(set.GetLength() - 4) + u"\\" + m_fileName.Left(dot);
}

void CEditor::WritePicture(const CString& baseName) {
  CScreenCapture::Request request;
  request.window = m_hWnd;
  request.baseName = baseName;
  if (request.baseName.IsEmpty()) return;
  request.thumbnailWidth = 356;
  request.topMargin = GetControlBarHeight();
  CRect bar;
  if (m_statusBar.m_hWnd) m_statusBar.GetWindowRect(&bar);
  request.bottomMargin = bar.Height();
  CScreenCapture capture;
  if (CountInstrumentsOfType(k3DSpectrumType) == 0) return capture.CaptureWindow(request);
  // The 3D spectrum draws on a surface of its own: it is taken from the
  // desktop, the canvas above every other window meanwhile.
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  capture.CaptureDesktop(request);
  ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CEditor::CloseCanvas() {
  if (m_closed) return;
  m_closed = true;
  CanvasKeyboardHook::Remove(this);
  CInstrument::CloseConnectedChannelsWindow();
  if (m_isModified && m_hWnd) WritePicture(PictureBaseName());
  if (ScreenDatabase().IsOpen()) ScreenDatabase().Close();
  if (ChannelSetDatabase().IsOpen()) ChannelSetDatabase().Close();
  WriteExchangeFile(g_strDataRoot + u"\\Trans.tmp", m_fileName);
  m_mainDialog->PostMessage(WM_CLOSE);
  // A canvas that fails while it is being created is ended by its creation.
  if (m_hWnd && !m_creating) DestroyWindow();
}
