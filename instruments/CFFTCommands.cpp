// The user's side of the spectrum instrument: its context menu and the
// commands behind it.
#include "acquisition/ChannelLabels.h"
#include "db/ScreenRecords.h"
#include "dialogs/CVisibleScaleSettings.h"
#include "instruments/CFFTInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/SpectrumMenu.h"

namespace {

constexpr int kFirstVirtualChannel = 101;

UINT Enabled(bool on) { return on ? MF_ENABLED : MF_GRAYED; }

}  // namespace

HMENU CFFTInstrument::BuildContextMenu(CMenu& loaded) {
  if (!LoadSpectrumMenu(loaded)) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  const ReviewState& state = TheReviewState();
  // Virtual-channel settings may change in review, with no session
  // running, or in a session paused on a live (not frozen) picture.
  const bool editable = state.sessionMode == kSessionReview || !state.running || (state.paused && !state.frozen);
  menu.DeleteMenu(0, MF_BYPOSITION);
  menu.DeleteMenu(0, MF_BYPOSITION);
  menu.ModifyMenu(0, MF_BYPOSITION | MF_STRING, kShowConnection, LoadLangString(1053));
  const bool virtual1 = m_channel[0] >= kFirstVirtualChannel;
  const bool virtual2 = m_channel[1] >= kFirstVirtualChannel;
  if (!m_editableVirtualChannel) {
    menu.ModifyMenu(kEditVirtualSettings, MF_BYCOMMAND | MF_STRING | MF_GRAYED, kEditVirtualSettings,
                    LoadLangString(1054));
    menu.DeleteMenu(2, MF_BYPOSITION);
  } else if (m_twoChannels) {
    menu.DeleteMenu(kEditVirtualSettings, MF_BYCOMMAND);
    CMenu& multiple = *menu.GetSubMenu(1);
    menu.ModifyMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(multiple.m_hMenu), LoadLangString(1054));
    while (multiple.GetMenuItemCount() > 0) multiple.DeleteMenu(0, MF_BYPOSITION);
    const bool editableChannel[2] = {virtual1, virtual2};
    for (int i = 0; i < 2; ++i)
      multiple.AppendMenu(MF_STRING | Enabled(editableChannel[i] && editable), kEditFirst + i, m_description[i]);
  } else {
    menu.ModifyMenu(kEditVirtualSettings, MF_BYCOMMAND | MF_STRING | Enabled(editable), kEditVirtualSettings,
                    LoadLangString(1054));
    menu.DeleteMenu(2, MF_BYPOSITION);
  }
  menu.ModifyMenu(2, MF_BYPOSITION | MF_STRING | Enabled(editable), kVisibleFrequency, LoadLangString(1039));
  menu.ModifyMenu(4, MF_BYPOSITION | MF_STRING, kAutoScale, LoadLangString(1040));
  menu.CheckMenuItem(kAutoScale, MF_BYCOMMAND | (m_autoScaling ? MF_CHECKED : MF_UNCHECKED));
  menu.ModifyMenu(5, MF_BYPOSITION | MF_STRING, kHide, LoadLangString(2307));
  while (menu.GetMenuItemCount() > 6) menu.DeleteMenu(6, MF_BYPOSITION);
  return menu.m_hMenu;
}

CString CFFTInstrument::ConnectionText() const {
  if (!m_twoChannels || (m_channel[0] == 0 && m_channel[1] == 0))
    return ChannelConnectionText(m_channel[0], m_description[0], 0, -1);
  return LoadLangString(1055) + LoadLangString(1057) + u": \t" + FormatChannelLabel(m_channel[0]) + m_description[0] +
         u"\n" + LoadLangString(1058) + u":\t" + FormatChannelLabel(m_channel[1]) + m_description[1] + u"\n";
}

bool CFFTInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection: ShowConnectedChannels(ConnectionText(), 0); return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kEditFirst:
    case kEditSecond: m_screen->EditVirtChannelSettings(m_channel[command - kEditFirst]); return true;
    case kVisibleFrequency: EditVisibleFrequencies(); return true;
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case 6000: case 6001: case 6002: case 6003: case 6007: case 6019: case 6020: case 8590: return true;
    default: return false;
  }
}

void CFFTInstrument::EditVisibleFrequencies() {
  CVisibleScaleSettings dialog(m_screen, this, CVisibleScaleSettings::kFrequencyRange);
  dialog.m_minimum = m_xMinVisible;
  dialog.m_maximum = m_xMaxVisible;
  dialog.m_step = m_frequencyStep;
  dialog.m_totalMinimum = m_xMin;
  dialog.m_totalMaximum = m_xMax;
  if (dialog.DoModal() != IDOK) return;
  RefreshFromSettings();
  m_xMinVisible = dialog.m_minimum;
  m_xMaxVisible = dialog.m_maximum;
  ShowVisibleRange();
  if (TheReviewState().sessionMode == kSessionReview) m_screen->SetReviewTime(TheReviewState().reviewTime, false);
  CRecSpectrum row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Edit();
  row.XMaxVisible = m_xMaxVisible;
  row.XMinVisible = m_xMinVisible;
  row.Update();
}
