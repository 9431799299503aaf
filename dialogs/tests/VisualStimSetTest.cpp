// A visual stimulus's pictures and timing: the picture counts each mode
// takes, the longest duration, whole alternation cycles with the values OK
// proposes, the thumbnails (a missing picture shows the replacement), and
// the picture chooser.
#include <gtest/gtest.h>

#include "BmpFile.h"
#include "CurrentChannelSetTest.h"
#include "DialogTestSupport.h"
#include "dialogs/CSelectPicture.h"
#include "dialogs/CVisualStimSet.h"

namespace visualstimset {

using namespace dialogtest;
using Dlg = CVisualStimSet;
namespace fs = std::filesystem;

// Builds the folders and pictures the dialogs list under the test's own directory, and runs a
// dialog while collecting the texts of its message boxes.
class VisualStimSet : public CurrentChannelSetTest {
 public:
  void SetUp() override {
    CurrentChannelSetTest::SetUp();
    fs::create_directories(dir.path() / "Stims");
    fs::create_directories(dir.path() / "Pictures");
    fs::create_directories(dir.path() / "Resources");
    // The thumbnail test needs this file: it is what a picture that cannot be found is drawn with.
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Resources" / "NoImage.bmp", dir.path() / "Resources" / "NoImage.bmp");
    // One flat colour per file lets a single pixel tell which picture was drawn: blue.bmp is
    // written with 0x0000FF and must read back as RGB(0, 0, 255).
    for (const auto& [name, colour] : {std::pair{"red.bmp", 0xFF0000u}, {"blue.bmp", 0x0000FFu}, {"green.bmp", 0x00FF00u}})
      testbmp::WriteBmp((dir.path() / "Stims" / name).string(), 40, 30, {}, [c = colour](int, int) { return c; });
  }

  template <class Dialog>
  INT_PTR Run(Dialog& dialog, UINT id, const std::function<void(HWND)>& drive) {
    responder.OnMessageBox(u"", IDOK);
    return testsupport::RunDriven(responder, dialog, id, drive, boxes);
  }

  // The case loop expects no text or exactly one after a run, so this holds the boxes of the
  // latest run and not a running total.
  std::vector<std::u16string> boxes;
};

TEST_F(VisualStimSet, OkChecksPicturesDurationAndWholeCycles) {
  // One press of OK. An alternating stimulus must last a whole number of cycles, and the refusal
  // proposes the nearest whole number in two ways. 2.4 Hz over 1 s is 2.4 cycles, so 2 cycles: 2 /
  // 2.4 = 0.833 s, or 2 Hz. 2.7 Hz gives 3 cycles: 3 / 2.7 = 1.111 s, or 3 Hz.
  struct Case {
    const char* what;
    int mode, type, stimulus;
    // At most 3, the length of the names array the pictures are taken from.
    int pictures;
    const char16_t* duration;
    const char16_t* frequency;
    std::u16string box;  // empty: the dialog closes
    // Compared when not zero: 2 Hz over 1 s makes 2 whole cycles.
    int cycles;
  } cases[] = {
      {"2.4 Hz", Dlg::kAlternating, 2, 1, 2, u"1", u"2.4", u"a 0.833 segundos o disminuya la frecuencia de alternancia a 2.000 Hz", 0},
      {"2.7 Hz", Dlg::kAlternating, 2, 1, 2, u"1", u"2.7", u"a 1.111 segundos o disminuya la frecuencia de alternancia a 3.000 Hz", 0},
      {"2 Hz over 1 s", Dlg::kAlternating, 3, 3, 2, u"1", u"2", {}, 2},
      {"above 1000 Hz", Dlg::kAlternating, 2, 1, 2, u"0.0004", u"1200", Text(1195), 0},
      {"no frequency", Dlg::kAlternating, 2, 1, 2, u"1", u"0", Text(1194), 0},
      {"stimulus 2", Dlg::kSingle, 2, 2, 1, u"1", u"", u"menor que 0.750 segundos", 0},
      {"stimulus 4", Dlg::kSingle, 3, 4, 1, u"1", u"", u"menor que 0.750 segundos", 0},
      {"another stimulation", Dlg::kSingle, 1, 1, 1, u"1", u"", u"menor que 0.750 segundos", 0},
      {"stimulus 3 of type 3", Dlg::kSingle, 3, 3, 1, u"1.25", u"", {}, 0},
      {"no picture", Dlg::kSingle, 2, 1, 0, u"1", u"", Text(1193), 0},
      {"single with two", Dlg::kSingle, 2, 1, 2, u"1", u"", Text(6158), 0},
      {"alternating with one", Dlg::kAlternating, 2, 1, 1, u"1", u"2", Text(6159), 0},
      {"a group of one", Dlg::kOneOfGroup, 2, 1, 1, u"1", u"", Text(6160), 0},
      {"a group of three", Dlg::kOneOfGroup, 2, 1, 3, u"1", u"", {}, 0},
  };
  for (const Case& c : cases) {
    // A fresh dialog per case, since pictures are appended and OK writes its results into the
    // members.
    Dlg dialog(nullptr);
    dialog.m_mode = c.mode;
    dialog.m_stimulationType = c.type;
    dialog.m_stimulusNumber = c.stimulus;
    // The limit itself is accepted: stimulus 3 of type 3 passes with 1.25. Other combinations of
    // type and stimulus get a shorter limit from the same value, so 1 s is refused there with
    // 0.750 in the text.
    dialog.m_maxDuration = 1.25f;
    const char16_t* names[] = {u"red.bmp", u"blue.bmp", u"green.bmp"};
    for (int i = 0; i < c.pictures; ++i) dialog.m_pictures.push_back(names[i]);
    const INT_PTR result = Run(dialog, Dlg::IDD, [&](HWND hwnd) {
      SetItem(hwnd, Dlg::kDurationId, c.duration);
      // The frequency edit is disabled outside the alternating mode, so the other cases leave it
      // alone.
      if (c.mode == Dlg::kAlternating) SetItem(hwnd, Dlg::kFrequencyId, c.frequency);
      ClickButton(hwnd, IDOK);
    });
    if (c.box.empty()) {
      EXPECT_EQ(result, IDOK) << c.what;
      EXPECT_TRUE(boxes.empty()) << c.what;
      if (c.cycles) EXPECT_EQ(dialog.m_cycles, c.cycles) << c.what;
      continue;
    }
    // One box exactly: a refusal must stop at the first failed check. The case above 1000 Hz
    // depends on this, because 1200 Hz over 0.0004 s is 0.48 cycles and would fail the whole-cycle
    // check as well.
    EXPECT_EQ(result, IDCANCEL) << c.what;
    // An ASSERT, because the next check reads boxes[0].
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_NE(boxes[0].find(c.box), std::u16string::npos) << c.what << ": " << std::string(boxes[0].begin(), boxes[0].end());
  }
}

// The dialog opens with one selected picture whose file does not exist, and the modes are then
// switched within one run, so each step builds on the selection the previous one left.
TEST_F(VisualStimSet, AddKeepsToTheModesCountAndAMissingPictureShowsTheReplacement) {
  Dlg dialog(nullptr);
  dialog.m_mode = Dlg::kSingle;
  dialog.m_maxDuration = 2;
  dialog.m_pictures = {u"gone.bmp"};
  Run(dialog, Dlg::IDD, [&](HWND hwnd) {
    // The three bitmaps from SetUp; the missing gone.bmp is not offered.
    EXPECT_EQ(::SendDlgItemMessage(hwnd, Dlg::kAvailableListId, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_FALSE(Enabled(hwnd, Dlg::kAddId));
    EXPECT_FALSE(Visible(hwnd, Dlg::kOrderGroupId));
    ClickRow(hwnd, Dlg::kAvailableListId, 0);  // blue.bmp
    EXPECT_TRUE(Enabled(hwnd, Dlg::kAddId));
    // Refused with text 6158, as gone.bmp already fills the single mode's one place. The count
    // below stays at 1.
    Click(hwnd, Dlg::kAddId);  // one picture only
    EXPECT_EQ(::SendDlgItemMessage(hwnd, Dlg::kSelectedListId, LVM_GETITEMCOUNT, 0, 0), 1);
    // The group mode takes more, and shows its order choice.
    Click(hwnd, Dlg::kOneOfGroupId);
    EXPECT_TRUE(Visible(hwnd, Dlg::kOrderGroupId));
    EXPECT_FALSE(Enabled(hwnd, Dlg::kFrequencyId));
    // The row clicked earlier is still selected, so this adds blue.bmp as the second picture.
    Click(hwnd, Dlg::kAddId);
    ASSERT_EQ(::SendDlgItemMessage(hwnd, Dlg::kSelectedListId, LVM_GETITEMCOUNT, 0, 0), 2);
    // Thumbnails, in the picture view: the missing picture's is the grey
    // replacement, two pixels narrower than its slot (the list shows
    // through), the added one is the picture itself.
    Click(hwnd, Dlg::kSelectedViewId);
    {
      Picture picture(hwnd, "dialogs_visualstimset_thumbnails");
      RECT window{}, list{};
      ::GetWindowRect(hwnd, &window);
      ::GetWindowRect(::GetDlgItem(hwnd, Dlg::kSelectedListId), &list);
      // Item rectangles are in client coordinates, while the captured pixels are addressed from
      // the list's window corner. The difference between origin and list is the border, which has
      // to be added.
      POINT origin{0, 0};
      ::ClientToScreen(::GetDlgItem(hwnd, Dlg::kSelectedListId), &origin);
      for (int item = 0; item < 2; ++item) {
        // LVM_GETITEMRECT reads the wanted part from the left member on entry and then overwrites
        // the whole rectangle.
        RECT icon{LVIR_ICON, 0, 0, 0};
        ASSERT_TRUE(::SendDlgItemMessage(hwnd, Dlg::kSelectedListId, LVM_GETITEMRECT, WPARAM(item), LPARAM(&icon)));
        const int x = origin.x - list.left + (icon.left + icon.right) / 2 + 10;
        const int y = origin.y - list.top + (icon.top + icon.bottom) / 2 + 5;
        // Drops the high byte, so the value compares equal to a plain COLORREF.
        const COLORREF pixel = picture.InItem(Dlg::kSelectedListId, x, y) & 0xFFFFFF;
        if (item == 0) {
          // Equal red and blue between 150 and 250 means a mid to light grey, neither white nor
          // one of the three test colours.
          EXPECT_EQ(GetRValue(pixel), GetBValue(pixel));
          EXPECT_GT(GetRValue(pixel), 150);
          EXPECT_LT(GetRValue(pixel), 250);
          // The first column past the thumbnail slot. With an icon rectangle from 10 to 110 and a
          // slot 80 wide this is 100: columns 98 and 99 must show the list and column 97 the
          // replacement.
          const int right = origin.x - list.left + (icon.left + icon.right + Dlg::kThumbWidth) / 2;
          const auto background = static_cast<COLORREF>(
              ::SendDlgItemMessage(hwnd, Dlg::kSelectedListId, LVM_GETBKCOLOR, 0, 0));
          EXPECT_NE(picture.InItem(Dlg::kSelectedListId, right - 3, y) & 0xFFFFFF, background) << "the replacement's edge";
          EXPECT_EQ(picture.InItem(Dlg::kSelectedListId, right - 2, y) & 0xFFFFFF, background);
          EXPECT_EQ(picture.InItem(Dlg::kSelectedListId, right - 1, y) & 0xFFFFFF, background);
        } else {
          EXPECT_EQ(pixel, RGB(0, 0, 255));
        }
      }
    }
    Click(hwnd, Dlg::kSelectedViewId);
    Picture(hwnd, "dialogs_visualstimset");
    // Two pictures are the alternating mode's full count, so the Add below is refused with text
    // 6159 and the count stays at 2.
    Click(hwnd, Dlg::kAlternatingId);
    ClickRow(hwnd, Dlg::kAvailableListId, 1);
    Click(hwnd, Dlg::kAddId);
    EXPECT_EQ(::SendDlgItemMessage(hwnd, Dlg::kSelectedListId, LVM_GETITEMCOUNT, 0, 0), 2);
  });
  // Both refusals in the order they were provoked, with the same texts OK uses for a wrong count.
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(6158), Text(6159)}));
}

// Starts as red, blue, green. Moving red down gives blue, red, green, and removing row 2 leaves
// blue, red, which is what OK must hand back.
TEST_F(VisualStimSet, SelectedPicturesMoveAndGo) {
  Dlg dialog(nullptr);
  dialog.m_mode = Dlg::kOneOfGroup;
  dialog.m_maxDuration = 2;
  dialog.m_pictures = {u"red.bmp", u"blue.bmp", u"green.bmp"};
  const INT_PTR result = Run(dialog, Dlg::IDD, [&](HWND hwnd) {
    ClickRow(hwnd, Dlg::kSelectedListId, 0);
    EXPECT_FALSE(Enabled(hwnd, Dlg::kMoveUpId));
    EXPECT_TRUE(Enabled(hwnd, Dlg::kMoveDownId));
    Click(hwnd, Dlg::kMoveDownId);
    EXPECT_EQ(RowText(hwnd, Dlg::kSelectedListId, 1, 0), u"red.bmp");
    // The selection follows the moved picture: red is now in the middle, so it can go up again.
    EXPECT_TRUE(Enabled(hwnd, Dlg::kMoveUpId));
    ClickRow(hwnd, Dlg::kSelectedListId, 2);
    Click(hwnd, Dlg::kRemoveId);
    SetItem(hwnd, Dlg::kDurationId, u"1");
    Click(hwnd, Dlg::kRandomId);
    ClickButton(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_pictures, (std::vector<CString>{u"blue.bmp", u"red.bmp"}));
  EXPECT_EQ(dialog.m_order, 1);
}

// Runs the chooser on an empty folder first and then on Stims, which the constructor's first
// argument selects.
TEST_F(VisualStimSet, ThePictureChooserListsBitmapsThenJpegsAndNeedsAChoice) {
  {
    CSelectPicture empty(0, nullptr);
    const INT_PTR result = Run(empty, CSelectPicture::IDD, [&](HWND hwnd) {
      EXPECT_EQ(::SendDlgItemMessage(hwnd, CSelectPicture::kListId, LVM_GETITEMCOUNT, 0, 0), 0);
      // OK with nothing chosen shows text 1218 and does not accept the dialog.
      ClickButton(hwnd, IDOK);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxes, std::vector<std::u16string>{Text(1218)});
  }
  // One letter is no image, so the row proves that listing goes by file name. Sorted by name alone
  // a.jpg would come first; it has to be row 3, behind the bitmaps. The temporary stream closes
  // the file at the end of this statement.
  std::ofstream(dir.path() / "Stims" / "a.jpg") << "x";
  CSelectPicture chooser(1, nullptr);
  chooser.m_captionText = 1212;
  // Differs from the file in case on purpose: the row must still be found and selected, and OK
  // returns the name as the folder spells it.
  chooser.m_fileName = u"BLUE.BMP";
  const INT_PTR result = Run(chooser, CSelectPicture::IDD, [&](HWND hwnd) {
    EXPECT_FALSE(Visible(hwnd, CSelectPicture::kStretchId));
    ASSERT_EQ(::SendDlgItemMessage(hwnd, CSelectPicture::kListId, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(RowText(hwnd, CSelectPicture::kListId, 3, 0), u"a.jpg");
    const int chosen = int(::SendDlgItemMessage(hwnd, CSelectPicture::kListId, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    EXPECT_EQ(RowText(hwnd, CSelectPicture::kListId, chosen, 0), u"blue.bmp");
    Picture(hwnd, "dialogs_selectpicture");
    ClickButton(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(chooser.m_fileName, CString(u"blue.bmp"));
}

}  // namespace visualstimset
