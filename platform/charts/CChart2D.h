// The framework wrapper of a 2-D chart window, as dialog code binds it to a
// control of its template (DDX_Control) or creates it.
#pragma once

#include "charts/ChartWindow.h"
#include "mfc/CWnd.h"

class CChart2D : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    charts::RegisterChartClasses();
    return CWnd::Create(charts::kChart2DClass, u"", dwStyle, rect, pParentWnd, nID);
  }
  // The chart of the bound window; null while none is bound.
  charts::Chart2D* GetChart() const { return charts::Chart2DOf(m_hWnd); }
};
