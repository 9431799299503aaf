/*
 * Tests a hatch by position in its tile, coordinates 0 to 7: HS_BDIAGONAL marks (2, 5), as 2 + 5 =
 * 7.
 */
#include "gdi/Brush.h"

namespace gdi {

bool Brush::HatchCovers(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
  }
}

}  // namespace gdi
