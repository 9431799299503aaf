// The binaural-beat pacer's context menu and commands: connections, mute,
// restart and the settings dialogs whose results are stored in its row.
#include "instruments/CBBPacerInstrument.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/CBBPacerSettings.h"
#include "instruments/CBBPacerSettingsCh.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "mfc/CDC.h"
#include "mfc/CMenu.h"

// m_running stays true across a mute, so that switching the sound back on knows it has to start
// again. That start goes through StartDisplay, which begins the phase programme from 0 rather than
// where it was muted. When the pacer is not running, only the flag and its stored column change.
void CBBPacerInstrument::ToggleMute() {
  m_muted = m_muted ? 0 : 1;
  if (m_running) {
    if (m_muted) {
      // Still marked running, but without timers or sound.
      StopDisplay();
      m_running = true;
    } else {
      StartDisplay();
    }
  }
  SaveMuteSound();
}

// Writes the mute column alone, so muting during a session stores no other setting. If the row
// cannot be opened the new state still holds in m_muted.
void CBBPacerInstrument::SaveMuteSound() {
  CRecBBPacer row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Edit();
  row.MuteSound = m_muted != 0;
  row.Update();
  row.Close();
}

HMENU CBBPacerInstrument::BuildContextMenu(CMenu& loaded) {
  const ReviewState& state = TheReviewState();
  const bool review = InReviewSession();
  // Virtual channel settings can be edited in review, before a session runs, or while it is paused
  // but not frozen. Running and not paused gives false, as does paused and frozen.
  const bool editable = review || !state.running || (state.paused && !state.frozen);
  if (!loaded.CreatePopupMenu()) return nullptr;
  loaded.AppendMenu(MF_STRING, kShowConnections, LoadLangString(1053));
  loaded.AppendMenu(MF_STRING | Greyed(!m_editableVirtualChannel || !editable), kEditVirtualSettings,
                    LoadLangString(1054));
  loaded.AppendMenu(MF_STRING | Greyed(review || state.running), kSettings, LoadLangString(1127));
  loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  loaded.AppendMenu(MF_STRING | (m_muted ? MF_CHECKED : 0), kMuteSound, LoadLangString(2212));
  loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  loaded.AppendMenu(MF_STRING | Greyed(review || !state.running || state.paused || state.frozen), kRestart,
                    LoadLangString(32808));
  return loaded.m_hMenu;
}

// True means the command is used up and WindowProc answers 0; false lets the base class have it.
bool CBBPacerInstrument::OnCommand(int command) {
  switch (command) {
    case kShowConnections:
    case 6004: {
      CString text = LoadLangString(1160);
      // Channel number 0 stands for no channel, so a pacer in channel mode whose channel was
      // missing on loading gets the plain text as well.
      if (ChannelConnection && ChannelNumber != 0)
        text = LoadLangString(1055) + FormatChannelLabel(ChannelNumber) + ChannelDescription;
      ShowConnectedChannels(text + u"\n", 0);
      return true;
    }
    case kEditVirtualSettings:
      m_screen->EditVirtChannelSettings(-1);
      return true;
    case kHide:
      HideFromScreen();
      return true;
    case kMuteSound:
      ToggleMute();
      return true;
    case kRestart:
      ResetDisplay();
      return true;
    case kSettings:
      EditPacerSettings();
      return true;
    // These commands are swallowed: they do nothing here and, by returning true, do not reach the
    // base class.
    case 6000:
    case 6001:
    case 6002:
    case 6003:
    case 6007:
    case 6020:
      return true;
    default:
      return false;
  }
}

LRESULT CBBPacerInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU:
      OpenContextMenu(*this, m_chart, lParam);
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (const auto brush = CTextControl::AnswerCtlColor({&PhaseText, &FrequencyText}, wParam, lParam)) return *brush;
      break;
    case WM_TIMER:
      // A stopped timer's member is 0, so the test for 0 keeps a message with id 0 from matching
      // an idle timer.
      if (wParam != 0 && (wParam == PacingTimer || wParam == RampTimer || wParam == SyncTimer)) {
        OnPacerTimer(wParam);
        return 0;
      }
      break;
    case WM_SIZE: {
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      // Sizing messages can arrive while the window is still being created, before OnInitDialog
      // has attached the texts and the chart; until then the layout is left alone.
      if (m_initialised) RecalcLayout();
      return result;
    }
    case WM_COMMAND:
      // A high word of 0 marks a menu choice or a button click; other control notifications go on
      // to the base class.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    default:
      break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}

void CBBPacerInstrument::EditPacerSettings() {
  {
    // Opening the row first makes sure it can be read before the user spends time on the settings.
    // The inner block ends this record before the dialog opens.
    CRecBBPacer row(&m_screen->ScreenDatabase());
    if (OpenOwnRow(row, *this, true) != kLoaded) return;
    row.Close();
  }
  if (ChannelConnection) {
    CBBPacerSettingsCh dialog(this, true);
    if (dialog.DoModal() != IDOK) return;
  } else {
    CBBPacerSettings dialog(this);
    if (dialog.DoModal() != IDOK) return;
  }
  RecalcLayout();
  CRecBBPacer row(&m_screen->ScreenDatabase());
  // The row is opened afresh for writing after the dialog. If that fails, the new settings still
  // apply to the members and the display, but are not stored.
  if (OpenOwnRowForWriting(row, *this) == kLoaded) StoreSettings(row);
  // Edited phases change the count and the total duration, which ApplyPhases derives again before
  // it draws; otherwise redrawing is enough.
  if (PhaseMode()) ApplyPhases();
  else BuildChart();
}

// Expects a row already opened for writing, and closes it.
void CBBPacerInstrument::StoreSettings(CRecBBPacer& row) {
  row.Edit();
  WriteRow(row);
  row.Update();
  row.Close();
}

void CBBPacerInstrument::WriteRow(CRecBBPacer& row) const {
  if (!ChannelConnection) {
    WriteFullRow(row);
    return;
  }
  // The channel dialog edits no phases, so the stored programme stays for
  // the day the designer disconnects the pacer again; emptying it here
  // would bring that pacer back with one phase of 0 s.
  WriteChannelColumns(row);
}

void CBBPacerInstrument::WriteFullRow(CRecBBPacer& row) const {
  WriteChannelColumns(row);
  row.LineColor = static_cast<int>(LineColor);
  row.SymbolColor = static_cast<int>(SymbolColor);
  row.LineWidth = LineWidth;
  row.SymbolSize = SymbolSize;
  row.ShowRateValues = ShowRateValues;
  row.LowerVolume = LowerVolume;
  row.LowerVolumeDuration = LowerVolumeDuration;
  // The phases are stored as one text, which LoadFromDatabase turns back into Phases with
  // ReadPhases.
  row.AllPhasesData = bbeat::PhasesText(Phases);
}

// The columns both modes store. MuteSound is not among them, because SaveMuteSound writes it by
// itself.
void CBBPacerInstrument::WriteChannelColumns(CRecBBPacer& row) const {
  row.ChannelNumber = static_cast<short>(ChannelNumber);
  row.ChannelDescription = ChannelDescription;
  row.ChannelConnection = ChannelConnection;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.BaseFrequency = BaseFrequency;
  row.SyncPeriod = SyncPeriod;
  row.TargetFreq = TargetFreq;
  row.SpeedOfChange = SpeedOfChange;
}
