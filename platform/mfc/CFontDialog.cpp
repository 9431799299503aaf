/*
 * Implements the font dialog as a window with three text fields for face, style and size, and the
 * MFC class that drives it. ChooseFont fills the fields from the caller's LOGFONT, lets either a
 * display chooser or the window's own loop edit them, then parses the text back. Sizes travel as
 * tenths of a point and become pixel heights just at the LOGFONT boundary. The caller's structures
 * are written only once an answer is accepted, so cancelling leaves the font as it was.
 */
#include "mfc/CFontDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "win32/Dialog.h"
#include "win32/DialogWords.h"

namespace {

// Font sizes are told at the screen's 96 pixels to the inch.
constexpr int kPixelsPerInch = 96;
// Ten points, for a font with no height or a dialog with no initial font.
constexpr int kDefaultTenths = 100;

std::u16string StyleName(const LOGFONT& font) {
  // Semibold counts as bold here, so a weight of 600 shows as "Bold" and is returned as FW_BOLD.
  const bool bold = font.lfWeight >= FW_SEMIBOLD;
  const bool italic = font.lfItalic != 0;
  if (bold && italic) return u"Bold Italic";
  if (bold) return u"Bold";
  return italic ? u"Italic" : u"Regular";
}

// 105 gives "10.5" and 100 gives "10". The text is plain ASCII, so widening each character is
// enough.
std::u16string PointsText(int tenths) {
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10) text += "." + std::to_string(tenths % 10);
  return std::u16string(text.begin(), text.end());
}

// "10" or "10.5" as tenths of a point; 0 for anything else.
int TenthsOf(const std::u16string& text) {
  int whole = 0, tenth = 0;
  size_t at = 0;
  // Capping at each digit keeps long input from overflowing: "2000" stops at 1638.
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) whole = std::min(whole * 10 + (text[at] - u'0'), 1638);
  // One digit after the point is read and the rest ignored: "10.57" gives 105.
  if (at < text.size() && text[at] == u'.' && at + 1 < text.size() && text[at + 1] >= u'0' && text[at + 1] <= u'9')
    tenth = text[at + 1] - u'0';
  return whole * 10 + tenth;
}

// The sign is dropped, so cell and character heights are measured alike. An inch has 720 tenths of
// a point: -16 gives 16 * 720 / 96 = 120.
int TenthsFromHeight(LONG height) {
  if (height == 0) return kDefaultTenths;
  return static_cast<int>(std::lround(std::abs(height) * 720.0 / kPixelsPerInch));
}

// Negative asks for character height rather than cell height. Rounding to whole pixels loses a
// little: 100 gives -13, which reads back as 98.
LONG HeightFromTenths(int tenths) { return -static_cast<LONG>(std::lround(tenths * kPixelsPerInch / 720.0)); }

// The user's font from a chooser on the display, into the dialog's face,
// style and size fields; IDOK or IDCANCEL.
INT_PTR ChooseFontOnDisplay(win32::CommonDialogWindow& window, HWND owner) {
  win32::CommonDialogChoice choice;
  choice.kind = win32::kFontDialogName;
  choice.title = win32::CommonDialogTitle(win32::kFontDialogName);
  choice.owner = owner;
  choice.face = window.Text(cmb1);
  const std::u16string style = window.Text(cmb2);
  choice.bold = style.find(u"Bold") != std::u16string::npos;
  choice.italic = style.find(u"Italic") != std::u16string::npos;
  choice.tenths = TenthsOf(window.Text(cmb3));
  if (win32::ChooseOnDisplay(choice) != IDOK) return IDCANCEL;
  LOGFONT chosen{};
  // Filled just enough for StyleName, so that the style text has a single source.
  chosen.lfWeight = choice.bold ? FW_BOLD : FW_NORMAL;
  chosen.lfItalic = choice.italic ? 1 : 0;
  // The choice goes back into the fields, so ChooseFont reads its answer the same way in both
  // modes.
  SetDlgItemText(window.Handle(), cmb1, choice.face.c_str());
  SetDlgItemText(window.Handle(), cmb2, StyleName(chosen).c_str());
  SetDlgItemText(window.Handle(), cmb3, PointsText(choice.tenths).c_str());
  return IDOK;
}

}  // namespace

BOOL ChooseFont(LPCHOOSEFONT cf) {
  using namespace win32;
  if (!cf || cf->lStructSize < sizeof(CHOOSEFONT) || !cf->lpLogFont) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Cleared so that a later FALSE with no error code means the user cancelled.
  SetCommonDialogError(0);
  LOGFONT& font = *cf->lpLogFont;
  const bool initial = (cf->Flags & CF_INITTOLOGFONTSTRUCT) != 0;
  CommonDialogWindow window(cf->hwndOwner, CommonDialogTitle(kFontDialogName));
  window.AddControl(cmb1, u"Edit", initial ? std::u16string(font.lfFaceName) : std::u16string());
  window.AddControl(cmb2, u"Edit", initial ? StyleName(font) : u"Regular");
  window.AddControl(cmb3, u"Edit", PointsText(initial ? TenthsFromHeight(font.lfHeight) : kDefaultTenths));
  for (;;) {
    const INT_PTR answer =
        CommonDialogsOnDisplay() ? ChooseFontOnDisplay(window, cf->hwndOwner) : window.Run(kFontDialogName);
    if (answer != IDOK) return FALSE;
    const std::u16string face = window.Text(cmb1);
    int tenths = TenthsOf(window.Text(cmb3));
    // The limits are in whole points, hence the factor of 10: a minimum of 8 raises 75 to 80. A
    // size of 0 is left alone so that the check below refuses it instead of raising it to the
    // minimum. nSizeMin must not exceed nSizeMax.
    if ((cf->Flags & CF_LIMITSIZE) && tenths) tenths = std::clamp(tenths, cf->nSizeMin * 10, cf->nSizeMax * 10);
    // A user must name a face and a size before OK closes the dialog.
    if (face.empty() || tenths == 0) {
      MessageBox(window.Handle(), u"Select a font and a size.", CommonDialogTitle(kFontDialogName).c_str(),
                 MB_OK | MB_ICONWARNING);
      // The window keeps its text, so the user corrects the earlier entries.
      continue;
    }
    const std::u16string style = window.Text(cmb2);
    const bool bold = style.find(u"Bold") != std::u16string::npos;
    const bool italic = style.find(u"Italic") != std::u16string::npos;
    // Underline, strikeout and character set are not written, so they keep the values the caller
    // passed.
    font.lfHeight = HeightFromTenths(tenths);
    font.lfWidth = 0;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = italic ? 1 : 0;
    // Clearing the whole array removes the old name's tail and leaves a terminator after at most
    // LF_FACESIZE - 1 characters.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), font.lfFaceName);
    cf->iPointSize = tenths;
    cf->nFontType = static_cast<WORD>(SCREEN_FONTTYPE | (bold ? BOLD_FONTTYPE : 0) | (italic ? ITALIC_FONTTYPE : 0) |
                                      (!bold && !italic ? REGULAR_FONTTYPE : 0));
    return TRUE;
  }
}

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
  m_cf.lStructSize = sizeof m_cf;
  // The dialog edits the object's own copy, which the getters read; the caller's LOGFONT is only
  // copied from.
  m_cf.lpLogFont = &m_lf;
  m_cf.Flags = dwFlags;
  if (lplfInitial) {
    m_lf = *lplfInitial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
}

INT_PTR CFontDialog::DoModal() {
  m_cf.hwndOwner = PreModal();
  return ResultOf(::ChooseFont(&m_cf));
}
