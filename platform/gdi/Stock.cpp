/*
 * Looks up stock objects and system colour brushes by index in one table, which the first lookup
 * builds whole. Stock, SysColorBrush and StockBitmap hand out shared pointers from it, and the two
 * global brush and object getters turn those into raw handles. GetSysColor stands apart with a
 * constant array of its own, so the table's constructor can call it for brush colours while the
 * table is still being built.
 */
#include "gdi/Stock.h"

#include <array>
#include <cstring>

namespace gdi {
namespace {

// One past the highest index used. With the Windows values DC_PEN is 19, giving 20 slots; index 9
// names no object, so its slot stays null.
constexpr int kStockCount = DC_PEN + 1;
constexpr int kSysColorCount = COLOR_MENUBAR + 1;

// Answers the base type so that the results fit the mixed array; a caller that needs the concrete
// type casts back to the T it asked for. The stock mark is set before Register, so the object is
// never registered unmarked.
template <class T, class... Args>
std::shared_ptr<Object> MakeStock(Args&&... args) {
  auto object = std::make_shared<T>(std::forward<Args>(args)...);
  object->MarkStock();
  Register(object);
  return object;
}

// The copy is unchecked and takes no terminator: the face must be shorter than LF_FACESIZE, and
// the zeroed LOGFONT ends it. A positive height is that of the cell, a negative one that of the
// characters: -11 is 8 points at 96 pixels to the inch (8 * 96 / 72 = 10.67).
std::shared_ptr<Object> StockFont(const char16_t* face, LONG height, LONG weight, BYTE pitch) {
  LOGFONT font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfPitchAndFamily = pitch;
  std::char_traits<char16_t>::copy(font.lfFaceName, face, std::char_traits<char16_t>::length(face));
  return MakeStock<Font>(font);
}

struct StockObjects {
  std::array<std::shared_ptr<Object>, kStockCount> objects;
  std::array<std::shared_ptr<Brush>, kSysColorCount> sysBrushes;
  std::shared_ptr<Bitmap> bitmap;

  StockObjects() {
    objects[WHITE_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(192, 192, 192));
    objects[GRAY_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(64, 64, 64));
    objects[BLACK_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(0, 0, 0));
    objects[NULL_BRUSH] = MakeStock<Brush>(BS_NULL, RGB(0, 0, 0));
    objects[WHITE_PEN] = MakeStock<Pen>(PS_SOLID, 0, RGB(255, 255, 255));
    objects[BLACK_PEN] = MakeStock<Pen>(PS_SOLID, 0, RGB(0, 0, 0));
    objects[NULL_PEN] = MakeStock<Pen>(PS_NULL, 0, RGB(0, 0, 0));
    objects[OEM_FIXED_FONT] = StockFont(u"Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    objects[ANSI_FIXED_FONT] = StockFont(u"Courier New", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    objects[ANSI_VAR_FONT] = StockFont(u"MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    objects[SYSTEM_FONT] = StockFont(u"System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    // The same object under two indices, so both answer the same handle.
    objects[DEVICE_DEFAULT_FONT] = objects[SYSTEM_FONT];
    objects[DEFAULT_PALETTE] = MakeStock<Palette>(std::vector<PALETTEENTRY>(20));
    objects[SYSTEM_FIXED_FONT] = StockFont(u"Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    objects[DEFAULT_GUI_FONT] = StockFont(u"MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    // The colours match WHITE_BRUSH, and for the pen below BLACK_PEN; the trailing true sets the
    // DC pair apart from those.
    objects[DC_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(255, 255, 255), 0, nullptr, true);
    objects[DC_PEN] = MakeStock<Pen>(PS_SOLID, 0, RGB(0, 0, 0), true);
    // These are objects distinct from the stock brushes even where the colours agree: COLOR_WINDOW
    // and WHITE_BRUSH are both white but have different handles.
    for (int i = 0; i < kSysColorCount; ++i)
      sysBrushes[i] = std::static_pointer_cast<Brush>(MakeStock<Brush>(BS_SOLID, GetSysColor(i)));
    bitmap = std::static_pointer_cast<Bitmap>(MakeStock<Bitmap>(1, 1, 1));
  }
};

// The language lets one thread run the initialiser while others wait. The constructor must not
// reach Stock, SysColorBrush or StockBitmap, since entering this initialisation again from within
// is undefined.
StockObjects& Objects() {
  static StockObjects* objects = new StockObjects;  // never destroyed: handles stay valid to the end
  return *objects;
}

}  // namespace

std::shared_ptr<Object> Stock(int index) {
  if (index < 0 || index >= kStockCount) return nullptr;
  return Objects().objects[index];
}

std::shared_ptr<Brush> SysColorBrush(int index) {
  if (index < 0 || index >= kSysColorCount) return nullptr;
  return Objects().sysBrushes[index];
}

std::shared_ptr<Bitmap> StockBitmap() { return Objects().bitmap; }

}  // namespace gdi

// The temporary shared pointer dies on return, but the table's own reference keeps the handle
// valid. An index out of range gives a null handle.
HGDIOBJ GetStockObject(int index) { return gdi::Stock(index).get(); }

HBRUSH GetSysColorBrush(int index) { return reinterpret_cast<HBRUSH>(gdi::SysColorBrush(index).get()); }

// The position in the array is the colour's index, so entries must keep their order, and the
// unused slot must stay to hold the later ones in place.
DWORD GetSysColor(int index) {
  // The classic grey Windows scheme.
  static constexpr COLORREF kColors[] = {
      RGB(212, 208, 200),  // COLOR_SCROLLBAR
      RGB(58, 110, 165),   // COLOR_BACKGROUND
      RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
      RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
      RGB(212, 208, 200),  // COLOR_MENU
      RGB(255, 255, 255),  // COLOR_WINDOW
      RGB(0, 0, 0),        // COLOR_WINDOWFRAME
      RGB(0, 0, 0),        // COLOR_MENUTEXT
      RGB(0, 0, 0),        // COLOR_WINDOWTEXT
      RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
      RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
      RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
      RGB(128, 128, 128),  // COLOR_APPWORKSPACE
      RGB(10, 36, 106),    // COLOR_HIGHLIGHT
      RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
      RGB(212, 208, 200),  // COLOR_BTNFACE
      RGB(128, 128, 128),  // COLOR_BTNSHADOW
      RGB(128, 128, 128),  // COLOR_GRAYTEXT
      RGB(0, 0, 0),        // COLOR_BTNTEXT
      RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
      RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
      RGB(64, 64, 64),     // COLOR_3DDKSHADOW
      RGB(212, 208, 200),  // COLOR_3DLIGHT
      RGB(0, 0, 0),        // COLOR_INFOTEXT
      RGB(255, 255, 225),  // COLOR_INFOBK
      RGB(181, 181, 181),  // (unused slot 25)
      RGB(0, 0, 128),      // COLOR_HOTLIGHT
      RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
      RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
      RGB(49, 106, 197),   // COLOR_MENUHILIGHT
      RGB(212, 208, 200),  // COLOR_MENUBAR
  };
  // Zero is also black, a real answer for COLOR_WINDOWTEXT, so a caller cannot tell a bad index by
  // the result.
  if (index < 0 || index >= static_cast<int>(std::size(kColors))) return 0;
  return kColors[index];
}
