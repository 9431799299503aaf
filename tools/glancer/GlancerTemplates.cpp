/*
 * Builds the program's dialogs and its menu in code and registers them under resource numbers, so
 * that windows can later be created from them by number. Each Register function fills one template
 * with items and hands it over; RegisterGlancerTemplates runs them all once and must be called
 * before the first dialog opens. Positions and sizes are in dialog units, and the order in which
 * items are added is also the tab order. The ids are a contract with the dialog classes:
 * CPlotChanDlg's constants repeat those of the plot window.
 */
#include "GlancerTemplates.h"

#include <string>
#include <vector>

#include "charts/ChartWindow.h"
#include "win32/Ctl.h"
#include "win32/DialogTemplate.h"
#include "win32/UserMenu.h"

namespace glancer {
namespace {

using win32::DialogItemTemplate;

constexpr DWORD kText = WS_VISIBLE | SS_LEFT;
// The sunken edge marks texts the program fills in, as opposed to the fixed labels in kText.
// Neither takes the keyboard focus.
constexpr DWORD kValue = WS_VISIBLE | SS_LEFT | SS_SUNKEN;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// Toggle buttons: a check box drawn as a push button; its click is the
// value-change event.
constexpr DWORD kToggle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// Horizontal unless TBS_VERT is added, TBS_HORZ being 0.
constexpr DWORD kSlide = WS_VISIBLE | WS_TABSTOP;

DialogItemTemplate Item(int id, const char16_t* cls, const char16_t* text, DWORD style, short x, short y, short cx,
                        short cy) {
  return DialogItemTemplate{id, cls, text, style, 0, x, y, cx, cy};
}

DialogItemTemplate Label(const char16_t* text, short x, short y, short cx) {
  // One unit lower than asked, so that a label given nearly the same y as its neighbour lines up
  // with the text inside it. The labels share IDC_STATIC and so cannot be told apart by id.
  return Item(IDC_STATIC, u"Static", text, kText, x, y + 1, cx, 9);
}

void RegisterMainDialog() {
  win32::DialogTemplate d;
  d.caption = u"Glancer";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT;
  d.cx = 330;
  d.cy = 340;
  auto& it = d.items;
  it.push_back(Label(u"Connection Type:", 7, 7, 60));
  // CBS_DROPDOWN lets the user type a value as well as pick one, unlike the kDropList boxes. A
  // combo box's height includes its opened list, so 120 here is not the height of the closed
  // field.
  it.push_back(Item(1001, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 70, 6, 110, 120));
  it.push_back(Item(1003, u"Button", u"...", kButton, 183, 6, 16, 13));
  it.push_back(Item(1143, u"Button", u"Connect", kToggle, 205, 5, 55, 15));
  it.push_back(Item(1144, u"Button", u"Record", kToggle, 266, 5, 55, 15));
  it.push_back(Label(u"QZRLive Version:", 7, 23, 60));
  it.push_back(Item(1002, u"Static", u"00.00.0000", kValue, 70, 23, 70, 10));
  it.push_back(Label(u"Connection Status", 150, 23, 62));
  it.push_back(Item(1004, u"Static", u"not connected.", kValue, 214, 23, 108, 10));
  const char16_t* left[] = {u"Encoder Type", u"Serial Number", u"Encoder ID", u"Firmware Version", u"Hardware Version"};
  const char16_t* right[] = {u"Protocol", u"Encoder State", u"Encoder Time", u"Battery Level (V)", u"Battery Level Pct (%)"};
  // Row r takes ids 1005 + r on the left and 1010 + r on the right. Both runs are full: a sixth
  // row would use 1010 twice and clash with the error count at 1015.
  for (short r = 0; r < 5; ++r) {
    const short y = static_cast<short>(38 + 12 * r);
    it.push_back(Label(left[r], 7, y, 60));
    it.push_back(Item(1005 + r, u"Static", u"", kValue, 70, y, 90, 10));
    it.push_back(Label(right[r], 168, y, 72));
    it.push_back(Item(1010 + r, u"Static", u"", kValue, 242, y, 80, 10));
  }
  it.push_back(Label(u"Err. Count", 7, 100, 60));
  it.push_back(Item(1015, u"Static", u"0", kValue, 70, 100, 40, 10));
  it.push_back(Label(u"Playback position", 168, 100, 72));
  it.push_back(Item(1119, u"Static", u"0", kValue, 242, 100, 80, 10));
  it.push_back(Label(u"Playback mode", 7, 116, 60));
  it.push_back(Item(1121, u"ComboBox", u"", kDropList, 70, 115, 50, 60));
  it.push_back(Label(u"Playback speed", 130, 116, 55));
  it.push_back(Item(1122, u"Edit", u"", kEdit, 186, 115, 30, 12));
  it.push_back(Label(u"Buffering Time (s)", 222, 116, 60));
  it.push_back(Item(1123, u"ComboBox", u"", kDropList, 284, 115, 38, 80));
  it.push_back(Label(u"Units", 7, 132, 60));
  it.push_back(Item(1124, u"ComboBox", u"", kDropList, 70, 131, 90, 60));
  it.push_back(Label(u"Refresh Time (s)", 222, 132, 60));
  it.push_back(Item(1126, u"ComboBox", u"", kDropList, 284, 131, 38, 100));
  it.push_back(Label(u"Record Gen. Name", 7, 148, 62));
  it.push_back(Item(1125, u"Edit", u"", kEdit, 72, 147, 230, 12));
  it.push_back(Item(1129, u"Button", u"...", kButton, 306, 147, 16, 13));
  it.push_back(Item(1056, u"Button", u"Force Channels", kCheck, 7, 164, 64, 10));
  it.push_back(Item(1089, u"Button", u"Auto Zero", kCheck, 74, 164, 50, 10));
  it.push_back(Item(1072, u"Button", u"Reset Statistics", kButton, 126, 162, 64, 14));
  it.push_back(Item(1127, u"Button", u"Reset Offsets", kButton, 192, 162, 64, 14));
  it.push_back(Item(1128, u"Button", u"Redraw Table", kButton, 258, 162, 64, 14));
  // The first button's id stands apart from the other nine, so the ids are listed instead of
  // computed. The "Rec:" toggles below do run on, from 1133 to 1142; an eleventh would clash with
  // "Connect" at 1143.
  const int showIds[10] = {1063, 1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098};
  for (short k = 0; k < 10; ++k) {
    // The tenth column starts at 7 + 31 * 9 = 286 and ends at 316, just inside the dialog's width
    // of 330.
    const short x = static_cast<short>(7 + 31 * k);
    const std::u16string show = u"show " + std::u16string(1, static_cast<char16_t>(u'A' + k));
    // Adding both buttons of a channel in one pass makes Tab go from "show A" to its "Rec:" and
    // then on to "show B".
    it.push_back(Item(showIds[k], u"Button", show.c_str(), kButton, x, 180, 30, 13));
    it.push_back(Item(1133 + k, u"Button", u"Rec:", kToggle, x, 195, 30, 13));
  }
  // Has no WS_TABSTOP, so Tab passes over the table.
  it.push_back(Item(1149, WC_LISTVIEW, u"", WS_VISIBLE | WS_BORDER | LVS_REPORT, 7, 212, 316, 110));
  // Refers to the menu by number only; RegisterMenu has to register one under the same id.
  d.menu = kMenuId;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(102), std::move(d));
}

void RegisterPlotDialog() {
  win32::DialogTemplate d;
  d.caption = u"Channel";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT;
  d.cx = 420;
  d.cy = 330;
  auto& it = d.items;
  // Uses a window class of the charts library, which must be registered before a window is created
  // from this template, or the creation fails.
  it.push_back(Item(1057, charts::kChart2DClass, u"", WS_VISIBLE | WS_BORDER, 7, 7, 300, 110));
  it.push_back(Item(1060, TRACKBAR_CLASS, u"", kSlide | TBS_VERT, 309, 7, 14, 110));
  it.push_back(Item(1084, TRACKBAR_CLASS, u"", kSlide, 7, 119, 300, 12));
  // The jump from 43 to 79 leaves room for the cursor's X and Y readouts, placed at 55 and 67
  // below. The spectrum's checks follow the same layout.
  const struct { int id; const char16_t* text; short y; } timeChecks[] = {
      {1058, u"Auto Scale X", 7}, {1081, u"Auto Scale Y", 19}, {1059, u"Lock Cursor", 31},
      {1070, u"Show Cursor", 43}, {1073, u"Stop Data", 79}, {1092, u"Strip Chart", 91}};
  for (const auto& c : timeChecks) it.push_back(Item(c.id, u"Button", c.text, kCheck, 330, c.y, 80, 10));
  it.push_back(Label(u"X:", 330, 55, 10));
  it.push_back(Item(1062, u"Static", u"", kValue, 342, 55, 68, 10));
  it.push_back(Label(u"Y:", 330, 67, 10));
  it.push_back(Item(1063, u"Static", u"", kValue, 342, 67, 68, 10));
  it.push_back(Item(1144, u"Button", u"Auto Center", kButton, 330, 103, 60, 13));
  it.push_back(Label(u"Y Offset:", 330, 120, 32));
  it.push_back(Item(1145, u"Edit", u"", kEdit, 364, 119, 46, 12));
  it.push_back(Item(1074, charts::kChart2DClass, u"", WS_VISIBLE | WS_BORDER, 7, 136, 300, 90));
  // This slider and the next split the chart's height of 90 into 45 each, and the two horizontal
  // ones below split its width of 300. If the chart is resized, all four have to follow.
  it.push_back(Item(1076, TRACKBAR_CLASS, u"", kSlide | TBS_VERT, 309, 136, 14, 45));
  it.push_back(Item(1077, TRACKBAR_CLASS, u"", kSlide | TBS_VERT, 309, 181, 14, 45));
  it.push_back(Item(1082, TRACKBAR_CLASS, u"", kSlide, 7, 228, 150, 12));
  it.push_back(Item(1083, TRACKBAR_CLASS, u"", kSlide, 157, 228, 150, 12));
  const struct { int id; const char16_t* text; short y; } specChecks[] = {
      {1075, u"Auto Scale X", 136}, {1085, u"Auto Scale Y", 148}, {1080, u"Lock Cursor", 160}, {1071, u"Show Cursor", 172}};
  for (const auto& c : specChecks) it.push_back(Item(c.id, u"Button", c.text, kCheck, 330, c.y, 80, 10));
  it.push_back(Label(u"X:", 330, 184, 10));
  it.push_back(Item(1078, u"Static", u"", kValue, 342, 184, 68, 10));
  it.push_back(Label(u"Y:", 330, 196, 10));
  it.push_back(Item(1079, u"Static", u"", kValue, 342, 196, 68, 10));
  const char16_t* names[] = {u"Mean", u"RMS", u"Peak to Peak", u"Max RMS", u"Max P2P"};
  it.push_back(Label(u"Before filtering", 55, 244, 60));
  it.push_back(Label(u"After filtering", 120, 244, 60));
  // Row r is id 1064 + r before filtering and 1086 + r after it, in the order of the names above.
  // A sixth row would run into the unit text at 1069 and the frequency peak at 1091.
  for (short r = 0; r < 5; ++r) {
    const short y = static_cast<short>(255 + 11 * r);
    it.push_back(Label(names[r], 7, y, 46));
    it.push_back(Item(1064 + r, u"Static", u"", kValue, 55, y, 60, 10));
    it.push_back(Item(1086 + r, u"Static", u"", kValue, 120, y, 60, 10));
  }
  it.push_back(Label(u"Unit: ", 7, 310, 20));
  it.push_back(Item(1069, u"Static", u"", kValue, 30, 310, 40, 10));
  it.push_back(Label(u"1st Freq Peak:", 75, 310, 50));
  it.push_back(Item(1091, u"Static", u"", kValue, 126, 310, 54, 10));
  it.push_back(Item(1072, u"Button", u"Reset statistics", kButton, 185, 252, 60, 14));
  // A group box only draws the frame; it does not own the controls inside, which are positioned on
  // the dialog itself. The notch controls at x = 185 lie outside it.
  it.push_back(Item(IDC_STATIC, u"Button", u"Filters", WS_VISIBLE | BS_GROUPBOX, 250, 242, 164, 84));
  it.push_back(Item(1131, u"Button", u"Filter", kCheck, 256, 253, 90, 10));
  it.push_back(Item(1132, u"ComboBox", u"", kDropList, 256, 265, 70, 60));
  it.push_back(Item(1134, u"ComboBox", u"", kDropList, 330, 265, 70, 60));
  it.push_back(Label(u"Order", 256, 281, 24));
  it.push_back(Item(1133, u"Edit", u"", kEdit, 282, 280, 22, 12));
  it.push_back(Label(u"Ripple", 308, 281, 24));
  it.push_back(Item(1137, u"Edit", u"", kEdit, 334, 280, 30, 12));
  it.push_back(Label(u"Lower cutoff freq.", 256, 295, 60));
  it.push_back(Item(1135, u"Edit", u"", kEdit, 256, 305, 40, 12));
  // Beside the lower cut-off's label, clear of it.
  it.push_back(Label(u"Higher cutoff freq.", 320, 295, 60));
  it.push_back(Item(1136, u"Edit", u"", kEdit, 320, 305, 40, 12));
  it.push_back(Item(1130, u"Button", u"Notch Filter", kCheck, 185, 270, 60, 10));
  it.push_back(Label(u"Notch Freq. (Hz)", 185, 282, 60));
  it.push_back(Item(1128, u"Edit", u"", kEdit, 185, 292, 30, 12));
  it.push_back(Label(u"Q", 218, 294, 8));
  it.push_back(Item(1129, u"Edit", u"", kEdit, 226, 292, 20, 12));
  it.push_back(Item(1150, u"Static", u"", kText, 7, 232, 300, 10));
  // The number is CPlotChanDlg::IDD.
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(130), std::move(d));
}

void RegisterImpedanceDialog() {
  win32::DialogTemplate d;
  d.caption = u"Impedance Check";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  d.cx = 300;
  d.cy = 150;
  auto& it = d.items;
  const char16_t* headings[] = {u"", u"IC Age", u"E-", u"E+", u"E. REF", u"-/REF", u"+/REF", u"+/-"};
  // The cells are numbered column by column as 1109 + 10 * c + r: column 3, row 4 is 1143. The ten
  // rows fill each column's block of ids, and the last cell, 1188, is directly followed by the
  // combo box at 1189, so neither another row nor another column fits without renumbering.
  for (short c = 0; c < 8; ++c) {
    const short x = static_cast<short>(7 + 36 * c);
    it.push_back(Label(headings[c], x, 7, 34));
    // Column 0 is drawn as plain text because it names the rows; the other seven hold values.
    for (short r = 0; r < 10; ++r)
      it.push_back(Item(1109 + 10 * c + r, u"Static", u"", c == 0 ? kText : kValue, x, static_cast<short>(19 + 11 * r), 34, 10));
  }
  it.push_back(Label(u"Calculation", 7, 132, 40));
  it.push_back(Item(1189, u"ComboBox", u"", kDropList, 50, 131, 70, 40));
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(132), std::move(d));
}

void RegisterAboutBox() {
  win32::DialogTemplate d;
  d.caption = u"About Glancer";
  d.cx = 220;
  d.cy = 62;
  // IDOK with BS_DEFPUSHBUTTON lets Enter close the box through the standard dialog handling.
  d.items = {Item(1000, u"Static", u"", WS_VISIBLE | SS_ICON, 10, 10, 20, 20),
             Item(IDC_STATIC, u"Static", u"Glancer Version 2.20", kText, 40, 10, 170, 9),
             Item(IDC_STATIC, u"Static", u"Test Application for the devices of Aurelon series.", kText, 40, 24, 175, 9),
             Item(IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 163, 41, 50, 14)};
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kAboutBoxId), std::move(d));
}

void RegisterMenu() {
  // The popup itself has id 0, as only its entries send commands. 1126 is also the "Refresh Time"
  // combo box of the main dialog; the two stay distinct because a menu command carries
  // notification code 0, which a combo box does not send.
  win32::RegisterMenuResource(MAKEINTRESOURCE(kMenuId),
                              {win32::MenuResourceItem{u"&Window", 0, MF_STRING,
                                                       {{u"Impedance check", 1120}, {u"About Glancer ...", 1126}}}});
}

}  // namespace

void RegisterGlancerTemplates() {
  // A function-local static is initialised once, even when threads race to it, so later calls
  // register nothing again.
  static const bool registered = [] {
    // Comes first because the plot template names the chart class.
    charts::RegisterChartClasses();
    RegisterMainDialog();
    RegisterPlotDialog();
    RegisterImpedanceDialog();
    RegisterAboutBox();
    RegisterMenu();
    return true;
  }();
  (void)registered;
}

}  // namespace glancer
