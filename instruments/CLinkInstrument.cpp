/*
 * Joins the outputs of other instruments by AND or OR into one output, shaped by delays, a
 * duration and a non-responsive period. Loading fills the settings and input ids, StartDisplay
 * turns the ids into instrument pointers and arms the link, and each clock callback then updates
 * the output and reports a change as a crossing. Nothing is computed unless the link is both
 * running and armed. The step methods share m_active, m_delayStart, m_activationTime and
 * m_previousCondition, whose meaning depends on the current phase.
 */
#include "instruments/CLinkInstrument.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/CLinkSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "win32/DialogTemplate.h"
#include "win32/UserMenu.h"

namespace {

// Commands the screen broadcasts that a link has nothing to do with.
constexpr int kLinkIgnoredCommands[] = {6007, 6020};

// Builds the child dialog in memory, with the name label above the picture. It has to be
// registered before Create is called with kTemplateId.
void RegisterLinkTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 32;
  dialog.cy = 38;
  dialog.items = {
      {CLinkInstrument::kNameLabelId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 0, 0, 32, 9},
      {CLinkInstrument::kPictureId, u"Static", u"", WS_VISIBLE | SS_BITMAP, 0, 4, 10, 24, 26},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CLinkInstrument::kTemplateId), std::move(dialog));
}

// The link's picture: two inputs joined in a gate that feeds one output.
HBITMAP DrawLinkPicture() {
  constexpr int kSize = 36;
  HBITMAP picture = CreateBitmap(kSize, kSize, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, picture);
  RECT all{0, 0, kSize, kSize};
  // CreateBitmap without initial bits leaves the pixels undefined, so the whole square is painted
  // first.
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 128));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  for (int y : {11, 25}) {
    MoveToEx(dc, 2, y, nullptr);
    LineTo(dc, 12, y);
  }
  MoveToEx(dc, 24, 18, nullptr);
  LineTo(dc, 34, 18);
  Rectangle(dc, 12, 6, 24, 30);
  // A pen must not be deleted while selected, and the bitmap has to leave the DC before it can be
  // handed to the picture control. The caller receives the bitmap handle.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return picture;
}

CLinkInstrument* LinkOwner(intptr_t context) { return reinterpret_cast<CLinkInstrument*>(context); }

}  // namespace

CLinkInstrument::CLinkInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // The static local makes the first link constructed register the template, once for the whole
  // program.
  static const bool registered = (RegisterLinkTemplate(), true);
  (void)registered;
  m_sizeClass = 4;
}

BOOL CLinkInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_nameLabel.SubclassDlgItem(kNameLabelId, this);
  m_picture.SubclassDlgItem(kPictureId, this);
  m_picture.SetBitmap(DrawLinkPicture());
  m_initialised = true;
  return TRUE;
}

int CLinkInstrument::LoadFromDatabase(int controlId) {
  // In check mode the load counts as successful without reading a row or creating a window.
  if (m_screen->m_checkMode) return kLoaded;
  CRecLinkInfo row(&m_screen->ScreenDatabase());
  // The row is looked up before the window is created, so a failed lookup leaves no window behind.
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_width = kWidth;
  m_height = kHeight;
  m_name = row.LinkName;
  ShowLinkName();
  m_startDelay = row.StartDelay;
  m_stopDelay = row.StopDelay;
  m_duration = row.Duration;
  m_notResponsive = row.NotResponsive;
  m_mode = row.Mode;
  const short ids[kInputCount] = {row.InstrumentIDCh1, row.InstrumentIDCh2, row.InstrumentIDCh3,
                                  row.InstrumentIDCh4, row.InstrumentIDCh5};
  const CString names[kInputCount] = {row.InstrumentNameCh1, row.InstrumentNameCh2, row.InstrumentNameCh3,
                                      row.InstrumentNameCh4, row.InstrumentNameCh5};
  const BOOL nots[kInputCount] = {row.InputNot1, row.InputNot2, row.InputNot3, row.InputNot4, row.InputNot5};
  for (int i = 0; i < kInputCount; ++i) {
    m_inputIds[i] = ids[i];
    m_inputNames[i] = names[i];
    m_inputNot[i] = nots[i] != 0;
    m_inputIgnored[i] = false;
  }
  m_operandAnd = row.Operand != 0;
  // Makes the next SaveLinkRow edit this row instead of adding a second one.
  m_rowStored = true;
  row.Close();
  return kLoaded;
}

// Keeps the top left corner chosen by the base class but forces the fixed size, both in the
// caller's rectangle and in the returned copy.
CRect CLinkInstrument::SnapDefaultRect(CRect& rect) {
  CInstrument::SnapDefaultRect(rect);
  rect.right = rect.left + kWidth;
  rect.bottom = rect.top + kHeight;
  return rect;
}

void CLinkInstrument::StartDisplay() {
  if (!m_armed) ResolveInputs();
  m_running = true;
}

// An id of 0 marks an unused input. One input found is enough to arm the link; if none is found it
// stays unarmed and StartDisplay tries again next time.
void CLinkInstrument::ResolveInputs() {
  for (int i = 0; i < kInputCount; ++i) {
    m_inputs[i] = nullptr;
    if (m_inputIds[i] == 0 || m_inputIgnored[i]) continue;
    m_inputs[i] = m_screen->FindInstrument(-1, m_inputIds[i], true);
    if (m_inputs[i]) m_armed = true;
  }
}

// Puts the timing state back to idle. While the link runs it stays armed and keeps its input
// pointers; otherwise the next StartDisplay looks them up again.
void CLinkInstrument::RefreshFromSettings() {
  m_nonResponsive = m_active = false;
  m_activationTime = m_delayStart = 0.0;
  m_previousCondition = false;
  m_outputActive = false;
  if (!m_running) m_armed = false;
}

// Asks for a single input, index 0, which serves only as a clock. The context is a raw pointer to
// this link, turned back by LinkOwner, so the link must outlive the callbacks.
bool CLinkInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (index != 0) return false;
  input.channel = 0;
  input.callback = &CLinkInstrument::OnClock;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CLinkInstrument::OnClock(float*, ConsumerBlockInfo* info, int, intptr_t context) {
  LinkOwner(context)->OnTick(info ? info->time : 0.0);
}

void CLinkInstrument::OnTick(double t) {
  // A review replays what was recorded: no change is reported as a crossing.
  if (CurrentSessionMode() == kSessionReview) m_lastState = 2;
  if (!m_running) return;
  UpdateLinkOutput(t);
  ReportOutputChange(t);
}

// A last state of 2 means unknown: the current state becomes the baseline and no crossing is made.
// Otherwise, going from 0 to 1 at t = 3.5 yields one crossing at 3.5 and m_blockStartState 1.
void CLinkInstrument::ReportOutputChange(double t) {
  const int state = m_outputActive ? 1 : 0;
  if (m_lastState == 2) {
    m_lastState = state;
    return;
  }
  if (state == m_lastState) return;
  m_crossings[0].sampleIndex = 0;
  m_crossings[0].time = t;
  m_crossingCount = 1;
  m_blockStartState = static_cast<std::uint8_t>(state);
  m_lastState = state;
}

void CLinkInstrument::UpdateAnyInputActive() {
  for (int i = 0; i < kInputCount; ++i) {
    if (!Considered(i)) continue;
    m_anyInputActive = m_inputs[i]->IsOutputActive();
    if (m_anyInputActive) return;
  }
}

// Comparing with m_inputNot inverts an input when its flag is set: an active input with the flag
// counts as false. If no input is considered the result is false, even for AND.
bool CLinkInstrument::CombinedCondition() const {
  bool condition = false;
  for (int i = 0; i < kInputCount; ++i) {
    if (!Considered(i)) continue;
    condition = m_inputs[i]->m_outputActive != m_inputNot[i];
    if (condition != m_operandAnd) break;  // AND stops at a false input, OR at a true one
  }
  return condition;
}

// Ends the active phase and starts the non-responsive period, reusing m_activationTime as its
// start. The output is left as it is.
void CLinkInstrument::Release(double t) {
  m_active = false;
  m_nonResponsive = true;
  m_activationTime = t;
}

void CLinkInstrument::UpdateLinkOutput(double t) {
  if (!m_armed) return;
  UpdateAnyInputActive();
  // With a period of 2 and a release at t = 10, ticks before 12 return here. Release happens only
  // on a false condition, so one that is true at 12 is taken as a rising edge at that tick.
  if (m_nonResponsive) {
    // The previous condition is kept while the period runs, so a rising
    // edge inside it is never seen.
    if (m_notResponsive > 0 && m_notResponsive > t - m_activationTime) return;
    m_nonResponsive = false;
    m_activationTime = 0.0;
  }
  const bool condition = CombinedCondition();
  // Impulse mode without a start delay takes the other two steps instead: StepInactive switches
  // the output on and the next StepActive switches it off.
  if (m_mode == kImpulse && m_startDelay > 0)
    StepImpulse(condition, t);
  else if (!m_active)
    StepInactive(condition, t);
  else
    StepActive(condition, t);
  m_previousCondition = condition;
}

// With a start delay of 5 and a rise at t = 10, pulses fall due at 15, 20 and so on, each ending
// at the next tick that is not itself due. A tick at 15.3 still moves m_delayStart to 15, so
// lateness does not add up.
void CLinkInstrument::StepImpulse(bool condition, double t) {
  if (!condition) {
    m_outputActive = false;
    m_delayStart = 0.0;
    if (m_active) Release(t);
  } else if (!m_previousCondition) {
    m_delayStart = t;
    m_active = true;
  } else if (t - m_delayStart >= m_startDelay) {
    // Pulses keep to the period counted from the rising edge.
    m_delayStart += m_startDelay;
    m_outputActive = true;
  } else {
    m_outputActive = false;
  }
}

// The condition must hold for the whole start delay: after a rise at t = 10 with a delay of 3, the
// link activates at the first tick from 13 on. A drop before that clears the wait, and the next
// rise starts it afresh.
void CLinkInstrument::StepInactive(bool condition, double t) {
  if (!condition) {
    m_outputActive = false;
    m_delayStart = m_activationTime = 0.0;
  } else if (!m_previousCondition) {
    if (m_startDelay > 0) {
      m_delayStart = t;
      return;
    }
    m_active = true;
    m_activationTime = t;
    m_outputActive = true;
  } else if (t - m_delayStart >= m_startDelay) {
    m_active = true;
    m_delayStart = 0.0;
    m_activationTime = t;
    m_outputActive = true;
  }
}

void CLinkInstrument::StepActive(bool condition, double t) {
  // With a duration of 4 and activation at t = 13, the output goes off at 17, but the link stays
  // active until the condition drops. A condition that simply holds therefore cannot trigger it
  // twice.
  if (m_mode != kUnlimited) {
    if (m_mode == kImpulse || t - m_activationTime >= m_duration) m_outputActive = false;
    if (!condition) Release(t);
    return;
  }
  // Here m_delayStart times the stop delay. If the condition drops at t = 20 with a delay of 2,
  // the output goes off at 22; a return at 21 cancels the wait and the output stays on.
  if (condition) {
    m_outputActive = true;
    m_delayStart = m_activationTime = 0.0;
  } else if (m_previousCondition) {
    if (m_stopDelay > 0) {
      m_delayStart = t;
      return;
    }
    Release(t);
    m_outputActive = false;
  } else if (t - m_delayStart >= m_stopDelay) {
    Release(t);
    m_delayStart = 0.0;
    m_outputActive = false;
  }
}

// The fields are filled between EditOrAddOwnRow and Update. A failed Update leaves m_rowStored
// unchanged.
bool CLinkInstrument::SaveLinkRow() {
  CRecLinkInfo row(&m_screen->ScreenDatabase());
  if (!EditOrAddOwnRow(row, *this, m_rowStored)) return false;
  WriteLinkRow(row);
  const bool updated = row.Update();
  row.Close();
  // A row once added is edited from then on, never added again.
  if (updated) m_rowStored = true;
  return updated;
}

void CLinkInstrument::WriteLinkRow(CRecLinkInfo& row) const {
  row.LinkName = m_name;
  row.StartDelay = m_startDelay;
  row.StopDelay = m_stopDelay;
  row.Duration = m_duration;
  row.NotResponsive = m_notResponsive;
  row.Mode = m_mode;
  short* ids[kInputCount] = {&row.InstrumentIDCh1, &row.InstrumentIDCh2, &row.InstrumentIDCh3,
                             &row.InstrumentIDCh4, &row.InstrumentIDCh5};
  CString* names[kInputCount] = {&row.InstrumentNameCh1, &row.InstrumentNameCh2, &row.InstrumentNameCh3,
                                 &row.InstrumentNameCh4, &row.InstrumentNameCh5};
  BOOL* nots[kInputCount] = {&row.InputNot1, &row.InputNot2, &row.InputNot3, &row.InputNot4, &row.InputNot5};
  // Ids keep their low 16 bits, so only those up to 32767 stay positive in the column. The ignored
  // flags are not written; loading resets them to false.
  for (int i = 0; i < kInputCount; ++i) {
    *ids[i] = static_cast<short>(m_inputIds[i] & 0xFFFF);
    *names[i] = m_inputNames[i];
    *nots[i] = m_inputNot[i];
  }
  row.Operand = m_operandAnd;
}

void CLinkInstrument::ShowLinkName() { SetDlgItemText(kNameLabelId, m_name); }

bool CLinkInstrument::EditSettings(ActionConnections* sources) {
  CLinkSettings dialog(this, sources);
  dialog.StartDelay = m_startDelay;
  dialog.StopDelay = m_stopDelay;
  dialog.Duration = m_duration;
  dialog.NotResponsive = m_notResponsive;
  dialog.Mode = m_mode;
  dialog.LinkName = m_name;
  dialog.OperandAnd = m_operandAnd;
  for (int i = 0; i < kInputCount; ++i) {
    dialog.InputIds[i] = m_inputIds[i];
    dialog.InputNames[i] = m_inputNames[i];
    dialog.InputNot[i] = m_inputNot[i];
    dialog.InputIgnored[i] = m_inputIgnored[i];
  }
  if (dialog.DoModal() != IDOK) return false;
  // Cancelling returned before any member changed. Disarming makes the next StartDisplay resolve
  // the inputs again, since ids or ignored flags may differ now.
  m_armed = false;
  m_startDelay = dialog.StartDelay;
  m_stopDelay = dialog.StopDelay;
  m_duration = dialog.Duration;
  m_notResponsive = dialog.NotResponsive;
  for (int i = 0; i < kInputCount; ++i) {
    m_inputNot[i] = dialog.InputNot[i] != 0;
    m_inputIgnored[i] = dialog.InputIgnored[i] != 0;
  }
  // Outside design mode only the times and the per-input flags are taken over, and the row is
  // saved at once. The result is true even if that save fails.
  if (!IsDesignMode()) {
    SaveLinkRow();
    return true;
  }
  // The designer edits the whole link; the canvas writes its row when the
  // screen is saved.
  m_name = dialog.LinkName;
  m_mode = static_cast<std::uint8_t>(dialog.Mode);
  m_operandAnd = dialog.OperandAnd;
  for (int i = 0; i < kInputCount; ++i) {
    m_inputIds[i] = dialog.InputIds[i];
    m_inputNames[i] = dialog.InputNames[i];
  }
  MarkModified();
  return true;
}

HMENU CLinkInstrument::BuildContextMenu(CMenu& menu) {
  if (!menu.CreatePopupMenu()) return nullptr;
  // The session's running flag, not this link's: between two activities of
  // a script the instruments stand still while the session runs on.
  const bool locked = CurrentSessionMode() == kSessionReview || TheReviewState().running;
  menu.AppendMenu(MF_STRING | Greyed(locked), kEditSettings, LoadLangString(1078));
  menu.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  return menu.m_hMenu;
}

void CLinkInstrument::OnContextMenu(CPoint point) { OpenContextMenu(*this, m_picture, point); }

LRESULT CLinkInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WINDOWPOSCHANGING: {
      // The window keeps its size whatever the screen file stores.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      pos->cx = kWidth;
      pos->cy = kHeight;
      break;
    }
    case WM_COMMAND:
      // Menu commands carry 0 in the high word; anything else goes to the base class.
      if (HIWORD(wParam) != 0) break;
      switch (LOWORD(wParam)) {
        case kEditSettings:
        case kEditSettingsDesign: EditSettings(); return 0;
        case kHide: HideFromScreen(); return 0;
        default:
          for (int ignored : kLinkIgnoredCommands)
            if (LOWORD(wParam) == ignored) return 0;
      }
      break;
    default: break;
  }
  const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
  // Opens the menu after the base class has handled the message, so m_contextMenuPoint is read
  // only then.
  if (message == WM_CONTEXTMENU) OnContextMenu(m_contextMenuPoint);
  return result;
}
