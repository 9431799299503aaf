// The framework wrapper of a TChart window, as dialog code binds it to a
// control of its template (DDX_Control) or creates it.
#pragma once

#include "charts/ChartWindow.h"
#include "charts/TChart.h"
#include "mfc/CWnd.h"

class CTChart : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    charts::RegisterChartClasses();
    return CWnd::Create(charts::kTChartClass, u"", dwStyle, rect, pParentWnd, nID);
  }
  // The chart of the bound window; null while none is bound.
  charts::TChart* GetChart() const { return charts::TChartOf(m_hWnd); }
};
