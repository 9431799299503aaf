/*
 * Runs an instrument's row writes as one transaction and turns the expected failures into a false
 * result; other exceptions pass through to the caller.
 */
#include "designer/design_time/DesignTimeSave.h"

#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/DesignTimeInput.h"

namespace design {

bool DesignTimeSave::Rows(CInstrument& instrument, const std::function<void()>& writes) {
  try {
    WriteInOneTransaction(instrument.m_screen->ScreenDatabase(), writes);
  } catch (CADOException* error) {
    // The exception is caught by pointer and has to free itself.
    error->Delete();
    return false;
  } catch (const Refused&) {
    return false;
  }
  return true;
}

// Called inside Rows, the deletion shares the fate of the other writes.
void DesignTimeSave::DropRows(CInstrument& instrument, const char16_t* table) {
  DesignTimeInput::DeleteRowsOf(instrument.m_screen->ScreenDatabase(), instrument.m_controlId, {table});
}

void DesignTimeSave::ReportMissingRecord(CInstrument& instrument) {
  constexpr int kMissingRecordText = 1036;
  instrument.m_screen->MessageBox(PanelsmithText(kMissingRecordText), g_strAppTitle, MB_OK | MB_ICONERROR);
}

CString DesignTimeSave::Criterion(const CInstrument& instrument) {
  CString criterion;
  // A control id of 12 gives "ControlID = 12".
  criterion.Format(u"ControlID = %d", instrument.m_controlId);
  return criterion;
}

}  // namespace design
