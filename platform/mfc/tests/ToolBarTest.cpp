// The frame's tool bar: buttons from a resource table, its place at the top
// of the frame, clicks routed as commands and buttons updated through
// CCmdUI at idle time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "BmpFile.h"
#include "TempDir.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "mfc/AfxWin.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CToolBar.h"
#include "win32/Input.h"

namespace {

namespace input = win32::test;

constexpr UINT kToolBarResource = 1201;
constexpr UINT kStart = 32801;
constexpr UINT kStop = 32802;
constexpr UINT kRecord = 32803;
// Has a button but no entry in the message map, which is what makes the idle update disable it.
constexpr UINT kNoHandler = 32804;

// A frame that owns its bar and records the commands reaching it. The command handlers set running
// and the update handlers read it, so a click changes the look of the buttons only at the next
// idle update.
class CRecorderFrame : public CFrameWnd {
 public:
  CToolBar m_wndToolBar;
  std::vector<UINT> commands;
  bool running = false;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The base class goes first, and -1 from here makes the creation of the frame fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // LoadToolBar needs the bar's window, so it runs only after CreateEx succeeded.
    if (!m_wndToolBar.CreateEx(this) || !m_wndToolBar.LoadToolBar(kToolBarResource)) return -1;
    return 0;
  }
  afx_msg void OnStart() {
    commands.push_back(kStart);
    running = true;
  }
  afx_msg void OnStop() {
    commands.push_back(kStop);
    running = false;
  }
  afx_msg void OnRecord() { commands.push_back(kRecord); }
  afx_msg void OnUpdateStop(CCmdUI* pCmdUI) { pCmdUI->Enable(running); }
  afx_msg void OnUpdateRecord(CCmdUI* pCmdUI) { pCmdUI->SetCheck(running ? 1 : 0); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecorderFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(kStart, &CRecorderFrame::OnStart)
  ON_COMMAND(kStop, &CRecorderFrame::OnStop)
  ON_COMMAND(kRecord, &CRecorderFrame::OnRecord)
  ON_UPDATE_COMMAND_UI(kStop, &CRecorderFrame::OnUpdateStop)
  ON_UPDATE_COMMAND_UI(kRecord, &CRecorderFrame::OnUpdateRecord)
END_MESSAGE_MAP()

void IdleUpdate(CFrameWnd* frame) { frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE); }

// The click goes to the bar's own window in its client coordinates, so the command has to find its
// way from the button to the frame.
void ClickButton(CToolBar& bar, UINT id) {
  CRect rect;
  bar.GetItemRect(bar.CommandToIndex(id), &rect);
  input::Click(bar.m_hWnd, rect.CenterPoint());
}

TEST(ToolBar, ButtonsFromTheTableUpdateThroughCmdUIAndClicksAreCommands) {
  // Registered before the frame is created, because OnCreate already loads the table.
  AfxRegisterToolBarResource(kToolBarResource, {kStart, kStop, ID_SEPARATOR, kRecord, kNoHandler});
  // On the heap, since a frame deletes itself when its window is destroyed.
  auto* frame = new CRecorderFrame;
  ASSERT_TRUE(frame->Create(nullptr, u"Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
  CToolBar& bar = frame->m_wndToolBar;
  ASSERT_EQ(bar.GetButtonCount(), 5);
  // Separators count as buttons: start 0, stop 1, separator 2, record 3.
  EXPECT_EQ(bar.CommandToIndex(kRecord), 3);
  EXPECT_EQ(bar.CommandToIndex(12345), -1);
  EXPECT_EQ(bar.GetItemID(2), static_cast<UINT>(ID_SEPARATOR));
  EXPECT_EQ(bar.GetButtonStyle(2) & TBBS_SEPARATOR, static_cast<UINT>(TBBS_SEPARATOR));

  // The bar takes the top of the frame's client area.
  frame->RecalcLayout();
  CRect barRect;
  bar.GetWindowRect(&barRect);
  // GetWindowRect answers in screen coordinates; the comparison needs the frame's.
  frame->ScreenToClient(&barRect);
  CRect client;
  frame->GetClientRect(&client);
  EXPECT_EQ(barRect.top, 0);
  EXPECT_EQ(barRect.Width(), client.Width());
  EXPECT_GT(barRect.Height(), 15);

  // No message loop runs here, so the idle message is sent by hand. kStart has no update handler
  // and is enabled because a command handler exists.
  IdleUpdate(frame);
  EXPECT_TRUE(bar.IsButtonEnabled(kStart));
  EXPECT_FALSE(bar.IsButtonEnabled(kStop));
  EXPECT_FALSE(bar.IsButtonEnabled(kNoHandler));
  EXPECT_FALSE(bar.IsButtonChecked(kRecord));

  ClickButton(bar, kStop);  // disabled: nothing happens
  ClickButton(bar, kStart);
  IdleUpdate(frame);
  EXPECT_TRUE(bar.IsButtonEnabled(kStop));
  EXPECT_TRUE(bar.IsButtonChecked(kRecord));
  EXPECT_TRUE(bar.GetButtonStyle(3) & TBBS_CHECKED);
  ClickButton(bar, kStop);
  // The first click on kStop left no entry. The list is read before DestroyWindow, as it goes with
  // the frame.
  EXPECT_EQ(frame->commands, (std::vector<UINT>{kStart, kStop}));
  frame->DestroyWindow();
}

TEST(ToolBar, AnUnknownResourceLoadsNothing) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, u"Plain"));
  CToolBar bar;
  ASSERT_TRUE(bar.Create(frame));
  EXPECT_FALSE(bar.LoadToolBar(4242));
  const UINT ids[] = {kStart, ID_SEPARATOR};
  ASSERT_TRUE(bar.SetButtons(ids, 2));
  // Replaces ID, style and image of the button at index 0, which SetButtons had made kStart.
  bar.SetButtonInfo(0, kRecord, TBBS_CHECKBOX | TBBS_DISABLED, 3);
  UINT id = 0, style = 0;
  int image = 0;
  bar.GetButtonInfo(0, id, style, image);
  EXPECT_EQ(id, kRecord);
  // Only the two bits that were set are compared; the style may carry others.
  EXPECT_EQ(style & (TBBS_CHECKBOX | TBBS_DISABLED), static_cast<UINT>(TBBS_CHECKBOX | TBBS_DISABLED));
  EXPECT_EQ(image, 3);
  bar.DestroyWindow();
  frame->DestroyWindow();
}

// A frame too narrow for its bar's row gets a taller bar whose rows hold
// every button, and the view below it starts under the last row.
TEST(ToolBar, ANarrowFrameWrapsItsBarAndMovesTheViewDown) {
  constexpr UINT kWideBar = 1203;
  std::vector<UINT> ids;
  for (UINT i = 0; i < 12; ++i) ids.push_back(kStart + i);
  AfxRegisterToolBarResource(kWideBar, ids);
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, u"Narrow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(frame));
  ASSERT_TRUE(bar.LoadToolBar(kWideBar));
  CWnd view;
  // The frame gives the window with this ID the area its bars leave over, so the 10 by 10
  // rectangle is only a start value.
  ASSERT_TRUE(view.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
  // Puts both windows into the frame's client coordinates, so that their edges can be compared.
  const auto placeOf = [frame](CWnd& wnd) {
    CRect rect;
    wnd.GetWindowRect(&rect);
    frame->ScreenToClient(&rect);
    return rect;
  };
  frame->RecalcLayout();
  const CRect wide = placeOf(bar);
  EXPECT_EQ(bar.GetRows(), 1);
  EXPECT_EQ(placeOf(view).top, wide.bottom);

  frame->MoveWindow(0, 0, 120, 300);  // the frame lays its bars out again
  const CRect narrow = placeOf(bar);
  ASSERT_GT(bar.GetRows(), 1);
  EXPECT_GT(narrow.Height(), wide.Height());
  EXPECT_EQ(placeOf(view).top, narrow.bottom) << "the view starts under the bar's last row";
  // Button rectangles are relative to the bar, so its width and height are the limits for each
  // button.
  for (UINT id : ids) {
    CRect button;
    bar.GetItemRect(bar.CommandToIndex(id), &button);
    EXPECT_LE(button.right, narrow.Width()) << id;
    EXPECT_LE(button.bottom, narrow.Height()) << id;
  }
  bar.DestroyWindow();
  view.DestroyWindow();
  frame->DestroyWindow();
}

// The bitmap of the bar's number holds the images side by side; its light
// grey shows the button face through.
TEST(ToolBar, ButtonImagesComeFromTheBitmapOfTheBarsNumber) {
  constexpr UINT kImagedBar = 1202;
  TempDir folder;
  const std::string stripFile = (folder.path() / "strip.bmp").string();
  // Two images of 16 by 15 lie side by side, each with a block at x 4 to 11 and y 4 to 10, red in
  // the first and blue in the second.
  ASSERT_TRUE(testbmp::WriteBmp(stripFile, 32, 15, {}, [](int x, int y) -> uint32_t {
    const bool inside = x % 16 >= 4 && x % 16 < 12 && y >= 4 && y < 11;
    if (!inside) return 0xC0C0C0;
    return x < 16 ? 0xFF0000 : 0x0000FF;
  }));
  std::ifstream in(stripFile, std::ios::binary);
  const std::vector<BYTE> strip{std::istreambuf_iterator<char>(in), {}};
  // The loader holds strip by reference, so it must be taken out again before strip goes out of
  // scope.
  gdi::SetImageResourceLoader([&strip](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
    // The name is a number carried in a pointer, so the pointers are compared and not any text.
    if (name == MAKEINTRESOURCE(kImagedBar)) return strip;
    return std::nullopt;
  });
  AfxRegisterToolBarResource(kImagedBar, {kStart, ID_SEPARATOR, kStop});
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, u"Imaged", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(frame));
  ASSERT_TRUE(bar.LoadToolBar(kImagedBar));
  frame->RecalcLayout();
  EXPECT_EQ(ImageList_GetImageCount(bar.GetImageList()), 2) << "one image per button";

  const HBITMAP shot = RenderWindowToBitmap(bar.m_hWnd);
  ASSERT_NE(shot, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, shot);
  CRect first, second;
  bar.GetItemRect(0, &first);
  bar.GetItemRect(2, &second);
  // Image pixel (x, y) lies at the image's top left within the face.
  const auto imageAt = [dc](const CRect& button, int x, int y) {
    // Centres a 16 by 15 image on the button: edges at 0 and 24 give (0 + 24 - 16) / 2 = 4 as the
    // image's left.
    return GetPixel(dc, (button.left + button.right - 16) / 2 + x, (button.top + button.bottom - 15) / 2 + y);
  };
  // Pixel (8, 7) lies inside the coloured block and (1, 1) outside it, on the light grey.
  EXPECT_EQ(imageAt(first, 8, 7), RGB(255, 0, 0));
  // The button at index 2 shows the second image, because images are dealt out to real buttons
  // only.
  EXPECT_EQ(imageAt(second, 8, 7), RGB(0, 0, 255)) << "the separator takes no image";
  EXPECT_EQ(imageAt(first, 1, 1), GetSysColor(COLOR_BTNFACE)) << "the light grey is transparent";
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(shot);
  // The loader outlives the test unless it is reset, and would then refer to a strip that is gone.
  gdi::SetImageResourceLoader(nullptr);
  bar.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace
