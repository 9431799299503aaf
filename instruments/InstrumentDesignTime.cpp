// The design-time base of every instrument: what an instrument does on the
// screen designer's canvas when its class adds nothing of its own.
#include "db/CADODatabase.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"

int ConversionMode = 0;

namespace {

// The canvas would not let the instrument's rows go.
struct RemovalRefused {};

}  // namespace

CWnd* CInstrument::GetDialogOwner() { return m_bOwnWindow ? static_cast<CWnd*>(this) : m_screen; }

bool CInstrument::DeleteAtDesignTime() {
  // The question and the check are the instrument's own modal interaction.
  m_bReady = false;
  const bool mayGo = m_screen->ConfirmInstrumentDeletion(this) && m_screen->CanRemoveInstrument(this);
  m_bReady = true;
  return mayGo && RemoveAtDesignTime();
}

bool CInstrument::RemoveAtDesignTime() {
  // Every row goes in one transaction of the working copy, before the
  // instrument leaves the screen: a refusal or a database failure on the
  // way leaves rows, list and window as they were. Deleted one table at a
  // time around the removal from the list, a failure half-way would leave
  // an instrument on the canvas whose rows are gone, or one outside the
  // list that the next save no longer writes.
  CADODatabase& database = m_screen->ScreenDatabase();
  try {
    WriteInOneTransaction(database, [&] {
      if (m_bHasRecord) DeleteOwnRows(database);
      if (ConversionMode == 1) {
        CString sql;
        sql.Format(u"DELETE FROM InputConnections WHERE ControlID = %d", m_controlId);
        database.Execute(sql);
      }
      if (!m_screen->DeleteInstrumentRecord(this)) throw RemovalRefused{};
    });
  } catch (CADOException* error) {
    error->Delete();
    return false;
  } catch (const RemovalRefused&) {
    return false;
  }
  m_screen->RemoveInstrument(this);
  MarkModified();
  if (m_hWnd)
    DestroyWindow();  // the instrument deletes itself with its window
  else if (m_autoDelete)
    delete this;
  return true;
}
