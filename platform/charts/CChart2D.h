// The framework wrapper of a 2-D chart window, as dialog code binds it to a
// control of its template (DDX_Control) or creates it.
#pragma once

#include "charts/CChartWnd.h"

class CChart2D : public CChartWnd<charts::Chart2D, charts::Chart2DOf> {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateChart(charts::kChart2DClass, dwStyle, rect, pParentWnd, nID);
  }
};
