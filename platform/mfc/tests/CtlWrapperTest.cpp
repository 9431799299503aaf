// The MFC control wrappers in a window whose message map takes the
// notifications, driven by test input as a user would drive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mfc/AfxCmn.h"
#include "mfc/AfxWin.h"
#include "mfc/CStatusBar.h"
#include "win32/Input.h"

namespace {

namespace input = win32::test;

// Child ids, counted up from 100. The message map below routes by them, so a control must be
// created with the id its entry names.
enum : UINT { kList = 100, kCombo, kView, kTree, kEdit, kSpin, kSlider, kStatus, kBar };

class CHostWnd : public CWnd {
 public:
  // Notifications in order of arrival, as short words, so that one comparison checks both which
  // came and in what sequence.
  std::vector<std::string> seen;
  std::vector<std::pair<UINT, UINT>> scrolls;  // code, position

 protected:
  afx_msg void OnListChange() { seen.push_back("list"); }
  afx_msg void OnComboChange() { seen.push_back("combo"); }
  afx_msg void OnEditChange() { seen.push_back("edit"); }
  afx_msg void OnEditFull() { seen.push_back("edit full"); }
  // The header is the first member of the larger structure, which makes the cast valid. Changes
  // without LVIF_STATE, such as to an item's text, are left out so that just selection, focus and
  // check changes are logged.
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result) {
    const auto* notice = reinterpret_cast<NMLISTVIEW*>(header);
    if (notice->uChanged & LVIF_STATE) seen.push_back("item " + std::to_string(notice->iItem));
    *result = 0;
  }
  afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT*) {
    const auto* notice = reinterpret_cast<NMTREEVIEW*>(header);
    // The action tells a click from a selection made by other means.
    seen.push_back(notice->action == TVC_BYMOUSE ? "tree by mouse" : "tree");
  }
  // iDelta is the change about to be made, not the new position. A zero result lets it happen; a
  // nonzero one would cancel it.
  afx_msg void OnDeltaPos(NMHDR* header, LRESULT* result) {
    seen.push_back("delta " + std::to_string(reinterpret_cast<NMUPDOWN*>(header)->iDelta));
    *result = 0;
  }
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // The pointer is null when the message comes from the window's own scroll bar, so it is tested
    // before the id is read.
    if (pScrollBar && pScrollBar->GetDlgCtrlID() == static_cast<int>(kSlider)) scrolls.emplace_back(nSBCode, nPos);
  }
  afx_msg void OnBold() { seen.push_back("bold"); }
  DECLARE_MESSAGE_MAP()
};

// Four kinds of entry meet here: control commands by id and code, WM_NOTIFY by code and id, the
// horizontal scroll message that sliders send, and the plain command of the tool bar button.
BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
  ON_LBN_SELCHANGE(kList, &CHostWnd::OnListChange)
  ON_CBN_SELCHANGE(kCombo, &CHostWnd::OnComboChange)
  ON_EN_CHANGE(kEdit, &CHostWnd::OnEditChange)
  ON_EN_MAXTEXT(kEdit, &CHostWnd::OnEditFull)
  ON_NOTIFY(LVN_ITEMCHANGED, kView, &CHostWnd::OnItemChanged)
  ON_NOTIFY(TVN_SELCHANGED, kTree, &CHostWnd::OnTreeSelChanged)
  ON_NOTIFY(UDN_DELTAPOS, kSpin, &CHostWnd::OnDeltaPos)
  ON_WM_HSCROLL()
  ON_COMMAND(5001, &CHostWnd::OnBold)
END_MESSAGE_MAP()

class CtlWrappers : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new host for every test means that seen and scrolls start empty.
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400), nullptr, 0));
  }
  void TearDown() override { host.DestroyWindow(); }
  CHostWnd host;
};

TEST_F(CtlWrappers, ListAndComboSelectionsReachTheMap) {
  CListBox list;
  // Without LBS_NOTIFY a list box does not report selection changes to its parent.
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 100, 100), &host, kList));
  list.AddString(u"one");
  // AddString returns the new item's index, which SetItemData needs.
  list.SetItemData(list.AddString(u"two"), 22);
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(110, 0, 200, 100), &host, kCombo));
  combo.AddString(u"red");
  combo.AddString(u"green");

  // The selection is made as input because setting it with SetCurSel sends no notification.
  input::SelectItem(list, 1);
  input::SelectItem(combo, 1);
  EXPECT_EQ(host.seen, (std::vector<std::string>{"list", "combo"}));
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.GetItemData(1), 22u);
  CString text;
  combo.GetLBText(combo.GetCurSel(), text);
  EXPECT_EQ(text, u"green");
  list.GetText(0, text);
  EXPECT_EQ(text, u"one");
}

TEST_F(CtlWrappers, EditTypingNotifiesUntilTheLimit) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &host, kEdit));
  edit.SetLimitText(4);
  input::TypeText(edit, u"abcdef");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, u"abcd");
  // The first four letters each change the text. The last two, e and f, exceed the limit and each
  // report that the edit is full.
  EXPECT_EQ(std::count(host.seen.begin(), host.seen.end(), "edit"), 4);
  EXPECT_EQ(std::count(host.seen.begin(), host.seen.end(), "edit full"), 2);
}

// The list control passes the two items' data, not their indexes. Here these are pointers to the
// texts, and a negative result puts the shorter text first.
int CALLBACK ByTextLength(LPARAM a, LPARAM b, LPARAM) {
  return static_cast<int>(std::u16string(reinterpret_cast<LPCTSTR>(a)).size()) -
         static_cast<int>(std::u16string(reinterpret_cast<LPCTSTR>(b)).size());
}

TEST_F(CtlWrappers, ListCtrlSortsByCallbackAndWalksTheSelection) {
  CListCtrl view;
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host, kView));
  view.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  view.InsertColumn(0, u"Name", LVCFMT_LEFT, 120);
  view.InsertColumn(1, u"Kind", LVCFMT_LEFT, 80);
  const char16_t* names[] = {u"Electrode", u"Gel", u"Cap"};
  for (int i = 0; i < 3; ++i) {
    const int at = view.InsertItem(i, names[i]);
    view.SetItemText(at, 1, u"part");
    // The names are string literals, so the stored pointers remain valid for the whole sort.
    view.SetItemData(at, reinterpret_cast<DWORD_PTR>(names[i]));
  }
  ASSERT_TRUE(view.SortItems(ByTextLength, 0));
  // Gel and Cap have equal lengths, so this check relies on ties keeping their insertion order.
  // Electrode, with nine letters, goes last.
  EXPECT_EQ(view.GetItemText(0, 0), u"Gel");
  EXPECT_EQ(view.GetItemText(2, 0), u"Electrode");
  EXPECT_EQ(view.GetItemText(2, 1), u"part");

  // Drops whatever filling and sorting the list may have reported.
  host.seen.clear();
  input::SelectItem(view, 1);
  // Control adds item 2 to the selection where a plain click would replace item 1.
  input::SelectItem(view, 2, MK_CONTROL);
  POSITION pos = view.GetFirstSelectedItemPosition();
  std::vector<int> selected;
  while (pos) selected.push_back(view.GetNextSelectedItem(pos));
  EXPECT_EQ(selected, (std::vector<int>{1, 2}));
  EXPECT_EQ(host.seen, (std::vector<std::string>{"item 1", "item 1", "item 2"}));  // 1 loses the focus to 2

  view.SetCheck(0);
  EXPECT_TRUE(view.GetCheck(0));
  EXPECT_FALSE(view.GetCheck(1));
  // The check mark is part of an item's state, so setting it arrives as a state change.
  EXPECT_EQ(host.seen.back(), "item 0");

  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 2, 2));
  // The return value is the list set before, and there was none.
  EXPECT_EQ(view.SetImageList(&images, LVSIL_SMALL), nullptr);
  EXPECT_EQ(view.GetImageList(LVSIL_SMALL), &images);
}

TEST_F(CtlWrappers, TreeCtrlSelectionByClick) {
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 200, 200), &host, kTree));
  HTREEITEM root = tree.InsertItem(u"Sessions");
  HTREEITEM child = tree.InsertItem(u"Monday", root);
  tree.SetItemData(child, 7);
  // The child has to be shown before it can be clicked.
  EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
  EXPECT_EQ(tree.GetChildItem(root), child);
  EXPECT_EQ(tree.GetParentItem(child), root);
  EXPECT_TRUE(tree.ItemHasChildren(root));
  ASSERT_TRUE(input::ClickTreeItem(tree, child));
  EXPECT_EQ(tree.GetSelectedItem(), child);
  EXPECT_EQ(tree.GetItemData(tree.GetSelectedItem()), 7u);
  EXPECT_EQ(tree.GetItemText(child), u"Monday");
  EXPECT_EQ(host.seen, (std::vector<std::string>{"tree by mouse"}));
}

TEST_F(CtlWrappers, SpinSliderProgressStatusAndToolBar) {
  CEdit buddy;
  ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &host, kEdit));
  CSpinButtonCtrl spin;
  // UDS_SETBUDDYINT writes the position into the buddy as text, and UDS_ARROWKEYS makes the arrow
  // keys move it.
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS, CRect(60, 0, 76, 20), &host, kSpin));
  spin.SetBuddy(&buddy);
  spin.SetRange32(0, 10);
  spin.SetPos32(5);
  // Setting the position also changes the buddy's text, so that notification is dropped before the
  // key press.
  host.seen.clear();
  input::PressKey(spin, VK_UP);
  EXPECT_EQ(spin.GetPos32(), 6);
  CString text;
  buddy.GetWindowText(text);
  EXPECT_EQ(text, u"6");
  // The buddy's new text also tells the host EN_CHANGE.
  EXPECT_EQ(host.seen, (std::vector<std::string>{"delta 1", "edit"}));

  CSliderCtrl slider;
  ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(0, 40, 216, 70), &host, kSlider));
  slider.SetRange(0, 10);
  slider.SetPos(3);
  input::PressKey(slider, VK_RIGHT);
  EXPECT_EQ(slider.GetPos(), 4);
  // A key press sends the step and then the end of tracking. The position argument is 0 because it
  // is filled in just for thumb codes, so the real position is read with GetPos.
  EXPECT_EQ(host.scrolls, (std::vector<std::pair<UINT, UINT>>{{TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}}));

  CProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 80, 200, 90), &host, 0));
  progress.SetRange32(0, 4);
  // One step of 3 from 0 stays within the range of 0 to 4, so no wrapping is involved.
  progress.SetStep(3);
  progress.StepIt();
  EXPECT_EQ(progress.GetPos(), 3);

  CStatusBarCtrl status;
  ASSERT_TRUE(status.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &host, kStatus));
  // The numbers are right edges, not widths; -1 runs the last part to the end of the bar.
  int parts[] = {200, -1};
  status.SetParts(2, parts);
  status.SetText(u"Recording", 1, 0);
  EXPECT_EQ(status.GetText(1), u"Recording");

  CToolBarCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, CRect(0, 0, 0, 0), &host, kBar));
  TBBUTTON button{};
  button.idCommand = 5001;
  // A check button stays down after a click, which IsButtonChecked reads back, and still sends its
  // command.
  button.fsStyle = TBSTYLE_CHECK;
  button.fsState = TBSTATE_ENABLED;
  bar.AddButtons(1, &button);
  CRect rect;
  // The click needs the button's real place, which is known only after the bar has laid it out.
  ASSERT_TRUE(bar.GetItemRect(0, &rect));
  input::Click(bar, rect.CenterPoint());
  EXPECT_TRUE(bar.IsButtonChecked(5001));
  EXPECT_EQ(host.seen.back(), "bold");
}

}  // namespace

namespace {

TEST(CtlFrameBars, StatusBarTakesTheBottomOfTheLayoutAndNamesPanesByIndicator) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300), nullptr, 0));
  CStatusBar bar;
  ASSERT_TRUE(bar.Create(&frame));
  // A position in this array is the pane index, so 7002 is pane 2.
  const UINT indicators[] = {ID_SEPARATOR, 7001, 7002};
  ASSERT_TRUE(bar.SetIndicators(indicators, 3));
  CWnd pane;
  ASSERT_TRUE(pane.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame, AFX_IDW_PANE_FIRST));
  // The id range covers all children: bars take their edges first and the pane named last gets
  // what is left. The pane starts at 10 by 10, so its final size comes from this call.
  frame.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);

  CRect client;
  frame.GetClientRect(&client);
  CRect barRect;
  bar.GetWindowRect(&barRect);
  // Both rectangles are brought into the frame's client coordinates so that their edges can be
  // compared.
  frame.ScreenToClient(&barRect);
  CRect paneRect;
  pane.GetWindowRect(&paneRect);
  frame.ScreenToClient(&paneRect);
  EXPECT_EQ(barRect.bottom, client.bottom);
  EXPECT_EQ(barRect.Width(), client.Width());
  EXPECT_EQ(paneRect.bottom, barRect.top);

  EXPECT_EQ(bar.CommandToIndex(7002), 2);
  EXPECT_EQ(bar.GetItemID(1), 7001u);
  bar.SetPaneText(bar.CommandToIndex(7002), u"REC");
  EXPECT_EQ(bar.GetPaneText(2), u"REC");
  int rights[3] = {};
  ASSERT_EQ(bar.GetParts(3, rights), 3);
  // The last part reports -1 instead of a coordinate because it reaches to the edge.
  EXPECT_EQ(rights[2], -1);
  EXPECT_GT(rights[0], 0);
  frame.DestroyWindow();
}

}  // namespace

namespace {

// Panes wider together than the frame share its width in proportion to
// theirs, so none is cut off; in a wide frame they keep their widths.
TEST(CtlFrameBars, StatusPanesThatDoNotFitShareANarrowFramesWidth) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 300), nullptr, 0));
  CStatusBar bar;
  ASSERT_TRUE(bar.Create(&frame));
  const UINT indicators[] = {7001, 7002, 7003, 7004};
  ASSERT_TRUE(bar.SetIndicators(indicators, 4));
  // Together 600 pixels, which fit a frame 800 wide but not one 400 wide.
  const int widths[] = {300, 100, 150, 50};
  for (int i = 0; i < 4; ++i) bar.SetPaneInfo(i, indicators[i], 0, widths[i]);
  struct Case {
    int frameWidth;
    bool cramped;
  };
  for (const Case& test : {Case{800, false}, Case{400, true}}) {
    frame.MoveWindow(0, 0, test.frameWidth, 300);
    // Moving the frame changes its size; this call lays out the bar for the new width before the
    // parts are read.
    frame.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    CRect client;
    bar.GetClientRect(&client);
    int rights[4] = {};
    ASSERT_EQ(bar.GetParts(4, rights), 4);
    EXPECT_EQ(rights[3], -1);
    // Replaces the -1 with the bar's real right edge so that the last width can be computed like
    // the others.
    rights[3] = client.right;
    int left = 0;
    for (int i = 0; i < 4; ++i) {
      const int width = rights[i] - left;
      if (test.cramped) {
        // At 400 the panes get somewhat less than two thirds of their widths, as the frame's
        // borders take a share too. The 300 pane therefore lies between 150 and 300, and bounds
        // are tested in place of exact numbers.
        EXPECT_GT(width, widths[i] / 2) << "pane " << i << " at " << test.frameWidth;
        EXPECT_LT(width, widths[i]) << "pane " << i << " at " << test.frameWidth;
      } else if (i < 3) {
        // The last pane is skipped in the wide frame because it stretches to the edge, beyond its
        // 50 pixels.
        EXPECT_EQ(width, widths[i]) << "pane " << i;
      }
      left = rights[i];
    }
    UINT id = 0, style = 0;
    int width = 0;
    // Reports the assigned width and not the shared one, which is what lets panes return to full
    // size when the frame widens.
    bar.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(width, 300) << "the pane keeps the width it was given";
  }
  frame.DestroyWindow();
}

}  // namespace
