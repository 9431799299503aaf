#include "UpgradeProgram.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "UpgradeOwnerWindow.h"
#include "datafiles/LanguageTexts.h"
#include "display/DisplayHost.h"
#include "mfc/CWinApp.h"
#include "win32/DialogTemplate.h"
#include "win32/ProgramStart.h"
#include "win32/Responder.h"
#include "win32/Ctl.h"
#include "win32/CtlConstants.h"
#include "win32/Dialog.h"
#include "win32/Utf.h"

namespace {

// The button a message box gives when nobody is there to press one: its
// default button.
INT_PTR DefaultButton(UINT type) {
  const UINT buttons = type & MB_TYPEMASK;
  const bool second = (type & MB_DEFMASK) == MB_DEFBUTTON2;
  const bool third = (type & MB_DEFMASK) == MB_DEFBUTTON3;
  switch (buttons) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_YESNOCANCEL: return third ? IDCANCEL : second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
    case MB_ABORTRETRYIGNORE: return third ? IDIGNORE : second ? IDRETRY : IDABORT;
    default: return IDOK;
  }
}

// Runs without anybody at the screen: dialogs run on without being shown,
// message boxes are answered and written to standard error.
void RunUnattended(const char* programName) {
  win32::SetModalResponder([programName](const win32::ModalRequest& request) -> win32::ModalAnswer {
    if (request.kind == win32::ModalKind::Dialog) return std::nullopt;
    if (request.kind != win32::ModalKind::MessageBox) return IDCANCEL;
    std::fprintf(stderr, "%s: %s\n", programName, win32::ToUtf8(request.text).c_str());
    return DefaultButton(request.type);
  });
}

bool DisplaySet() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

}  // namespace

win32::DialogTemplate UtilityDialogFrame(short height, int pictureId, bool closeBox, LPCTSTR fontName) {
  win32::DialogTemplate dialog;
  // Shown from the start, the box is not centred: it stands at its
  // template's place, the corner of its owner (the screen without one).
  dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | (closeBox ? WS_SYSMENU : 0);
  dialog.exStyle = WS_EX_APPWINDOW;
  dialog.cx = 237;
  dialog.cy = height;
  dialog.fontName = fontName;
  dialog.items = {win32::DialogItemTemplate{pictureId, u"Static", u"", WS_VISIBLE | SS_BITMAP, 0, 0, 0, 63, height}};
  return dialog;
}

void RegisterUpgradeDialogTemplate(const UpgradeValues& values, LPCTSTR fontName, bool closeBox) {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog = UtilityDialogFrame(54, CUpgradeDlg::kPictureId, closeBox, fontName);
  win32::DialogItemTemplate& picture = dialog.items.front();
  picture.x = values.picture.x;
  picture.y = values.picture.y;
  picture.cx = values.picture.cx;
  picture.cy = values.picture.cy;
  dialog.items.insert(dialog.items.end(), {
      DialogItemTemplate{values.statusTextId, u"Static", values.statusTemplateText, WS_VISIBLE | SS_LEFT, 0,
                         70, 7, 160, 16},
      DialogItemTemplate{values.progressTextId, u"Static", u"",
                         static_cast<DWORD>(WS_VISIBLE | (values.centredProgressText ? SS_CENTER : SS_LEFT)), 0, 70, 25,
                         160, 8},
      DialogItemTemplate{values.progressBarId, u"msctls_progress32", u"",
                         static_cast<DWORD>(WS_VISIBLE | (values.smoothProgressBar ? PBS_SMOOTH : 0) |
                                            (values.borderedProgressBar ? WS_BORDER : 0)),
                         0, 70, 35, 160, 12},
  });
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CUpgradeDlg::IDD), std::move(dialog));
}

void InitAllControlClasses() {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  AfxEnableControlContainer();
}

bool StartProgramScreen(const char* programName, bool visible) {
  bool onScreen = false;
  if (visible && DisplaySet()) {
    const std::string why = display::StartDisplayHost();
    onScreen = why.empty();
    if (!onScreen) std::fprintf(stderr, "%s: running without a display (%s).\n", programName, why.c_str());
  }
  if (!onScreen) RunUnattended(programName);
  return onScreen;
}

void StopProgramScreen(bool onScreen) {
  if (onScreen) display::StopDisplayHost();
}

int RunToolProgram(int argc, char** argv, const char* programName, const ToolVisibility& visibleFor,
                   const ToolRun& run) {
  if (!win32::MakeProgramFolderCurrent()) {
    std::fprintf(stderr, "%s: the program's folder cannot be made the working folder.\n", programName);
    return 1;
  }
  const CString commandLine(win32::CommandLineText(argc, argv).c_str());
  // The library comes before the command line: without it the program
  // tells the user on the screen, whatever run it was asked for.
  const bool loaded = LoadLanguageLibrary(_T("upgrade_lang.dll"));
  const bool onScreen = StartProgramScreen(programName, !loaded || visibleFor(commandLine));
  int exitCode = 1;
  if (!loaded)
    MessageBox(nullptr, _T("Failed to load string from resource dll."), _T(""), MB_OK | MB_ICONWARNING);
  else
    exitCode = run(commandLine, onScreen);
  StopProgramScreen(onScreen);
  return exitCode;
}

int RunUpgradeProgram(int argc, char** argv, const char* programName, const UpgradeDialogMaker& makeDialog,
                      bool ownedWhenArgued) {
  std::unique_ptr<CUpgradeDlg> dialog;
  const auto visibleFor = [&](const CString& commandLine) {
    dialog = makeDialog(commandLine);
    const UpgradeRun run = dialog->Run();
    return run == UpgradeRun::AllOutdated || run == UpgradeRun::AllFiles || run == UpgradeRun::Fixed;
  };
  return RunToolProgram(argc, argv, programName, visibleFor, [&](const CString& commandLine, bool) {
    const UpgradeOwnerWindow owner(ownedWhenArgued ? commandLine : CString());
    dialog->m_pParentWnd = owner.Window();
    dialog->DoModal();
    return dialog->ExitCode();
  });
}
