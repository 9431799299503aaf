// The screen's client window: where it lies between the host's bars, and
// the background it paints under the instruments (a colour, or a picture
// centred, tiled, fitted or stretched).
#include <algorithm>

#include "datafiles/CPictureHolder.h"
#include "instruments/CClientWnd.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "mfc/CDC.h"

namespace {

// Any other display mode stretches the picture over the whole client area.
enum BackgroundPlacement : int { kCentred = 0, kTiled = 1, kFitted = 2 };
constexpr int kColourBackground = 1;

// The height of a bar that is shown (by its own style: the frame itself may
// still be hidden while it is laid out).
int WindowHeight(CWnd* window) {
  // An absent or hidden bar counts as zero, so it takes no room in the layout.
  if (!window || !window->GetSafeHwnd() || !(window->GetStyle() & WS_VISIBLE)) return 0;
  CRect rect;
  window->GetWindowRect(&rect);
  return rect.Height();
}

}  // namespace

// The member is set only after Create succeeds; until then ClientWindow answers the screen itself.
bool CScreen::CreateClientWindow() {
  auto window = std::make_unique<CClientWnd>(this);
  if (!window->Create()) return false;
  m_clientWindow = std::move(window);
  return true;
}

CWnd* CScreen::ClientWindow() { return m_clientWindow ? static_cast<CWnd*>(m_clientWindow.get()) : this; }

// Unlike WindowHeight, this measures the control bar even while it is hidden.
int CScreen::GetControlBarHeight() const {
  if (!m_controlBar || !m_controlBar->GetSafeHwnd()) return 0;
  CRect rect;
  m_controlBar->GetWindowRect(&rect);
  return rect.Height();
}

void CScreen::LayoutClientWindow(bool repaint) {
  if (!m_clientWindow || !m_clientWindow->GetSafeHwnd()) return;
  const int top = WindowHeight(m_controlBar);
  const int bottom = WindowHeight(GetStatusBar());
  CRect client;
  GetClientRect(&client);
  // With 600 pixels of client height and bars of 40 and 20, the window starts at 40 and is 540
  // high; a frame lower than its bars gives height 0, not a negative one.
  m_clientWindow->MoveWindow(0, top, client.Width(), std::max(0, client.Height() - top - bottom), repaint);
}

void CScreen::RedrawClient() {
  CWnd* window = ClientWindow();
  if (window->GetSafeHwnd()) window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CScreen::PaintBackground(CDC& dc, const CRect& rect) {
  CRect update;
  // Without a usable clip box the whole rectangle is painted.
  if (dc.GetClipBox(&update) == NULLREGION || update.IsRectEmpty()) update = rect;
  if (m_backgroundType == kColourBackground || !m_backgroundPicture->HasPicture())
    dc.FillSolidRect(&update, m_backgroundColor);
  else
    DrawBackgroundPicture(dc, rect, update);
  if (m_deletingWindows) return;
  // Transparent instruments show the background through themselves, so those touching the
  // repainted part must draw again on top of it.
  for (CInstrument* instrument : m_instruments) {
    if (!instrument->GetSafeHwnd() || !instrument->IsTransparent()) continue;
    CRect area;
    instrument->GetWindowRect(&area);
    // The update rectangle is in client coordinates, so the instrument's screen rectangle is
    // converted before the two are intersected.
    ClientWindow()->ScreenToClient(&area);
    CRect overlap;
    if (overlap.IntersectRect(&area, &update)) instrument->InvalidateDisplay();
  }
}

void CScreen::DrawBackgroundPicture(CDC& dc, const CRect& rect, const CRect& update) {
  const CSize picture = m_backgroundPicture->GetSize(&dc);
  // An empty size would keep the tile loops from advancing and make the fitted scale divide by
  // zero.
  if (picture.cx <= 0 || picture.cy <= 0) return;
  if (m_backgroundDisplayMode == kTiled) {
    // Tiles start at the client origin wherever the update begins.
    for (int y = 0; y < rect.Height(); y += picture.cy)
      for (int x = 0; x < rect.Width(); x += picture.cx) {
        const CRect tile(x, y, x + picture.cx, y + picture.cy);
        CRect overlap;
        if (overlap.IntersectRect(CRect(x, y, x + picture.cx - 1, y + picture.cy - 1), &update))
          m_backgroundPicture->Render(&dc, tile);
      }
    return;
  }
  CSize size(rect.Width(), rect.Height());
  if (m_backgroundDisplayMode == kCentred) {
    size = picture;
  } else if (m_backgroundDisplayMode == kFitted) {
    // The smaller ratio keeps the whole picture visible: 400 x 300 in an area of 1000 x 600 gives
    // min(2.0, 2.5) = 2.0, so it is drawn at 800 x 600 with 100 pixels free on either side.
    const float scale = std::min(static_cast<float>(rect.Height()) / static_cast<float>(picture.cy),
                                 static_cast<float>(rect.Width()) / static_cast<float>(picture.cx));
    size = CSize(static_cast<int>(static_cast<float>(picture.cx) * scale),
                 static_cast<int>(static_cast<float>(picture.cy) * scale));
  }
  // A centred picture larger than the area gets a negative offset and loses equal parts on both
  // sides: 1200 wide in 1000 starts 100 to the left.
  const CRect placed(CPoint(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2), size);
  // The colour fills what the picture leaves of the update.
  CRgn outside, inside;
  outside.CreateRectRgnIndirect(&update);
  inside.CreateRectRgnIndirect(&placed);
  // Taking the picture's rectangle out first means its area is not painted in colour and then
  // painted over.
  outside.CombineRgn(&outside, &inside, RGN_DIFF);
  CBrush brush(m_backgroundColor);
  dc.FillRgn(&outside, &brush);
  CRect overlap;
  // The full placed rectangle is passed, not the overlap, so a partial update keeps the picture's
  // scale and position.
  if (overlap.IntersectRect(&placed, &update)) m_backgroundPicture->Render(&dc, placed);
}
