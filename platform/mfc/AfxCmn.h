// The controls of MFC in one include, where Part code would include
// <afxcmn.h> (and the list and combo boxes of <afxwin.h>).
#pragma once

#include "mfc/CComboBox.h"
#include "mfc/CComboBoxEx.h"
#include "mfc/CImageList.h"
#include "mfc/CListBox.h"
#include "mfc/CHeaderCtrl.h"
#include "mfc/CListCtrl.h"
#include "mfc/CProgressCtrl.h"
#include "mfc/CScrollBar.h"
#include "mfc/CSliderCtrl.h"
#include "mfc/CSpinButtonCtrl.h"
#include "mfc/CStatusBarCtrl.h"
#include "mfc/CTabCtrl.h"
#include "mfc/CToolBarCtrl.h"
#include "mfc/CToolTipCtrl.h"
#include "mfc/CTreeCtrl.h"
