// The Lissajous instrument's context menu and commands.
#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CTemplateTestOptions.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"

// Fills the caller's menu and returns its handle, which the caller's CMenu still owns; null means
// the menu could not be created.
HMENU CLissajousInstrument::BuildContextMenu(CMenu& menu) {
  if (!menu.CreatePopupMenu()) return nullptr;
  const ReviewState& state = TheReviewState();
  // Live measuring locks the settings: running and not paused, or paused but frozen. A plain pause
  // or a review does not set it.
  const bool locked = !Reviewing() && state.running && (!state.paused || state.frozen);
  menu.AppendMenu(MF_STRING, kShowConnection, LoadLangString(1053));
  const bool editable = m_editableVirtualChannel && !locked;
  // A submenu is built when there are two channels and at least one can be edited. Otherwise a
  // single entry stands for both cases, greyed when nothing is editable.
  if (OneChannel() || !editable) {
    menu.AppendMenu(MF_STRING | Greyed(!editable), kEditVirtualSettings, LoadLangString(1054));
  } else {
    CMenu entries;
    entries.CreatePopupMenu();
    for (const VirtualChannelEntry& entry : m_virtualEntries)
      if (entry.command != 0) entries.AppendMenu(MF_STRING | Greyed(entry.channel == 0), entry.command, entry.text);
    // Detach hands the submenu to the parent menu. Without it the local CMenu would destroy the
    // submenu on leaving this block.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(entries.Detach()), LoadLangString(1054));
  }
  // A cloud's point sizes, or a trail's damping.
  menu.AppendMenu(MF_STRING | Greyed(Reviewing() || locked), kSettings,
                  LoadLangString(OneChannel() ? 1078 : 1083));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | (m_autoScaling ? MF_CHECKED : MF_UNCHECKED), kAutoScale, LoadLangString(1040));
  menu.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  return menu.m_hMenu;
}

// Decides per axis whether its virtual channel may be edited, and prepares the submenu entries
// that BuildContextMenu shows and OnCommand reads.
bool CLissajousInstrument::TakeVirtualChannels(const VirtualChannelLookup& lookup) {
  bool editable[2] = {};
  for (int i = 0; i < 2; ++i) editable[i] = m_screen->MayEditVirtualSignal(m_channel[i], lookup);
  m_editableVirtualChannel = editable[0] || editable[1];
  // With nothing editable the entries keep what they offered.
  if (!m_editableVirtualChannel) return true;
  // An axis that may not be edited gets channel 0, which greys its entry. The commands are counted
  // from kEditX, so kEditY has to be the next number.
  for (int i = 0; i < 2; ++i) m_virtualEntries[i] = {kEditX + i, editable[i] ? m_channel[i] : 0, LoadLangString(1076 + i)};
  return true;
}

// Tests for no channel first, then for one channel, and otherwise lists both axes under the labels
// the submenu uses. An axis without a channel gets a text of its own instead of a channel label.
CString CLissajousInstrument::ConnectionText() const {
  if (m_channel[0] == 0 && m_channel[1] == 0) return LoadLangString(1160) + u"\n";
  if (OneChannel()) return ChannelConnectionText(m_channel[0], m_description[0], 0, -1);
  CString text = LoadLangString(1055);
  for (int i = 0; i < 2; ++i) {
    text += LoadLangString(1076 + i) + u": ";
    text += m_channel[i] < 1 ? LoadLangString(408) : FormatChannelLabel(m_channel[i]) + m_description[i];
    text += u"\n";
  }
  return text;
}

// Returns true for a command that counts as handled, including the numbers listed last, which have
// no action here.
bool CLissajousInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection: ShowConnectedChannels(ConnectionText(), 0); return true;
    // The single menu entry edits the first axis's entry, the same as kEditX.
    case kEditVirtualSettings:
    case kEditX: m_screen->EditVirtChannelSettings(m_virtualEntries[0].channel); return true;
    case kEditY: m_screen->EditVirtChannelSettings(m_virtualEntries[1].channel); return true;
    case kSettings:
      if (OneChannel())
        EditPointSizes();
      else
        EditDamping();
      return true;
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case 6000: case 6001: case 6002: case 6003: case 6007: case 6019: case 6020: case 8590: return true;
    default: return false;
  }
}

// Applies the two sizes to the members, then the chart, then the row. If the row cannot be opened
// the new sizes still show but are not stored.
void CLissajousInstrument::EditPointSizes() {
  CTemplateTestOptions dialog(this, CTemplateTestOptions::kPointSizes, this);
  dialog.Width = m_lineWidth;
  // For a cloud m_shadowMode is the symbol size of the newest point; for a trail the same field
  // counts the shadows.
  dialog.SecondSize = m_shadowMode;
  if (dialog.DoModal() != IDOK) return;
  m_lineWidth = dialog.Width;
  m_shadowMode = dialog.SecondSize;
  if (charts::Chart2D* chart = Chart()) {
    chart->EditStyle(1, 1).symbolSize = m_lineWidth;
    chart->EditStyle(1, 2).symbolSize = m_shadowMode;
  }
  CRecLissajous row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Edit();
  row.LineWidth = static_cast<decltype(row.LineWidth)>(m_lineWidth);
  row.ShadowMode = static_cast<decltype(row.ShadowMode)>(m_shadowMode);
  row.Update();
}

void CLissajousInstrument::EditDamping() {
  CDampingSettings dialog(this);
  if (dialog.DoModal() != IDOK) return;
  CRecLissajous row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Edit();
  // The row has no separate switch: 0 stands for damping off, which is how LoadFromDatabase reads
  // it. Switching damping off therefore drops the stored period.
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
  row.Update();
}
