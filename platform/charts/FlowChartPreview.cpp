// The diagram on paper: pages of A4 at 96 pixels to the inch, each with a
// header line above its share of the document, and a preview window that
// shows them one at a time, zoomed or fitted, upright or turned.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "charts/ChartDrawing.h"
#include "charts/DiagramCanvas.h"
#include "win32/DialogCommon.h"
#include "win32/DisplayHooks.h"
#include "win32/User.h"

namespace charts {
namespace {

constexpr double kPaperShort = 794, kPaperLong = 1123;
constexpr double kMargin = 48;
constexpr double kHeaderBand = 24;
// Printed pages are drawn at 150 pixels to the inch.
constexpr double kPrintScale = 150.0 / 96.0;

struct Paper {
  double width, height;
  // Upright this is 794 - 96 = 698 by 1123 - 96 - 24 = 1003 units, turned 1027 by 674. Grid and
  // PaintPage both use it, so the page count and each page's share stay in step.
  double ContentWidth() const { return width - 2 * kMargin; }
  double ContentHeight() const { return height - 2 * kMargin - kHeaderBand; }
};

Paper PaperOf(bool landscape) { return landscape ? Paper{kPaperLong, kPaperShort} : Paper{kPaperShort, kPaperLong}; }

// Pages across and down the document.
std::pair<int, int> Grid(const DocRect& doc, const Paper& paper) {
  // A document of 1500 by 1000 takes 3 pages across and 1 down upright, but 2 by 2 turned. At
  // least one page either way keeps an empty document printable and the divisions by across in
  // PaintPage valid.
  const int across = std::max(1, static_cast<int>(std::ceil((doc.right - doc.left) / paper.ContentWidth())));
  const int down = std::max(1, static_cast<int>(std::ceil((doc.bottom - doc.top) / paper.ContentHeight())));
  return {across, down};
}

std::u16string Today() {
  const std::time_t now = std::time(nullptr);
  char text[32] = {};
  std::strftime(text, sizeof text, "%d/%m/%Y", std::localtime(&now));
  // Digits and slashes are plain ASCII, so widening them one by one is enough.
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// The preview window's buttons, left to right.
enum PreviewButton { kPrint = 1, kZoomIn, kZoomOut, kPrevPage, kNextPage, kLandscape, kPortrait, kFitPage, kClose };
constexpr int kButtonWidth = 108, kBarHeight = 30;
constexpr const char16_t* kPreviewClass = u"FlowChartPreview";

// Belongs to the preview window, which holds it in GWLP_USERDATA and deletes it on WM_NCDESTROY.
// The chart is merely pointed to. The date is taken once on opening, so the shown and the printed
// pages carry the same one.
struct PreviewState {
  const FlowChart* chart;
  int page = 0;
  bool landscape = false;
  double zoom = 1;  // of the fitted page
  std::u16string date = Today();
};

PreviewState* StateOf(HWND hwnd) { return reinterpret_cast<PreviewState*>(GetWindowLongPtr(hwnd, GWLP_USERDATA)); }

void PaintPreview(HWND hwnd, const PreviewState& state) {
  PAINTSTRUCT paint{};
  HDC hdc = BeginPaint(hwnd, &paint);
  RECT client{};
  GetClientRect(hwnd, &client);
  FillSolid(hdc, RECT{0, kBarHeight, client.right, client.bottom}, RGB(128, 128, 128));
  const Paper paper = PaperOf(state.landscape);
  // The 20 leaves 10 pixels free on either side of the fitted page, and the smaller ratio makes
  // the whole page fit.
  const double fit = std::min((client.right - 20) / paper.width, (client.bottom - kBarHeight - 20) / paper.height);
  // The floor keeps the scale positive when the window is smaller than its bar and margins, where
  // fit would be zero or negative.
  const double scale = std::max(0.05, fit * state.zoom);
  const LONG width = std::lround(paper.width * scale), height = std::lround(paper.height * scale);
  // Centred while there is room; a page wider than the window starts at 10 so that its left edge
  // stays in view.
  const LONG left = std::max<LONG>(10, (client.right - width) / 2);
  state.chart->PaintPage(hdc, state.page, state.landscape, RECT{left, kBarHeight + 10, left + width, kBarHeight + 10 + height},
                         state.date);
  EndPaint(hwnd, &paint);
}

void Command(HWND hwnd, PreviewState& state, int button) {
  // Counted for the orientation before the command, which is the one kNextPage moves within.
  const int pages = state.chart->PageCount(state.landscape);
  switch (button) {
    case kZoomIn: state.zoom = std::min(state.zoom * 1.25, 8.0); break;
    case kZoomOut: state.zoom = std::max(state.zoom / 1.25, 0.125); break;
    case kPrevPage: state.page = std::max(0, state.page - 1); break;
    case kNextPage: state.page = std::min(pages - 1, state.page + 1); break;
    case kLandscape: state.landscape = true; break;
    case kPortrait: state.landscape = false; break;
    case kFitPage: state.zoom = 1; break;
    // Printing changes nothing in the preview, so it returns without a repaint.
    case kPrint: state.chart->PrintPages(hwnd, state.landscape, state.date); return;
    // Destroying the window runs WM_NCDESTROY, which deletes state, so this must return before the
    // lines below use it.
    case kClose: DestroyWindow(hwnd); return;
    default: return;
  }
  // Turning the paper can lower the page count, so the page is limited again with the new one: on
  // the last of 4 turned pages (page 3), going to 3 upright pages moves to page 2.
  state.page = std::min(state.page, state.chart->PageCount(state.landscape) - 1);
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT CALLBACK PreviewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PreviewState* state = StateOf(hwnd);
  switch (message) {
    case WM_PAINT:
      // The state is attached after CreateWindowEx returns, so messages sent during creation find
      // none; the default handling then serves the paint.
      if (!state) break;
      PaintPreview(hwnd, *state);
      return 0;
    case WM_COMMAND:
      if (state) Command(hwnd, *state, LOWORD(wParam));
      return 0;
    case WM_NCDESTROY:
      // The pointer is cleared before the state goes, so a later message finds null and not freed
      // memory.
      SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
      delete state;
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool PrintingPossible() {
  const win32::DisplayHooks* hooks = win32::InstalledDisplayHooks();
  return hooks && hooks->commonDialog;
}

win32::PrintedPage DrawnPage(const FlowChart& chart, int page, bool landscape, const std::u16string& date) {
  const Paper paper = PaperOf(landscape);
  win32::PrintedPage printed;
  // At 1.5625 pixels to the unit an upright page is 1241 by 1755 pixels.
  printed.width = static_cast<int>(std::lround(paper.width * kPrintScale));
  printed.height = static_cast<int>(std::lround(paper.height * kPrintScale));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = printed.width;
  info.bmiHeader.biHeight = -printed.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // A failed bitmap gives a page with no pixels, and PrintPages still adds it to its list.
  if (!bitmap) return {};
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, bitmap);
  chart.PaintPage(hdc, page, landscape, RECT{0, 0, printed.width, printed.height}, date);
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(bits);
  // Rows of 32-bit pixels have no padding, so the bitmap is one unbroken run. It is copied before
  // DeleteObject, as the memory belongs to the bitmap.
  printed.pixels.assign(pixels, pixels + static_cast<size_t>(printed.width) * static_cast<size_t>(printed.height));
  SelectObject(hdc, old);
  DeleteDC(hdc);
  DeleteObject(bitmap);
  return printed;
}

void RegisterPreviewClass() {
  // The static makes the registration run once however many previews are opened; its result is
  // kept, so a failure is not tried again.
  static const bool registered = [] {
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PreviewProc;
    windowClass.lpszClassName = kPreviewClass;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    return RegisterClassEx(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

// Fills in %D, %P, %C, %N and %%. With the word "Page", page 2 and 5 pages, "%P %C/%N" becomes
// "Page 2/5". Inserted texts are not searched again, so a percent sign inside the date or the word
// stays as it is.
std::u16string ExpandPageHeader(const std::u16string& format, const std::u16string& date, const std::u16string& pageWord,
                                int page, int pages) {
  std::u16string out;
  for (size_t i = 0; i < format.size(); ++i) {
    // A percent sign at the very end has no code after it and is copied as an ordinary character.
    if (format[i] != u'%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    const char16_t code = format[++i];
    auto number = [](int n) {
      const std::string text = std::to_string(n);
      return std::u16string(text.begin(), text.end());
    };
    switch (code) {
      case u'D': out += date; break;
      case u'P': out += pageWord; break;
      case u'C': out += number(page); break;
      case u'N': out += number(pages); break;
      case u'%': out += u'%'; break;
      // An unknown code is kept along with its percent sign, so "%x" shows as "%x".
      default: out += u'%', out += code;
    }
  }
  return out;
}

int FlowChart::PageCount(bool landscape) const {
  const auto [across, down] = Grid(document_, PaperOf(landscape));
  return across * down;
}

// Draws one page, counted from 0, into target, for the preview and for printing alike. The scale
// comes from the target's width alone, so the target should have the paper's proportions.
void FlowChart::PaintPage(HDC hdc, int page, bool landscape, const RECT& target, const std::u16string& date) const {
  const Paper paper = PaperOf(landscape);
  const auto [across, down] = Grid(document_, paper);
  const double scale = (target.right - target.left) / paper.width;
  // Saved so that the text settings and the clipping below don't outlast this page.
  const int saved = SaveDC(hdc);
  FillSolid(hdc, target, RGB(255, 255, 255));
  const LONG margin = std::lround(kMargin * scale);
  {
    ScopedObject font(hdc, MakeDiagramFont(DiagramFontHeight(scale)));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    const std::u16string header =
        ExpandPageHeader(printOptions_.headerFormat, date, printOptions_.headerStrPage, page + 1, across * down);
    RECT band{target.left + margin, target.top + margin, target.right - margin, static_cast<LONG>(target.top + margin + std::lround(kHeaderBand * scale))};
    DrawText(hdc, header.c_str(), static_cast<int>(header.size()), &band, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
  const double top = kMargin + kHeaderBand;
  // Clipped to the content area, as PaintDiagramOnDC draws the whole diagram and the neighbouring
  // pages' parts would otherwise run over the margins and the header.
  IntersectClipRect(hdc, target.left + margin, target.top + std::lround(top * scale), target.right - margin,
                    target.bottom - margin);
  // The page's share of the document, placed inside the margins.
  const DiagramPoint share{document_.left + (page % across) * paper.ContentWidth(),
                           document_.top + (page / across) * paper.ContentHeight()};
  // Chosen so that the share's corner lands just inside the margin. With share.x = 698,
  // target.left = 10 and scale 0.5, the origin is 698 - 20 - 48 = 630, and (698 - 630) * 0.5 = 34,
  // which is 10 plus the margin of 24.
  const DiagramPoint origin{share.x - target.left / scale - kMargin, share.y - target.top / scale - top};
  PaintDiagramOnDC(hdc, *this, scale, origin);
  RestoreDC(hdc, saved);
}

INT_PTR FlowChart::PrintPages(HWND owner, bool landscape, const std::u16string& date) const {
  win32::CommonDialogChoice choice;
  choice.kind = win32::kPrintDialogName;
  choice.title = printOptions_.title;
  choice.owner = owner;
  choice.landscape = landscape;
  const int pages = PageCount(landscape);
  // All pages are drawn before the dialog is shown, so it receives finished pictures; at 32 bits
  // an upright page takes about 8.7 million bytes.
  for (int page = 0; page < pages; ++page) choice.pages.push_back(DrawnPage(*this, page, landscape, date));
  if (win32::CommonDialogsOnDisplay()) return win32::ChooseOnDisplay(choice);
  // A modal responder answers for the user.
  return win32::CommonDialogWindow(owner, printOptions_.title).Run(win32::kPrintDialogName);
}

HWND FlowChart::OpenPreviewWindow(HWND owner, int left, int top, int width, int height) {
  RegisterPreviewClass();
  HWND preview = CreateWindowEx(0, kPreviewClass, printOptions_.previewWndTitle.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                left, top, width, height, owner, nullptr, nullptr, nullptr);
  if (!preview) return nullptr;
  // Made only once the window exists, so a failed creation leaves nothing to free; from here the
  // window procedure owns it.
  SetWindowLongPtr(preview, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new PreviewState{this}));
  const std::u16string* texts[] = {&printOptions_.previewStrPrint,    &printOptions_.previewStrZoomIn,
                                   &printOptions_.previewStrZoomOut,  &printOptions_.previewStrPrevPage,
                                   &printOptions_.previewStrNextPage, &printOptions_.previewStrLandscape,
                                   &printOptions_.previewStrPortrait, &printOptions_.previewStrFitPage,
                                   &printOptions_.previewStrClose};
  for (int i = 0; i < 9; ++i) {
    // Buttons stand 110 pixels apart, so the ninth runs from 882 to 990. For a child window the
    // menu argument carries the command number, which comes back in the low word of WM_COMMAND.
    HWND button = CreateWindowEx(0, u"Button", texts[i]->c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 2 + i * (kButtonWidth + 2), 2,
                                 kButtonWidth, kBarHeight - 4, preview, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPrint + i)),
                                 nullptr, nullptr);
    // Without a display there is no printer to choose from.
    if (i + kPrint == kPrint) EnableWindow(button, PrintingPossible());
  }
  previews_.push_back(preview);
  return preview;
}

}  // namespace charts
