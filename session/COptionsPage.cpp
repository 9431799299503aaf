#include "session/COptionsPage.h"

#include "win32/Module.h"

namespace {

using EnableThemeDialogTextureFunction = long (*)(HWND, DWORD);
constexpr DWORD kThemeTabTexture = 0x00000006;  // ETDT_ENABLETAB

// The visual styles library is looked for once per run; where it exists the
// pages get the tab's themed background.
EnableThemeDialogTextureFunction ThemeTexture() {
  static const EnableThemeDialogTextureFunction function = [] {
    const HMODULE library = LoadLibrary(_T("uxtheme.dll"));
    return library != nullptr
               ? reinterpret_cast<EnableThemeDialogTextureFunction>(GetProcAddress(library, "EnableThemeDialogTexture"))
               : nullptr;
  }();
  return function;
}

}  // namespace

BOOL COptionsPage::CreatePage(CWnd* parent) { return Create(m_nTemplateId, parent); }

BOOL COptionsPage::OnInitDialog() {
  CDialog::OnInitDialog();
  if (const auto texture = ThemeTexture()) texture(m_hWnd, kThemeTabTexture);
  LoadTexts();
  return TRUE;
}
