/*
 * Works out where the parts of a message box go and paints them into a bitmap. LayOutMessageBox
 * does the measuring in a DC of its own, and RenderMessageBoxToBitmap paints into the rectangles
 * it returns. Both use the same font, text flags and frame metrics; a change to one side alone
 * would make text miss its place. ButtonsOf turns the type's button bits into ids and labels,
 * whose order is the order of the row and what the default button's index counts in. Painting goes
 * from the frame inwards, then the face, and the icon, text and buttons on top.
 */
#include "gdi/MessageBoxLook.h"

#include <string>

#include "gdi/ControlPaint.h"
#include "gdi/NonClient.h"
#include "win32/InterfaceLanguage.h"
#include "win32/Window.h"

namespace gdi {
namespace {

constexpr int kBoxMargin = 11;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
// The width at which the message wraps; shorter text makes the box narrower.
constexpr int kTextWidth = 400;

// Added to a label's measured width, 8 pixels on either side once the label is centred.
constexpr int kLabelPadding = 16;

// The button texts in the language the program runs in, as the system
// shows them under that language; English for any other.
struct ButtonLabels {
  std::u16string_view language;
  const char16_t* ok;
  const char16_t* cancel;
  const char16_t* abort;
  const char16_t* retry;
  const char16_t* ignore;
  const char16_t* yes;
  const char16_t* no;
  const char16_t* tryAgain;
  const char16_t* continueLabel;
};

// English has to stay first, because LabelsOfLanguage falls back to the first entry. The entries
// are filled by position, so their texts must follow the order of the fields above.
constexpr ButtonLabels kLabels[] = {
    {u"en", u"OK", u"Cancel", u"&Abort", u"&Retry", u"&Ignore", u"&Yes", u"&No", u"&Try Again", u"&Continue"},
    {u"es", u"Aceptar", u"Cancelar", u"&Anular", u"&Reintentar", u"&Omitir", u"&Sí", u"&No", u"&Volver a intentarlo",
     u"&Continuar"},
    {u"fr", u"OK", u"Annuler", u"&Abandonner", u"&Réessayer", u"&Ignorer", u"&Oui", u"&Non", u"&Réessayer",
     u"&Continuer"},
    {u"de", u"OK", u"Abbrechen", u"&Abbrechen", u"&Wiederholen", u"&Ignorieren", u"&Ja", u"&Nein", u"&Wiederholen",
     u"&Weiter"},
    {u"it", u"OK", u"Annulla", u"&Interrompi", u"&Riprova", u"&Ignora", u"&Sì", u"&No", u"&Riprova", u"&Continua"},
    {u"pt", u"OK", u"Cancelar", u"&Anular", u"&Repetir", u"&Ignorar", u"&Sim", u"&Não", u"&Tentar novamente",
     u"&Continuar"},
};

// The language has to equal a table entry exactly. The reference points into the constant table,
// so it and the label pointers taken from it stay valid for good.
const ButtonLabels& LabelsOfLanguage() {
  const std::u16string language = win32::UserInterfaceLanguage();
  for (const ButtonLabels& labels : kLabels)
    if (labels.language == language) return labels;
  return kLabels[0];
}

struct ButtonKind {
  int id;
  const char16_t* label;
};

std::vector<ButtonKind> ButtonsOf(UINT type) {
  const ButtonLabels& l = LabelsOfLanguage();
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, l.ok}, {IDCANCEL, l.cancel}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, l.abort}, {IDRETRY, l.retry}, {IDIGNORE, l.ignore}};
    case MB_YESNOCANCEL: return {{IDYES, l.yes}, {IDNO, l.no}, {IDCANCEL, l.cancel}};
    case MB_YESNO: return {{IDYES, l.yes}, {IDNO, l.no}};
    case MB_RETRYCANCEL: return {{IDRETRY, l.retry}, {IDCANCEL, l.cancel}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, l.cancel}, {IDTRYAGAIN, l.tryAgain}, {IDCONTINUE, l.continueLabel}};
    // MB_OK and any button type not listed above get a single OK button.
    default: return {{IDOK, l.ok}};
  }
}

// A DC with the message font, for measuring.
class MeasuringDc {
 public:
  // The same stock font RenderMessageBoxToBitmap selects, so measured and painted text agree.
  MeasuringDc() : hdc_(CreateCompatibleDC(nullptr)), old_(SelectObject(hdc_, GetStockObject(DEFAULT_GUI_FONT))) {}
  ~MeasuringDc() {
    SelectObject(hdc_, old_);
    DeleteDC(hdc_);
  }
  operator HDC() const { return hdc_; }

 private:
  // Has to be declared before old_: members are initialised in this order, and old_ comes from
  // selecting the font into hdc_.
  HDC hdc_;
  HGDIOBJ old_;
};

// Draws a yellow triangle for the exclamation, a red disc with a cross for the hand, and a blue
// disc for the rest, with "?" for the question and "i" for anything else.
void DrawIcon(HDC hdc, const RECT& box, UINT icon) {
  // Restoring this state takes the pen and brushes made here out of the DC, which has to happen
  // before they are deleted.
  const int saved = SaveDC(hdc);
  HPEN outline = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  SelectObject(hdc, outline);
  const int cx = (box.left + box.right) / 2;
  if (icon == MB_ICONEXCLAMATION) {
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    SelectObject(hdc, yellow);
    const POINT triangle[] = {{cx, box.top + 1}, {box.right - 1, box.bottom - 2}, {box.left + 1, box.bottom - 2}};
    Polygon(hdc, triangle, 3);
    // The exclamation mark's bar and dot, both 4 pixels wide. In a 32 pixel box starting at 0 the
    // bar covers rows 10 to 19 and the dot rows 23 to 26.
    FillSolid(hdc, RECT{cx - 2, box.top + 10, cx + 2, box.bottom - 12}, RGB(0, 0, 0));
    FillSolid(hdc, RECT{cx - 2, box.bottom - 9, cx + 2, box.bottom - 5}, RGB(0, 0, 0));
    RestoreDC(hdc, saved);
    DeleteObject(yellow);
    DeleteObject(outline);
    return;
  }
  const bool error = icon == MB_ICONHAND;
  HBRUSH fill = CreateSolidBrush(error ? RGB(255, 0, 0) : RGB(0, 0, 255));
  SelectObject(hdc, fill);
  Ellipse(hdc, box.left, box.top, box.right, box.bottom);
  if (error) {
    HPEN cross = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
    SelectObject(hdc, cross);
    MoveToEx(hdc, box.left + 10, box.top + 10, nullptr);
    LineTo(hdc, box.right - 10, box.bottom - 10);
    MoveToEx(hdc, box.right - 10, box.top + 10, nullptr);
    LineTo(hdc, box.left + 10, box.bottom - 10);
    // Takes the cross pen out of the DC so that it can be deleted at once.
    SelectObject(hdc, outline);
    DeleteObject(cross);
  } else {
    // A negative height asks for a character height of 24 pixels, not counting the internal
    // leading.
    HFONT bold = CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Times New Roman");
    SelectObject(hdc, bold);
    DrawLabel(hdc, icon == MB_ICONQUESTION ? u"?" : u"i", box, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
              RGB(255, 255, 255));
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(bold);
  }
  RestoreDC(hdc, saved);
  DeleteObject(fill);
  DeleteObject(outline);
}

}  // namespace

// The caption has no part in the layout, so a long one doesn't widen the box; DrawCaptionBar
// shortens it with an ellipsis. A null text is laid out as an empty one.
MessageBoxLayout LayOutMessageBox(LPCTSTR text, LPCTSTR, UINT type) {
  MessageBoxLayout layout;
  const std::u16string message = text ? text : u"";
  MeasuringDc hdc;
  const bool hasIcon = (type & MB_ICONMASK) != 0;
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);
  // Where the face begins, below the frame and the caption. All rectangles are relative to the
  // whole box's corner, so they can be painted as they are.
  const int top = frame + GetSystemMetrics(SM_CYCAPTION);
  if (hasIcon) layout.icon = RECT{frame + kBoxMargin, top + kBoxMargin, frame + kBoxMargin + kIconSize, top + kBoxMargin + kIconSize};
  const int textLeft = frame + kBoxMargin + (hasIcon ? kIconSize + 12 : 0);
  RECT measured{0, 0, kTextWidth, 0};
  // Only measures: the rectangle comes back with the size the wrapped text needs. DT_NOPREFIX
  // keeps "&" as an ordinary character, and the painting must use the same flag.
  DrawText(hdc, message.c_str(), static_cast<int>(message.size()), &measured, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  const int textHeight = measured.bottom - measured.top;
  // The text stands beside the icon, centred on it when shorter.
  const int textTop = hasIcon && textHeight < kIconSize ? top + kBoxMargin + (kIconSize - textHeight) / 2 : top + kBoxMargin;
  layout.text = RECT{textLeft, textTop, textLeft + measured.right, textTop + textHeight};

  const auto kinds = ButtonsOf(type);
  const int count = static_cast<int>(kinds.size());
  // Every button of the row is as wide as the longest label needs.
  int buttonWidth = kButtonWidth;
  for (const ButtonKind& kind : kinds) {
    RECT label{};
    // Measured without DT_NOPREFIX, so the "&" before the access key takes no width, just as when
    // the label is painted.
    DrawText(hdc, kind.label, -1, &label, DT_SINGLELINE | DT_CALCRECT);
    buttonWidth = std::max<int>(buttonWidth, label.right - label.left + kLabelPadding);
  }
  const int rowWidth = count * buttonWidth + (count - 1) * kButtonGap;
  // The widest of text, button row and a floor of 160. With a frame of 3, two 75 pixel buttons
  // make a row of 156 and ask for 156 + 2 * 14 = 184.
  const int width = std::max<int>({layout.text.right + kBoxMargin + frame, rowWidth + 2 * (kBoxMargin + frame), 160});
  // The row starts 14 pixels below whichever reaches lower, the text or the icon.
  const int buttonsTop = std::max<int>(layout.text.bottom, hasIcon ? layout.icon.bottom : 0) + 14;
  int x = (width - rowWidth) / 2;
  for (const ButtonKind& kind : kinds) {
    layout.buttons.push_back(RECT{x, buttonsTop, x + buttonWidth, buttonsTop + kButtonHeight});
    layout.buttonIds.push_back(kind.id);
    layout.labels.push_back(kind.label);
    x += buttonWidth + kButtonGap;
  }
  // MB_DEFBUTTON2 is 0x100, which the shift turns into index 1. An index past the row is cut to
  // the last button: MB_DEFBUTTON3 on an OK and Cancel box gives 1.
  layout.defaultButton = std::min<int>(count - 1, static_cast<int>((type & MB_DEFMASK) >> 8));
  layout.size = SIZE{width, buttonsTop + kButtonHeight + kBoxMargin + frame};
  return layout;
}

HBITMAP RenderMessageBoxToBitmap(LPCTSTR text, LPCTSTR caption, UINT type) {
  const MessageBoxLayout layout = LayOutMessageBox(text, caption, type);
  HDC hdc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, layout.size.cx, layout.size.cy);
  HGDIOBJ oldBitmap = SelectObject(hdc, bitmap);
  HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, layout.size.cx, layout.size.cy};
  // This and the caption call shrink r by what they paint, so the fill after them covers just the
  // face.
  DrawFrameRing(hdc, r, GetSystemMetrics(SM_CXDLGFRAME));
  // A null caption shows as "Error", while an empty one leaves the bar without text.
  DrawCaptionBar(hdc, r, caption ? caption : u"Error", true);
  FillSys(hdc, r, COLOR_BTNFACE);
  if (type & MB_ICONMASK) DrawIcon(hdc, layout.icon, type & MB_ICONMASK);
  const std::u16string message = text ? text : u"";
  DrawLabel(hdc, message, layout.text, DT_WORDBREAK | DT_NOPREFIX, GetSysColor(COLOR_WINDOWTEXT));
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    const bool isDefault = static_cast<int>(i) == layout.defaultButton;
    RECT face = layout.buttons[i];
    DrawButtonFace(hdc, face, false, isDefault);
    DrawLabel(hdc, layout.labels[i], face, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
              GetSysColor(COLOR_BTNTEXT));
    if (isDefault) {
      // Starts again from the layout's rectangle, so the focus mark sits 4 pixels inside the
      // button.
      RECT focus = layout.buttons[i];
      InflateRect(&focus, -4, -4);
      DrawFocusRect(hdc, &focus);
    }
  }
  SelectObject(hdc, oldFont);
  // The bitmap must be out of the DC before the caller gets it; the caller then frees it with
  // DeleteObject.
  SelectObject(hdc, oldBitmap);
  DeleteDC(hdc);
  return bitmap;
}

}  // namespace gdi
