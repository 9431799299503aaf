// The framework wrapper of a TChart window, as dialog code binds it to a
// control of its template (DDX_Control) or creates it.
#pragma once

#include "charts/CChartWnd.h"
#include "charts/TChart.h"

class CTChart : public CChartWnd<charts::TChart, charts::TChartOf> {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateChart(charts::kTChartClass, dwStyle, rect, pParentWnd, nID);
  }
};
