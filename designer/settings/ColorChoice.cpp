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
