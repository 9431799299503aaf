// Message boxes drawn in the classic look, rendered to
// renders/MessageBox.png.
#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "WindowTestSupport.h"
#include "gdi/MessageBoxLook.h"

using namespace painttest;

namespace {

TEST(MessageBoxLook, ButtonsOfTheTypeWithTheDefaultMarked) {
  struct Case {
    UINT type;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {MB_OK, {IDOK}},
      {MB_OKCANCEL, {IDOK, IDCANCEL}},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
  };
  for (const Case& c : cases) {
    const auto layout = gdi::LayOutMessageBox(u"Text", u"Caption", c.type);
    EXPECT_EQ(layout.buttonIds, c.ids) << c.type;
    ASSERT_EQ(layout.buttons.size(), c.ids.size());
    EXPECT_EQ(layout.defaultButton, static_cast<int>((c.type & MB_DEFMASK) >> 8));
    // Buttons sit in one row, centred (to a pixel), inside the box.
    EXPECT_LE(std::abs(layout.buttons.front().left - (layout.size.cx - layout.buttons.back().right)), 1);
    EXPECT_LT(layout.buttons.back().bottom, layout.size.cy);
  }
}

TEST(MessageBoxLook, RendersCaptionIconTextAndButtons) {
  const char16_t* text = u"The session file could not be opened.\nDo you want to try again?";
  const UINT type = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
  const auto layout = gdi::LayOutMessageBox(text, u"Aurelon", type);
  HBITMAP bitmap = gdi::RenderMessageBoxToBitmap(text, u"Aurelon", type);
  ASSERT_TRUE(gdi::SaveBitmapToPng(bitmap, std::filesystem::path(AURELON_RENDER_DIR) / "MessageBox.png"));
  Rendered image(bitmap);
  EXPECT_EQ(image.Width(), layout.size.cx);
  EXPECT_EQ(image.At(layout.size.cx / 2, 10), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_GT(image.Count(layout.icon, RGB(0, 0, 255)), 400);
  EXPECT_GT(image.CountDark(layout.text), 100);
  // Two lines of text: ink in both halves.
  const int middle = (layout.text.top + layout.text.bottom) / 2;
  EXPECT_GT(image.CountDark(RECT{layout.text.left, middle, layout.text.right, layout.text.bottom}), 50);
  const RECT no = layout.buttons[1];
  const RECT yes = layout.buttons[0];
  EXPECT_EQ(image.At(no.left, no.top), GetSysColor(COLOR_WINDOWFRAME));  // the default button's frame
  EXPECT_EQ(image.At(yes.left, yes.top), GetSysColor(COLOR_3DLIGHT));
  EXPECT_GT(image.CountDark(RECT{yes.left + 4, yes.top + 4, yes.right - 4, yes.bottom - 4}), 5);
}

// The buttons speak the language the program runs in, as the system's own
// boxes do; a language without its own texts, and no language, give English.
TEST(MessageBoxLook, ButtonTextsFollowTheProgramsLanguage) {
  struct Case {
    const char* locale;
    UINT type;
    std::vector<std::u16string> labels;
  };
  const Case cases[] = {
      {"es_ES.UTF-8", MB_YESNOCANCEL, {u"&Sí", u"&No", u"Cancelar"}},
      {"es_MX.UTF-8", MB_OK, {u"Aceptar"}},
      {"es_ES.UTF-8", MB_ABORTRETRYIGNORE, {u"&Anular", u"&Reintentar", u"&Omitir"}},
      {"fr_FR.UTF-8", MB_OKCANCEL, {u"OK", u"Annuler"}},
      {"en_US.UTF-8", MB_RETRYCANCEL, {u"&Retry", u"Cancel"}},
      {"ja_JP.UTF-8", MB_YESNO, {u"&Yes", u"&No"}},
      {"C", MB_OKCANCEL, {u"OK", u"Cancel"}},
  };
  for (const Case& c : cases) {
    ScopedEnvironment environment;
    environment.Set("AURELON_LOCALE", c.locale);
    EXPECT_EQ(gdi::LayOutMessageBox(u"Text", u"Caption", c.type).labels, c.labels) << c.locale << " " << c.type;
  }
}

// A label longer than the usual button widens every button of the row, so
// that no text is cut: its ink reaches further than the usual width.
TEST(MessageBoxLook, ALongButtonTextIsShownWhole) {
  ScopedEnvironment environment;
  environment.Set("AURELON_LOCALE", "es_ES.UTF-8");
  const UINT type = MB_CANCELTRYCONTINUE;
  const auto layout = gdi::LayOutMessageBox(u"Texto", u"Aurelon", type);
  ASSERT_EQ(layout.labels[1], u"&Volver a intentarlo");
  Rendered image(gdi::RenderMessageBoxToBitmap(u"Texto", u"Aurelon", type));
  const RECT button = layout.buttons[1];
  int leftmost = button.right;
  int rightmost = button.left;
  for (int x = button.left + 3; x < button.right - 3; ++x)
    if (image.CountDark(RECT{x, button.top + 5, x + 1, button.bottom - 5}) > 0) {
      leftmost = std::min(leftmost, x);
      rightmost = std::max(rightmost, x);
    }
  EXPECT_GT(rightmost - leftmost, 75) << "the whole label, wider than a usual button";
  EXPECT_GT(leftmost, button.left + 3) << "a margin on the left";
  EXPECT_LT(rightmost, button.right - 4) << "a margin on the right";
}

}  // namespace
