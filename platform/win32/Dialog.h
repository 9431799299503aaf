// Dialog boxes and message boxes.
//
// Dialogs are built from the templates of DialogTemplate.h. A modal dialog
// box or message box runs a real modal loop (see Responder.h for where the
// user's answer comes from without a display); its owner is disabled while
// it runs.
#pragma once

#include "win32/DialogTemplate.h"
#include "win32/UserConstants.h"

HWND CreateDialogParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param);
inline HWND CreateDialog(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc) {
  return CreateDialogParam(instance, templateName, parent, proc, 0);
}
// -1 when the dialog cannot be made.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param);
inline INT_PTR DialogBox(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc) {
  return DialogBoxParam(instance, templateName, parent, proc, 0);
}
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Keyboard navigation of a dialog (Tab, Enter for the default button,
// Escape for Cancel); any other message of the dialog or its controls is
// translated and dispatched. Answers whether the message was the dialog's.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);

BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of the default dialog font: width in the low word.
LONG GetDialogBaseUnits();

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// The caption defaults to "Error". The answer must be one of the box's
// buttons; anything else throws std::logic_error.
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
BOOL MessageBeep(UINT type);
