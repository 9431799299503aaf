// Event marker styles: how stored patterns and widths show, the spin's
// limits, defaults, and what OK stores.
#include "review/CEventTypeSettings.h"

#include "ReviewDialogTest.h"
#include "db/ClientRecords.h"
#include "dialogs/CSelectColors.h"
#include "mfc/CListCtrl.h"
#include "datafiles/GlobalOptions.h"

namespace {

using namespace reviewtest;

// Drives the event marker style dialog in a modal run against a temporary client database, then
// compares its list, controls and preview with GlobalOptions and the saved [Settings] row. SetUp
// seeds the row first and changes GlobalOptions afterwards, so the two start out different and a
// test can tell whether OK wrote anything. The helpers that take a window handle need the open
// dialog, so they run inside the callback; StoredRow reads the database once the modal run has
// ended.
class EventTypeSettings : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    const CString clients = CopyTemplate("Main.emp", sessiontest::DataRoot() / "csdb.qzr");
    ASSERT_TRUE(Program().m_dbClients.Open(clients));
    // GlobalOptions is reset first so that the row is seeded with the default styles, whatever was
    // in memory before.
    AddRow<CRecSettings>(clients, [](CRecSettings& row) {
      GlobalOptions = TGlobalOptions();
      PutEventStylesIntoSettingsRow(row);
    });
    // From here on just the memory copy changes: EventStyle[2] becomes 0 while the row keeps 6 in
    // StepEventStyle.
    GlobalOptions = TGlobalOptions();
    GlobalOptions.EventStyle[2] = 0;  // stored outside 2 to 7
    GlobalOptions.EventStyle[3] = 9;
    GlobalOptions.EventThickness[2] = 0;
    GlobalOptions.EventThickness[3] = 25;
  }
  void TearDown() override {
    Program().m_dbClients.Close();
    // GlobalOptions outlives the test, so the odd values must not reach the next one.
    GlobalOptions = TGlobalOptions();
    ReviewDialogTest::TearDown();
  }
  static CListCtrl& List(HWND dialog) { return ListOf(dialog, CEventTypeSettings::kListId); }
  static void SelectOnly(HWND dialog, int row) { SelectOnlyRow(dialog, CEventTypeSettings::kListId, row); }
  // UDM_GETPOS returns the position in the low word and an error flag in the high word; the mask
  // drops the flag.
  static int SpinPos(HWND dialog) { return int(::SendDlgItemMessage(dialog, CEventTypeSettings::kSpinId, UDM_GETPOS, 0, 0) & 0xFFFF); }
  // Patterns count from 1 and combo entries from 0, so entry 3 is pattern 4. With no selection
  // CB_ERR (-1) gives 0.
  static int ComboPattern(HWND dialog) { return int(::SendDlgItemMessage(dialog, CEventTypeSettings::kPatternId, CB_GETCURSEL, 0, 0)) + 1; }
  // Plays the part of the spin's arrow: the control asks its parent with UDN_DELTAPOS before it
  // moves, and a nonzero answer forbids the move. The position is therefore set here after a zero
  // answer and left alone otherwise.
  static void Step(HWND dialog, int delta) {
    NMUPDOWN notify{};
    notify.hdr = {::GetDlgItem(dialog, CEventTypeSettings::kSpinId), UINT_PTR(CEventTypeSettings::kSpinId), UINT(UDN_DELTAPOS)};
    notify.iPos = SpinPos(dialog);
    notify.iDelta = delta;
    if (::SendMessage(dialog, WM_NOTIFY, CEventTypeSettings::kSpinId, reinterpret_cast<LPARAM>(&notify)) == 0)
      ::SendDlgItemMessage(dialog, CEventTypeSettings::kSpinId, UDM_SETPOS, 0, MAKELPARAM(notify.iPos + delta, 0));
  }
  // Columns of the preview's middle half holding a dark pixel: the line.
  static int PreviewLinePixels(HWND dialog) {
    const HWND preview = ::GetDlgItem(dialog, CEventTypeSettings::kPreviewId);
    RECT client{};
    ::GetClientRect(preview, &client);
    const HBITMAP shot = RenderWindowToBitmap(preview);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    int dark = 0;
    for (int x = 3; x < client.right - 3; ++x) {  // clear of the border
      bool any = false;
      // A column counts once however many dark pixels it holds, so gaps in a pattern lower the
      // result but a thicker line does not raise it.
      for (int y = client.bottom / 4; y <= client.bottom * 3 / 4; ++y) any = any || GetRValue(GetPixel(dc, x, y)) < 80;
      dark += any ? 1 : 0;
    }
    // The bitmap has to leave the DC before it is deleted, because GDI does not delete a selected
    // bitmap.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
    return dark;
  }
  // Opens a new recordset at each call, so it shows what is stored at that moment. It uses the
  // program's client connection, which TearDown closes.
  static CRecSettings StoredRow() {
    CRecSettings row(&Program().m_dbClients);
    row.Open(CADORecordset::openTable, _T("[Settings]"), true);
    return row;
  }
};

TEST_F(EventTypeSettings, StoredValuesOutsideTheRangesShowAsTheyAreAndSelectWithinThem) {
  CEventTypeSettings dialog(nullptr);
  Run(dialog, CEventTypeSettings::IDD, [&](HWND hwnd) {
    EXPECT_EQ(List(hwnd).GetItemText(2, 1), CString(Text(2558).c_str()));
    EXPECT_EQ(List(hwnd).GetItemText(3, 1), CString(Text(2558).c_str()));
    EXPECT_EQ(List(hwnd).GetItemText(2, 2), CString(u"0"));
    EXPECT_EQ(List(hwnd).GetItemText(3, 2), CString(u"25"));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, CEventTypeSettings::kStoreId)));
    SelectOnly(hwnd, 2);
    // The list keeps the stored 0, but the combo has no entry for it and falls back to pattern 1;
    // likewise the widths 0 and 25 become 1 and 10 in the spin.
    EXPECT_EQ(ComboPattern(hwnd), 1);
    EXPECT_EQ(SpinPos(hwnd), 1);
    SelectOnly(hwnd, 3);
    EXPECT_EQ(SpinPos(hwnd), 10);
    Step(hwnd, 1);  // already at 10
    EXPECT_EQ(dialog.m_nWidth, 10);
    EXPECT_EQ(SpinPos(hwnd), 10);
    Step(hwnd, -5);  // one step whatever its size
    EXPECT_EQ(dialog.m_nWidth, 9);
    // Colours only for the temporary markers and the sync events.
    for (int row = 0; row < CEventTypeSettings::kRows; ++row) {
      SelectOnly(hwnd, row);
      // IsWindowVisible may return any nonzero value for true, so it is made a bool before the
      // comparison.
      EXPECT_EQ(::IsWindowVisible(::GetDlgItem(hwnd, CEventTypeSettings::kColoursId)) != FALSE, row == 6 || row == 7 || row == 11)
          << row;
    }
  });
}

// A scroll of the list paints at once what of the dialog waits to be
// painted, and nothing when nothing waits.
TEST_F(EventTypeSettings, ScrollingPaintsWhatWaitsToBePaintedAtOnce) {
  CEventTypeSettings dialog(nullptr);
  Run(dialog, CEventTypeSettings::IDD, [&](HWND hwnd) {
    const HWND list = ::GetDlgItem(hwnd, CEventTypeSettings::kListId);
    ::UpdateWindow(hwnd);
    // Counting starts after UpdateWindow has delivered the pending paint; otherwise the first
    // scroll could deliver it and spoil the expected 0.
    const PaintCount paints({hwnd});
    ::SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 0);
    // An invalidated area normally waits for the message loop. None runs between these calls, so a
    // count of 1 means that the scroll itself caused the paint.
    const RECT waiting{0, 0, 4, 4};
    ::InvalidateRect(hwnd, &waiting, TRUE);
    ::SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 1);
  });
}

TEST_F(EventTypeSettings, OkWithoutChangesWritesNothing) {
  CEventTypeSettings dialog(nullptr);
  EXPECT_EQ(Run(dialog, CEventTypeSettings::IDD, [](HWND hwnd) { Click(hwnd, IDOK); }), IDOK);
  EXPECT_FALSE(dialog.m_bModified);
  // A write would have replaced the seeded 6 with the 0 held in GlobalOptions.
  EXPECT_EQ(StoredRow().StepEventStyle, 6);
}

TEST_F(EventTypeSettings, StoreAndDefaultsChangeRowsThatOkWritesBack) {
  CEventTypeSettings dialog(nullptr);
  const INT_PTR result = Run(dialog, CEventTypeSettings::IDD, [&](HWND hwnd) {
    SelectOnly(hwnd, 0);
    ::SendDlgItemMessage(hwnd, CEventTypeSettings::kPatternId, CB_SETCURSEL, 3, 0);  // "Punto"
    // Two single steps take the width from its default 1 to the 3 expected below.
    Step(hwnd, 1);
    Step(hwnd, 1);
    Click(hwnd, CEventTypeSettings::kStoreId);
    EXPECT_EQ(List(hwnd).GetItemText(0, 1), CString(Text(2396).c_str()));
    EXPECT_EQ(List(hwnd).GetItemText(0, 2), CString(u"3"));
    SelectOnly(hwnd, 4);
    // Defaults touches the selected row alone: rows 2 and 3 still hold their odd values when OK
    // writes them.
    Click(hwnd, CEventTypeSettings::kDefaultsId);
    EXPECT_EQ(List(hwnd).GetItemText(4, 1), CString(Text(2395).c_str()));
    EXPECT_EQ(List(hwnd).GetItemText(4, 2), CString(u"1"));
    // Row 4 now shows pattern 3, which has gaps. Its count is the baseline for the solid line, and
    // the lower bound of 20 rules out an empty preview.
    const int dashes = PreviewLinePixels(hwnd);
    EXPECT_GT(dashes, 20);
    ::SendDlgItemMessage(hwnd, CEventTypeSettings::kPatternId, CB_SETCURSEL, 1, 0);  // solid
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(CEventTypeSettings::kPatternId, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, CEventTypeSettings::kPatternId)));
    // The preview follows the combo without Store. CB_SETCURSEL raises no CBN_SELCHANGE, so the
    // test sends that notice itself.
    EXPECT_GT(PreviewLinePixels(hwnd), dashes) << "a solid line has no gaps";
    ::SendDlgItemMessage(hwnd, CEventTypeSettings::kPatternId, CB_SETCURSEL, 0, 0);  // no line
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(CEventTypeSettings::kPatternId, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, CEventTypeSettings::kPatternId)));
    EXPECT_EQ(PreviewLinePixels(hwnd), 0);
    Render(hwnd, "EventTypeSettings.png");
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(dialog.m_bModified);
  CRecSettings row = StoredRow();
  EXPECT_EQ(row.UserEventStyle, 4);
  EXPECT_EQ(row.UserEventThickness, 3);
  // The combo stood at "no line" when OK was clicked, but without Store that choice does not reach
  // the row.
  EXPECT_EQ(row.PauseEventStyle, 3);
  EXPECT_EQ(row.StepEventStyle, 0) << "an unchanged row is written back as stored";
  EXPECT_EQ(row.PhaseEventThickness, 25);
  EXPECT_EQ(GlobalOptions.EventStyle[0], 4);
}

TEST_F(EventTypeSettings, ConfirmedColoursAreStoredAtOnceEvenWhenTheDialogIsCancelled) {
  CEventTypeSettings dialog(nullptr);
  win32::ScriptedResponder colours;
  colours.OnColorDialog(RGB(10, 200, 30));
  colours.OnDialog(CSelectColors::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    EXPECT_EQ(ItemText(hwnd, CSelectColors::kFirstButtonId), Text(2376));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, CSelectColors::kFirstButtonId + 1)));
    Click(hwnd, CSelectColors::kFirstButtonId);
    Click(hwnd, IDOK);
    return std::nullopt;
  });
  colours.OnDialog(CEventTypeSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    SelectOnly(hwnd, 6);
    Click(hwnd, CEventTypeSettings::kColoursId);
    Click(hwnd, IDCANCEL);
    return std::nullopt;
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The flag is set although DoModal returns IDCANCEL, so the result alone does not tell a caller
  // whether settings changed.
  EXPECT_TRUE(dialog.m_bModified);
  EXPECT_EQ(GlobalOptions.ONColor, int32_t(RGB(10, 200, 30)));
  EXPECT_EQ(StoredRow().ONColor, int32_t(RGB(10, 200, 30)));
  EXPECT_EQ(StoredRow().UserEventStyle, 7) << "patterns wait for OK";
}

}  // namespace
