// The colour dialog (ChooseColor): the chosen colour as its red, green and
// blue parts.
#include <algorithm>
#include <string>

#include "win32/Dialog.h"
#include "win32/DialogCommon.h"
#include "win32/DialogWords.h"
#include "win32/Window.h"

namespace win32 {
namespace {

// The order matches the values arrays below, which are paired with it by index.
constexpr int kParts[] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};

// A part as typed: digits only, at most 255.
int PartValue(const std::u16string& text) {
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    // Capping at every digit keeps a long run from overflowing: 999 goes 9, 99, 255 and stays
    // there. Empty text gives 0, and 12x gives 12.
    value = std::min(value * 10 + (c - u'0'), 255);
  }
  return value;
}

std::u16string NumberText(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The user's colour from a chooser on the display, into the dialog's
// parts; IDOK or IDCANCEL.
INT_PTR ChooseColorOnDisplay(CommonDialogWindow& window, const CHOOSECOLOR& cc, COLORREF initial) {
  CommonDialogChoice choice;
  choice.kind = kColorDialogName;
  choice.title = CommonDialogTitle(kColorDialogName);
  choice.owner = cc.hwndOwner;
  choice.color = initial;
  choice.fullOpen = (cc.Flags & CC_FULLOPEN) != 0;
  if (ChooseOnDisplay(choice) != IDOK) return IDCANCEL;
  const int values[] = {GetRValue(choice.color), GetGValue(choice.color), GetBValue(choice.color)};
  // The choice goes into the edits because ChooseColor reads its result from them, whether a
  // display or a responder filled them.
  for (int part = 0; part < 3; ++part) SetDlgItemText(window.Handle(), kParts[part], NumberText(values[part]).c_str());
  return IDOK;
}

}  // namespace
}  // namespace win32

BOOL ChooseColor(LPCHOOSECOLOR cc) {
  using namespace win32;
  // The size is checked before any other field is read.
  if (!cc || cc->lStructSize < sizeof(CHOOSECOLOR)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Clears an earlier error, so that FALSE with no extended error means Cancel.
  SetCommonDialogError(0);
  CommonDialogWindow window(cc->hwndOwner, CommonDialogTitle(kColorDialogName));
  // Without CC_RGBINIT the dialog starts from black, whatever rgbResult holds.
  const COLORREF initial = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
  const int values[] = {GetRValue(initial), GetGValue(initial), GetBValue(initial)};
  for (int part = 0; part < 3; ++part) window.AddControl(kParts[part], u"Edit", NumberText(values[part]), ES_NUMBER);
  const INT_PTR answer =
      CommonDialogsOnDisplay() ? ChooseColorOnDisplay(window, *cc, initial) : window.Run(kColorDialogName);
  // On any other answer the caller's rgbResult stays as it was.
  if (answer != IDOK) return FALSE;
  cc->rgbResult = RGB(PartValue(window.Text(COLOR_RED)), PartValue(window.Text(COLOR_GREEN)),
                      PartValue(window.Text(COLOR_BLUE)));
  return TRUE;
}
