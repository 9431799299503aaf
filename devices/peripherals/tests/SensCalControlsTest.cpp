// The wizard's controls on their own, the component list's layout, and the
// wizard, legend and component list rendered to PNG and probed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ScriptedLive.h"
#include "TempDir.h"
#include "devices/peripherals/CChannelTreeViewCtrl.h"
#include "devices/peripherals/CDialogLayout.h"
#include "DialogTextFit.h"
#include "devices/peripherals/CLegendDlg.h"
#include "devices/peripherals/CQZRAPIAboutDlg.h"
#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "devices/peripherals/CQZRLocalizedNumericEdit.h"
#include "devices/peripherals/CQZRSensCalDlg.h"
#include "devices/peripherals/CWizardStepNumber.h"
#include "devices/peripherals/SensCalTemplates.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "platform/gdi/tests/WindowTestSupport.h"
#include "win32/GlobalMemory.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/Utf.h"
#include "win32/Window.h"

namespace {

// A rendered window whose PNG goes to the render folder, with a probe
// that counts a colour over a child's rectangle.
class Rendered : public painttest::Rendered {
 public:
  // The base class renders the window first, so the bitmap exists by the time it is saved. The
  // picture shows the window at this moment, and later changes need a new object.
  Rendered(HWND hwnd, const std::string& name) : painttest::Rendered(hwnd), hwnd_(hwnd) {
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    gdi::SaveBitmapToPng(bitmap(), std::filesystem::path(AURELON_RENDER_DIR) / (name + ".png"));
  }
  // Pixels within `tolerance` of `colour` inside a child's rectangle.
  int Count(int childId, COLORREF colour, int tolerance = 24) const {
    RECT window{};
    RECT child{};
    GetWindowRect(hwnd_, &window);
    GetWindowRect(GetDlgItem(hwnd_, childId), &child);
    int count = 0;
    // Both rectangles are in screen coordinates, while the bitmap starts at the window's corner.
    // Subtracting the window's origin converts one to the other: a child at x = 130 in a window at
    // x = 100 begins at bitmap column 30.
    for (int y = child.top - window.top; y < child.bottom - window.top; ++y)
      for (int x = child.left - window.left; x < child.right - window.left; ++x) {
        const COLORREF c = At(x, y);
        // The channel values are promoted to int before the subtraction, so the difference may be
        // negative and std::abs works. The combined condition adds 1 for a match and 0 otherwise.
        count += std::abs(GetRValue(c) - GetRValue(colour)) <= tolerance &&
                 std::abs(GetGValue(c) - GetGValue(colour)) <= tolerance &&
                 std::abs(GetBValue(c) - GetBValue(colour)) <= tolerance;
      }
    return count;
  }

 private:
  HWND hwnd_;
};

// These are the colours the probes look for. Count allows a difference of 24 per channel unless
// told otherwise, so slightly blended edge pixels count too.
constexpr COLORREF kEncoderBlue = RGB(31, 64, 140);
constexpr COLORREF kDoneGreen = RGB(26, 168, 56);
constexpr COLORREF kNeverRed = RGB(219, 31, 31);
constexpr COLORREF kDisc = RGB(0, 0, 200);

// --- numeric edit ---

class NumericEdit : public ::testing::Test {
 protected:
  // An ordinary edit window is created first and then subclassed, so the tests send messages to a
  // real control with the numeric filter in front of it.
  void SetUp() override {
    HWND hwnd = CreateWindowEx(0, u"Edit", u"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit_.SubclassWindow(hwnd));
  }
  void TearDown() override { edit_.DestroyWindow(); }
  void Type(const std::u16string& keys) {
    // SendMessage returns only after the character has been handled, so the text can be read
    // straight after typing.
    for (char16_t key : keys) edit_.SendMessage(WM_CHAR, key, 0);
  }
  CString Text() const {
    CString text;
    edit_.GetWindowText(text);
    return text;
  }
  CQZRLocalizedNumericEdit edit_;
};

TEST_F(NumericEdit, TakesDigitsMinusSignsAndOnePoint) {
  struct Case {
    std::u16string keys;
    std::u16string text;
  };
  const Case cases[] = {
      {u"12.5", u"12.5"}, {u"1.2.3", u"1.23"}, {u"4a b,7", u"47"}, {u"-3-", u"-3-"}, {u"12\b", u"1"},
  };
  for (const Case& c : cases) {
    edit_.SetWindowText(u"");
    Type(c.keys);
    EXPECT_EQ(std::u16string(Text().GetString()), c.text) << win32::ToUtf8(c.keys);
  }
}

TEST_F(NumericEdit, APointIntoAnEmptyFieldWritesALeadingZero) {
  Type(u".");
  EXPECT_EQ(std::u16string(Text().GetString()), u"0.");
  // The caret must stand behind the inserted zero and the point, at position 2, with nothing
  // selected; otherwise the next digit would land before the point or replace text.
  DWORD start = 0;
  DWORD end = 0;
  edit_.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 2u);
  EXPECT_TRUE(edit_.Modified());
}

// The keyboard's cut, copy and paste reach the edit although the field
// drops every other character that is not part of a number.
TEST_F(NumericEdit, CutCopyAndPasteKeysWork) {
  // The text is copied out while the clipboard is open, because the handle belongs to the
  // clipboard. It is closed again at once, since the edit has to open it for the next key.
  const auto clipboard = [] {
    OpenClipboard(nullptr);
    std::u16string text = win32::TextOfGlobal(GetClipboardData(CF_UNICODETEXT));
    CloseClipboard();
    return text;
  };
  edit_.SetWindowText(u"-7.5");
  edit_.SetSel(0, -1);
  Type(u"\x03");  // Ctrl+C
  EXPECT_EQ(clipboard(), u"-7.5");
  edit_.SetWindowText(u"12");
  edit_.SetSel(0, -1);
  Type(u"\x18");  // Ctrl+X
  EXPECT_EQ(std::u16string(Text().GetString()), u"");
  EXPECT_EQ(clipboard(), u"12");
  // The cut left the field empty, so the first paste gives 12 with the caret behind it and the
  // second appends another 12.
  Type(u"\x16\x16");  // Ctrl+V, twice
  EXPECT_EQ(std::u16string(Text().GetString()), u"1212");
  EXPECT_DOUBLE_EQ(edit_.GetValue(), 1212.0);
}

// Leading blanks and one sign are accepted, then reading stops at the first character that can't
// continue the number. So 12.5kg gives 12.5 and 1.2.3 gives 1.2, while text without a number after
// the sign, such as --- or +-2, gives 0.
TEST_F(NumericEdit, ReadsTheNumberUpToTheFirstOtherCharacter) {
  struct Case {
    const char16_t* text;
    double value;
  };
  for (const Case& c : {Case{u"  12.5kg", 12.5}, Case{u"", 0.0}, Case{u"---", 0.0}, Case{u"-0.25", -0.25},
                        Case{u"1.2.3", 1.2}, Case{u" +2.5", 2.5}, Case{u"+-2", 0.0}}) {
    edit_.SetWindowText(c.text);
    EXPECT_DOUBLE_EQ(edit_.GetValue(), c.value) << win32::ToUtf8(c.text);
    // LastValue is compared after GetValue has run on the same text and must agree with it.
    EXPECT_DOUBLE_EQ(edit_.LastValue(), c.value);
  }
}

// --- step number ---

TEST(WizardStepNumber, CountsFromOneAndShowsEndOnTheLastStep) {
  struct Case {
    int step;
    int last;
    const char16_t* text;
  };
  // Steps count from 0, so step 2 of last index 3 shows 3. A step equal to the last index shows
  // End, which also holds for a wizard of one step, where 0 of 0 is End and not 1.
  for (const Case& c : {Case{0, 3, u"1"}, Case{2, 3, u"3"}, Case{3, 3, u"End"}, Case{0, 0, u"End"}}) {
    const CWizardStepNumber painter(c.step, c.last);
    EXPECT_EQ(std::u16string(painter.Text().GetString()), c.text) << c.step << " of " << c.last;
  }
}

// --- channel tree ---

CQZRSensCalDBChannel Input(const char16_t* encoder, int index, int type = 14) {
  CQZRSensCalDBChannel record;
  record.encoderSN = encoder;
  record.index = index;
  record.type = type;
  record.unit = 11;
  return record;
}

// The icon depends on the sensor type, on which schemes exist, and on whether calibration and
// zeroing have been done. An input without a sensor or with an offline encoder gets its icon
// regardless of the rest.
TEST(ChannelTree, StateIconsFollowCalibrationAndZeroing) {
  const DATE now = 45388.5;  // 2024-04-06 12:00
  // Takes the record by value and returns the changed copy, so the helpers can be nested to build
  // a case in one expression. A scheme index of 0 is a real scheme, not a missing one.
  const auto scheme = [](CQZRSensCalDBChannel record, bool calibration, bool zeroing) {
    if (calibration) record.calibrationScheme = 0;
    if (zeroing) record.zeroingScheme = 0;
    return record;
  };
  // Sets an offset but no zeroing date, so a record made with this helper alone counts as
  // calibrated without having been zeroed.
  const auto calibrated = [](CQZRSensCalDBChannel record, DATE date, int reminder) {
    record.gain = 2.0f;
    record.offset = 0.5f;
    record.calibrationDate = date;
    record.reminderDays = reminder;
    return record;
  };
  const auto zeroed = [](CQZRSensCalDBChannel record) {
    record.offset = 0.5f;
    record.zeroingDate = 45300.0;
    return record;
  };
  struct Case {
    const char* name;
    CQZRSensCalDBChannel record;
    int image;
  };
  const Case cases[] = {
      {"no sensor", Input(u"E", 0, 1), 1},
      {"encoder offline", Input(u"E", 0, -1), 1},
      {"no schemes", Input(u"E", 0), 4},
      {"zeroing scheme, never zeroed", scheme(Input(u"E", 0), false, true), 5},
      {"calibrated, not due", scheme(calibrated(Input(u"E", 0), 45358.0, 31), true, false), 7},
      {"due from midnight of its day", scheme(zeroed(calibrated(Input(u"E", 0), 45358.0, 30)), true, true), 12},
      {"never calibrated, zeroed", scheme(zeroed(Input(u"E", 0)), true, true), 15},
      {"never calibrated, not zeroed", scheme(Input(u"E", 0), true, true), 14},
  };
  // Day 45388 begins at midnight and `now` is noon of that day. A calibration on 45358 with 31
  // days runs to 45389 and is not due yet; with 30 days it runs to 45388 and is already due.
  for (const Case& c : cases) EXPECT_EQ(CChannelTreeViewCtrl::StateImage(c.record, now), c.image) << c.name;

  CQZRSensCalDBChannel marked = Input(u"E", 0);
  // Only one overlay can be shown. The running zeroing gives 3, and making the same record
  // inactive changes it to 1, so inactivity is tested first.
  marked.beingZeroed = true;
  EXPECT_EQ(CChannelTreeViewCtrl::OverlayOf(marked), 3);
  marked.active = false;
  EXPECT_EQ(CChannelTreeViewCtrl::OverlayOf(marked), 1) << "inactive shows over a run";
  // Index 0 is shown as letter A, and the serial number follows the dash.
  marked.sensorSN = u"S9";
  EXPECT_EQ(std::u16string(CChannelTreeViewCtrl::InputText(marked).GetString()), u"Channel A - S9");
}

TEST(ChannelTree, TwoEncodersWithThreeInputsEach) {
  HWND parent = CreateWindowEx(0, u"Static", u"", WS_POPUP, 0, 0, 200, 300, nullptr, nullptr, nullptr, nullptr);
  HWND hwnd = CreateWindowEx(0, WC_TREEVIEW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 300, parent, nullptr, nullptr, nullptr);
  CChannelTreeViewCtrl tree;
  ASSERT_TRUE(tree.SubclassWindow(hwnd));
  // The image list has to exist before Fill, which puts icons on the items.
  ASSERT_TRUE(tree.CreateImageList());
  CQZRSensCalDBChannels records;
  // Positions 0 to 2 belong to E1 and 3 to 5 to E2, in the order in which they are appended.
  for (const char16_t* encoder : {u"E1", u"E2"})
    for (int index = 0; index < 3; ++index) records.push_back(Input(encoder, index));
  tree.Fill(records, 45388.0);
  HTREEITEM first = tree.GetRootItem();
  ASSERT_NE(first, nullptr);
  HTREEITEM second = tree.GetNextSiblingItem(first);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(tree.GetNextSiblingItem(second), nullptr);
  for (HTREEITEM encoder : {first, second}) {
    EXPECT_EQ(tree.GetItemData(encoder), CChannelTreeViewCtrl::kEncoderItem);
    EXPECT_TRUE(tree.GetItemState(encoder, TVIS_EXPANDED) & TVIS_EXPANDED);
    int inputs = 0;
    for (HTREEITEM child = tree.GetChildItem(encoder); child; child = tree.GetNextSiblingItem(child)) ++inputs;
    EXPECT_EQ(inputs, 3);
  }
  EXPECT_EQ(std::u16string(tree.GetItemText(second).GetString()), u"E2");
  // Filling selects the first input rather than the encoder above it, and that item must be the
  // one ItemOf finds for record 0.
  EXPECT_EQ(tree.GetSelectedItem(), tree.GetChildItem(first));
  EXPECT_EQ(tree.GetSelectedItem(), tree.ItemOf(0));
  // Goes from a record's position to its item and back through the item's data. Position 4 is the
  // second input of E2, so the mapping must carry on across encoders.
  EXPECT_EQ(CChannelTreeViewCtrl::PositionOf(tree.GetItemData(tree.ItemOf(4))), 4);
  // The tree is destroyed before its parent, while its subclassing object still exists.
  tree.DestroyWindow();
  DestroyWindow(parent);
}

// --- layout manager and component list ---

TEST(DialogLayout, The257thControlIsRefused) {
  CDialogLayout layout;
  // ASSERT stops at the first refusal, so the check after the loop really meets a full table of
  // 256 entries.
  for (UINT id = 1; id <= 256; ++id) ASSERT_TRUE(layout.Add(id, CDialogLayout::kLeftHalf));
  EXPECT_FALSE(layout.Add(257, CDialogLayout::kLeftHalf));
  EXPECT_EQ(layout.Entries().size(), 256u);
}

RECT ChildRect(HWND dialog, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // A null source window means screen coordinates. A RECT is laid out as two POINTs, so passing 2
  // converts both corners in one call.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST(ComponentList, ListsLoadedFilesAndFollowsTheDialogsSize) {
  // The list shows only modules that are loaded in the process, so the control's library must be
  // loaded before the dialog opens and stay loaded until it has closed.
  HMODULE control = LoadLibrary(win32::WindowsPath(AURELON_QZRSENSCAL_LIBRARY).c_str());
  ASSERT_NE(control, nullptr);
  CQZRAPILanguageDll language;
  CQZRAPIAboutDlg about(language, {u"QZRSensCalCtrl.dll", u"NoSuchComponent.dll"}, nullptr);
  win32::ScriptedResponder responder;
  responder.OnDialog(CQZRAPIAboutDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    HWND list = GetDlgItem(dialog, CQZRAPIAboutDlg::kListId);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 1) << "a file that is not loaded has no row";
    {
      Rendered shot(dialog, "SensCalComponentList");
      EXPECT_GT(shot.Count(CQZRAPIAboutDlg::kListId, RGB(0, 0, 0), 100), 20) << "the row's text";
    }
    HWND label = GetDlgItem(dialog, CQZRAPIAboutDlg::kLabelId);
    HWND grip = about.Layout().SizeGrip();
    // The rectangles are taken relative to the dialog and before the resize, so the comparisons
    // below measure pure layout changes.
    const RECT listBefore = ChildRect(dialog, list);
    const RECT labelBefore = ChildRect(dialog, label);
    const RECT gripBefore = ChildRect(dialog, grip);
    RECT window{};
    GetWindowRect(dialog, &window);
    // The dialog grows by 100 × 50 pixels. SWP_NOMOVE makes the two zeros for the position
    // irrelevant.
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top + 50,
                 SWP_NOMOVE | SWP_NOZORDER);
    const RECT listAfter = ChildRect(dialog, list);
    const RECT labelAfter = ChildRect(dialog, label);
    const RECT gripAfter = ChildRect(dialog, grip);
    // The list takes up the whole growth in both directions, the label keeps its top and only
    // stretches to the right, and the grip moves with the lower right corner.
    EXPECT_EQ(listAfter.right - listAfter.left, listBefore.right - listBefore.left + 100);
    EXPECT_EQ(listAfter.bottom - listAfter.top, listBefore.bottom - listBefore.top + 50);
    EXPECT_EQ(labelAfter.top, labelBefore.top);
    EXPECT_EQ(labelAfter.right, labelBefore.right + 100);
    EXPECT_EQ(gripAfter.left, gripBefore.left + 100);
    EXPECT_EQ(gripAfter.top, gripBefore.top + 50);
    // The dialog is closed through its own OK command, so the callback has no answer of its own to
    // give.
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  EXPECT_EQ(about.DoModal(), 1);
  FreeLibrary(control);
}

// --- renders ---

// The calibration's small dialogs show their texts whole.
TEST(SensCalRenders, EveryTextOfTheLegendAndTheComponentListShowsWhole) {
  CQZRAPILanguageDll language;
  std::string clipped;
  win32::ScriptedResponder responder;
  const auto measure = [&](const char* name) {
    // The inner lambda runs after `measure` has returned, so it copies the `name` pointer; a
    // reference to the parameter would dangle. `clipped` lives in the test and can be captured by
    // reference to collect findings from both dialogs.
    return [&clipped, name](HWND dialog) -> win32::ModalAnswer {
      clipped += textfit::ClippedTexts(dialog, name);
      return IDOK;
    };
  };
  responder.OnDialog(CLegendDlg::IDD, measure("legend"));
  responder.OnDialog(CQZRAPIAboutDlg::IDD, measure("components"));
  CLegendDlg legend(language, nullptr);
  legend.DoModal();
  CQZRAPIAboutDlg about(language, {u"QZRSensCalCtrl.dll"}, nullptr);
  about.DoModal();
  // Without this check the test would also pass if no dialog had opened, because the collected
  // text would then be empty too.
  EXPECT_EQ(responder.Requests().size(), 2u) << "both dialogs opened";
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
}

TEST(SensCalRenders, TheLegendExplainsEachIcon) {
  CQZRAPILanguageDll language;
  CLegendDlg legend(language, nullptr);
  win32::ScriptedResponder responder;
  responder.OnDialog(CLegendDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    Rendered shot(dialog, "SensCalLegend");
    // The counts are lower bounds, not exact figures: they ask whether the colour is clearly
    // present in the picture and leave room for changes in drawing details.
    EXPECT_GT(shot.Count(senscal::kLegendPictureId, kDoneGreen), 40);
    EXPECT_GT(shot.Count(senscal::kLegendPictureId, kNeverRed), 40);
    EXPECT_GT(shot.Count(CLegendDlg::kCalibrationHeading, RGB(0, 0, 0), 90), 10) << "the heading's text";
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  legend.DoModal();
}

// Takes one wizard through a zeroing run and renders it idle, while measuring and on its last
// step. The scheme has a measuring step of 1000 ms and a closing message, and its sensor type 14
// and unit 11 match live channel 100, which makes zeroing possible for that input.
TEST(SensCalRenders, TheWizardIdleAndRunning) {
  TempDir dir;
  std::ofstream(dir.path() / "schemes.xml")
      << R"(<s><free_cal_edit>0</free_cal_edit><zeroing_scheme sensor_type="14" unit_type="11"><unit_suffix>PU</unit_suffix>
         <step type="point_cal"><msg>Measuring the zero level. Keep the sensor still.</msg><duration>1000</duration></step>
         <step><msg>Done</msg></step></zeroing_scheme></s>)";
  std::ofstream(dir.path() / "user.xml") << "<r/>";
  CComPtr<ScriptedLive> live = new ScriptedLive;
  // The first encoder has two inputs with a sensor only on input 0, and the second has one input
  // without a sensor, so the tree shows connected and unconnected inputs together.
  live->encoders = {{10, u"BF000001", 0b01, 2}, {11, u"BF000002", 0b00, 1}};
  live->channels = {{100, 10, 0, 14, 11}};
  CQZRAPILanguageDll language;
  CQZRSensCalDlg wizard;
  wizard.SetLanguage(&language);
  wizard.SetLive(live);
  // The value 22539 is what both open calls return on success; a failed load would leave the
  // wizard without the scheme it is about to run.
  ASSERT_EQ(wizard.Database().OpenUserDatabase(dir.File("user.xml")), 22539u);
  ASSERT_EQ(wizard.Database().OpenSchemes(dir.File("schemes.xml")), 22539u);
  win32::ScriptedResponder responder;
  responder.OnDialog(CQZRSensCalDlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    // The idle width is kept outside the block, because the picture it comes from is gone when the
    // running window is compared with it.
    int idleWidth = 0;
    {
      Rendered idle(dialog, "SensCalWizardIdle");
      idleWidth = idle.Width();
      EXPECT_GT(idle.Count(CQZRSensCalDlg::kTreeId, kEncoderBlue), 20) << "the encoders' icons";
      EXPECT_GT(idle.Count(CQZRSensCalDlg::kTreeId, kNeverRed), 10) << "never calibrated, and the unconnected input";
    }
    // The click is sent synchronously, so the run has started and the panel is open by the time
    // the next picture is taken.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CQZRSensCalDlg::kZeroId, BN_CLICKED), 0);
    {
      Rendered running(dialog, "SensCalWizardRunning");
      EXPECT_GT(running.Width(), idleWidth) << "the wizard panel opens";
      // The narrow tolerance of 8 keeps blended edge pixels out, so the large blue count stands
      // for the filled disc and the white count for the figure on it.
      EXPECT_GT(running.Count(CQZRSensCalDlg::kPictureId, kDisc, 8), 2000) << "the step disc";
      EXPECT_GT(running.Count(CQZRSensCalDlg::kPictureId, RGB(255, 255, 255), 8), 30) << "its number";
    }
    // Samples are placed on the channel and the timer message is sent by hand, so the measuring
    // step gets its data without the test waiting a real second.
    live->ChannelOf(100).raw.assign(256, 0.5f);
    SendMessage(dialog, WM_TIMER, CQZRSensCalDlg::kDrainTimer, 0);
    {
      Rendered last(dialog, "SensCalWizardEnd");
      EXPECT_GT(last.Count(CQZRSensCalDlg::kPictureId, kDisc, 8), 2000);
      EXPECT_GT(last.Count(CQZRSensCalDlg::kPictureId, RGB(255, 255, 255), 8), 30) << "\"End\"";
    }
    // The zeroing button is clicked once more on the last step and the wizard is then closed with
    // its own button, after which RunModal is expected to return 1.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CQZRSensCalDlg::kZeroId, BN_CLICKED), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CQZRSensCalDlg::kCloseId, BN_CLICKED), 0);
    return std::nullopt;
  });
  EXPECT_EQ(wizard.RunModal(nullptr), 1);
}

}  // namespace
