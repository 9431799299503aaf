// Chores the option dialogs share: showing, hiding and enabling groups of
// items, and turning a refused value back to the user.
#pragma once

#include <initializer_list>

#include "mfc/CDialog.h"
#include "mfc/CEdit.h"
#include "mfc/CString.h"

void ShowDlgItems(CWnd& dialog, std::initializer_list<int> ids, bool show);
void EnableDlgItems(CWnd& dialog, std::initializer_list<int> ids, bool enable);
// A box with the text (caption the application title, the icon given), then
// the focus on the edit with all its text selected.
void RefuseEditValue(CDialog& dialog, CEdit& edit, const CString& text, UINT icon);
