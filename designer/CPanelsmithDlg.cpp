/*
 * Carries one run of the designer from the command line to its exit. OnInitDialog drives it: the
 * start-up steps, then in exchange file mode the checks on screen and channel set, the working
 * copy and the canvas. A step that fails ends the run through EndRun; if all succeed, the modal
 * loop goes on until WM_CLOSE brings the exit steps. The global folders, title and separators are
 * set during start-up, and the later steps build their paths and messages from them.
 */
#include "designer/CPanelsmithDlg.h"

#include "acquisition/AcquisitionValues.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "designer/CEditor.h"
#include "designer/DesignerWorkingFiles.h"
#include "designer/PanelsmithResources.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/DesignerSettingsFile.h"
#include "gdi/Icons.h"
#include "instruments/CInstrument.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"
#include "win32/Locale.h"
#include "win32/Window.h"

using namespace panelsmith;

namespace {

// The window class Windows gives to dialogs; with the title it identifies another running
// designer.
constexpr LPCTSTR kDialogClass = u"#32770";

// Windows limits these separators to three characters and a terminator, hence the buffer of 4;
// only the first character is kept.
TCHAR FirstLocaleCharacter(LCTYPE type) {
  TCHAR buffer[4] = {};
  GetLocaleInfo(LOCALE_USER_DEFAULT, type, buffer, 4);
  return buffer[0];
}

}  // namespace

// The public members are working copies for the canvas. RunOpenAndSave empties screenFile for a
// new screen, while m_commandLine keeps what was passed in.
CPanelsmithDlg::CPanelsmithDlg(const CString& commandLine, CWnd* parent)
    : CDialog(IDD, parent), m_commandLine(ParseDesignerCommandLine(commandLine)) {
  RegisterPanelsmithResources();
  exchangeFileMode = m_commandLine.exchangeFileMode;
  channelSetFile = m_commandLine.channelSet;
  screenFile = m_commandLine.screen;
}

// The texts are released only here, so they can be used throughout DoModal.
CPanelsmithDlg::~CPanelsmithDlg() { FreePanelsmithLanguage(); }

void CPanelsmithDlg::RegisterTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialog.cx = 320;
  dialog.cy = 200;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(IDD), std::move(dialog));
}

BOOL CPanelsmithDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kProgramIcon));
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  if (!RunStartUp()) {
    EndRun(IDOK);
    return TRUE;
  }
  if (!exchangeFileMode) {
    EndRun(0);
    return TRUE;
  }
  RunOpenAndSave();
  return TRUE;
}

// The check for another designer comes before any file is touched: a second run must not delete
// the working files the first one is using. The data root is set before the settings file is
// looked for under it.
bool CPanelsmithDlg::RunStartUp() {
  const CString title = PanelsmithText(kTitleText);
  g_strAppTitle = title;
  // This window takes its title only further on, so it never finds itself.
  if (FindWindow(kDialogClass, title)) {
    Warn(PanelsmithText(kAlreadyRunningText));
    return false;
  }
  g_strAppFolder = GetProgramFolderText();
  TCHAR root[MAX_PATH] = {};
  GetCommonDataFolder(MAX_PATH, root);
  g_strDataRoot = root;
  g_chDecimalSeparator = FirstLocaleCharacter(LOCALE_SDECIMAL);
  g_chThousandSeparator = FirstLocaleCharacter(LOCALE_STHOUSAND);
  // A comma can't separate both decimals and list entries: where 1,5 is a number, lists use a tab,
  // otherwise a comma.
  g_chListSeparator = g_chDecimalSeparator == u',' ? u'\t' : u',';
  EnsureDesignerSettingsFile(g_strDataRoot);
  // Without stored custom colours all the entries start as black.
  if (!LoadCustomColors()) std::fill(std::begin(g_CustomColors), std::end(g_CustomColors), COLORREF{0});
  DeleteDesignerWorkingFiles();
  // From here on another start finds this window by its title.
  SetWindowText(title);
  PrepareTempFolder();
  return true;
}

void CPanelsmithDlg::RunOpenAndSave() {
  // The invisible owner of the canvas for the rest of the run.
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) child->ShowWindow(SW_HIDE);
  MoveWindow(0, 0, 0, 0, FALSE);
  if (m_commandLine.screen.IsEmpty() || m_commandLine.channelSet.IsEmpty()) return EndRun(0);
  // Drops the extension, taken as four characters with its dot: a nine-character name keeps its
  // first five. The screens of a channel set lie in a folder of that name.
  const CString setBase = m_commandLine.channelSet.Left(m_commandLine.channelSet.GetLength() - 4);
  const bool newScreen = m_commandLine.screen == kNewScreenName;
  const CString screenPath = g_strDataRoot + u"\\Screens\\" + setBase + u"\\" + m_commandLine.screen;
  // A missing screen ends the run silently, an unreadable one with a warning. Both are settled
  // before the working copy is overwritten.
  if (!newScreen) {
    if (!FileExists(screenPath)) return EndRun(0);
    TScreenFileInfo info;
    if (!ReadDesignerScreenFileInfo(info, screenPath, false)) {
      Warn(PanelsmithText(kCannotOpenText) + m_commandLine.screen);
      return EndRun(0);
    }
    screenDescription = info.Description;
    screenCategory = info.Category;
  }
  if (!FileExists(g_strDataRoot + u"\\Channels\\" + m_commandLine.channelSet)) return EndRun(0);
  if (newScreen) {
    screenDescription.Empty();
    screenCategory.Empty();
    screenFile.Empty();
  }
  if (!MakeWorkingCopy(newScreen, screenPath)) {
    CString text;
    // The number in the message tells which copy failed: 2 for a new screen, 3 for an existing
    // one.
    text.Format(PanelsmithText(kCannotCreateFileText).GetString(), newScreen ? u"2" : u"3");
    Warn(text);
    return EndRun(0);
  }
  if (!OpenCanvas(newScreen)) EndRun(0);
}

bool CPanelsmithDlg::MakeWorkingCopy(bool newScreen, const CString& screenPath) {
  // A new screen starts from the empty screen in the program folder. The FALSE below lets the copy
  // replace a working copy that is already there.
  const CString source = newScreen ? g_strAppFolder + u"\\Screens.emp" : screenPath;
  return CopyFile(source, DesignerWorkingCopyPath(), FALSE) != FALSE;
}

bool CPanelsmithDlg::OpenCanvas(bool newScreen) {
  TChannelSetFileInfo set;
  if (!ReadChannelSetFileInfo(set, g_strDataRoot + u"\\Channels\\" + channelSetFile, false)) {
    Warn(PanelsmithText(kChannelSetUnreadableText));
    return false;
  }
  // The switch instrument offers the set's encoders.
  acq::Acquisition().m_values.sessionEncoderCount = set.NumberOfEncoders;
  CEditor* canvas = nullptr;
  {
    ScopedWaitCursor wait;
    // Set before the canvas is created, so that the canvas can read it during its creation.
    newScreenPending = newScreen;
    canvas = new CEditor(this, newScreen);
    // An existing screen's canvas moves to the screen's own rectangle while
    // it loads.
    // A frame whose creation fails deletes itself with its window.
    if (!canvas->CreateCanvas(CRect(0, 0, 1024, 768))) return false;
    // Stored only after the frame exists, since a failed one has already deleted itself and would
    // leave a dangling pointer.
    m_canvas = canvas;
    newScreenPending = false;
    canvas->ShowWindow(SW_SHOWNORMAL);
    EnableWindow(FALSE);
  }
  canvas->Invalidate();
  canvas->UpdateWindow();
  return true;
}

// Disabling a window blocks mouse and keyboard input but not messages, so WM_CLOSE still arrives.
// It is answered here without the base class, so that the exit steps come before the dialog ends.
LRESULT CPanelsmithDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    RunExitSteps();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPanelsmithDlg::RunExitSteps() {
  PrepareTempFolder();
  DeleteDesignerWorkingFiles();
  SaveCustomColors();
  EndRun(IDOK);
}

// The flag goes up first, so HasEnded already answers true while the windows are being torn down.
void CPanelsmithDlg::EndRun(int result) {
  m_bEnded = true;
  EndDialog(result);
}

void CPanelsmithDlg::Warn(const CString& text) { MessageBox(text, g_strAppTitle, MB_OK | MB_ICONWARNING); }
