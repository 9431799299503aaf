#include "designer/design_time/DesignTimeCommands.h"

#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "win32/DialogCommon.h"
#include "win32/UserConstants.h"

namespace design {

namespace {

using Ids = DesignTimeMenu;

constexpr int kSameColorsText = 479;
constexpr int kContinueText = 505;
constexpr int kResetNameText = 866;

void ShowColors(const DesignOffer& offer) {
  if (offer.showColors) offer.showColors();
}

bool AskYesNo(CInstrument& instrument, const CString& text) {
  return ::MessageBox(instrument.m_hWnd, text, g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

bool DesignTimeCommands::IsOwnCommand(UINT command) {
  switch (command) {
    case Ids::kSignalColor:
    case Ids::kBackgroundColor:
    case Ids::kSettings:
    case Ids::kSetChannels:
    case Ids::kRestore3D:
    case Ids::kDelete:
    case Ids::kFont:
    case Ids::kSetText:
    case Ids::kTransparent:
    case Ids::kAlignLeft:
    case Ids::kAlignCentre:
    case Ids::kAlignRight:
    case Ids::kAutoScale:
    case Ids::kDuplicate:
    case Ids::kLargeFont:
      return true;
    default:
      return false;
  }
}

bool DesignTimeCommands::Intercept(CInstrument& instrument, const DesignOffer& offer, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  // A press that moves or sizes the instrument chooses it first, as a
  // press on one of its controls does: the arrow keys then move it.
  if (message == WM_NCLBUTTONDOWN && instrument.IsDesignMode()) {
    instrument.SelectInstrument();
    return false;
  }
  if (message == WM_CONTEXTMENU && instrument.IsDesignMode()) {
    instrument.m_contextMenuPoint = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    DesignTimeMenu::Open(instrument, offer, instrument.m_contextMenuPoint);
    return true;
  }
  // Only menu picks: a child control's notification may carry the same id.
  if (message != WM_COMMAND || lParam != 0 || !IsOwnCommand(LOWORD(wParam))) return false;
  OnCommand(instrument, offer, LOWORD(wParam));
  return true;
}

void DesignTimeCommands::OnCommand(CInstrument& instrument, const DesignOffer& offer, UINT command) {
  switch (command) {
    case Ids::kSignalColor:
      if (offer.signalColor && EditColor(instrument, *offer.signalColor, &instrument.m_backgroundColor))
        ShowColors(offer);
      break;
    case Ids::kBackgroundColor:
      if (offer.withoutBackground) break;
      if (EditColor(instrument, instrument.m_backgroundColor, offer.signalColor)) ShowColors(offer);
      break;
    case Ids::kSetChannels:
      SetChannels(instrument, offer);
      break;
    case Ids::kDelete:
      instrument.DeleteAtDesignTime();
      break;
    case Ids::kAutoScale:
      if (offer.autoScaling) Toggle(instrument, *offer.autoScaling);
      break;
    case Ids::kLargeFont:
      if (offer.largeFont) Toggle(instrument, *offer.largeFont, offer.showFont);
      break;
    case Ids::kDuplicate:
      Duplicate(instrument);
      break;
    default:
      // Settings, fonts, alignment and the 3D view are the class's own
      // design-time operations.
      break;
  }
}

bool DesignTimeCommands::ConfirmColor(CInstrument& instrument, COLORREF other, COLORREF chosen) {
  if (other != chosen) return true;
  return AskYesNo(instrument, PanelsmithText(kSameColorsText) + u" " + PanelsmithText(kContinueText));
}

bool DesignTimeCommands::PickColor(CInstrument& instrument, COLORREF& color) {
  CHOOSECOLOR dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = instrument.m_hWnd;
  dialog.rgbResult = color;
  dialog.lpCustColors = g_CustomColors;
  dialog.Flags = CC_RGBINIT;
  if (!::ChooseColor(&dialog)) return false;
  color = dialog.rgbResult;
  return true;
}

bool DesignTimeCommands::EditColor(CInstrument& instrument, COLORREF& color, const COLORREF* mustDiffer) {
  return EditColorAgainst(instrument, color, mustDiffer, mustDiffer ? 1 : 0);
}

bool DesignTimeCommands::EditColorAgainst(CInstrument& instrument, COLORREF& color, const COLORREF* others,
                                          int count) {
  InstrumentBusy busy(instrument);
  COLORREF chosen = color;
  if (!PickColor(instrument, chosen)) return false;
  for (int i = 0; i < count; ++i)
    if (!ConfirmColor(instrument, others[i], chosen)) return false;
  color = chosen;
  instrument.Invalidate();
  instrument.MarkModified();
  return true;
}

void DesignTimeCommands::SetChannels(CInstrument& instrument, const DesignOffer& offer) {
  CScreen& canvas = *instrument.m_screen;
  if (DesignTimeMenu::InTemplateEditing(instrument)) {
    // A value may come from a sensor as well as from a computation; the
    // other kinds are computations only. Either way the group needs one.
    const bool sensors = offer.computationKind == kValueKind;
    if (canvas.ShowComputations(offer.computationKind, instrument.m_controlId, kFirstInputGroup, sensors, true, false,
                                -1))
      instrument.MarkModified();
    return;
  }
  InstrumentBusy busy(instrument);
  if (!instrument.ChooseInputs() || !offer.inputDescription) return;
  CString name;
  name.Format(u"%d: %s", instrument.m_controlId, offer.inputDescription->GetString());
  if (name.CompareNoCase(instrument.m_name) == 0 || !AskYesNo(instrument, PanelsmithText(kResetNameText))) return;
  canvas.BroadcastSourceRenamed(instrument.m_controlId, name);
  instrument.m_name = name;
  instrument.SetCaption(name);
  instrument.MarkModified();
}

void DesignTimeCommands::Duplicate(CInstrument& instrument) {
  CScreen& canvas = *instrument.m_screen;
  canvas.SetCopyOffset(instrument.m_left, instrument.m_top);
  canvas.SetCopiedInstrument(&instrument);
  canvas.PasteInstrument();
}

void DesignTimeCommands::Toggle(CInstrument& instrument, bool& flag, const std::function<void()>& show) {
  InstrumentBusy busy(instrument);
  flag = !flag;
  if (show) show();
  instrument.Invalidate();
  instrument.MarkModified();
}

}  // namespace design
