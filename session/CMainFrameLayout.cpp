// Where the session window stands for the shown screen: over one monitor or
// spread over two side by side, and the proportional resize of the
// instruments when the window takes another size than the screen's design.
#include <algorithm>

#include "instruments/CInstrument.h"
#include "session/CMainFrame.h"
#include "win32/UserMonitors.h"

namespace {

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }
bool Holds(const RECT& area, const CRect& design) {
  return design.Width() <= Width(area) && design.Height() <= Height(area);
}
int DownToFour(double value) { return static_cast<int>(value) / 4 * 4; }

}  // namespace

void CMainFrame::ChooseWindowRect() {
  GetClientRect(&m_rcClient);
  if (m_wndToolBar.m_hWnd) m_wndToolBar.GetWindowRect(&m_rcBars);
  if (!TheSessionWindowGlobals().twoMonitors) {
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    m_frameBorder = SIZE{window.Width() - client.Width(), window.Height() - client.Height()};
    for (const ResizedScreen& screen : m_ResizedScreens)
      if (screen.name.CompareNoCase(m_strScreenName) == 0)
        ResizeToRect(screen.rect.left, screen.rect.top, screen.rect.right, screen.rect.bottom);
    return;
  }
  if (!m_bTwoMonitorsFound) {
    m_bTwoMonitorsFound = true;
    const std::vector<win32::Monitor> monitors = win32::MonitorLayout();
    m_rcPrimaryWork = monitors.front().work;
    m_rcSpanning = m_rcPrimaryWork;
    for (size_t i = 1; i < monitors.size(); ++i) {
      const RECT& work = monitors[i].work;
      const bool right = work.left == m_rcPrimaryWork.right;
      if (!right && work.right != m_rcPrimaryWork.left) continue;
      m_bHasSecondMonitor = true;
      m_rcSecondWork = work;
      m_rcSpanning.top = std::max(m_rcPrimaryWork.top, work.top);
      m_rcSpanning.bottom = std::min(m_rcPrimaryWork.bottom, work.bottom);
      m_rcSpanning.left = std::min(m_rcPrimaryWork.left, work.left);
      m_rcSpanning.right = m_rcSpanning.left + Width(m_rcPrimaryWork) + Width(work);
      if (right) break;
    }
  }
  const RECT* target = &m_rcSpanning;
  const unsigned placement = m_monitorWord;
  const unsigned side = placement >> 16;
  if ((placement & 0xFFFF) == 0 && (side == 0 || side == 2)) {
    if (Holds(m_rcPrimaryWork, m_rcDesign) && (m_rcDesign.right <= m_rcPrimaryWork.right || !m_bHasSecondMonitor))
      target = &m_rcPrimaryWork;
    else if (m_bHasSecondMonitor && Holds(m_rcSecondWork, m_rcDesign) && m_rcDesign.left >= m_rcSecondWork.left)
      target = &m_rcSecondWork;
  } else if ((placement & 0xFFFF) == 0 && side == 1 && Holds(m_rcSpanning, m_rcDesign)) {
    return;
  }
  ResizeToRect(target->left, target->top, target->right, target->bottom);
}

int CMainFrame::ResizeToRect(int left, int top, int right, int bottom) {
  const CRect target(left, top, right, bottom);
  const int designWidth = std::max(1, m_rcDesign.Width());
  const int designHeight = std::max(1, m_rcDesign.Height());
  double scaleX = static_cast<double>(target.Width()) / designWidth;
  double scaleY = static_cast<double>(target.Height()) / designHeight;
  CRect window;
  GetWindowRect(&window);
  if (window == target) return 0;
  MoveWindow(target.left, target.top, target.Width(), target.Height());
  if (scaleX != 1.0 || scaleY != 1.0) {
    for (CInstrument* instrument : Instruments()) {
      if (!instrument->m_hWnd) continue;
      CRect place;
      instrument->GetWindowRect(&place);
      ClientWindow()->ScreenToClient(&place);
      const int x = DownToFour(place.left * scaleX);
      const int y = DownToFour(place.top * scaleY);
      int width = place.Width();
      int height = place.Height();
      if (!instrument->IsNonVisual()) {
        width = DownToFour(width * scaleX);
        height = DownToFour(height * scaleY);
      }
      instrument->MoveWindow(x, y, width, height);
    }
  }
  Invalidate();
  const bool remembered = std::any_of(m_ResizedScreens.begin(), m_ResizedScreens.end(), [this](const ResizedScreen& s) {
    return s.name.CompareNoCase(m_strScreenName) == 0;
  });
  if (!remembered) {
    RememberScreenRect(left, top, right, bottom);
    m_bLayoutChanged = true;
  }
  return 1;
}

void CMainFrame::RememberScreenRect(int left, int top, int right, int bottom) {
  const RECT rect{left, top, right, bottom};
  for (ResizedScreen& screen : m_ResizedScreens) {
    if (screen.name.CompareNoCase(m_strScreenName) != 0) continue;
    screen.rect = rect;
    return;
  }
  m_ResizedScreens.push_back(ResizedScreen{m_strScreenName, rect});
}

void CMainFrame::EnforceMinimumSize() {
  CRect window;
  GetWindowRect(&window);
  window.right = window.left + std::max(window.Width(), Width(m_rcBars));
  window.bottom = window.top + std::max(window.Height(), Height(m_rcBars));
  MoveWindow(window.left, window.top, window.Width(), window.Height());
  m_bLayoutChanged = true;
}
