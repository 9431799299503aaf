// HTML Help, as far as the programs use it: opening the help file at its
// default topic or at a numbered topic.
//
// The help viewer of the system the suite was made for does not exist here.
// This stand-in hands an existing help file to the desktop's opener
// (win32::OpenWithDesktop); topics cannot be reached inside it, so every
// command opens the file itself. A missing file, or one no program of the
// desktop opens, goes to the program's failure handler, which tells the
// user in the program's own words.
#pragma once

#include <functional>
#include <string>

#include "win32/UserTypes.h"

#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_CONTEXT 0x000F
// Closes the help windows a program opened: there are none of ours.
#define HH_CLOSE_ALL 0x0012

// The file may name a topic behind "::" ("Help.chm::/topic.htm"); the file
// alone is opened. Answers null: no help window of ours exists.
HWND HtmlHelp(HWND caller, LPCTSTR file, UINT command, DWORD_PTR data);

namespace win32 {

// What a program asked of the help viewer, as tests see it.
struct HelpRequest {
  std::u16string file;
  UINT command = 0;
  DWORD_PTR data = 0;  // the context number of HH_HELP_CONTEXT
};
using HelpRequestHook = std::function<void(const HelpRequest&)>;
// Tests: the hook sees every request before it is carried out; answers the
// hook it replaces (null: none).
HelpRequestHook SetHelpRequestHook(HelpRequestHook hook);

// Why a help file did not open: it is not there, or no program of the
// desktop opened it.
enum class HelpFailure { Missing, NotOpened };
// The help file's path as the program named it (without its topic).
using HelpFailureHandler = std::function<void(HWND caller, const std::u16string& file, HelpFailure failure)>;
// The program's handler; answers the one it replaces (null: the failure
// goes untold).
HelpFailureHandler SetHelpFailureHandler(HelpFailureHandler handler);

}  // namespace win32
