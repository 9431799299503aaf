// The link settings dialog: its time checks, the edits each mode offers,
// the choice of inputs to ignore, and the link taking the result back.
#include "instruments/CLinkSettings.h"

#include "ScreenFiles.h"
#include "SoundDialogSupport.h"
#include "instruments/CLinkInstrument.h"

namespace {

using namespace sound_dialogs;

class LinkSettings : public SoundDialogTest {
 protected:
  CTestHost host;
};

// CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE that a
// user's choice would cause is sent by hand. The selection comes first, so that the dialog finds
// the new item when it handles the message.
void SelectCombo(HWND dialog, int item) {
  SendDlgItemMessage(dialog, CLinkSettings::kIgnoreComboId, CB_SETCURSEL, item, 0);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CLinkSettings::kIgnoreComboId, CBN_SELCHANGE),
              reinterpret_cast<LPARAM>(GetDlgItem(dialog, CLinkSettings::kIgnoreComboId)));
}

// The answer is -1 (CB_ERR) when no item is selected.
int ComboSelection(HWND dialog) {
  return static_cast<int>(SendDlgItemMessage(dialog, CLinkSettings::kIgnoreComboId, CB_GETCURSEL, 0, 0));
}

TEST_F(LinkSettings, TimesFrom0To100AreTakenAndOthersRefusedWithTheLimit) {
  CString refusal;
  // The expected text is built from the language string with the limit filled in, so the check
  // holds in whichever language is loaded.
  refusal.Format(LoadLangString(1258).GetString(), 100);
  // Both limits belong to the range: 100 and 0 are taken, 100.5 and -1 are not. The three edits
  // take turns, so the check is shown for each of them.
  struct Case {
    int edit;
    const char16_t* value;
    bool accepted;
  } cases[] = {
      {CLinkSettings::kStartDelayId, u"100", true},      {CLinkSettings::kStartDelayId, u"100.5", false},
      {CLinkSettings::kStopDelayId, u"-1", false},       {CLinkSettings::kNotResponsiveId, u"100.5", false},
      {CLinkSettings::kNotResponsiveId, u"0", true},     {CLinkSettings::kStopDelayId, u"2.5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.value));
    CTestInstrument link(&host, 3, CLinkInstrument::kType);
    CLinkSettings dialog(&link);
    // A known value to start from: after a refusal it must still be 1, even when the refused text
    // was typed into this very edit.
    dialog.StartDelay = 1;
    const INT_PTR result = Run(dialog, CLinkSettings::IDD, [&](HWND hwnd) {
      SetItem(hwnd, c.edit, c.value);
      Click(hwnd, IDOK);
    });
    // A refused OK does not end the dialog with IDOK, so such a run comes back as IDCANCEL.
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    if (c.accepted) {
      // The last two cases follow refused ones and still expect no box, so the list must hold the
      // boxes of the latest run only.
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::u16string(refusal.GetString()));
    // The mask picks the icon out of the type, which also carries the choice of buttons.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_DOUBLE_EQ(dialog.StartDelay, 1.0);  // nothing taken from a refused run
  }
}

// A time the mode doesn't use is shown as an empty, disabled edit and becomes 0 on OK, even if
// nothing was touched. Starting from 3 and 4, mode 0 ends with 3 and 0, mode 1 with 0 and 0, and
// mode 2 with 0 and 4.
TEST_F(LinkSettings, EachModeOffersItsOwnEditsAndAnImpulseStoresNoStopDelayOrDuration) {
  struct Case {
    int mode;
    bool stop, duration;
  } cases[] = {{0, true, false}, {1, false, false}, {2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CTestInstrument link(&host, 3, CLinkInstrument::kType);
    CLinkSettings dialog(&link);
    dialog.Mode = c.mode;
    // Both times start out non-zero, so that a 0 after OK shows that the dialog cleared the value.
    dialog.StopDelay = 3;
    dialog.Duration = 4;
    const INT_PTR result = Run(dialog, CLinkSettings::IDD, [&](HWND hwnd) {
      EXPECT_EQ(Enabled(hwnd, CLinkSettings::kStopDelayId), c.stop);
      EXPECT_EQ(Enabled(hwnd, CLinkSettings::kDurationId), c.duration);
      EXPECT_EQ(DialogItemText(hwnd, CLinkSettings::kStopDelayId), c.stop ? u"3" : u"");
      EXPECT_EQ(DialogItemText(hwnd, CLinkSettings::kDurationId), c.duration ? u"4" : u"");
      EXPECT_FALSE(Enabled(hwnd, CLinkSettings::kImpulseId));  // the mode is the designer's
      Click(hwnd, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_DOUBLE_EQ(dialog.StopDelay, c.stop ? 3.0 : 0.0);
    EXPECT_DOUBLE_EQ(dialog.Duration, c.duration ? 4.0 : 0.0);
  }
}

TEST_F(LinkSettings, InputsAreChosenForIgnoringOnlyWhenTheyHaveAnInstrument) {
  CTestInstrument link(&host, 3, CLinkInstrument::kType);
  CLinkSettings dialog(&link);
  // An id of 0 means that the input has no instrument. Input 4 has an id but no name: its radio
  // button can be clicked, yet the combo then shows no selection.
  dialog.InputIds = {4, 5, 0, 6, 0};
  dialog.InputNames = {u"Bar", u"Line", u"", u"", u""};
  dialog.OperandAnd = false;
  const INT_PTR result = Run(dialog, CLinkSettings::IDD, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CLinkSettings::kOperandId), Text(1257));
    // Control ids run on from the first input, so + 1 is input 2 and + 3 is input 4.
    EXPECT_EQ(DialogItemText(hwnd, CLinkSettings::kFirstInputNameId + 1), u"Line");
    EXPECT_FALSE(Enabled(hwnd, CLinkSettings::kFirstInputRadioId + 2));  // input 3 has no instrument
    Click(hwnd, CLinkSettings::kFirstInputRadioId + 3);                  // an input without a name
    EXPECT_EQ(ComboSelection(hwnd), -1);
    Click(hwnd, CLinkSettings::kFirstInputRadioId + 1);
    EXPECT_EQ(ComboSelection(hwnd), CLinkSettings::kEnabled);
    // The choice applies to the input selected last, here input 2. Its name is greyed before OK is
    // pressed, while the result is read from InputIgnored after the dialog has closed.
    SelectCombo(hwnd, CLinkSettings::kIgnored);
    EXPECT_FALSE(Enabled(hwnd, CLinkSettings::kFirstInputNameId + 1));  // greyed at once
    Click(hwnd, IDOK);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(dialog.InputIgnored, (std::array<int, 5>{0, 1, 0, 0, 0}));
  EXPECT_FALSE(dialog.OperandAnd);
}

// This test needs controls and rows in a screen file, which the fixture above is not used for.
class LinkSettingsOnAScreen : public ScreenFileTest {};

TEST_F(LinkSettingsOnAScreen, AfterOkTheLinkLeavesAnIgnoredInputOutAndStoresItsTimes) {
  AddControl(4, CLinkInstrument::kType);
  AddRow<CRecLinkInfo>(screenPath, [](CRecLinkInfo& r) {
    r.ControlID = 4;
    r.Operand = TRUE;
    r.InstrumentIDCh1 = 1;
    r.InstrumentNameCh1 = u"One";
    r.InstrumentIDCh2 = 2;
    r.InstrumentNameCh2 = u"Two";
  });
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  auto* link = dynamic_cast<CLinkInstrument*>(screen.FindInstrument(-1, 4, true));
  ASSERT_NE(link, nullptr);
  // The two inputs must be on the screen before StartDisplay is called below, because the link is
  // armed there.
  CTestInstrument one(&screen, 1), two(&screen, 2);
  // The answer is set up beforehand, because the SendMessage that opens the modal dialog returns
  // only once the dialog has closed.
  responder.OnDialog(CLinkSettings::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    Click(hwnd, CLinkSettings::kFirstInputRadioId + 1);
    SelectCombo(hwnd, CLinkSettings::kIgnored);
    // With a start delay of 0 the single tick further down is enough to switch the output on.
    SetItem(hwnd, CLinkSettings::kStartDelayId, u"0");
    SetItem(hwnd, CLinkSettings::kNotResponsiveId, u"7");
    Click(hwnd, IDOK);
    return std::nullopt;
  });
  // The message carries the id of the menu item, so the whole path from the command through the
  // dialog and back into the link is run.
  SendMessage(link->m_hWnd, WM_COMMAND, CLinkInstrument::kEditSettings, 0);
  EXPECT_TRUE(link->m_inputIgnored[1]);
  EXPECT_DOUBLE_EQ(link->m_notResponsive, 7.0);
  link->StartDisplay();
  one.m_outputActive = true;  // input 2 stays off but is left out of the AND
  ConsumerBlockInfo tick;
  InputDescriptor input;
  ASSERT_TRUE(link->GetDataInput(0, input));
  input.callback(nullptr, &tick, 0, input.context);
  EXPECT_TRUE(link->m_outputActive);

  // The stored row is read as well as the members, since the link could take the result without
  // saving it.
  CRecLinkInfo row(&screen.ScreenDatabase());
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_TRUE(row.Find(u"ControlID = 4"));
  EXPECT_DOUBLE_EQ(row.NotResponsive, 7.0);
}

}  // namespace

#include "RenderProbe.h"

namespace {

TEST_F(LinkSettings, TheDiagramJoinsTheFiveInputRowsToTheOperandAndTheOperandToTheOutput) {
  CTestInstrument link(&host, 3, CLinkInstrument::kType);
  CLinkSettings dialog(&link);
  Run(dialog, CLinkSettings::IDD, [&](HWND hwnd) {
    // Rectangles in the rendering, which holds the whole window.
    RECT window{};
    GetWindowRect(hwnd, &window);
    // GetWindowRect answers in screen coordinates. Taking off the window's own corner gives
    // positions that fit the rendering, frame and title bar included.
    auto rect = [&window, hwnd](int id) {
      RECT r{};
      GetWindowRect(GetDlgItem(hwnd, id), &r);
      OffsetRect(&r, -window.left, -window.top);
      return r;
    };
    // Painting still pending is carried out now, so that the probe doesn't read pixels from before
    // the diagram was drawn.
    UpdateWindow(hwnd);
    RenderProbe probe(hwnd, "link_settings");
    const RECT firstNot = rect(CLinkSettings::kNotIds[0]);
    const RECT operand = rect(CLinkSettings::kOperandId);
    const RECT output = rect(CLinkSettings::kOutputLabelId);
    // The distance between two rows is taken from the centre of the first NOT box to the centre of
    // the second radio button, which relies on the controls of one row sharing a centre line.
    const int pitch = (rect(CLinkSettings::kFirstInputRadioId + 1).top + rect(CLinkSettings::kFirstInputRadioId + 1).bottom) / 2 -
                      (firstNot.top + firstNot.bottom) / 2;
    const int middle = (firstNot.right + operand.left) / 2;
    for (int row = 0; row < 5; ++row) {
      // With a first centre at 50 and a pitch of 20, the lines are expected at 50, 70, 90, 110 and
      // 130, and the points that must not be black are at 60, 80, 100, 120 and 140. A vertical
      // stroke or a filled area in this column would fail the second check.
      const int y = (firstNot.top + firstNot.bottom) / 2 + row * pitch;
      EXPECT_EQ(probe.At(middle, y), RGB(0, 0, 0)) << row;
      EXPECT_NE(probe.At(middle, y + pitch / 2), RGB(0, 0, 0)) << "nothing between rows " << row;
    }
    // The line to the output is looked for at the operand's centre height, halfway across the gap
    // between the two controls.
    const int operandY = (operand.top + operand.bottom) / 2;
    EXPECT_EQ(probe.At((operand.right + output.left) / 2, operandY), RGB(0, 0, 0)) << "to the output";
  });
}

}  // namespace
