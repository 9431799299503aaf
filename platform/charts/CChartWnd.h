// What the framework wrappers of the chart windows share: creating the
// window of their class, as dialog code does when a template does not place
// it, and reaching the chart model of the bound window.
#pragma once

#include "charts/ChartWindow.h"
#include "mfc/CWnd.h"

template <typename Model, Model* (*ModelOf)(HWND)>
class CChartWnd : public CWnd {
 public:
  // The chart of the bound window; null while none is bound.
  Model* GetChart() const { return ModelOf(m_hWnd); }

 protected:
  BOOL CreateChart(LPCTSTR className, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    charts::RegisterChartClasses();
    return CWnd::Create(className, u"", dwStyle, rect, pParentWnd, nID);
  }
};
