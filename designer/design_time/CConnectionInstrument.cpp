#include "designer/design_time/CConnectionInstrument.h"

#include "db/ScreenRecords.h"
#include "designer/design_time/ActionDesignTime.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/settings/CConnectionSettings.h"
#include "instruments/CScreen.h"

namespace design {

void CConnectionInstrument::UpdateToolButton(CScreen& canvas) {
  ActionDesignTime::EnableInstrumentButton(canvas, kToolButton, canvas.CountInstrumentsOfType(kType) == 0);
}

CString CConnectionInstrument::FormatInputInstruments(const Entries& entries) {
  CString text = u"<< ";
  for (int i = 0; i < kEntryCount; ++i) {
    if (!entries[i].instrument) continue;
    CString group;
    group.Format(u"%d %d %d ", i, entries[i].controlId, entries[i].kind);
    text += group;
  }
  return text + u">>";
}

LRESULT CConnectionInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == kDesignSettings && IsDesignMode()) {
    if (OnSettings()) MarkModified();
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CConnectionInstrument::WindowProc(message, wParam, lParam);
}

BOOL CConnectionInstrument::OnInitDialog() {
  if (!IsDesignMode()) return ::CConnectionInstrument::OnInitDialog();
  CInstrument::OnInitDialog();
  SetConnectionState(kStateOff);
  m_initialised = true;
  return TRUE;
}

int CConnectionInstrument::CreateAtDesignTime() {
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  if (!OnSettings()) return kCreateCancelled;
  UpdateToolButton(*m_screen);
  return kLoaded;
}

int CConnectionInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CConnectionInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  if (m_hWnd) UpdateToolButton(*m_screen);
  return kLoaded;
}

bool CConnectionInstrument::OnSettings() {
  InstrumentBusy busy(*this);
  ConnectionValues values;
  values.target = m_targetApplication;
  values.runOnStart = (m_connectionType & kStartTarget) != 0;
  values.entries = m_entries;
  CConnectionSettings dialog(this, values);
  const bool accepted = dialog.DoModal() == IDOK;
  if (!accepted) return false;
  m_targetApplication = values.target;
  m_connectionType = kSend | (values.runOnStart ? kStartTarget : 0);
  m_entries = values.entries;
  return true;
}

void CConnectionInstrument::ResolveEntries() {
  for (Entry& entry : m_entries)
    entry.instrument = entry.controlId == 0 ? nullptr : m_screen->FindInstrument(-1, entry.controlId, true);
}

bool CConnectionInstrument::SaveToDatabase() {
  ResolveEntries();
  const bool saved = DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::RecordedRow<CRecConnection>(*this, [this](CRecConnection& row) {
      row.TargetApplication = m_targetApplication;
      row.ConnectionType = static_cast<short>(m_connectionType);
      row.InputInstruments = FormatInputInstruments(m_entries);
    });
  });
  if (saved && !m_targetApplication.IsEmpty()) m_screen->RegisterComponent(m_targetApplication);
  return saved;
}

bool CConnectionInstrument::DeleteAtDesignTime() {
  // A deleted instrument is gone with its members: the canvas is taken
  // first.
  CScreen& canvas = *m_screen;
  const bool deleted = ::CConnectionInstrument::DeleteAtDesignTime();
  if (deleted) UpdateToolButton(canvas);
  return deleted;
}

void CConnectionInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"ConnectionInstrument"});
}

}  // namespace design
