// The segment time dialog: what it shows of the line graph's segment and how
// its endings answer the line graph.
#include "ReviewDialogTest.h"
#include "datafiles/ProgramTexts.h"
#include "review/CSegmentTime.h"

namespace {

using reviewtest::Click;
using reviewtest::ItemText;
using reviewtest::Text;

// Runs the dialog on a segment whose ends are swapped and checks both the start it shows and how
// it closes. Prepare fills the dialog's fields before it opens. Type then reads the shown start,
// types the new times and presses OK, and the test compares the result code, the message boxes and
// the segment left in the fields.
class SegmentTimeDialog : public reviewtest::ReviewDialogTest {
 protected:
  // The line graph shows 10 to 60 s of a 55 s session.
  static void Prepare(CSegmentTime& dialog, double start, double end) {
    dialog.segmentStart = start;
    dialog.segmentEnd = end;
    dialog.windowStart = 10;
    dialog.windowEnd = 60;
    dialog.sessionLength = 55;
  }
  // A null time leaves that field as the dialog filled it. The shown start is read first, since
  // typing replaces it.
  INT_PTR Type(CSegmentTime& dialog, const char16_t* start, const char16_t* end, bool& shownRounded) {
    return Run(dialog, CSegmentTime::IDD, [&](HWND hwnd) {
      shownRounded = ItemText(hwnd, CSegmentTime::kStartId) == u"00:00:20.0010";
      if (start) ::SetDlgItemText(hwnd, CSegmentTime::kStartId, start);
      if (end) ::SetDlgItemText(hwnd, CSegmentTime::kEndId, end);
      Click(hwnd, IDOK);
    });
  }
};

TEST_F(SegmentTimeDialog, ShowsTheSegmentRoundedAndAnswersByTheTypedTimes) {
  struct Case {
    const char* name;
    const char16_t* start;
    const char16_t* end;
    INT_PTR result;
    int message;  // 0: none
    double acceptedStart, acceptedEnd;
  };
  g_chDecimalSeparator = _T('.');
  // Left alone, the fields hold 20.001 and 30 s. So 58 s lies within the window's 60 but is cut to
  // the session's 55, and a typed start of 30 equals the end and cancels without a message.
  const Case cases[] = {
      {"as shown", nullptr, nullptr, IDOK, 0, 20.001, 30.0},
      {"swapped", u"00:00:40.0000", u"00:00:15.5000", IDOK, 0, 15.5, 40.0},
      {"end past the session", nullptr, u"00:00:58.0000", IDOK, 0, 20.001, 55.0},
      {"outside the window", u"00:00:05.0000", nullptr, IDCANCEL, 396, 0, 0},
      {"bad format", u"0:0:5", nullptr, IDCANCEL, 2155, 0, 0},
      {"no length", u"00:00:30.0000", nullptr, IDCANCEL, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Swapped ends and a start of 20.0006 s (shown as 20.001) at opening.
    CSegmentTime dialog(nullptr);
    Prepare(dialog, 30.0, 20.0006);
    bool shownRounded = false;
    EXPECT_EQ(Type(dialog, c.start, c.end, shownRounded), c.result);
    EXPECT_TRUE(shownRounded);
    EXPECT_EQ(boxes, c.message ? std::vector<std::u16string>{Text(c.message)} : std::vector<std::u16string>{});
    if (c.result != IDOK) continue;
    EXPECT_NEAR(dialog.segmentStart, c.acceptedStart, 1e-4);
    EXPECT_NEAR(dialog.segmentEnd, c.acceptedEnd, 1e-4);
  }
}

}  // namespace
