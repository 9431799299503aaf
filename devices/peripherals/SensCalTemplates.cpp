/*
 * Builds three dialog templates in code and registers each under its number, as a Windows resource
 * would be. RegisterTemplates is the entry point and runs the three builders once per process.
 * Positions and sizes are in dialog units. Apart from the shared IDC_STATIC, control ids are
 * unique within a dialog.
 */
#include "devices/peripherals/SensCalTemplates.h"

#include "win32/Ctl.h"
#include "win32/DialogTemplate.h"

namespace senscal {
namespace {

using Item = win32::DialogItemTemplate;

// These include WS_VISIBLE, so a control that starts hidden spells out its styles instead, as 9244
// and the About dialog's IDOK do.
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

void RegisterWizard() {
  win32::DialogTemplate dialog;
  dialog.caption = u"Sensor Calibration and Zeroing";
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog.cx = 480;
  dialog.cy = 242;
  // The browser's fields with their labels, top to bottom.
  struct Field {
    int id;
    const char16_t* label;
    const char16_t* className;
    const char16_t* text;
    DWORD style;
    short x;
    short y;
  };
  // Rows lie 18 units apart, from y 4 to 4 + 11 * 18 = 202. The edits start disabled and empty,
  // the statics start as ---.
  const Field fields[] = {
      {9228, u"Sensor input value", u"Static", u"---", kLabel | SS_SUNKEN, 240, 4},
      {9229, u"Sensor serial no.", u"Edit", u"", kEdit | ES_CENTER | WS_DISABLED, 240, 22},
      {9231, u"Sensor type", u"Static", u"---", kLabel, 240, 40},
      {9232, u"Encoder serial no.", u"Static", u"---", kLabel, 240, 58},
      {9233, u"Physical channel no.", u"Static", u"---", kLabel, 240, 76},
      {9234, u"Unit type", u"Static", u"---", kLabel, 240, 94},
      {9235, u"Zeroing date", u"Static", u"---", kLabel, 239, 112},
      {9236, u"Calibration date", u"Static", u"---", kLabel, 240, 130},
      {9245, u"Calibration due date", u"Static", u"---", kLabel, 240, 148},
      {9237, u"Day(s) between calibrations", u"Edit", u"", kEdit | ES_NUMBER | WS_DISABLED, 240, 166},
      {9238, u"Gain", u"Edit", u"", kEdit | WS_DISABLED, 240, 184},
      {9239, u"Offset", u"Edit", u"", kEdit | WS_DISABLED, 240, 202},
  };
  // In a Windows dialog the item order is also the tab order, so moving an entry changes how Tab
  // walks the wizard.
  dialog.items.push_back(Item{9247, u"Button", u"Di&splay Legend", kButton, 0, 5, 5, 125, 14});
  dialog.items.push_back(Item{9227, WC_TREEVIEW, u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_SHOWSELALWAYS, 0, 4,
                              22, 128, 195});
  for (const Field& field : fields) {
    dialog.items.push_back(Item{IDC_STATIC, u"Static", field.label, kLabel, 0, 136, field.y, 100, 14});
    dialog.items.push_back(Item{field.id, field.className, field.text, field.style, 0, field.x, field.y, 100, 14});
  }
  // 9243 spans x 348 to 476 and the hidden 9244 spans 415 to 475 on nearly the same line, so
  // showing 9244 at these sizes would overlap the two.
  dialog.items.insert(dialog.items.end(), {
      Item{9249, u"Button", u"&Apply", kButton | WS_DISABLED, 0, 4, 222, 80, 16},
      Item{9230, u"Button", u"&Calibrate", kButton, 0, 89, 222, 80, 16},
      Item{9246, u"Button", u"&Zero", kButton, 0, 175, 222, 80, 16},
      Item{9250, u"Button", u"Clo&se", kButton, 0, 260, 222, 80, 16},
      Item{9248, u"Static", u"", WS_VISIBLE | SS_BITMAP, 0, 348, 4, 129, 113},
      Item{9240, u"Static", u"", kLabel | SS_SUNKEN, 0, 348, 130, 128, 68},
      Item{9242, u"Static", u"User entry", kLabel, 0, 348, 202, 81, 16},
      Item{9241, u"Edit", u"", kEdit | WS_DISABLED, 0, 432, 202, 44, 16},
      Item{9243, u"Button", u"&Next ---->", kButton, 0, 348, 222, 128, 16},
      Item{9244, u"Button", u"<----", WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED, 0, 415, 223, 60, 16},
  });
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kWizardTemplate), std::move(dialog));
}

void RegisterLegend() {
  win32::DialogTemplate dialog;
  dialog.caption = u"Legend";
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog.cx = 208;
  dialog.cy = 174;
  // One static per row of the legend picture, beside the icon it explains:
  // rows of 23 pixels from 4 pixels into the picture.
  const int rows[11] = {9253, 9254, 9252, 9255, 9256, 9257, 9258, 9251, 9261, 9260, 9259};
  // Entry n here, id n in rows and row n of the drawn legend belong together; entries 2 and 7 are
  // the headings. A change of order has to be made in all three, or texts stand beside the wrong
  // icons.
  const char16_t* texts[11] = {u"Sensor Disconnected",
                               u"Encoder serial number",
                               u"Calibration status",
                               u"Calibration done",
                               u"Calibration due",
                               u"Calibration was never performed",
                               u"No calibration scheme defined",
                               u"Zeroing status",
                               u"Zeroing done",
                               u"Zeroing was never performed",
                               u"No zeroing scheme defined"};
  for (int row = 0; row < 11; ++row) {
    // Converts pixels to dialog units at 13 pixels to 8 units, multiplying first because the
    // division truncates: row 0 gives 104 / 13 = 8, row 1 gives 288 / 13 = 22.
    const auto y = static_cast<short>((13 + 23 * row) * 8 / 13);
    dialog.items.push_back(Item{rows[row], u"Static", texts[row], kLabel, 0, 28, y, 170, 10});
  }
  // The size matches the 296 by 261 pixel legend at base units of 6 by 13 pixels: 296 * 4 / 6 is
  // about 197 and 261 * 8 / 13 about 161.
  dialog.items.push_back(Item{kLegendPictureId, u"Static", u"", WS_VISIBLE | SS_BITMAP, 0, 4, 4, 197, 161});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kLegendTemplate), std::move(dialog));
}

void RegisterAbout() {
  win32::DialogTemplate dialog;
  dialog.caption = u"About";
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
  dialog.cx = 299;
  dialog.cy = 158;
  dialog.fontName = u"MS Sans Serif";
  dialog.items = {
      Item{11273, u"Static", u"QZRAPI Component List", kLabel, 0, 7, 7, 285, 15},
      Item{11272, WC_LISTVIEW, u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7, 23,
           285, 128},
      // Hidden: it keeps Enter and Esc working.
      Item{IDOK, u"Button", u"OK", BS_PUSHBUTTON | WS_DISABLED, 0, 7, 137, 9, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kAboutTemplate), std::move(dialog));
}

}  // namespace

void RegisterTemplates() {
  // The initialiser runs on the first call only, and a second thread arriving meanwhile waits for
  // it. The comma operators keep the order and leave true as the value.
  static const bool registered = (RegisterWizard(), RegisterLegend(), RegisterAbout(), true);
  (void)registered;
}

}  // namespace senscal
