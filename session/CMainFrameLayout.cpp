// Where the session window stands for the shown screen: over one monitor or
// spread over two side by side, and the proportional resize of the
// instruments when the window takes another size than the screen's design.
#include <algorithm>

#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "instruments/CInstrument.h"
#include "session/CMainFrame.h"
#include "datafiles/GlobalOptions.h"
#include "win32/UserMonitors.h"

namespace {

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }
// Compares sizes only, so a design that lies elsewhere on the desktop still counts as fitting;
// equal sizes fit.
bool Holds(const RECT& area, const CRect& design) {
  return design.Width() <= Width(area) && design.Height() <= Height(area);
}
// The cast drops the fraction and the integer division drops the remainder, both towards zero:
// 103.9 becomes 103, then 100, while -7 becomes -4.
int DownToFour(double value) { return static_cast<int>(value) / 4 * 4; }

// Links, switches, splitters and type 30 keep the size they were designed
// with when a resized screen is written back.
bool KeepsDesignedSize(int type) { return type == 11 || type == 12 || type == 13 || type == 30; }

constexpr int kTextResizedScreensQuestion = 2414;
constexpr BYTE kStretchedBackground = 3;

}  // namespace

// With one monitor, a remembered rectangle is applied again. With two, the monitors are examined
// once and the window goes to the primary work area, the second one or the span of both. Either
// way ResizeToRect does the move.
void CMainFrame::FitScreensToMonitor() {
  m_rcClient = InstrumentAreaRect();
  // HandleManualResize uses this rectangle as the smallest window size.
  if (m_wndToolBar.m_hWnd) m_wndToolBar.GetWindowRect(&m_rcBars);
  if (!TheSessionWindowGlobals().twoMonitors) {
    CRect window;
    GetWindowRect(&window);
    const CRect area = InstrumentAreaRect();
    // What the window has beyond its instrument area: a window of 1016 x 739 around an area of
    // 1000 x 700 gives 16 x 39. SaveResizedScreen subtracts it from whole-window rectangles to get
    // instrument areas.
    m_frameBorder = SIZE{window.Width() - area.Width(), window.Height() - area.Height()};
    // ResizeToRect finds this same entry by the same name comparison, so it appends nothing to the
    // list while the loop walks it.
    for (const ResizedScreen& screen : m_ResizedScreens)
      if (screen.name.CompareNoCase(m_strScreenName) == 0)
        ResizeToRect(screen.rect.left, screen.rect.top, screen.rect.right, screen.rect.bottom);
    return;
  }
  if (!m_bTwoMonitorsFound) {
    m_bTwoMonitorsFound = true;
    const std::vector<win32::Monitor> monitors = win32::MonitorLayout();
    // The first entry is taken as the primary monitor, so the list must not be empty and its order
    // matters.
    m_rcPrimaryWork = monitors.front().work;
    m_rcSpanning = m_rcPrimaryWork;
    for (size_t i = 1; i < monitors.size(); ++i) {
      const RECT& work = monitors[i].work;
      // The work areas must meet exactly: a primary from 0 to 1920 pairs with one that starts at
      // 1920 or ends at 0.
      const bool right = work.left == m_rcPrimaryWork.right;
      if (!right && work.right != m_rcPrimaryWork.left) continue;
      m_bHasSecondMonitor = true;
      m_rcSecondWork = work;
      // The span keeps only the height both work areas share: 0 to 1040 beside 0 to 1080 gives 0
      // to 1040.
      m_rcSpanning.top = std::max(m_rcPrimaryWork.top, work.top);
      m_rcSpanning.bottom = std::min(m_rcPrimaryWork.bottom, work.bottom);
      m_rcSpanning.left = std::min(m_rcPrimaryWork.left, work.left);
      m_rcSpanning.right = m_rcSpanning.left + Width(m_rcPrimaryWork) + Width(work);
      // A right-hand neighbour ends the search. A left-hand one is kept only until a later
      // right-hand one overwrites all its values.
      if (right) break;
    }
  }
  // Without a second monitor the span equals the primary work area, so this default holds there
  // too.
  const RECT* target = &m_rcSpanning;
  const unsigned placement = m_monitorWord;
  const unsigned side = placement >> 16;
  // The low and high 16 bits are tested apart: 0x00020000 has low word 0 and side 2, so the
  // design's size and position may choose a single monitor.
  if ((placement & 0xFFFF) == 0 && (side == 0 || side == 2)) {
    if (Holds(m_rcPrimaryWork, m_rcDesign) && (m_rcDesign.right <= m_rcPrimaryWork.right || !m_bHasSecondMonitor))
      target = &m_rcPrimaryWork;
    else if (m_bHasSecondMonitor && Holds(m_rcSecondWork, m_rcDesign) && m_rcDesign.left >= m_rcSecondWork.left)
      target = &m_rcSecondWork;
  } else if ((placement & 0xFFFF) == 0 && side == 1 && Holds(m_rcSpanning, m_rcDesign)) {
    // The design already fits the span, so the window stays where it is.
    return;
  }
  ResizeToRect(target->left, target->top, target->right, target->bottom);
}

// The factors relate the target to the design, not to the present window: a design of 800 x 600
// shown at 1600 x 900 gives 2.0 and 1.5. Returns 0 if the window already stands there, 1 after a
// move.
int CMainFrame::ResizeToRect(int left, int top, int right, int bottom) {
  const CRect target(left, top, right, bottom);
  const int designWidth = std::max(1, m_rcDesign.Width());
  const int designHeight = std::max(1, m_rcDesign.Height());
  double scaleX = static_cast<double>(target.Width()) / designWidth;
  double scaleY = static_cast<double>(target.Height()) / designHeight;
  CRect window;
  GetWindowRect(&window);
  // Leaving before the scaling keeps a repeated call from enlarging the instruments a second time.
  if (window == target) return 0;
  MoveWindow(target.left, target.top, target.Width(), target.Height());
  if (scaleX != 1.0 || scaleY != 1.0) ScaleInstruments(scaleX, scaleY);
  Invalidate();
  const bool remembered = std::any_of(m_ResizedScreens.begin(), m_ResizedScreens.end(), [this](const ResizedScreen& s) {
    return s.name.CompareNoCase(m_strScreenName) == 0;
  });
  // An existing entry keeps its rectangle; a new one also sets the flag that lets
  // OfferToSaveResizedScreens ask.
  if (!remembered) {
    RememberScreenRect(left, top, right, bottom);
    m_bScreensResizedAutomatically = true;
  }
  return 1;
}

// Every instrument moves to its place scaled, every visual one also takes
// its size scaled, all on a grid of four pixels.
void CMainFrame::ScaleInstruments(double scaleX, double scaleY) {
  // Scaling starts from where each instrument stands now, so successive calls multiply and the
  // factors must fit the current layout.
  for (CInstrument* instrument : Instruments()) {
    if (!instrument->m_hWnd) continue;
    CRect place;
    instrument->GetWindowRect(&place);
    // GetWindowRect answers in screen coordinates, but a child window is moved in those of its
    // parent's client area.
    ClientWindow()->ScreenToClient(&place);
    // For example, left 101 at factor 1.5 is 151.5, which lands on 148.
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

CRect CMainFrame::InstrumentAreaRect() {
  CRect area;
  if (CWnd* client = ClientWindow(); client && client->m_hWnd)
    client->GetClientRect(&area);
  else
    GetClientRect(&area);
  return area;
}

void CMainFrame::TrackManualResize(bool entering) {
  m_bSizing = entering;
  if (entering) {
    GetWindowRect(&m_rcBeforeSizing);
    return;
  }
  CRect now;
  GetWindowRect(&now);
  // The comparison includes the position, so a plain move is handled as well.
  if (now != m_rcBeforeSizing) HandleManualResize();
}

// The window never gets smaller than its tool bar.
void CMainFrame::HandleManualResize() {
  CRect window;
  GetWindowRect(&window);
  // Left and top stay: a window 500 wide with a tool bar of 600 grows to the right.
  window.right = window.left + std::max(window.Width(), Width(m_rcBars));
  window.bottom = window.top + std::max(window.Height(), Height(m_rcBars));
  ResizeScreenArea(window.left, window.top, window.right, window.bottom, false);
  m_bScreensResizedManually = true;
}

void CMainFrame::ResizeScreenArea(int left, int top, int right, int bottom, bool doNotRecord) {
  SetWindowPos(nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
  const CRect area = InstrumentAreaRect();
  const CRect before(m_rcClient);
  if (!doNotRecord && area.Size() == before.Size()) {
    // Only moved: the screen keeps its size and remembers its place.
    RememberScreenRect(left, top, right, bottom);
    return;
  }
  // An empty earlier area would mean dividing by zero; the new area then only becomes the base for
  // the next change.
  if (before.Width() > 0 && before.Height() > 0)
    ScaleInstruments(static_cast<float>(area.Width()) / static_cast<float>(before.Width()),
                     static_cast<float>(area.Height()) / static_cast<float>(before.Height()));
  // The next resize divides by this area, so it must follow each scaling.
  m_rcClient = area;
  Invalidate();
  if (!doNotRecord) RememberScreenRect(left, top, right, bottom);
}

// Keeps one entry per screen, names compared without case; a later rectangle replaces the earlier.
void CMainFrame::RememberScreenRect(int left, int top, int right, int bottom) {
  const RECT rect{left, top, right, bottom};
  for (ResizedScreen& screen : m_ResizedScreens) {
    if (screen.name.CompareNoCase(m_strScreenName) != 0) continue;
    screen.rect = rect;
    return;
  }
  m_ResizedScreens.push_back(ResizedScreen{m_strScreenName, rect});
}

void CMainFrame::OfferToSaveResizedScreens() {
  if (m_ResizedScreens.empty()) return;
  if ((m_bScreensResizedManually || m_bScreensResizedAutomatically) &&
      GlobalOptions.Show_Manual_Resize_Saving_Confirm != 0 &&
      ShowAppMessage(m_hWnd, LoadLangString(kTextResizedScreensQuestion), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
          IDYES)
    SaveResizedScreens();
  // The list is emptied whatever the answer, and also when no question was shown.
  m_ResizedScreens.clear();
}

void CMainFrame::SaveResizedScreens() {
  // The first screen that fails ends the saving; those after it are not written.
  for (const ResizedScreen& screen : m_ResizedScreens)
    if (!SaveResizedScreen(screen)) return;
}

// The screen's instruments are scaled by how much larger its instrument
// area was shown than designed; its rectangle becomes the shown one.
bool CMainFrame::SaveResizedScreen(const ResizedScreen& screen) {
  CADODatabase database;
  if (!contentcopy::IsPlainName(screen.name) || !OpenDataFile(database, ScreenFolder() + screen.name)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + screen.name, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecScreenInfo info(&database, true);
  CRecControlInfo controls(&database);
  try {
    info.OpenTable(CADORecordset::openTable, false);
    controls.OpenTable(CADORecordset::openTable, false);
    // An empty table gives 0 and is refused below.
    const int designedWidth = info.IsEOF() ? 0 : info.Right - info.Left - m_frameBorder.cx;
    const int designedHeight = info.IsEOF() ? 0 : info.Bottom - info.Top - m_frameBorder.cy;
    // A screen without a size of its own would scale its instruments
    // without bounds: it is left as it is.
    if (designedWidth <= 0 || designedHeight <= 0) {
      ReportOutdatedDataFile(m_hWnd, screen.name);
      return false;
    }
    // The border comes off both sides of the ratio: shown 1516 and designed 1016 with a border of
    // 16 give 1500 / 1000, or 1.5.
    const float scaleX = static_cast<float>(Width(screen.rect) - m_frameBorder.cx) / static_cast<float>(designedWidth);
    const float scaleY =
        static_cast<float>(Height(screen.rect) - m_frameBorder.cy) / static_cast<float>(designedHeight);
    for (; !controls.IsEOF(); controls.MoveNext()) {
      controls.Edit();
      controls.Left = DownToFour(controls.Left * scaleX);
      controls.Top = DownToFour(controls.Top * scaleY);
      if (!KeepsDesignedSize(controls.Type)) {
        controls.Width = DownToFour(controls.Width * scaleX);
        controls.Height = DownToFour(controls.Height * scaleY);
      }
      controls.Update();
    }
    // The stored rectangle must change along with the controls, because the next save takes it as
    // the designed size.
    info.Edit();
    info.Left = screen.rect.left;
    info.Top = screen.rect.top;
    info.Right = screen.rect.right;
    info.Bottom = screen.rect.bottom;
    if (GlobalOptions.BGR_Picture_Option == 1) info.DisplayMode = kStretchedBackground;
    info.Update();
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, screen.name);
    return false;
  }
  return true;
}
