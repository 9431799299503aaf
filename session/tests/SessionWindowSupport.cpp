/*
 * Routes WM_CREATE to BareSessionWindow's own OnCreate, ahead of CMainFrame's message map.
 */
#include "SessionWindowSupport.h"

BEGIN_MESSAGE_MAP(BareSessionWindow, CMainFrame)
ON_WM_CREATE()
END_MESSAGE_MAP()
