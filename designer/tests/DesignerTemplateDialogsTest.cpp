// The dialogs the line template editor opens, driven through their windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "designer/CInputAbscissa.h"
#include "designer/CLinegraphColors.h"
#include "designer/CSelectTemplate.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/CScaleSettings.h"
#include "instruments/CInstrument.h"
#include "instruments/tests/ScreenSupport.h"
#include "instruments/CTemplateTestOptions.h"
#include "mfc/TCharHelpers.h"
#include "win32/HtmlHelp.h"
#include "win32/Responder.h"

namespace {

class DesignerTemplateDialogs : public ::testing::Test {
 protected:
  void SetUp() override { designertest::LoadDesignerTexts(); }

  static std::u16string ItemText(HWND dialog, int id) {
    char16_t text[128] = {};
    GetDlgItemText(dialog, id, text, 128);
    return text;
  }
  static void SelectRow(HWND list, int row) {
    LVITEM select{};
    select.stateMask = LVIS_SELECTED;
    select.state = LVIS_SELECTED;
    SendMessage(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&select));
  }
  static void ClickOpen(HWND dialog) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CSelectTemplate::kOpenId, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, CSelectTemplate::kOpenId)));
  }
  static std::pair<int, int> SpinRange(HWND dialog) {
    int low = 0, high = 0;
    SendDlgItemMessage(dialog, CTemplateTestOptions::kWidthSpinId, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                       reinterpret_cast<LPARAM>(&high));
    return {low, high};
  }
  static int SpinPosition(HWND dialog) {
    return static_cast<int>(SendDlgItemMessage(dialog, CTemplateTestOptions::kWidthSpinId, UDM_GETPOS32, 0, 0));
  }
};

// The editor's form: the range follows the two-lines box each time it is
// clicked, a width too wide for one line is cut to its widest.
TEST_F(DesignerTemplateDialogs, TestOptionsRangesFollowTheTwoLinesBox) {
  struct Seen {
    std::u16string caption, box, label;
    std::pair<int, int> range;
    int position = 0;
  };
  std::vector<Seen> seen;
  win32::ScriptedResponder responder;
  responder.OnDialog(CTemplateTestOptions::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    auto look = [&] {
      char16_t caption[64] = {};
      GetWindowText(dialog, caption, 64);
      seen.push_back({caption, ItemText(dialog, CTemplateTestOptions::kTwoLinesId),
                      ItemText(dialog, CTemplateTestOptions::kWidthLabelId), SpinRange(dialog), SpinPosition(dialog)});
    };
    look();
    SendDlgItemMessage(dialog, CTemplateTestOptions::kTwoLinesId, BM_CLICK, 0, 0);
    look();
    SendDlgItemMessage(dialog, CTemplateTestOptions::kWidthSpinId, UDM_SETPOS32, 0, 1500);
    SendDlgItemMessage(dialog, CTemplateTestOptions::kTwoLinesId, BM_CLICK, 0, 0);
    look();
    SendDlgItemMessage(dialog, CTemplateTestOptions::kTwoLinesId, BM_CLICK, 0, 0);
    SendDlgItemMessage(dialog, CTemplateTestOptions::kWidthSpinId, UDM_SETPOS32, 0, 1500);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  CTemplateTestOptions options(nullptr, CTemplateTestOptions::kTemplateEditor, nullptr, &PanelsmithText);
  options.Width = 10;
  options.TwoLines = 0;
  ASSERT_EQ(options.DoModal(), IDOK);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].caption, u"Test Options");
  EXPECT_EQ(seen[0].box, u"Show template as two lines");
  EXPECT_EQ(seen[0].label, u"Template Width (pixels)");
  EXPECT_EQ(seen[0].range, std::make_pair(1, 20));
  EXPECT_EQ(seen[0].position, 10);
  EXPECT_EQ(seen[1].label, u"Space between two template lines (scale units)");
  EXPECT_EQ(seen[1].range, std::make_pair(1, 2000));
  EXPECT_EQ(seen[1].position, 10);
  EXPECT_EQ(seen[2].range, std::make_pair(1, 20));
  EXPECT_EQ(seen[2].position, 20);
  EXPECT_EQ(options.Width, 1500);
  EXPECT_EQ(options.TwoLines, 1);
}

TEST_F(DesignerTemplateDialogs, TestOptionsCancelledKeepsTheCallersValues) {
  win32::ScriptedResponder responder;
  responder.OnDialog(CTemplateTestOptions::IDD, [](HWND dialog) -> win32::ModalAnswer {
    SendDlgItemMessage(dialog, CTemplateTestOptions::kTwoLinesId, BM_CLICK, 0, 0);
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  CTemplateTestOptions options(nullptr, CTemplateTestOptions::kTemplateEditor, nullptr, &PanelsmithText);
  options.Width = 30;
  EXPECT_EQ(options.DoModal(), IDCANCEL);
  EXPECT_EQ(options.Width, 30);
  EXPECT_EQ(options.TwoLines, 0);
}

TEST_F(DesignerTemplateDialogs, InputAbscissaAsksForAValueUntilOneIsTyped) {
  std::u16string caption, prompt, first;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Enter a value, or click No.", IDOK, 1);
  responder.OnDialog(CInputAbscissa::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    char16_t text[64] = {};
    GetWindowText(dialog, text, 64);
    caption = text;
    prompt = ItemText(dialog, CInputAbscissa::kPromptId);
    first = ItemText(dialog, CInputAbscissa::kFirstChoiceId);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    SetDlgItemText(dialog, CInputAbscissa::kValueId, u"-2.5");
    SendDlgItemMessage(dialog, CInputAbscissa::kSecondChoiceId, BM_CLICK, 0, 0);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  CInputAbscissa input(CInputAbscissa::kShift, nullptr);
  input.PointCount = 3;
  ASSERT_EQ(input.DoModal(), IDOK);
  EXPECT_EQ(caption, u"Shift by...");
  EXPECT_EQ(prompt.rfind(u"Are you sure you want to shift 3 selected point(s)?", 0), 0u);
  EXPECT_EQ(first, u"Dependent axis (ordinates)");
  EXPECT_EQ(input.Value, -2.5);
  EXPECT_EQ(input.ChoiceMade, CInputAbscissa::kAbscissas);
  const auto requests = responder.Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const win32::ModalRequest& r) { return r.kind == win32::ModalKind::MessageBox; }),
            1);
}

TEST_F(DesignerTemplateDialogs, InputAbscissaRepeatFormStartsOnAbsolute) {
  std::u16string caption, first;
  win32::ScriptedResponder responder;
  responder.OnDialog(CInputAbscissa::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    char16_t text[64] = {};
    GetWindowText(dialog, text, 64);
    caption = text;
    first = ItemText(dialog, CInputAbscissa::kFirstChoiceId);
    SetDlgItemText(dialog, CInputAbscissa::kValueId, u"12");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  CInputAbscissa input(CInputAbscissa::kRepeat, nullptr);
  ASSERT_EQ(input.DoModal(), IDOK);
  EXPECT_EQ(caption, u"Start from...");
  EXPECT_EQ(first, u"Absolute");
  EXPECT_EQ(input.ChoiceMade, CInputAbscissa::kAbsolute);
  EXPECT_EQ(input.Value, 12);
}

// The templates folder holds two curves and a file of another kind; the
// list offers the curves in order of name.
TEST_F(DesignerTemplateDialogs, SelectTemplateOpensOnlyTheOneRowChosen) {
  designertest::DataRoot root;
  const auto folder = root.Root() / "Templates";
  std::filesystem::create_directories(folder);
  for (const char* name : {"Zeta.tlt", "Alpha.tlt", "Notes.txt"}) designertest::WriteBytes(folder / name, "x");
  std::vector<std::u16string> rows;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Select a line template.", IDOK, 1);
  responder.OnDialog(CSelectTemplate::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    const HWND list = GetDlgItem(dialog, CSelectTemplate::kListId);
    const int count = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int k = 0; k < count; ++k) {
      char16_t text[64] = {};
      LVITEM item{};
      item.iSubItem = 0;
      item.pszText = text;
      item.cchTextMax = 64;
      SendMessage(list, LVM_GETITEMTEXT, k, reinterpret_cast<LPARAM>(&item));
      rows.push_back(text);
    }
    ClickOpen(dialog);
    SelectRow(list, 1);
    ClickOpen(dialog);
    return std::nullopt;
  });
  CSelectTemplate select(CSelectTemplate::kOpenForm, nullptr);
  ASSERT_EQ(select.DoModal(), IDOK);
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"Alpha.tlt", u"Zeta.tlt"}));
  EXPECT_EQ(select.Chosen, u"Zeta.tlt");
  const auto requests = responder.Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const win32::ModalRequest& r) { return r.kind == win32::ModalKind::MessageBox; }),
            1);
}

// Enter is the dialog's own OK, not the Open button: it ends the list with
// no name even while a row is chosen, and asks nothing.
TEST_F(DesignerTemplateDialogs, EnterInTheTemplateListEndsItWithNoName) {
  designertest::DataRoot root;
  const auto folder = root.Root() / "Templates";
  std::filesystem::create_directories(folder);
  designertest::WriteBytes(folder / "Wave.tlt", "x");
  win32::ScriptedResponder responder;
  responder.OnDialog(CSelectTemplate::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    const HWND list = GetDlgItem(dialog, CSelectTemplate::kListId);
    SelectRow(list, 0);
    SetFocus(list);
    ::PostMessage(list, WM_KEYDOWN, VK_RETURN, 0);
    MSG message;
    while (::PeekMessage(&message, dialog, 0, 0, PM_REMOVE))
      if (!::IsDialogMessage(dialog, &message)) ::DispatchMessage(&message);
    return std::nullopt;
  });
  CSelectTemplate select(CSelectTemplate::kOpenForm, nullptr);
  EXPECT_EQ(select.DoModal(), IDOK);
  EXPECT_EQ(select.Chosen, u"");
  const auto requests = responder.Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const win32::ModalRequest& r) { return r.kind == win32::ModalKind::MessageBox; }),
            0);
}

// The line template's scales: each row types three values and presses OK
// once; a refusal keeps the dialog, which is then cancelled.
TEST_F(DesignerTemplateDialogs, ScaleSettingsOfATemplateTakeOrRefuseTheValuesTyped) {
  struct Case {
    const char16_t *first, *minimum, *maximum;
    int refusal;  // 0: taken
  };
  const Case cases[] = {
      {u"-5", u"-1", u"1", 0},       {u"30", u"-2.5", u"7.5", 0},  {u"0", u"0", u"1", 445},
      {u"100001", u"0", u"1", 470},  {u"10", u"-100001", u"1", 470}, {u"10", u"0", u"100001", 470},
      {u"10", u"5", u"5", 244},      {u"10", u"6", u"5", 244},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    std::u16string caption, firstLabel, warning;
    bool instrumentShown = true;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", [&]() -> INT_PTR { return IDOK; });
    responder.OnDialog(design::CScaleSettings::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      char16_t text[64] = {};
      GetWindowText(dialog, text, 64);
      caption = text;
      firstLabel = ItemText(dialog, design::CScaleSettings::kFirstLabelId);
      instrumentShown = IsWindowVisible(GetDlgItem(dialog, design::CScaleSettings::kInstrumentLabelId));
      SetDlgItemText(dialog, design::CScaleSettings::kFirstValueId, c.first);
      SetDlgItemText(dialog, design::CScaleSettings::kMinimumId, c.minimum);
      SetDlgItemText(dialog, design::CScaleSettings::kMaximumId, c.maximum);
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
      if (c.refusal != 0) SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    design::CScaleSettings scales(nullptr);
    scales.Mode = design::CScaleSettings::kLineTemplate;
    scales.FirstValue = 60;
    const INT_PTR result = scales.DoModal();
    EXPECT_EQ(caption, u"Line Template Scales");
    EXPECT_EQ(firstLabel, u"Maximum Independent (Time or Frequency) Scale");
    EXPECT_FALSE(instrumentShown);
    const auto requests = responder.Requests();
    const auto box = std::find_if(requests.begin(), requests.end(),
                                  [](const win32::ModalRequest& r) { return r.kind == win32::ModalKind::MessageBox; });
    if (c.refusal == 0) {
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(box, requests.end());
      EXPECT_EQ(scales.FirstValue, _tstof(c.first));
      EXPECT_EQ(scales.Minimum, _tstof(c.minimum));
      EXPECT_EQ(scales.Maximum, _tstof(c.maximum));
    } else {
      EXPECT_EQ(result, IDCANCEL);
      ASSERT_NE(box, requests.end());
      EXPECT_EQ(box->text, std::u16string(PanelsmithText(c.refusal).GetString()));
      EXPECT_EQ(scales.FirstValue, 60);
    }
  }
}

// An instrument of the type, for the colours dialog's layout.
class CTypedInstrument : public CInstrument {
 public:
  CTypedInstrument(CScreen* screen, int type) : CInstrument(1, screen), m_type(type) {}
  int GetInstrumentType() override { return m_type; }

 private:
  int m_type;
};

TEST_F(DesignerTemplateDialogs, LinegraphColorsShowTheRowsAndColumnsOfTheType) {
  struct Case {
    int type, rows, leadingWithoutWidth;
    const char16_t* caption;
    int rowsShown;
    std::vector<bool> widthsShown;  // rows 1 to 4
    bool checks;
  };
  const Case cases[] = {
      {CLinegraphColors::kMultiLineGraph, 3, 0, u"Set Signal Colors and Thicknesses", 3, {true, true, true, false}, true},
      {CLinegraphColors::kFFT, 12, 0, u"Set Frequency Bandwidth Colors", 12, {false, false, false, false}, false},
      {CLinegraphColors::kHistogram, 4, 2, u"Set Signal Colors and Thicknesses", 4, {false, false, true, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CTestHost screen;
    CTypedInstrument instrument(&screen, c.type);
    std::u16string caption;
    int rowsShown = 0;
    std::vector<bool> widthsShown;
    bool checkShown = false;
    win32::ScriptedResponder responder;
    responder.OnDialog(CLinegraphColors::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      char16_t text[64] = {};
      GetWindowText(dialog, text, 64);
      caption = text;
      for (int row = 1; row <= CLinegraphColors::kRows; ++row)
        rowsShown += IsWindowVisible(GetDlgItem(dialog, CLinegraphColors::SwatchId(row))) ? 1 : 0;
      for (int row = 1; row <= 4; ++row)
        widthsShown.push_back(IsWindowVisible(GetDlgItem(dialog, CLinegraphColors::WidthEditId(row))));
      checkShown = IsWindowVisible(GetDlgItem(dialog, CLinegraphColors::CheckId(1)));
      SendDlgItemMessage(dialog, CLinegraphColors::WidthSpinId(1), UDM_SETPOS32, 0, 7);
      SendMessage(dialog, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    });
    CLinegraphColors colors(&instrument);
    colors.RowCount = static_cast<uint8_t>(c.rows);
    colors.LeadingRowsWithoutWidth = c.leadingWithoutWidth;
    colors.Colors.fill(RGB(1, 2, 3));
    colors.Widths.fill(2);
    ASSERT_EQ(colors.DoModal(), IDOK);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(rowsShown, c.rowsShown);
    EXPECT_EQ(widthsShown, c.widthsShown);
    EXPECT_EQ(checkShown, c.checks);
    EXPECT_EQ(colors.Widths[0], c.type == CLinegraphColors::kFFT ? 2 : 7) << "the FFT keeps its widths";
  }
}

TEST_F(DesignerTemplateDialogs, ATraceInTheBackgroundColourIsConfirmedOrTheDialogStays) {
  CTestHost screen;
  CTypedInstrument instrument(&screen, CLinegraphColors::kMultiLineGraph);
  instrument.m_backgroundColor = RGB(10, 20, 30);
  int answered = 0;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"The Background and Foreground", [&]() -> INT_PTR { return ++answered == 1 ? IDNO : IDYES; });
  int stillOpen = -1;
  responder.OnDialog(CLinegraphColors::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    stillOpen = answered;
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  CLinegraphColors colors(&instrument);
  colors.RowCount = 2;
  colors.Colors[1] = RGB(10, 20, 30);
  EXPECT_EQ(colors.DoModal(), IDOK);
  EXPECT_EQ(stillOpen, 1) << "No kept the dialog";
  EXPECT_EQ(answered, 2);
}

// The colour of the brush the dialog hands a control for its colour
// message, filled over a patch of button face (which stays when the dialog
// hands none).
COLORREF HandedColour(HWND dialog, int id, UINT message) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, 4, 4};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessage(dialog, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id))));
  if (brush) FillRect(dc, &all, brush);
  const COLORREF shown = GetPixel(dc, 1, 1) & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return shown;
}

// The buttons of rows 9 to 12 are painted with the brush of the swatch
// painted last; the first eight buttons keep the usual face.
TEST_F(DesignerTemplateDialogs, TheLastRowsButtonsTakeTheBrushOfTheSwatchLastPainted) {
  CTestHost screen;
  CTypedInstrument instrument(&screen, CLinegraphColors::kFFT);
  CLinegraphColors colors(&instrument);
  colors.RowCount = CLinegraphColors::kRows;
  for (int row = 1; row <= CLinegraphColors::kRows; ++row) colors.Colors[size_t(row - 1)] = RGB(row * 20, 40, 200 - row);
  struct Case {
    int paintedSwatch, buttonRow;
    COLORREF shown;
  };
  const COLORREF face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
  const Case cases[] = {
      {5, 10, colors.Colors[4]},
      {5, 12, colors.Colors[4]},
      {11, 9, colors.Colors[10]},
      {11, 1, face},
      {11, 8, face},
  };
  win32::ScriptedResponder responder;
  responder.OnDialog(CLinegraphColors::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "swatch " << c.paintedSwatch << ", button " << c.buttonRow);
      HWND swatch = GetDlgItem(dialog, CLinegraphColors::SwatchId(c.paintedSwatch));
      InvalidateRect(swatch, nullptr, TRUE);
      UpdateWindow(swatch);
      EXPECT_EQ(HandedColour(dialog, CLinegraphColors::ButtonId(c.buttonRow), WM_CTLCOLORBTN), c.shown);
    }
    return IDCANCEL;
  });
  colors.DoModal();
}

// The template list and the line colours answer help on a window with
// their topic; help on a menu item opens nothing.
TEST_F(DesignerTemplateDialogs, TheTemplateListAndTheLineColoursOpenHelpOnlyForAWindow) {
  designertest::DataRoot root;
  CTestHost screen;
  CTypedInstrument instrument(&screen, CLinegraphColors::kMultiLineGraph);
  struct Case {
    UINT dialog;
    DWORD_PTR topic;
    std::function<void()> open;
  } cases[] = {
      {CSelectTemplate::IDD, 11, [] { CSelectTemplate(CSelectTemplate::kOpenForm, nullptr).DoModal(); }},
      {CLinegraphColors::IDD, 33, [&instrument] { CLinegraphColors(&instrument).DoModal(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    std::vector<win32::HelpRequest> seen;
    const win32::HelpRequestHook previous =
        win32::SetHelpRequestHook([&seen](const win32::HelpRequest& request) { seen.push_back(request); });
    win32::ScriptedResponder responder;
    responder.OnDialog(c.dialog, [](HWND dialog) -> win32::ModalAnswer {
      HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, IDCANCEL, GetDlgItem(dialog, IDCANCEL), 0, {}};
      SendMessage(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      info.iContextType = HELPINFO_MENUITEM;
      SendMessage(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      return IDCANCEL;
    });
    c.open();
    win32::SetHelpRequestHook(previous);
    ASSERT_EQ(seen.size(), 1u) << "a menu item's help opens nothing";
    EXPECT_EQ(seen[0].data, c.topic);
  }
}

}  // namespace
