/*
 * Creation, loading and deletion each run the shared class's step first and then recount the
 * canvas's splitters, so that the tool button and the review state follow what the canvas holds.
 * The settings dialog works on a SplitterValues copy: TakeValues fills it, and ApplyValues brings
 * it back into the members only after OK. From there the values stay in memory until
 * SaveToDatabase lets WriteRow put them into the Band row.
 */
#include "designer/design_time/CSplitterInstrument.h"

#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/ActionDesignTime.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/CSplitterSettings.h"
#include "instruments/CScreen.h"
#include "instruments/ReviewState.h"

namespace design {

// The state is taken from a fresh count instead of being switched by the caller, so the same call
// serves creation, loading and deletion. It is static because after a deletion there is no
// instrument left to call it on.
void CSplitterInstrument::UpdateSplitterState(CScreen& canvas) {
  const bool present = canvas.CountInstrumentsOfType(kType) > 0;
  TheReviewState().splitterPresent = present;
  ActionDesignTime::EnableInstrumentButton(canvas, kToolButton, !present);
}

// The player control's event 1: the song has ended.
BEGIN_EVENTSINK_MAP(CSplitterInstrument, ::CSplitterInstrument)
  ON_EVENT(CSplitterInstrument, kPlayerId, 1, &CSplitterInstrument::OnPlayerEnded, VTS_NONE)
END_EVENTSINK_MAP()

void CSplitterInstrument::OnPlayerEnded() {
  // The pointer is set only while EditSplitterSettings runs its dialog; a song that ends at
  // another time is ignored here.
  if (m_openSettings) m_openSettings->OnPlayerEnded();
}

LRESULT CSplitterInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // An lParam of 0 marks a menu or accelerator command; a control's notification carries its
  // window handle there and must pass on to the shared class.
  if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == kDesignSettings && IsDesignMode()) {
    if (EditSplitterSettings()) MarkModified();
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CSplitterInstrument::WindowProc(message, wParam, lParam);
}

int CSplitterInstrument::CreateAtDesignTime() {
  // The player control has to exist as well as the window, because the settings dialog that
  // follows is handed m_player.
  if (!Create(kTemplateId, m_screen->ClientWindow()) || !m_player.m_hWnd) return kLoadNoWindow;
  // A cancel returns before the recount, so button and flag stay as they were.
  if (!EditSplitterSettings()) return kCreateCancelled;
  UpdateSplitterState(*m_screen);
  return kLoaded;
}

int CSplitterInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CSplitterInstrument::LoadFromDatabase(controlId);
  // A load can succeed without a window; the result is then passed on and the button is left
  // alone.
  if (result != kLoaded || !m_hWnd) return result;
  UpdateSplitterState(*m_screen);
  return kLoaded;
}

void CSplitterInstrument::TakeValues(SplitterValues& v) const {
  v.controlId = m_controlId;
  v.fileName = m_midiFileName;
  v.loop = m_loop;
  v.voiceCount = m_trackCount;
  for (int i = 0; i < kInputs; ++i) {
    v.inputs[i].instrumentId = m_inputIds[i];
    v.inputs[i].instrumentName = m_inputNames[i];
    v.inputs[i].voiceCount = m_voiceCounts[i];
    for (int j = 0; j < kPartsPerInput; ++j) v.inputs[i].voices[j] = m_voiceTable[i][j];
  }
}

// The control id is not taken back: it goes to the dialog for information and stays the
// instrument's own.
void CSplitterInstrument::ApplyValues(const SplitterValues& v) {
  m_midiFileName = v.fileName;
  m_loop = v.loop;
  m_trackCount = v.voiceCount;
  for (int i = 0; i < kInputs; ++i) {
    m_inputIds[i] = v.inputs[i].instrumentId;
    m_inputNames[i] = v.inputs[i].instrumentName;
    m_voiceCounts[i] = v.inputs[i].voiceCount;
    for (int j = 0; j < kPartsPerInput; ++j) m_voiceTable[i][j] = v.inputs[i].voices[j];
  }
}

bool CSplitterInstrument::EditSplitterSettings() {
  InstrumentBusy busy(*this);
  SplitterValues values;
  TakeValues(values);
  ScreenSettingsCanvas canvas(*m_screen);
  CSplitterSettings dialog(this, m_player, values, &canvas);
  // The dialog lives on this function's stack. The pointer is set just before DoModal and cleared
  // straight after it, so OnPlayerEnded cannot reach a dialog that is gone.
  m_openSettings = &dialog;
  const INT_PTR answer = dialog.DoModal();
  m_openSettings = nullptr;
  if (answer != IDOK) return false;
  ApplyValues(values);
  return true;
}

bool CSplitterInstrument::IsIndependentOf(int controlId) {
  for (int id : m_inputIds)
    if (id == controlId) return false;
  return true;
}

// One instrument may feed several inputs, so the loop goes on after a match. Only the members
// change; the row gets the new name at the next save.
void CSplitterInstrument::OnSourceRenamed(int controlId, const CString& name) {
  for (int i = 0; i < kInputs; ++i)
    if (m_inputIds[i] == controlId) m_inputNames[i] = name;
}

bool CSplitterInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::RecordedRow<CRecBand>(*this, [this](CRecBand& row) { WriteRow(row); });
  });
}

void CSplitterInstrument::WriteRow(CRecBand& row) const {
  row.FileName = m_midiFileName;
  row.NumberOfTracks = static_cast<BYTE>(m_trackCount);
  row.Loop = m_loop;
  // The row has a separate pair of fields for each input, so two pointer tables make them
  // reachable by index: input 0 goes to Ch1, input 9 to Ch10. Both tables must keep the same
  // order, and a larger kInputs would leave null pointers at their ends.
  short* ids[kInputs] = {&row.InstrumentIDCh1, &row.InstrumentIDCh2, &row.InstrumentIDCh3, &row.InstrumentIDCh4,
                         &row.InstrumentIDCh5, &row.InstrumentIDCh6, &row.InstrumentIDCh7, &row.InstrumentIDCh8,
                         &row.InstrumentIDCh9, &row.InstrumentIDCh10};
  CString* names[kInputs] = {&row.InstrumentNameCh1, &row.InstrumentNameCh2, &row.InstrumentNameCh3,
                             &row.InstrumentNameCh4, &row.InstrumentNameCh5, &row.InstrumentNameCh6,
                             &row.InstrumentNameCh7, &row.InstrumentNameCh8, &row.InstrumentNameCh9,
                             &row.InstrumentNameCh10};
  for (int i = 0; i < kInputs; ++i) {
    *ids[i] = static_cast<short>(m_inputIds[i]);
    *names[i] = m_inputNames[i];
  }
  row.MuteSound = m_muted != 0;
}

namespace {

constexpr const char16_t* kDeleteVoices = u"DELETE FROM SplitterInputs";

}  // namespace

bool CSplitterInstrument::DeleteAtDesignTime() {
  // A deleted instrument is gone with its members: what the deletion needs
  // afterwards is taken first.
  CScreen& canvas = *m_screen;
  const bool recorded = m_bHasRecord;
  // When the shared class refuses the deletion, the voices and the button stay untouched.
  if (!::CSplitterInstrument::DeleteAtDesignTime()) return false;
  // A splitter never saved has no row, but its settings' OK wrote its
  // voices: they go with it too.
  if (!recorded) {
    try {
      canvas.ScreenDatabase().Execute(kDeleteVoices);
    } catch (CADOException* error) {
      // Left behind, they are rewritten by the next splitter's settings.
      error->Delete();
    }
  }
  UpdateSplitterState(canvas);
  return true;
}

// Unlike the deletion of an unsaved splitter, a database error is not caught here and reaches the
// caller.
void CSplitterInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Band"});
  screen.Execute(kDeleteVoices);
}

}  // namespace design
