// The start of every upgrade utility: the suite's start routine (own folder
// as working folder, the arguments joined into the command-line text), the
// language library "upgrade_lang.dll", the utility's progress dialog and
// the exit code. A visible run shows its dialog on the X display when one
// is set, and so does the box that tells of a missing language library;
// a run without a display, and every other hidden one-file run, runs
// unattended: the dialog does its work without being shown, and a message
// box takes its default button, its text going to standard error.
#pragma once

#include <functional>
#include <memory>

#include "CUpgradeDlg.h"
#include "win32/DialogTemplate.h"

// The frame every utility's and tool's dialog 102 shares: 237 dialog units
// wide and `height` high, a fixed modal frame at its template's place, shown
// in the task bar, and the program's picture down its left side (control
// `pictureId`); each program adds its own texts, buttons and bar.
win32::DialogTemplate UtilityDialogFrame(short height, int pictureId, bool closeBox = false,
                                         LPCTSTR fontName = _T("MS Shell Dlg"));

// Registers the utility's dialog template 102 (237 x 54 dialog units): the
// status text with its template text, the progress text (centred or
// left-aligned, as the utility's values say) and the smooth progress bar
// under the ids the utility gives them; with a close box, which stops an
// all-files run after the file being upgraded.
void RegisterUpgradeDialogTemplate(const UpgradeValues& values, LPCTSTR fontName = _T("MS Shell Dlg"),
                                   bool closeBox = false);

// The start of a utility whose application object readies every common
// control class and the control container before the frame's start.
void InitAllControlClasses();

// The screen of a program of the upgrade library: the X display when
// `visible` and a display is set, else the unattended run described above.
// Answers whether the program is on the screen, for StopProgramScreen.
bool StartProgramScreen(const char* programName, bool visible);
void StopProgramScreen(bool onScreen);

// The start the upgrade utilities share with the small maintenance tools:
// the program's own folder made the working folder, the arguments joined
// into the command-line text, the language library "upgrade_lang.dll",
// the display host when the run is visible (as visibleFor answers for that
// text) or the library is missing and a display is set, unattended
// otherwise; without the library its message box ends the program with 1. run gets the command line and
// whether the run is on screen; its answer is the exit code.
using ToolVisibility = std::function<bool(const CString& commandLine)>;
using ToolRun = std::function<int(const CString& commandLine, bool onScreen)>;
int RunToolProgram(int argc, char** argv, const char* programName, const ToolVisibility& visibleFor,
                   const ToolRun& run);

using UpgradeDialogMaker = std::function<std::unique_ptr<CUpgradeDlg>(const CString& commandLine)>;

// The whole program: answers its exit code (CUpgradeDlg::ExitCode, or 1
// when the program cannot start). With ownedWhenArgued, a non-empty command
// line gives the dialog an invisible owner window (UpgradeOwnerWindow).
int RunUpgradeProgram(int argc, char** argv, const char* programName, const UpgradeDialogMaker& makeDialog,
                      bool ownedWhenArgued = true);
