// Message boxes with the numbered texts of the language library, captioned
// with the application title, and the message-style text formatting they
// use ("%1!s!", "%2!d!").
#pragma once

#include <initializer_list>
#include <variant>

#include "datafiles/LanguageTexts.h"
#include "mfc/CString.h"
#include "win32/UserConstants.h"

// Every box of the program goes through here: the text with the application
// title as caption; answers the button pressed.
int ShowAppMessage(HWND owner, const CString& text, UINT type);

// A worker thread shows no box itself: while a route is set on the thread,
// every box of ShowAppMessage is sent to the window's (user-interface)
// thread as kRoutedMessageBox and shown there, and the answer comes back.
// The window answers the message with HandleRoutedMessageBox.
inline constexpr UINT kRoutedMessageBox = WM_APP + 0x3A0;
class MessageBoxRoute {
 public:
  explicit MessageBoxRoute(HWND uiWindow);
  ~MessageBoxRoute();
  MessageBoxRoute(const MessageBoxRoute&) = delete;
  MessageBoxRoute& operator=(const MessageBoxRoute&) = delete;

 private:
  HWND m_hPrevious;
};
LRESULT HandleRoutedMessageBox(LPARAM request);

void ShowErrorMessageId(HWND owner, int textNumber);
void ShowWarningMessageId(HWND owner, int textNumber);
void ShowInfoMessageId(HWND owner, int textNumber);
// Text 1452 followed directly by the path.
void ShowFileNotFound(HWND owner, LPCTSTR path);
// Text 1444 with the screen path as insert 1 and the channel set as insert 2.
void ShowScreenChannelSetMismatch(HWND owner, LPCTSTR screenPath, LPCTSTR channelSet);
// A failed file copy: text 3335 and the path for code 2 (file not found),
// else text 3336 with the code and the path; a warning kept on top.
void ReportFileCopyError(DWORD code, LPCTSTR path);

// Message-style formatting: "%n" or "%n!f!" takes insert n (1-based) with
// the printf conversion f (s for text, d for a number; a bare "%n" is text);
// "%%" is a percent sign, "%n" a line break, "%." a point.
using MessageInsert = std::variant<CString, long long>;
CString FormatMessageText(const CString& format, std::initializer_list<MessageInsert> inserts);
