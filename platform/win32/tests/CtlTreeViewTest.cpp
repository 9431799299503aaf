// Tree view: inserting and walking items, expand and select notifications
// from program calls, clicks and keys, sorting by callback.
#include "CtlTestSupport.h"

namespace {

using ctltest::Parent;
namespace input = win32::test;

constexpr int kTree = 401;

// The part of a notification that the tests compare. The defaulted equality lets a whole sequence
// be checked against a vector in one step.
struct TreeNotice {
  UINT code;
  UINT action;
  HTREEITEM oldItem;
  HTREEITEM newItem;
  bool operator==(const TreeNotice&) const = default;
};

// Builds the same tree for each test: Animals (1) holds Ant (2) and Cat (3), and Plants (4) has no
// children. The numbers are the items' data, which the sort test orders by. Selection and
// expansion notifications end up in notices, and a test can set refuse to turn one kind down.
class CtlTreeView : public ::testing::Test {
 protected:
  void SetUp() override {
    tree = parent.Make(WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, kTree, {0, 0, 200, 300});
    parent.onNotify = [this](const NMHDR& header) -> std::optional<LRESULT> {
      const UINT code = header.code;
      // Other notifications get 0 and stay out of notices. Deletions are therefore counted through
      // the parent instead.
      if (code != TVN_SELCHANGING && code != TVN_SELCHANGED && code != TVN_ITEMEXPANDING && code != TVN_ITEMEXPANDED)
        return 0;
      const auto& notice = reinterpret_cast<const NMTREEVIEW&>(header);
      notices.push_back({code, notice.action, notice.itemOld.hItem, notice.itemNew.hItem});
      // TRUE tells the tree to give up a change it has only announced. The notice is stored before
      // this, so a refused change is still recorded.
      return code == refuse ? TRUE : 0;
    };
    animals = Insert(TVI_ROOT, TVI_LAST, u"Animals", 1);
    cat = Insert(animals, TVI_LAST, u"Cat", 3);
    // Cat is already there, so the sorted insertion has to put Ant in front of it. TVI_LAST would
    // leave Ant second.
    ant = Insert(animals, TVI_SORT, u"Ant", 2);
    plants = Insert(TVI_ROOT, TVI_LAST, u"Plants", 4);
  }

  // Adds an item and returns its handle. The mask names the fields that are filled in, and the
  // tree ignores the others, so a new field here needs its flag too.
  HTREEITEM Insert(HTREEITEM parentItem, HTREEITEM after, const char16_t* text, LPARAM data) {
    TVINSERTSTRUCT insert{};
    insert.hParent = parentItem;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPTSTR>(text);
    insert.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
  }

  // Asks for the item that stands in the given relation to another. The root and the caret belong
  // to the tree as a whole, so the tests pass null for those.
  HTREEITEM Next(HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }

  bool Expanded(HTREEITEM item) {
    return SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) != 0;
  }

  // Notices in order of arrival. Tests clear it between steps to look at one step alone.
  std::vector<TreeNotice> notices;
  // The notification code to refuse. Zero matches none of the recorded codes, so nothing is
  // refused by default.
  UINT refuse = 0;
  Parent parent;
  HWND tree = nullptr;
  HTREEITEM animals = nullptr, cat = nullptr, ant = nullptr, plants = nullptr;
};

TEST_F(CtlTreeView, InsertionOrderAndNavigation) {
  EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(Next(nullptr, TVGN_ROOT), animals);
  EXPECT_EQ(Next(animals, TVGN_NEXT), plants);
  EXPECT_EQ(Next(animals, TVGN_CHILD), ant);  // sorted in front of Cat
  EXPECT_EQ(Next(ant, TVGN_NEXT), cat);
  EXPECT_EQ(Next(cat, TVGN_PARENT), animals);
  EXPECT_EQ(Next(animals, TVGN_PARENT), nullptr);
  EXPECT_EQ(Next(animals, TVGN_NEXTVISIBLE), plants);  // children hidden while collapsed

  char16_t buffer[32] = {};
  TVITEM item{};
  item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  item.hItem = animals;
  item.pszText = buffer;
  item.cchTextMax = 32;
  ASSERT_TRUE(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::u16string(buffer), u"Animals");
  EXPECT_EQ(item.lParam, 1);
  EXPECT_EQ(item.cChildren, 1);

  // Deleting Animals takes Ant and Cat with it. Of 4 items 1 is left, and the parent hears of 3
  // deletions.
  EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(animals)));
  EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(parent.Count(WM_NOTIFY, static_cast<int>(TVN_DELETEITEM)), 3);
}

// The tree marks an item once it has been expanded by message, and later TVM_EXPAND messages for
// that item send no notifications. The collapse and the toggle below therefore leave notices empty
// although both change the item.
TEST_F(CtlTreeView, ProgramExpandNotifiesOnlyTheFirstTime) {
  EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(animals)));
  EXPECT_TRUE(Expanded(animals));
  EXPECT_EQ(notices, (std::vector<TreeNotice>{{TVN_ITEMEXPANDING, TVE_EXPAND, nullptr, animals},
                                              {TVN_ITEMEXPANDED, TVE_EXPAND, nullptr, animals}}));
  EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(plants)));  // no children
  notices.clear();
  SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(animals));
  SendMessage(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(animals));
  EXPECT_TRUE(Expanded(animals));
  EXPECT_TRUE(notices.empty());
}

TEST_F(CtlTreeView, UserClicksExpandAndSelect) {
  ASSERT_TRUE(input::ClickTreeButton(tree, animals));
  EXPECT_TRUE(Expanded(animals));
  ASSERT_TRUE(input::ClickTreeItem(tree, cat));
  EXPECT_EQ(Next(nullptr, TVGN_CARET), cat);
  // The old item is null in the selection notices because nothing was selected before Cat. The
  // click on the button expanded Animals without selecting it.
  EXPECT_EQ(notices, (std::vector<TreeNotice>{{TVN_ITEMEXPANDING, TVE_EXPAND, nullptr, animals},
                                              {TVN_ITEMEXPANDED, TVE_EXPAND, nullptr, animals},
                                              {TVN_SELCHANGING, TVC_BYMOUSE, nullptr, cat},
                                              {TVN_SELCHANGED, TVC_BYMOUSE, nullptr, cat}}));
  EXPECT_EQ(parent.Count(WM_NOTIFY, static_cast<int>(NM_CLICK)), 2);
  EXPECT_TRUE(SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(cat), TVIS_SELECTED));

  // Collapsing hides the selection, which moves up to the collapsed item.
  notices.clear();
  input::ClickTreeButton(tree, animals);
  EXPECT_FALSE(Expanded(animals));
  EXPECT_EQ(Next(nullptr, TVGN_CARET), animals);
  // Two notices for the collapse and two for the selection that moved. Unlike the program's
  // message, a click on the button notifies again for an item expanded before.
  EXPECT_EQ(notices.size(), 4u);
}

TEST_F(CtlTreeView, KeysWalkAndTheParentMayRefuseASelection) {
  // Gives the keys an item to start from.
  SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(animals));
  input::PressKey(tree, VK_RIGHT);  // expands
  EXPECT_TRUE(Expanded(animals));
  input::PressKey(tree, VK_RIGHT);  // into the first child
  EXPECT_EQ(Next(nullptr, TVGN_CARET), ant);
  input::PressKey(tree, VK_DOWN);
  EXPECT_EQ(Next(nullptr, TVGN_CARET), cat);
  EXPECT_EQ(notices.back(), (TreeNotice{TVN_SELCHANGED, TVC_BYKEYBOARD, ant, cat}));
  input::PressKey(tree, VK_LEFT);  // up to the parent
  EXPECT_EQ(Next(nullptr, TVGN_CARET), animals);

  // The refused selection makes the message return FALSE, and the caret stays on Animals.
  refuse = TVN_SELCHANGING;
  EXPECT_FALSE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(plants)));
  EXPECT_EQ(Next(nullptr, TVGN_CARET), animals);
  // Left on an expanded item would collapse it. That change is announced by the same code as an
  // expansion, so refusing it keeps the item open.
  refuse = TVN_ITEMEXPANDING;
  input::PressKey(tree, VK_LEFT);
  EXPECT_TRUE(Expanded(animals));
}

// A negative result puts a first, so larger data comes first. The values are compared and not
// subtracted, since a difference of two LPARAMs may not fit an int.
int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM) { return a > b ? -1 : (a < b ? 1 : 0); }

// One message sorts the direct children of one parent. Under Animals, Cat (3) moves before Ant
// (2); a second message for the root puts Plants (4) before Animals (1).
TEST_F(CtlTreeView, SortChildrenByCallback) {
  TVSORTCB sort{};
  sort.hParent = animals;
  sort.lpfnCompare = ByDataDescending;
  ASSERT_TRUE(SendMessage(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
  EXPECT_EQ(Next(animals, TVGN_CHILD), cat);
  sort.hParent = TVI_ROOT;
  SendMessage(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
  EXPECT_EQ(Next(nullptr, TVGN_ROOT), plants);
}

}  // namespace
