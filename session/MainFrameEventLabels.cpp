// The Tools menu's event label manager.
#include "datafiles/SessionEventFiles.h"
#include "session/CMainFrame.h"
#include "session/CManageEventLabels.h"

// Saves the events file and redraws the review when the dialog reports changed labels, whatever
// DoModal returned.
void CMainFrame::OnManageEventLabels() {
  CManageEventLabels dialog(this);
  dialog.DoModal();
  if (!dialog.LabelsChanged()) return;
  SaveSessionEventsFile(m_strSessionFolder + u"\\" + kEventsFileName);
  RedrawReview();
}
