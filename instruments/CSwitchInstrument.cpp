/*
 * Turns incoming data blocks into on and off commands for one encoder switch. Loading picks the
 * source and the switch number, GetDataInput hands out the callback, and a block that arrives
 * while running and not paused evaluates the output again. That path sends a command through the
 * screen just when the result changed, while stop, pause and refresh send the rest position
 * regardless. Both paths store the state in m_outputActive before sending it, and the next
 * comparison relies on that.
 */
#include "instruments/CSwitchInstrument.h"

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/MessageBoxes.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/SmallInstrumentWindow.h"
#include "mfc/CMenu.h"

namespace {
constexpr double kOnAbove = 50.0;
constexpr int kChannelOutputType = 1;
}  // namespace

CSwitchInstrument::CSwitchInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // The static initialiser registers the dialog template once, with the first instance; it has to
  // exist before LoadFromDatabase calls Create.
  static const bool registered = (small_instrument::RegisterTemplate(kTemplateId, kNumberId, kPictureId), true);
  (void)registered;
  m_sizeClass = 4;
}

BOOL CSwitchInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  small_instrument::ShowPicture(*this, kPictureId, small_instrument::Picture::kSwitch);
  m_initialised = true;
  return TRUE;
}

int CSwitchInstrument::LoadFromDatabase(int controlId) {
  CRecSwitch row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_instrumentId = row.InstrumentID;
  m_fromChannel = row.FromChannel != 0;
  m_instrumentName = row.InstrumentName;
  // Only a channel source is checked here; a missing source instrument is tolerated and read as
  // off in EvaluateSwitch.
  if (m_fromChannel &&
      m_screen->CheckInstrumentChannel(m_instrumentId, kChannelOutputType, m_instrumentName) ==
          CScreen::kChannelMissing) {
    m_instrumentId = 0;
    return kLoadMissingRow;
  }
  // Check mode ends after the source check, so no window is made and the switch number is not
  // tested.
  if (m_screen->m_checkMode) return kLoaded;
  // A switch of an encoder the session does not have is not loaded; its
  // row stays for a session with more encoders.
  m_switchNumber = row.SwitchNumber;
  // Switches count from 1: with two encoders, 1 and 2 load, while 0 and 3 are refused.
  if (row.SwitchNumber == 0 || row.SwitchNumber > SwitchCount()) return kLoadMissingRow;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_width = small_instrument::kWidth;
  m_height = small_instrument::kHeight;
  CString number;
  number.Format(u"%d", m_switchNumber);
  SetDlgItemText(kNumberId, number);
  m_normalPosition = row.NormalPosition ? 1 : 0;
  return kLoaded;
}

int CSwitchInstrument::SwitchCount() const { return acq::Acquisition().m_values.sessionEncoderCount; }

CRect CSwitchInstrument::SnapDefaultRect(CRect& rect) {
  CInstrument::SnapDefaultRect(rect);
  // The base call comes first because the fixed size is measured from the left and top it leaves
  // in the rectangle.
  rect.right = rect.left + small_instrument::kWidth;
  rect.bottom = rect.top + small_instrument::kHeight;
  return rect;
}

void CSwitchInstrument::StartDisplay() { m_running = true; }

void CSwitchInstrument::StopDisplay() {
  // A switch that is not running sends no command to the encoder.
  if (!m_running) return;
  GoToNormalPosition();
  CInstrument::StopDisplay();
}

void CSwitchInstrument::PauseDisplay() {
  if (!m_running || m_paused) return;
  GoToNormalPosition();
  m_paused = true;
}

// Sends even when the state is unchanged, unlike EvaluateSwitch. Position 0 rests with the output
// off, position 1 with it on.
void CSwitchInstrument::GoToNormalPosition() {
  m_outputActive = m_normalPosition != 0;
  m_screen->SetEncoderSwitch(m_switchNumber, m_outputActive);
}

bool CSwitchInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (index != 0) return false;
  // Channel 0 stands for a source that is an instrument; the callback then ignores the samples and
  // uses the block only as the moment to look at that source.
  input.channel = m_fromChannel ? m_instrumentId : 0;
  input.callback = &CSwitchInstrument::OnInputBlock;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CSwitchInstrument::OnInputBlock(float* samples, ConsumerBlockInfo*, int count, intptr_t context) {
  auto* self = reinterpret_cast<CSwitchInstrument*>(context);
  // While paused the switch rests at its normal position: blocks that
  // still arrive must not drive the output again.
  if (!self->m_running || self->m_paused) return;
  if (self->m_fromChannel) self->UpdateChannelState(samples, count);
  self->EvaluateSwitch();
}

// Searches from the newest sample back and stops at the first valid one: 20, 80, invalid gives 80,
// so on. A block without a valid sample keeps the previous state. Exactly 50 counts as off.
void CSwitchInstrument::UpdateChannelState(const float* samples, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (!acq::IsValid(samples[i])) continue;
    m_channelState = samples[i] > kOnAbove;
    return;
  }
}

void CSwitchInstrument::EvaluateSwitch() {
  const bool old = m_outputActive;
  bool on = m_channelState;
  if (!m_fromChannel) {
    // A source that was not loaded counts as off.
    const CInstrument* source = m_screen->FindInstrument(-1, m_instrumentId, true);
    on = source != nullptr && source->m_outputActive;
  }
  // Position 1 inverts the source: a channel at 62 is on, so the output goes off, and at 40 it
  // goes on.
  m_outputActive = m_normalPosition == 0 ? on : !on;
  if (m_outputActive != old) m_screen->SetEncoderSwitch(m_switchNumber, m_outputActive);
}

void CSwitchInstrument::SetNormalPosition(int position) {
  // The member changes before the row is opened, so the next block or rest uses the new position
  // even if it cannot be stored.
  m_normalPosition = position;
  CRecSwitch row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, m_controlId, false);
  if (found == kLoadNoTable) return;
  if (found == kLoadMissingRow) {
    row.Close();
    ShowWarningMessageId(m_hWnd, 1036);
    return;
  }
  row.Edit();
  row.NormalPosition = position != 0;
  row.Update();
  row.Close();
}

HMENU CSwitchInstrument::BuildContextMenu(CMenu& loaded) {
  const ReviewState& state = TheReviewState();
  // The position can be changed outside review while nothing runs, or during a pause that is not
  // frozen; hiding stays available throughout.
  const bool locked = state.sessionMode == kSessionReview || (state.running && (!state.paused || state.frozen));
  if (!loaded.CreatePopupMenu()) return nullptr;
  CMenu control;
  control.CreatePopupMenu();
  control.AppendMenu(MF_STRING | Greyed(locked) | (m_normalPosition == 0 ? MF_CHECKED : 0), kNormallyOn,
                     LoadLangString(6084));
  control.AppendMenu(MF_STRING | Greyed(locked) | (m_normalPosition != 0 ? MF_CHECKED : 0), kNormallyOff,
                     LoadLangString(6085));
  // Detach hands the submenu to the popup; otherwise the destructor of the local CMenu would
  // destroy it on return.
  loaded.AppendMenu(MF_POPUP | Greyed(locked), reinterpret_cast<UINT_PTR>(control.Detach()), LoadLangString(2209));
  loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  // The handle still belongs to `loaded`, so the caller must keep that object alive while the menu
  // is tracked.
  return loaded.m_hMenu;
}

void CSwitchInstrument::OnContextMenu(LPARAM position) {
  CMenu loaded;
  if (const HMENU popup = BuildContextMenu(loaded))
    TrackMenuAtClientCorner(*this, GetDlgItem(kPictureId), popup,
                            CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position)));
}

LRESULT CSwitchInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU) {
    OnContextMenu(lParam);
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    switch (LOWORD(wParam)) {
      case kNormallyOn: SetNormalPosition(0); return 0;
      case kNormallyOff: SetNormalPosition(1); return 0;
      case kHide: HideFromScreen(); return 0;
      // These commands end here without effect and do not reach the base class.
      case 6002:
      case 6003:
      case 6004:
      case 6007: return 0;
      default: break;
    }
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}
