/*
 * Runs the colour dialog for a settings dialog's colour button and paints the swatches beside such
 * buttons. PickSettingsColor changes the caller's colour only after both the dialog and the
 * owner's check have agreed, and its repaint makes the swatch ask SwatchBrush for the new colour.
 */
#include "designer/settings/ColorChoice.h"

#include "datafiles/Formatting.h"
#include "win32/DialogCommon.h"

bool PickSettingsColor(CWnd& dialog, COLORREF& color, const std::function<bool(COLORREF)>& confirm) {
  CHOOSECOLOR chooser{};
  chooser.lStructSize = sizeof chooser;
  chooser.hwndOwner = dialog.m_hWnd;
  chooser.rgbResult = color;
  chooser.lpCustColors = g_CustomColors;
  chooser.Flags = CC_RGBINIT;
  if (!::ChooseColor(&chooser)) return false;
  if (confirm && !confirm(chooser.rgbResult)) return false;
  color = chooser.rgbResult;
  dialog.Invalidate();
  return true;
}

HBRUSH SwatchBrush(CBrush& brush, const CWnd* control, std::initializer_list<SettingsSwatch> swatches) {
  const int id = control ? control->GetDlgCtrlID() : 0;
  for (const SettingsSwatch& swatch : swatches) {
    if (swatch.id != id) continue;
    // A CBrush holds one GDI handle, so the old brush is freed before the new one is attached.
    brush.DeleteObject();
    brush.CreateSolidBrush(swatch.color);
    return static_cast<HBRUSH>(brush.GetSafeHandle());
  }
  return nullptr;
}

void RepaintSwatches(CWnd& dialog, std::initializer_list<int> ids) {
  for (int id : ids)
    if (CWnd* swatch = dialog.GetDlgItem(id)) swatch->Invalidate();
}
