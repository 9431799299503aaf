// The framework wrapper of a diagram control window, as dialog code creates
// it as a child with a control id.
#pragma once

#include "charts/CChartWnd.h"
#include "charts/FlowChart.h"

class CFlowChart : public CChartWnd<charts::FlowChart, charts::FlowChartOf> {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateChart(charts::kFlowChartClass, dwStyle, rect, pParentWnd, nID);
  }
};
