// The colour dialog (ChooseColor): the chosen colour as its red, green and
// blue parts.
#include <algorithm>
#include <string>

#include "win32/DialogCommon.h"
#include "win32/Window.h"

namespace win32 {
namespace {

constexpr int kParts[] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};

// A part as typed: digits only, at most 255.
int PartValue(const std::u16string& text) {
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    value = std::min(value * 10 + (c - u'0'), 255);
  }
  return value;
}

std::u16string NumberText(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace
}  // namespace win32

BOOL ChooseColor(LPCHOOSECOLOR cc) {
  using namespace win32;
  if (!cc || cc->lStructSize < sizeof(CHOOSECOLOR)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  SetCommonDialogError(0);
  CommonDialogWindow window(cc->hwndOwner, kColorDialogName);
  const COLORREF initial = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
  const int values[] = {GetRValue(initial), GetGValue(initial), GetBValue(initial)};
  for (int part = 0; part < 3; ++part) window.AddControl(kParts[part], u"Edit", NumberText(values[part]), ES_NUMBER);
  if (window.Run(kColorDialogName) != IDOK) return FALSE;
  cc->rgbResult = RGB(PartValue(window.Text(COLOR_RED)), PartValue(window.Text(COLOR_GREEN)),
                      PartValue(window.Text(COLOR_BLUE)));
  return TRUE;
}
