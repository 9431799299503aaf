// The window half of MFC in one include, where Part code would include
// <afxwin.h>: windows, dialogs, data exchange, frames, the application,
// menus and the basic controls.
#pragma once

#include "mfc/Afx.h"
#include "mfc/CButton.h"
#include "mfc/CCmdTarget.h"
#include "mfc/CCmdUI.h"
#include "mfc/CDataExchange.h"
#include "mfc/CDialog.h"
#include "mfc/CEdit.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CMenu.h"
#include "mfc/CStatic.h"
#include "mfc/CWinApp.h"
#include "mfc/CWinThread.h"
#include "mfc/CWnd.h"
#include "mfc/MessageMap.h"
