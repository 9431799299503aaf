// The screen designer's numbered texts. They come from its own language
// library "PanelsmithLang.dll" of the program folder, a number space of its
// own: the shared code built into the designer keeps taking its texts from
// the suite's library, so both are loaded side by side.
#pragma once

#include <initializer_list>
#include <utility>

#include "mfc/CString.h"

class CWnd;

// Loads the named library of the program folder once; later calls answer
// true without loading anything. False when it cannot be loaded.
bool LoadPanelsmithLanguage(LPCTSTR fileName);
// Lets the library go (the main window does at its end).
void FreePanelsmithLanguage();
// The text of that number, or the empty text (also with no library loaded).
CString PanelsmithText(int number);
// Sets each control's text to the designer's text of its number.
void SetPanelsmithTexts(CWnd& dialog, std::initializer_list<std::pair<int, int>> controlTexts);
