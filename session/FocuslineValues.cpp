/*
 * Defines the shared values, all starting null or zero.
 */
#include "session/FocuslineValues.h"

HWND g_hImpedanceDialog = nullptr;
HWND g_hSessionWindow = nullptr;
int g_nLabelTextHeight = 0;
COLORREF g_crDialogBackground = 0;
