/*
 * Keeps dialog templates in one map, keyed by resource number or name, and turns dialog units into
 * pixels. Registering and finding both take the user lock; a found template is shared and
 * read-only, so its holder keeps it alive when the key is registered again. DialogBaseUnitsOf
 * supplies the base units by which DialogUnitsToPixels scales.
 */
#include "win32/DialogTemplate.h"

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "win32/WinError.h"
#include "win32/WindowClass.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

// 8 points are 6 x 13 pixels at 96 dots per inch.
constexpr double kWidthPerPoint = 6.0 / 8.0;
constexpr double kHeightPerPoint = 13.0 / 8.0;

std::unordered_map<std::u16string, std::shared_ptr<const DialogTemplate>>& Templates() {
  static std::unordered_map<std::u16string, std::shared_ptr<const DialogTemplate>> templates;
  return templates;
}

// Dialog units scale like MulDiv: rounded to the nearest pixel.
LONG Scale(LONG units, LONG base, LONG per) {
  const double exact = static_cast<double>(units) * base / per;
  // lround takes halves away from zero: 7 units at base 6 per 4 are 10.5, so 11 pixels, and -7
  // units give -11.
  return static_cast<LONG>(std::lround(exact));
}

}  // namespace

void RegisterDialogTemplate(LPCTSTR name, DialogTemplate dialogTemplate) {
  if (IS_INTRESOURCE(name)) dialogTemplate.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  std::lock_guard lock(UserLock());
  Templates()[ResourceNameText(name)] = std::make_shared<const DialogTemplate>(std::move(dialogTemplate));
}

std::shared_ptr<const DialogTemplate> FindDialogTemplate(LPCTSTR name) {
  std::lock_guard lock(UserLock());
  const auto it = Templates().find(ResourceNameText(name));
  if (it == Templates().end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return it->second;
}

SIZE DialogBaseUnitsOf(WORD pointSize) {
  return SIZE{static_cast<LONG>(std::lround(pointSize * kWidthPerPoint)),
              static_cast<LONG>(std::lround(pointSize * kHeightPerPoint))};
}

// Each edge is rounded by itself, so equal widths can differ by a pixel: at base 6, units 0 to 1
// become pixels 0 to 2, but units 1 to 2 become 2 to 3.
RECT DialogUnitsToPixels(const RECT& units, SIZE baseUnits) {
  return RECT{Scale(units.left, baseUnits.cx, 4), Scale(units.top, baseUnits.cy, 8),
              Scale(units.right, baseUnits.cx, 4), Scale(units.bottom, baseUnits.cy, 8)};
}

}  // namespace win32
